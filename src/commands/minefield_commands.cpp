#include "commands/minefield_commands.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/arguments.h"
#include "core/host_config.h"
#include "core/messages.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/run_state.h"
#include "formats/numbers.h"
#include "missions/mine_laying.h"
#include "missions/mine_sweeping.h"
#include "missions/report_texts.h"
#include "platform/clock.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kDetonateTokens = 3;
constexpr int kBaseMineTokens = 4;
constexpr int kLizards = 2;  // a detonation of theirs lets ships take damage up to 150
constexpr int kMostDamage = 150;
constexpr int kDeadlyDamage = 100;
constexpr int kMassFactor = 10000;

// Appends the ship's place as the reports show it: " x, y)".
void AppendPosition(std::string& text, const ShipRecord& ship) {
  AppendSigned(text, ship.X);
  text += ',';
  AppendSigned(text, ship.Y);
  text += ')';
}

// The planets inside the square around the exploding field, gathered on the first ship
// in the zone: a ship in the zone that is at a planet is at one of them.
struct ZonePlanets {
  bool Gathered = false;
  std::vector<PlanetEntry> Planets;
};

// Whether a planet is where the ship's table entry puts it.
bool AtPlanet(const RunState& run, ZonePlanets& zone, const MinefieldRecord& field, int radius, const ShipEntry& ship) {
  if (!zone.Gathered) {
    zone.Gathered = true;
    zone.Planets.reserve(64);
    const auto width = static_cast<unsigned>(2 * radius);
    const int left = int{field.X} - radius;
    const int bottom = int{field.Y} - radius;
    for (int p = 1; p <= kPlanets; ++p) {
      const PlanetEntry& planet = run.World.PlanetTable[static_cast<size_t>(p)];
      if (static_cast<unsigned>(int{planet.X} - left) <= width &&
          static_cast<unsigned>(int{planet.Y} - bottom) <= width)
        zone.Planets.push_back(planet);
    }
  }
  for (const PlanetEntry& planet : zone.Planets)
    if (planet.X == ship.X && planet.Y == ship.Y) return true;
  return false;
}

// Step 4 of a detonation for one ship in the exploding zone.
void HitShip(RunState& run, ReportTexts& texts, int number, int player) {
  ShipRecord ship;
  ReadShip(run, number, ship);
  // A hull outside the hull list has no mass to weigh the hit against: such
  // a ship is not hit (and its record is not read against the previous ship's hull).
  HullSpec hull;
  ReadHullSpec(run, ship.HullType, hull);
  if (hull.Mass <= 0) return;
  // 1. The hit: the lighter the hull, the harder.
  const double roll = 2.0 * NextUniform(run.Random);
  const int hit = static_cast<int>((kMassFactor / hull.Mass) * roll);
  // A ship the mines did not hit stays as it was.
  if (hit < 1) return;
  // 2. The damage, capped.
  const bool lizards = run.World.PlayerRace[static_cast<size_t>(player)] == kLizards;
  int damage = std::min(ship.Damage + hit, kMostDamage);
  if (damage > kDeadlyDamage && !lizards) damage = kDeadlyDamage;
  ship.Damage = static_cast<int16_t>(damage);
  // 3. Damage also slows hulls of a low tech level; the limit never goes below warp 0.
  if (DamageLimitsWarpBelowTech(run) > hull.TechLevel && damage > 10) {
    const int limit = std::max(0, 9 - (damage - 10) / 10);
    if (ship.Warp > limit) ship.Warp = static_cast<int16_t>(limit);
  }
  // 4. The reports, then the end of a ship damaged beyond repair. Both reports end in
  //    the same lines: the ship's name, its place and its damage.
  std::string lines;
  lines.reserve(160);
  lines.append(ship.Name.data(), ship.Name.size());
  lines += kCrLf;
  lines += ReportText(run, texts, 34);
  AppendPosition(lines, ship);
  lines += kCrLf;
  lines += ReportText(run, texts, 36);
  AppendSigned(lines, damage);
  std::string report;
  report.reserve(lines.size() + 96);
  report = ReportText(run, texts, 33);
  report += lines;
  QueueMessage(run, ship.Owner, "d0", number, report);
  if (player != ship.Owner) {
    report = ReportText(run, texts, 37);
    report += kCrLf;
    report += kCrLf;
    report += lines;
    report += " %";
    QueueMessage(run, player, "d0", number, report);
  }
  if (damage >= kMostDamage || (damage >= kDeadlyDamage && !lizards)) {
    ClearShipRecord(ship);
    run.World.ShipTable[static_cast<size_t>(number)] = ShipEntry{};
  }
  WriteShip(run, number, ship);
}

// A number token within first..last, else 0.
int TokenIn(const Arguments& args, int n, long long first, long long last) {
  const long long value = TokenWhole(args, n);
  return value >= first && value <= last ? static_cast<int>(value) : 0;
}

}  // namespace

void DetonateMinefield(RunState& run, int fieldNumber, int ring, int player) {
  if (fieldNumber < 1 || fieldNumber > kMinefields || player < 1 || player > kPlayers)
    return Refuse(run, Reason::NoSuchMinefield);
  // Worked on in a copy: the table takes the field when MINES.HST does.
  MinefieldRecord field = run.World.Minefields[static_cast<size_t>(fieldNumber)];
  if (field.Owner != player) return Refuse(run, Reason::NotYourMinefield);
  if (field.Kind >= 1) return Refuse(run, Reason::WebMinefield);
  // 1. Fresh dice for every detonation.
  run.Random = SeededRandomSource();
  // 2. A ring as wide as the field blows up all of it.
  const int radius = MinefieldRadius(field.Units);
  if (ring < 0 || ring >= radius) ring = 0;
  // 3. The inner part that remains, and the zone that explodes.
  const int inner = radius - ring;
  if (ring >= 1) field.Units = int32_t{inner} * inner;
  const int nearest = ring >= 1 ? inner : 0;
  // 4. Every ship in the zone that is not at a planet. Empty slots sit nowhere.
  //    Outside the square around the field a ship is farther than the radius: no root
  //    needed (|dx| > radius, tested as dx + radius outside 0..2 radius).
  const int lastShip = std::min(run.MaxShips, kShipSlots);
  const auto width = static_cast<unsigned>(2 * radius);
  ZonePlanets zone;
  ReportTexts texts;
  texts.First = 33;                        // the detonation's texts are 33 to 37
  const int left = int{field.X} - radius;  // the square's corner, kept out of the field
  const int bottom = int{field.Y} - radius;
  for (int ship = 1; ship <= lastShip; ++ship) {
    const ShipEntry& entry = run.World.ShipTable[static_cast<size_t>(ship)];
    if (entry.Owner <= 0) continue;
    if (static_cast<unsigned>(int{entry.X} - left) > width || static_cast<unsigned>(int{entry.Y} - bottom) > width)
      continue;
    const float d = MinefieldDistance(entry.X, entry.Y, field);
    if (d < static_cast<float>(nearest) || d > static_cast<float>(radius)) continue;
    if (AtPlanet(run, zone, field, radius, entry)) continue;
    HitShip(run, texts, ship, player);
  }
  // 5. A whole detonation leaves nothing; a failed write leaves what MINES.HST holds.
  if (ring == 0) ClearMinefieldRecord(field);
  MinefieldRecord& entry = run.World.Minefields[static_cast<size_t>(fieldNumber)];
  try {
    WriteMinefield(run, fieldNumber, field);
    entry = field;
    Done(run, ring == 0 ? Did::MinefieldDetonated : Did::RingDetonated, fieldNumber);
  } catch (const Fault& fault) {
    Failed(run, fault.Code);
    try {
      ReadMinefield(run, fieldNumber, entry);
    } catch (const Fault&) {
      // The entry keeps its state from before the detonation.
    }
    ReportError(run, kErrorDetonate, fault.Code, fieldNumber, 0, 0);
  }
}

void DetonateCommand(RunState& run, const std::string& /*keyword*/, std::string& argumentText, int player) {
  const Arguments args = SplitArguments(argumentText, kDetonateTokens);
  const long long field = TokenWhole(args, 1);
  const long long ring = TokenWhole(args, 2);
  // The field 1..500 (DetonateMinefield tests the lower end); a ring from 0 on, and a
  // ring wider than any field counts as none.
  DetonateMinefield(run, field < 501 ? static_cast<int>(std::max<long long>(field, 0)) : 0,
                    ring >= 0 ? static_cast<int>(std::min<long long>(ring, INT_MAX)) : 0, player);
}

void BaseMineCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player) {
  const Arguments args = SplitArguments(argumentText, kBaseMineTokens);
  // The planet 1..500, a second number below 30001 (a negative count lays nothing; the
  // scoop takes it as 0, and the sweep as any race), a third 1..500; a missing or
  // failing number is 0.
  const int planet = TokenIn(args, 1, 1, 500);
  const int second = TokenIn(args, 2, INT_MIN, 30000);
  const int third = TokenIn(args, 3, 1, 500);
  // Only the owner of the starbase commands it.
  if (planet == 0 || player < 1 || player > kPlayers) return Refuse(run, Reason::NoSuchPlanet);
  if (run.World.BaseOwner[static_cast<size_t>(planet)] != player) return Refuse(run, Reason::NotYourStarbase);
  if (keyword == "BASELAY") LayMinefield(run, planet, second, third, 0, true);
  if (keyword == "BASELAYWEB") LayMinefield(run, planet, second, third, 1, true);
  // Into field t. Without a field number (missing, 0 or past 500) t + 20 names no field,
  // and the mines go where BASELAY and BASELAYWEB put them.
  if (keyword == "BASELAYIN") LayMinefield(run, planet, second, third + kNamedFieldBase, 0, true);
  if (keyword == "BASELAYWEBIN") LayMinefield(run, planet, second, third + kNamedFieldBase, 1, true);
  if (keyword == "BASESCOOP") ScoopAndSweep(run, planet, second, third, 0, true);
  if (keyword == "BASESWEEP") ScoopAndSweep(run, planet, second, third, 1, true);
}

}  // namespace ox
