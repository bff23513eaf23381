#include "commands/allies_remote.h"

#include "commands/arguments.h"
#include "core/alliances.h"
#include "core/messages.h"
#include "core/receipts.h"
#include "core/remote_control.h"
#include "core/run_state.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "platform/binfile.h"

namespace ox {
namespace {

constexpr int kAlliesTokenLimit = 13;  // race numbers in tokens 2..11
constexpr int kRemoteTokenLimit = 4;

}  // namespace

void AlliesCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player) {
  // 1. The sub-command.
  const Arguments args = SplitArguments(argumentText, kAlliesTokenLimit);
  const std::string sub = Token(args, 1);
  bool add = false;
  if (sub == "ADD" || sub == "A") {
    add = true;  // 2.
  } else if (sub == "DROP" || sub == "D") {
    add = false;  // 3.
  } else {
    // 4.
    UnknownCommand(run, player, keyword + " " + argumentText);
    return;
  }
  int named = 0;
  for (int n = 2; n <= 11; ++n) {
    const long long race = TokenWhole(args, n);
    if (IsPlayer(race)) UpdateAlliance(run, player, static_cast<int>(race), add, run.Config.SingleAllianceGame > 0);
    if (IsPlayer(race) && race != player) ++named;
  }
  if (named == 0) {
    Refuse(run, Reason::BadRace);
    return;
  }
  std::string allies;  // "2 5 7"
  for (int r = 1; r <= kPlayers; ++r) {
    if (r == player || !IsAlly(run, player, r)) continue;
    if (!allies.empty()) allies += ' ';
    allies += PlainText(r);
  }
  DoneWithText(run, Did::AlliesNow, allies);
}

void UpdateAlliance(RunState& run, int player, int race, bool add, bool singleAlliance) {
  if (!IsPlayer(player) || !IsPlayer(race) || race == player) return;
  // 1. The player's allies as they stand, his own bit included.
  uint16_t mask = 0;
  for (int c = 1; c <= kPlayers; ++c)
    if (IsAlly(run, player, c)) mask = static_cast<uint16_t>(mask | (1u << (c - 1)));
  // 2. The race named.
  const auto bit = static_cast<uint16_t>(1u << (race - 1));
  mask = add ? static_cast<uint16_t>(mask | bit) : static_cast<uint16_t>(mask & ~bit);
  // 3. One ally at most in a single-alliance game: a drop ends whichever alliance there is.
  if (singleAlliance) mask = add ? bit : 0;
  run.World.AllianceBits[static_cast<size_t>(player)] = static_cast<int16_t>(mask);
}

void RemoteCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player) {
  // 1. The sub-command and the ship; a ship number beyond the game means no ship.
  const Arguments args = SplitArguments(argumentText, kRemoteTokenLimit);
  const std::string sub = Token(args, 1);
  const double shipValue = TokenValue(args, 2);
  const long long ship = shipValue <= run.MaxShips ? RoundHalfEven(shipValue) : 0;
  if (ship < 1) {
    Refuse(run, Reason::NoSuchShip);
    return;
  }
  const int s = static_cast<int>(ship);
  // A ship lent to another race still belongs to the race that lent it: in phase 1 the
  // controller holds it until the ships go back, and must not grant it to anyone.
  const bool ownsShip = RemoteShipOwner(run, s) == player;

  if (sub == "ALLOW" || sub == "A") {
    // 2. To an ally in the game.
    if (!ownsShip) return Refuse(run, Reason::NotYourShip);
    const long long race = TokenWhole(args, 3);
    if (!IsPlayer(race)) return Refuse(run, Reason::BadRace);
    if (run.World.PlayerActive[static_cast<size_t>(race)] < 1) return Refuse(run, Reason::RaceNotPlaying);
    if (!IsAlly(run, player, static_cast<int>(race))) return Refuse(run, Reason::NotAllied);
    SetRemoteGrantedBy(run, s, static_cast<int16_t>(player));
    SetRemoteControlledBy(run, s, static_cast<int16_t>(race));
    Done(run, Did::ShipLent, s, race);
  } else if (sub == "FORBID" || sub == "F") {
    // 3. The race that granted control takes it back, whoever owns the ship now.
    if (RemoteGrantedBy(run, s) != player) return Refuse(run, Reason::NotLentByYou);
    SetRemoteControlledBy(run, s, 0);
    Done(run, Did::ShipTakenBack, s);
  } else if (sub == "DROP" || sub == "D") {
    // 4. The owner ends the control, or the controller hands the ship back.
    if (!ownsShip && RemoteController(run, s) != player) return Refuse(run, Reason::NotYourShip);
    SetRemoteControlledBy(run, s, 0);
    Done(run, Did::ShipTakenBack, s);
  } else {
    // 5.
    UnknownCommand(run, player, keyword + " " + argumentText);
  }
}

}  // namespace ox
