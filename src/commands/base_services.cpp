#include "commands/base_services.h"

#include <algorithm>
#include <array>

#include "commands/arguments.h"
#include "core/alliances.h"
#include "core/host_config.h"
#include "core/messages.h"
#include "core/positions.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kFixTokenLimit = 2;
constexpr int kDumpTokenLimit = 3;
constexpr int kSendMcTokenLimit = 4;
constexpr int kPlanetsBelow = kPlanets + 1;  // planet numbers are below 501
constexpr int kAmountBelow = 10001;          // a transfer is below 10001 megacredits

bool IsPlanet(long long n) { return n >= 1 && n <= kPlanets; }

// A number token that must be below a limit: its value is tested first, then rounded;
// a value that rounds up onto the limit fails too, so it never reaches a table index.
long long WholeBelow(const Arguments& args, int n, long long limit) {
  const double value = TokenValue(args, n);
  if (!(value < static_cast<double>(limit))) return 0;
  const long long whole = RoundHalfEven(value);
  return whole < limit ? whole : 0;
}

// ---------------------------------------------------------------------------
// DUMP
// ---------------------------------------------------------------------------

// What one DUMP category recycles.
struct Selection {
  bool Hulls = false;
  bool Engines = false;
  bool Beams = false;
  bool Launchers = false;
  bool Torpedoes = false;
  bool WholeBase = false;
};

Selection SelectionOf(const std::string& category) {
  Selection s;
  if (category == "HULLS" || category == "H") {
    s.Hulls = true;
  } else if (category == "ENGINES" || category == "E") {
    s.Engines = true;
  } else if (category == "BEAMS" || category == "B") {
    s.Beams = true;
  } else if (category == "TUBES" || category == "T") {
    s.Launchers = s.Torpedoes = true;
  } else if (category == "TORPS" || category == "TO") {
    s.Torpedoes = true;
  } else if (category == "STARBASE" || category == "S") {
    s.Hulls = s.Engines = s.Beams = s.Launchers = s.Torpedoes = s.WholeBase = true;
  } else {
    s.Hulls = s.Engines = s.Beams = s.Launchers = true;
  }
  return s;
}

// The parts the base's construction order holds back.
struct Reserved {
  int HullSlot = 0;
  int EngineType = 0, Engines = 0;
  int BeamType = 0, Beams = 0;
  int TorpedoType = 0, Launchers = 0;
};

struct Minerals {
  long long Tritanium = 0;
  long long Duranium = 0;
  long long Molybdenum = 0;
};

// count parts of a kind whose cost is tritanium, duranium, molybdenum, at rate percent;
// each mineral's share is a whole-number division, the remainder dropped.
void AddParts(Minerals& totals, long long count, int16_t tritanium, int16_t duranium, int16_t molybdenum,
              long long rate) {
  totals.Tritanium += count * tritanium * rate / 100;
  totals.Duranium += count * duranium * rate / 100;
  totals.Molybdenum += count * molybdenum * rate / 100;
}

// The count of one storage type that goes, after the reserved parts: 0 for none.
long long Recyclable(int16_t stored, bool reservedType, int reserved) {
  long long c = stored;
  if (c <= 0) return 0;
  if (reservedType) c -= reserved;
  return c > 0 ? c : 0;
}

// Recycles one storage table, type by type: what the construction order keeps of its
// type stays, the rest goes back as minerals by the part's data sheet (ReadSheet fills
// the sheet of type t).
template <typename Sheet, size_t N, typename ReadSheet>
void RecycleStorage(std::array<int16_t, N>& storage, int keptType, int keptCount, long long rate, Minerals& totals,
                    ReadSheet readSheet) {
  for (int t = 1; t <= static_cast<int>(N); ++t) {
    int16_t& stored = storage[static_cast<size_t>(t - 1)];
    const long long c = Recyclable(stored, t == keptType, keptCount);
    if (c == 0) continue;
    Sheet sheet;
    readSheet(t, sheet);
    AddParts(totals, c, sheet.Tritanium, sheet.Duranium, sheet.Molybdenum, rate);
    stored = static_cast<int16_t>(stored - c);
  }
}

std::string RecyclingReport(RunState& run, int planet, const Minerals& totals) {
  const std::string kiloTonsOf = PlayerText(run, 132);
  return PlayerText(run, 23) + kCr + kCr + PlayerText(run, 129) + PlanetName(run, planet) + kCr + kCr +
         ConsoleText(run, 211) + SignedText(totals.Tritanium) + kiloTonsOf + PlayerText(run, 123) + kCr +
         SignedText(totals.Duranium) + kiloTonsOf + PlayerText(run, 122) + kCr + SignedText(totals.Molybdenum) +
         kiloTonsOf + PlayerText(run, 124);
}

}  // namespace

// ---------------------------------------------------------------------------
// FIX
// ---------------------------------------------------------------------------

void FixCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player) {
  (void)keyword;
  const Arguments args = SplitArguments(argumentText, kFixTokenLimit);
  const double value = TokenValue(args, 1);
  const long long ship = value <= run.MaxShips ? RoundHalfEven(value) : 0;
  if (ship < 1) return Refuse(run, Reason::NoSuchShip);
  RepairAtBase(run, static_cast<int>(ship), player);
}

void RepairAtBase(RunState& run, int ship, int player) {
  if (ship < 1 || ship > run.MaxShips || ship > kShipSlots) return Refuse(run, Reason::NoSuchShip);
  // 1. The player's base at the ship, and a ship of the player or an ally.
  const int base = BasePlanetAtShip(run, ship);
  if (base < 1) return Refuse(run, Reason::NotAtStarbase);
  if (run.World.BaseOwner[static_cast<size_t>(base)] != player) return Refuse(run, Reason::NotYourStarbase);
  const int shipOwner = run.World.ShipTable[static_cast<size_t>(ship)].Owner;
  if (!IsPlayer(shipOwner)) return Refuse(run, Reason::NoSuchShip);
  if (!IsAlly(run, player, shipOwner)) return Refuse(run, Reason::NotAllied);
  try {
    // 2.
    ShipRecord shipRecord;
    BaseRecord baseRecord;
    ReadShip(run, ship, shipRecord);
    ReadBase(run, base, baseRecord);
    // 3. One repair a turn; it replaces the base's own fix or recycle order.
    const bool repair = shipRecord.Damage >= 1 && !run.Once.BaseSwept[static_cast<size_t>(base)];
    if (repair) {
      baseRecord.ShipToFix = 0;
      baseRecord.ShipyardAction = 0;
      shipRecord.Damage = 0;
    }
    // 4. A full crew. A hull type without a data sheet has no crew figure: the crew
    //    stays as it is rather than dropping to nothing.
    if (shipRecord.HullType >= 1 && shipRecord.HullType <= kHullTypes) {
      HullSpec hull;
      ReadHullSpec(run, shipRecord.HullType, hull);
      shipRecord.Crew = hull.Crew;
    }
    // 5. The base's service counts as used once its records are written.
    WriteBase(run, base, baseRecord);
    WriteShip(run, ship, shipRecord);
    if (repair) run.Once.BaseSwept[static_cast<size_t>(base)] = true;
    Done(run, repair ? Did::ShipRepaired : shipRecord.Damage >= 1 ? Did::ShipCrewedNotRepaired : Did::ShipCrewed, ship);
  } catch (const Fault& fault) {
    Failed(run, fault.Code);
    ReportError(run, kErrorFix, fault.Code, ship, base, 0);
  }
}

// ---------------------------------------------------------------------------
// DUMP
// ---------------------------------------------------------------------------

void DumpCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player) {
  (void)keyword;
  if (run.Config.Dump < 1) return Refuse(run, Reason::SwitchOff);
  const Arguments args = SplitArguments(argumentText, kDumpTokenLimit);
  const long long planet = WholeBelow(args, 1, kPlanetsBelow);
  if (!IsPlanet(planet)) return Refuse(run, Reason::NoSuchPlanet);
  if (run.World.BaseOwner[static_cast<size_t>(planet)] != player) return Refuse(run, Reason::NotYourStarbase);
  RecycleParts(run, static_cast<int>(planet), WithoutTrailingBlanks(Token(args, 2)), run.Config.AllowDumpWholeBase > 0);
}

void RecycleParts(RunState& run, int planet, const std::string& category, bool allowWholeBase) {
  if (!IsPlanet(planet)) return;
  const int owner = run.World.BaseOwner[static_cast<size_t>(planet)];
  if (owner < 1) return;
  const Selection what = SelectionOf(category);
  if (what.WholeBase && !allowWholeBase) return Refuse(run, Reason::WholeBaseOff);
  // A rate below 0 would take minerals off the planet for the parts: it recovers nothing.
  const long long rate = std::max<long long>(RecycleRate(run), 0);

  BaseRecord base;
  ReadBase(run, planet, base);
  TrueHullRow hulls;
  ReadTrueHull(run, owner, hulls);

  // The construction order keeps its parts, except when the whole base goes.
  Reserved keep;
  if (!what.WholeBase && base.BuildHullSlot >= 1 && base.BuildHullSlot <= kHullSlots) {
    keep.HullSlot = base.BuildHullSlot;
    HullSpec ordered;
    ReadHullSpec(run, hulls.HullType[static_cast<size_t>(keep.HullSlot - 1)], ordered);
    keep.EngineType = base.BuildEngineType;
    keep.Engines = ordered.Engines;
    keep.BeamType = base.BuildBeamType;
    keep.Beams = base.BuildBeamCount;
    keep.TorpedoType = base.BuildTorpedoType;
    keep.Launchers = base.BuildLauncherCount;
  }

  Minerals totals;
  if (what.Hulls)
    RecycleStorage<HullSpec>(base.Hulls, keep.HullSlot, 1, rate, totals, [&](int slot, HullSpec& sheet) {
      ReadHullSpec(run, hulls.HullType[static_cast<size_t>(slot - 1)], sheet);
    });
  if (what.Engines)
    RecycleStorage<EngineSpec>(base.Engines, keep.EngineType, keep.Engines, rate, totals,
                               [&](int t, EngineSpec& sheet) { ReadEngineSpec(run, t, sheet); });
  if (what.Beams)
    RecycleStorage<BeamSpec>(base.Beams, keep.BeamType, keep.Beams, rate, totals,
                             [&](int t, BeamSpec& sheet) { ReadBeamSpec(run, t, sheet); });
  if (what.Launchers)
    RecycleStorage<TorpSpec>(base.Launchers, keep.TorpedoType, keep.Launchers, rate, totals,
                             [&](int t, TorpSpec& sheet) { ReadTorpSpec(run, t, sheet); });
  if (what.Torpedoes) {
    // A torpedo gives back its share of one kiloton of each mineral.
    for (int16_t& stored : base.Torpedoes) {
      if (stored <= 0) continue;
      const long long share = stored * rate / 100;
      totals.Tritanium += share;
      totals.Duranium += share;
      totals.Molybdenum += share;
      stored = 0;
    }
  }
  if (what.WholeBase) {
    // The structure itself, less its damage; then its fighters; then the base is gone.
    const long long intact = 100 - std::min<int>(base.Damage, 100);
    totals.Tritanium += RoundHalfEven(420.0 * static_cast<double>(intact) / 100.0) * rate / 100;
    totals.Duranium += RoundHalfEven((base.DefensePosts + 120.0) * static_cast<double>(intact) / 100.0) * rate / 100;
    totals.Molybdenum += RoundHalfEven(340.0 * static_cast<double>(intact) / 100.0) * rate / 100;
    totals.Tritanium += base.Fighters * rate * 2 / 100;
    totals.Molybdenum += base.Fighters * rate * 3 / 100;
    base.Owner = 0;
    base.DefensePosts = 0;
    base.Damage = 0;
    base.EngineTech = base.HullTech = base.BeamTech = base.TorpedoTech = 0;
    base.Fighters = 0;
    base.ShipToFix = base.ShipyardAction = base.Mission = 0;
    base.BuildHullSlot = base.BuildEngineType = base.BuildBeamType = base.BuildBeamCount = 0;
    base.BuildTorpedoType = base.BuildLauncherCount = 0;
    base.LastWord = 0;
  }
  if (totals.Tritanium == 0 && totals.Duranium == 0 && totals.Molybdenum == 0)
    return Refuse(run, Reason::NothingToRecycle);

  // The minerals land on the planet; nothing is written unless all of them fit.
  PlanetRecord world;
  ReadPlanet(run, planet, world);
  world.MinedTritanium = CheckedLong(world.MinedTritanium + totals.Tritanium);
  world.MinedDuranium = CheckedLong(world.MinedDuranium + totals.Duranium);
  world.MinedMolybdenum = CheckedLong(world.MinedMolybdenum + totals.Molybdenum);
  WritePlanet(run, planet, world);
  WriteBase(run, planet, base);
  QueueMessage(run, owner, "d0", planet, RecyclingReport(run, planet, totals));
  // Only a dumped starbase is gone for the later commands and services of the run.
  if (what.WholeBase) run.World.BaseOwner[static_cast<size_t>(planet)] = 0;
  Done(run, what.WholeBase ? Did::StarbaseDismantled : Did::PartsRecycled, planet);
}

// ---------------------------------------------------------------------------
// SENDMC
// ---------------------------------------------------------------------------

void SendMcCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player) {
  (void)keyword;
  const Arguments args = SplitArguments(argumentText, kSendMcTokenLimit);
  const long long from = WholeBelow(args, 1, kPlanetsBelow);
  const long long to = WholeBelow(args, 2, kPlanetsBelow);
  long long amount = WholeBelow(args, 3, kAmountBelow);
  // 1. From the player's starbase planet to a starbase planet of his own or an ally's.
  if (!IsPlanet(from) || !IsPlanet(to)) return Refuse(run, Reason::NoSuchPlanet);
  if (from == to) return Refuse(run, Reason::SamePlanet);
  if (amount < 1) return Refuse(run, Reason::OutOfRange);
  const auto& planets = run.World.PlanetTable;
  if (!IsAlly(run, player, planets[static_cast<size_t>(to)].Owner)) return Refuse(run, Reason::NotAllied);
  if (planets[static_cast<size_t>(from)].Owner != player) return Refuse(run, Reason::NotYourPlanet);
  if (run.World.BaseOwner[static_cast<size_t>(from)] < 1 || run.World.BaseOwner[static_cast<size_t>(to)] < 1)
    return Refuse(run, Reason::NeedsTwoStarbases);

  // 2. At most the largest transfer and what the planet holds; never a negative amount,
  //    which would move money the other way.
  PlanetRecord source;
  ReadPlanet(run, static_cast<int>(from), source);
  amount = std::min<long long>(amount, run.Config.TransferMCsMax);
  amount = std::min<long long>(amount, source.Megacredits);
  amount = std::max<long long>(amount, 0);
  source.Megacredits = CheckedLong(source.Megacredits - amount);
  // 3. Both planets are read and their sums checked before either is written, so a
  //    sum that does not fit loses no money.
  PlanetRecord target;
  ReadPlanet(run, static_cast<int>(to), target);
  target.Megacredits = CheckedLong(target.Megacredits + amount);
  WritePlanet(run, static_cast<int>(from), source);
  WritePlanet(run, static_cast<int>(to), target);

  // 4. The report.
  QueueMessage(run, player, "d0", static_cast<int>(from),
               ConsoleText(run, 71) + PlayerText(run, 258) + PlanetName(run, static_cast<int>(from)) + kCrLf + kCrLf +
                   ConsoleText(run, 72) + SignedText(amount) + " MCs" + kCrLf + ConsoleText(run, 73) + SignedText(to) +
                   ConsoleText(run, 74) + PlanetName(run, static_cast<int>(to)));
  Done(run, Did::MoneySent, amount, to);
}

}  // namespace ox
