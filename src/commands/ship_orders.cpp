#include "commands/ship_orders.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "commands/arguments.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/run_state.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kWaypointTokenLimit = 5;
constexpr int kExtMissionTokenLimit = 5;
constexpr int kJettisonTokenLimit = 3;

constexpr long long kCoordinatesBelow = 4001;  // a coordinate of 4001 or more counts as 0
constexpr long long kTargetMarker = -1;        // WAYPOINT x = -1: to a ship; y = -1: to a planet
constexpr size_t kLongMissionToken = 4;        // an EXTMISSION token this long counts as 0
constexpr long long kJettisonCountsBelow = 10001;

// The ship is the player's in SHIP.HST as it stands in phase 1. A ship lent by REMOTE is
// its controller's until the ships go back after step 5, and the controller gives its
// orders this turn, so these orders follow the ShipTable owner.
bool PlayerOwnsShip(const RunState& run, long long ship, int player) {
  return ship >= 1 && ship <= run.MaxShips && run.World.ShipTable[static_cast<size_t>(ship)].Owner == player;
}

// Why an order for the ship is refused: a number that names no ship, or not his.
Reason NotHisShip(const RunState& run, long long ship) {
  return ship >= 1 && ship <= run.MaxShips ? Reason::NotYourShip : Reason::NoSuchShip;
}

// The destination as offsets from the ship's position; an offset that a word cannot
// hold is the overflow fault, which ends the command.
void SendShipTo(RunState& run, int ship, ShipRecord& rec, long long x, long long y) {
  rec.WaypointDx = CheckedWord(x - rec.X);
  rec.WaypointDy = CheckedWord(y - rec.Y);
  WriteShip(run, ship, rec);
}

// A friendly code as the 3-character field holds it: a shorter code is padded with blanks.
std::array<char, 3> FriendlyCodeOf(const std::string& token) {
  std::array<char, 3> code{' ', ' ', ' '};
  std::copy_n(token.begin(), std::min(token.size(), code.size()), code.begin());
  return code;
}

// An EXTMISSION number (n in 1..4): the nearest integer, 0 for a token of four or more
// characters.
long long ShortNumber(const Arguments& args, int n) {
  return args.Tokens[static_cast<size_t>(n)].size() >= kLongMissionToken ? 0 : TokenWhole(args, n);
}

}  // namespace

void WaypointCommand(RunState& run, const std::string& /*keyword*/, std::string& argumentText, int player) {
  const Arguments args = SplitArguments(argumentText, kWaypointTokenLimit);
  // 1. The ship and the coordinates, each 0 when it fails its range test.
  long long ship = TokenWhole(args, 1);
  if (ship > run.MaxShips) ship = 0;
  long long x = TokenWhole(args, 2);
  if (x >= kCoordinatesBelow) x = 0;
  long long y = TokenWhole(args, 3);
  if (y >= kCoordinatesBelow) y = 0;
  // 2. A ship or a planet as the target, at its position of the start of the run.
  if (x == kTargetMarker && y >= 1 && y <= run.MaxShips) {
    const ShipEntry& target = run.World.ShipTable[static_cast<size_t>(y)];
    x = target.X;
    y = target.Y;
  } else if (y == kTargetMarker && x >= 1 && x <= kPlanets) {
    const PlanetEntry& target = run.World.PlanetTable[static_cast<size_t>(x)];
    x = target.X;
    y = target.Y;
  }
  // 3.
  if (ship < 1) return Refuse(run, Reason::NoSuchShip);
  const std::string group = Token(args, 4);
  ShipRecord rec;
  if (group.empty()) {
    // 4. One ship; a coordinate 0 keeps its own position in that axis.
    if (!PlayerOwnsShip(run, ship, player)) return Refuse(run, NotHisShip(run, ship));
    const int s = static_cast<int>(ship);
    ReadShip(run, s, rec);
    SendShipTo(run, s, rec, x == 0 ? rec.X : x, y == 0 ? rec.Y : y);
    Done(run, Did::ShipHeading, s, x == 0 ? rec.X : x, y == 0 ? rec.Y : y);
    return;
  }
  // 5. Every ship of the player with the friendly code; a coordinate 0 becomes the
  //    position of the first of them, for the whole group.
  const std::array<char, 3> code = FriendlyCodeOf(group);
  int moved = 0;
  // The codes are read from SHIP.HST's bytes in place, found at the first ship of the
  // player and again after each ship written.
  const std::vector<uint8_t>* shipFile = nullptr;
  for (int s = 1; s <= run.MaxShips; ++s) {
    if (!PlayerOwnsShip(run, s, player)) continue;
    if (shipFile == nullptr) shipFile = &GameFileBytes(run.Files, KnownFileId(run, kShipFile));
    if (ShipFriendlyCodeIn(*shipFile, s) != code) continue;
    shipFile = nullptr;
    ReadShip(run, s, rec);
    if (x == 0) x = rec.X;
    if (y == 0) y = rec.Y;
    SendShipTo(run, s, rec, x, y);
    ++moved;
  }
  if (moved == 0) return Refuse(run, Reason::NoShipWithCode);
  Done(run, Did::ShipsHeading, moved, x, y);
}

void ExtMissionCommand(RunState& run, const std::string& /*keyword*/, std::string& argumentText, int player) {
  const Arguments args = SplitArguments(argumentText, kExtMissionTokenLimit);
  // 1.
  const long long ship = ShortNumber(args, 1);
  const long long mission = ShortNumber(args, 2);
  const long long intercept = ShortNumber(args, 3);
  const long long tow = ShortNumber(args, 4);
  // 2. Only extended missions, only on the player's ships.
  if (!PlayerOwnsShip(run, ship, player)) return Refuse(run, NotHisShip(run, ship));
  if (mission < run.Config.ExtendedMissionsStartAt) return Refuse(run, Reason::NotExtendedMission);
  // 3. An argument out of 0..MaxShips leaves the ship's argument as it is; a missing one is 0.
  const int s = static_cast<int>(ship);
  ShipRecord rec;
  ReadShip(run, s, rec);
  rec.Mission = CheckedWord(mission);
  if (intercept >= 0 && intercept <= run.MaxShips) rec.InterceptTarget = static_cast<int16_t>(intercept);
  if (tow >= 0 && tow <= run.MaxShips) rec.TowTarget = static_cast<int16_t>(tow);
  WriteShip(run, s, rec);
  // The mission passes of this phase go by ShipTable.
  run.World.ShipTable[static_cast<size_t>(s)].Mission = rec.Mission;
  Done(run, Did::MissionSet, s, rec.Mission);
}

void JettisonCommand(RunState& run, const std::string& /*keyword*/, std::string& argumentText, int player) {
  const Arguments args = SplitArguments(argumentText, kJettisonTokenLimit);
  // 1.
  long long ship = TokenWhole(args, 1);
  if (ship > run.MaxShips) ship = 0;
  long long count = TokenWhole(args, 2);
  if (count >= kJettisonCountsBelow) count = 0;
  // 2. A negative count would add to the load: such an order is ignored.
  if (!PlayerOwnsShip(run, ship, player)) return Refuse(run, NotHisShip(run, ship));
  if (count < 0) return Refuse(run, Reason::NegativeCount);
  // 3. Only a ship with bays or tubes, and only what it carries.
  const int s = static_cast<int>(ship);
  ShipRecord rec;
  ReadShip(run, s, rec);
  if (rec.FighterBays <= 0 && rec.TorpedoType <= 0) return Refuse(run, Reason::NoAmmunition);
  if (rec.Ammunition < 1) return Refuse(run, Reason::NoAmmunition);
  if (count == 0 || count > rec.Ammunition) count = rec.Ammunition;
  rec.Ammunition = CheckedWord(rec.Ammunition - count);
  WriteShip(run, s, rec);
  Done(run, Did::Jettisoned, s, count);
}

}  // namespace ox
