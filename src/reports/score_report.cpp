#include "reports/score_report.h"

#include <string>
#include <utility>

#include "core/host_config.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kShortName = 2;
constexpr int kNativeRaceThatCosts = 5;  // natives of this race count against the owner

// A running 32-bit sum of points.
struct Points {
  int32_t Value = 0;
  void Add(long long v) { Value = CheckedLong(Value + v); }
};

// A product of two 16-bit values, taken in 16-bit arithmetic.
int16_t Product(long long a, long long b) { return CheckedWord(a * b); }

template <typename Entry, size_t N>
const Entry& EntryOf(const std::array<Entry, N>& table, int type) {
  return type >= 1 && static_cast<size_t>(type) < N ? table[static_cast<size_t>(type)] : table[0];
}

// Ships and bases keep the part of their points that their damage leaves: (100 - damage)
// percent up to 100 damage, (150 - damage) percent beyond, rounded halves to even.
int32_t AfterDamage(int32_t sum, int damage) {
  const int percent = damage <= 100 ? 100 - damage : 150 - damage;
  return CheckedLong(RoundHalfEven(static_cast<double>(sum) * percent / 100.0));
}

// The extra points of hulls with special abilities, where the host allows them.
int HullBonus(const RunState& run, int hullType) {
  switch (hullType) {
    case 3:
    case 8:
    case 64: return ScienceMissionsAllowed(run) ? 100 : 0;
    case 7: return AntiCloakShipsAllowed(run) ? 300 : 0;
    case 9: return BioscannersAllowed(run) ? 100 : 0;
    case 84: return BioscannersAllowed(run) ? 200 : 0;
    case 96: return (BioscannersAllowed(run) ? 100 : 0) + (RamScoopFuelOn(run) ? 100 : 0);
    // clang-format off
    case 21: case 22: case 25: case 26: case 27: case 28: case 29:
    case 31: case 32: case 33: case 36: case 38: case 43: return 200;
    case 39: case 41: return GloryDeviceAllowed(run) ? 400 : 0;
    // clang-format on
    case 42: return GamblingShipsAllowed(run) ? 250 : 0;
    case 44:
    case 45:
    case 46: return 350;
    case 51:
    case 77:
    case 87: return HyperdriveAllowed(run) ? 200 : 0;
    case 56: return ChunnelingAllowed(run) ? 300 : 0;
    case 69: return ImperialAssaultAllowed(run) ? 200 : 0;
    case 97: return AdvancedRefineryAllowed(run) ? 200 : 0;
    case 104:
    case 105: return AlchemyShipsAllowed(run) ? 200 : 0;
    default: return 0;
  }
}

// The first fault of a scoring: only it is logged.
struct FirstFault {
  bool Happened = false;
  int Code = 0;
  void Note(const Fault& fault) {
    if (Happened) return;
    Happened = true;
    Code = fault.Code;
  }
};

// Scores one item into its owner's total; a fault drops the item and is remembered.
template <typename Scoring>
void ScoreItem(std::array<int32_t, kPlayers + 1>& totals, int owner, FirstFault& fault, Scoring scoring) {
  try {
    const int32_t points = scoring();
    totals[static_cast<size_t>(owner)] =
        CheckedLong(static_cast<long long>(totals[static_cast<size_t>(owner)]) + points);
  } catch (const Fault& f) {
    fault.Note(f);
  }
}

}  // namespace

ComponentTables LoadComponentTables(RunState& run) {
  ComponentTables parts;
  for (int n = 1; n <= kHullTypes; ++n) ReadHullSpec(run, n, parts.Hulls[static_cast<size_t>(n)]);
  for (int n = 1; n <= kEngineTypes; ++n) ReadEngineSpec(run, n, parts.Engines[static_cast<size_t>(n)]);
  for (int n = 1; n <= kBeamTypes; ++n) ReadBeamSpec(run, n, parts.Beams[static_cast<size_t>(n)]);
  for (int n = 1; n <= kTorpedoTypes; ++n) ReadTorpSpec(run, n, parts.Torpedoes[static_cast<size_t>(n)]);
  for (int p = 1; p <= kPlayers; ++p) ReadTrueHull(run, p, parts.TrueHulls[static_cast<size_t>(p)]);
  return parts;
}

int32_t PlanetScore(const PlanetRecord& planet) {
  Points score;
  score.Add((planet.Mines + planet.Factories + planet.DefensePosts) / 10);
  score.Add(CheckedLong(static_cast<long long>(planet.MinedNeutronium) + planet.MinedMolybdenum) / 70);
  score.Add(CheckedLong(static_cast<long long>(planet.MinedTritanium) + planet.MinedDuranium + planet.Supplies +
                        planet.Colonists) /
            100);
  score.Add(planet.Megacredits / 500);
  if (planet.NativeRace == kNativeRaceThatCosts) {
    score.Add(-(planet.NativeClans / 100));
  } else if (planet.NativeRace > 0) {
    score.Add(planet.NativeClans / 100);
    score.Add(Product(CheckedWord(planet.NativeGovernment - 2), 40));
  }
  // A pleasant climate is worth its distance from the extremes.
  const int t = planet.Temperature;
  if (t > 30 && t <= 50) score.Add(t);
  if (t > 50 && t < 70) score.Add(100 - t);
  return score.Value;
}

int32_t BaseScore(const BaseRecord& base, int owner, const ComponentTables& parts) {
  Points score;
  score.Add(Product(base.Fighters, 2) + base.DefensePosts + 200);
  score.Add(Product(CheckedWord(base.EngineTech + base.HullTech + base.BeamTech + base.TorpedoTech), 10));
  // Stored parts are worth their tech levels; hull slots name the owner's hull types.
  const TrueHullRow& slots = EntryOf(parts.TrueHulls, owner);
  for (size_t d = 0; d < base.Hulls.size(); ++d) {
    const int hullType = slots.HullType[d];
    if (base.Hulls[d] > 0 && hullType >= 1 && hullType <= 104)
      score.Add(Product(base.Hulls[d], EntryOf(parts.Hulls, hullType).TechLevel));
  }
  for (int e = 1; e <= kEngineTypes; ++e) {
    const int16_t count = base.Engines[static_cast<size_t>(e - 1)];
    if (count > 0) score.Add(Product(count, EntryOf(parts.Engines, e).TechLevel));
  }
  for (int b = 1; b <= kBeamTypes; ++b) {
    const int16_t count = base.Beams[static_cast<size_t>(b - 1)];
    if (count > 0) score.Add(Product(count, EntryOf(parts.Beams, b).TechLevel));
  }
  for (int t = 1; t <= kTorpedoTypes; ++t) {
    const int16_t tech = EntryOf(parts.Torpedoes, t).TechLevel;
    score.Add(Product(base.Launchers[static_cast<size_t>(t - 1)], tech));
    score.Add(Product(tech, base.Torpedoes[static_cast<size_t>(t - 1)]) / 2);
  }
  return AfterDamage(score.Value, base.Damage);
}

int32_t ShipScore(const RunState& run, const ShipRecord& ship, const ComponentTables& parts) {
  const HullSpec& hull = EntryOf(parts.Hulls, ship.HullType);
  Points score;
  score.Add(static_cast<long long>(ship.Neutronium) + ship.Tritanium + ship.Duranium + ship.Molybdenum + ship.Supplies);
  score.Add(static_cast<long long>(ship.Crew) + ship.Colonists + ship.Megacredits / 100);
  score.Add(HullBonus(run, ship.HullType));
  score.Add(Product(hull.TechLevel, 100));
  score.Add(Product(Product(EntryOf(parts.Engines, ship.EngineType).TechLevel, hull.Engines), 10));
  if (ship.BeamType > 0 && ship.BeamCount > 0)
    score.Add(Product(Product(EntryOf(parts.Beams, ship.BeamType).TechLevel, ship.BeamCount), 2));
  if (ship.TorpedoType > 0 && ship.TorpedoLaunchers > 0)
    score.Add(Product(Product(EntryOf(parts.Torpedoes, ship.TorpedoType).TechLevel, ship.TorpedoLaunchers), 5));
  // A carrier's ammunition is its fighters, worth one and a half each.
  if (ship.FighterBays > 0)
    score.Add(RoundHalfEven(Product(ship.FighterBays, 50) + ship.Ammunition * 1.5));
  else
    score.Add(ship.Ammunition);
  return AfterDamage(score.Value, ship.Damage);
}

void SendScores(RunState& run) {
  // 1. The progress line.
  LogLine(run, ConsoleText(run, 86));
  FirstFault firstFault;
  try {
    std::array<int32_t, kPlayers + 1> totals{};
    ComponentTables parts;
    try {
      parts = LoadComponentTables(run);
    } catch (const Fault& fault) {
      firstFault.Note(fault);  // what could not be read counts as nothing
    }
    // 2. Every ship, planet, starbase and minefield adds to its owner's total.
    const Universe& world = run.World;
    for (int i = 1; i <= run.MaxShips && i <= kShipSlots; ++i) {
      const int shipOwner = world.ShipTable[static_cast<size_t>(i)].Owner;
      if (IsPlayer(shipOwner))
        ScoreItem(totals, shipOwner, firstFault, [&] {
          ShipRecord ship;
          ReadShip(run, i, ship);
          return ShipScore(run, ship, parts);
        });
      if (i > kPlanets) continue;
      const int planetOwner = world.PlanetTable[static_cast<size_t>(i)].Owner;
      if (IsPlayer(planetOwner))
        ScoreItem(totals, planetOwner, firstFault, [&] {
          PlanetRecord planet;
          ReadPlanet(run, i, planet);
          return PlanetScore(planet);
        });
      const int baseOwner = world.BaseOwner[static_cast<size_t>(i)];
      if (IsPlayer(baseOwner))
        ScoreItem(totals, baseOwner, firstFault, [&] {
          BaseRecord base;
          ReadBase(run, i, base);
          return BaseScore(base, baseOwner, parts);
        });
      const MinefieldRecord& field = world.Minefields[static_cast<size_t>(i)];
      if (IsPlayer(field.Owner))
        ScoreItem(totals, field.Owner, firstFault, [&] { return field.Units / (field.Kind >= 1 ? 50 : 100); });
    }
    // 3. The final score is a tenth of the total.
    for (int32_t& total : totals) total /= 10;
    // 4. Rank: eleven bubbling passes, so equal scores keep ascending player order.
    std::array<int, kPlayers + 1> player{};
    for (int k = 1; k <= kPlayers; ++k) player[static_cast<size_t>(k)] = k;
    for (int pass = 1; pass <= kPlayers; ++pass)
      for (size_t h = 2; h <= kPlayers; ++h)
        if (totals[h - 1] < totals[h]) {
          std::swap(totals[h - 1], totals[h]);
          std::swap(player[h - 1], player[h]);
        }
    // 5. One table for all, listing and reaching only the taking-part players.
    std::string body =
        ConsoleText(run, 87) + " " + PlayerText(run, 763) + ConsoleText(run, 88) + std::string(39, '-') + kCrLf + kCrLf;
    for (size_t h = 1; h <= kPlayers; ++h)
      if (world.PlayerActive[static_cast<size_t>(player[h])] >= 1)
        body += " " + RaceName(run, player[h], kShortName) + "  " + SignedText(totals[h]) + kCrLf;
    for (int p = 1; p <= kPlayers; ++p)
      if (world.PlayerActive[static_cast<size_t>(p)] >= 1) QueueMessage(run, p, "a0", p, body);
  } catch (const Fault& fault) {
    firstFault.Note(fault);
  }
  // 6. One error for whatever went wrong.
  if (firstFault.Happened) ReportError(run, kErrorScores, firstFault.Code, 0, 0, 0);
}

}  // namespace ox
