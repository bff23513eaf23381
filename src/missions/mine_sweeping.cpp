#include "missions/mine_sweeping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/alliances.h"
#include "core/host_config.h"
#include "core/messages.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "missions/confirm.h"
#include "missions/mine_laying.h"
#include "missions/report_texts.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kTextBaseFiresBeams = 46;  // console text
constexpr int kRobots = 9;               // scoop a quarter of the units back
constexpr int kColonies = 11;            // fighters sweep mines
constexpr int kFighterReach = 100;       // light years
constexpr int kMaxBaseBeams = 20;

constexpr size_t kReportSize = 640;  // room for a field's report without growing

int SquareRootFloor(double v) { return v > 0 ? static_cast<int>(std::floor(std::sqrt(v))) : 0; }

// The ship or starbase at work and what it works with.
struct Actor {
  int Number = 0;
  bool IsBase = false;
  bool Sweep = false;
  int16_t X = 0;
  int16_t Y = 0;
  int Owner = 0;
  int BeamType = 0;
  int BeamCount = 0;
  std::string Name;
  std::string FriendlyCode;
  ShipRecord Ship;  // a copy of the current ship record
  HullSpec Hull;
  BaseRecord Base;
  int Wanted = 0;                      // I: the most torpedoes still to make (scoop), the race (sweep)
  MineReportPieces* Pieces = nullptr;  // what the reports are made of
};

// Appends player text n.
void AddText(RunState& run, Actor& a, std::string& report, int n) { report += ReportText(run, a.Pieces->Texts, n); }

// Appends the field's place: " x , y )".
void AddPlace(std::string& report, const MinefieldRecord& field) {
  AppendSigned(report, field.X);
  report += " ,";
  AppendSigned(report, field.Y);
  report += " )";
}

void SetUnits(MinefieldRecord& field, int64_t units) {
  if (units <= 0) {
    ClearMinefieldRecord(field);
  } else {
    field.Units = CheckedLong(units);
  }
}

int32_t BeamSweepUnits(RunState& run, const Actor& a, int beams, bool web) {
  const int64_t perBeam = web ? WebMinesSweptPerBeam(run) : MinesSweptPerBeam(run);
  return CheckedLong(int64_t{a.BeamType} * a.BeamType * beams * perBeam);
}

// Step 3: a field of the actor's owner. Returns the report.
std::string OwnField(RunState& run, Actor& a, int k, float d) {
  MinefieldRecord& field = run.World.Minefields[k];
  const bool web = field.Kind != 0;
  const int radius = MinefieldRadius(field.Units);
  // 1.-3. What the beams can scoop, what is wanted, what the field holds.
  int64_t can = BeamSweepUnits(run, a, a.BeamCount, web);
  int64_t wanted = 0;
  const int shipType = a.Ship.TorpedoType;
  if (!a.IsBase) {
    const ShipRecord& s = a.Ship;
    const int64_t free = FreeCargo(s, a.Hull);
    a.Wanted = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(a.Wanted, free)));
    wanted = int64_t{a.Wanted} * shipType * shipType;
  } else {
    const int tech = a.Base.TorpedoTech;
    wanted = a.Wanted > 0 ? int64_t{a.Wanted} * tech * tech : can;
  }
  int64_t amount = std::max<int64_t>(0, std::min({can, wanted, int64_t{field.Units}}));

  // 4. The report.
  std::string report;
  report.reserve(kReportSize);
  AddText(run, a, report, 709);
  report += a.Name;
  report += kCrLf;
  AddText(run, a, report, 730);
  AddPlace(report, field);
  report += kCrLf;
  AddText(run, a, report, 731);
  AppendSigned(report, field.Units);
  AddText(run, a, report, 732);
  AppendSigned(report, k);
  report += kCrLf;
  // 5. Outside the field.
  if (static_cast<float>(radius) < d) {
    AddText(run, a, report, 734);
    AppendSigned(report, static_cast<long long>(d - static_cast<float>(radius)));
    AddText(run, a, report, 735);
    return report;
  }
  // 6. Inside; only the scoop mission of a ship with launchers (or a base) scoops.
  AddText(run, a, report, 736);
  const bool canScoop = a.IsBase || (a.Ship.TorpedoLaunchers > 0 && shipType >= 1 && shipType <= kTorpedoTypes);
  if (a.Sweep || !canScoop) return report;
  // 7. Scoop.
  SetUnits(field, int64_t{field.Units} - amount);
  AddText(run, a, report, 737);
  AppendSigned(report, amount);
  AddText(run, a, report, 738);
  if (RaceOf(run, a.Owner) == kRobots) amount /= 4;
  int64_t built = 0;
  if (!a.IsBase) {
    built = amount / (shipType * shipType);
    a.Ship.Ammunition = CheckedWord(a.Ship.Ammunition + built);
    a.Wanted = static_cast<int>(a.Wanted - built);
  } else {
    for (int type = std::min<int>(a.Base.TorpedoTech, 10); type >= 1 && amount > 0; --type) {
      const int64_t m = amount / (type * type);
      a.Base.Torpedoes[type - 1] = CheckedWord(a.Base.Torpedoes[type - 1] + m);
      built += m;
      amount -= m * type * type;
    }
  }
  // The count keeps its leading blank (only the ammunition report removes it).
  AddText(run, a, report, 740);
  AppendSigned(report, built);
  AddText(run, a, report, 741);
  // 8. Write.
  WriteMinefield(run, k, field);
  return report;
}

// Step 4: a field of another owner. Returns the report.
std::string ForeignField(RunState& run, Actor& a, int k, float d) {
  MinefieldRecord& field = run.World.Minefields[k];
  const bool web = field.Kind != 0;
  const int radius = MinefieldRadius(field.Units);
  // 1. The report.
  std::string report;
  report.reserve(kReportSize);
  AddText(run, a, report, 709);
  report += a.Name;
  report += kCrLf;
  AddText(run, a, report, 710);
  AddPlace(report, field);
  report += kCrLf;
  AddText(run, a, report, 711);
  AppendRaceName(run, *a.Pieces, report, field.Owner);
  report += kCrLf;
  AddText(run, a, report, 712);
  if (static_cast<float>(radius) < d) {
    AddText(run, a, report, 713);
    AppendSigned(report, static_cast<long long>(d - static_cast<float>(radius)));
    AddText(run, a, report, 714);
  } else {
    AddText(run, a, report, 715);
  }
  AddText(run, a, report, 716);
  AppendSigned(report, field.Units);
  AddText(run, a, report, 717);
  AddText(run, a, report, 718);
  AppendSigned(report, k);
  report += kCrLf;
  AddText(run, a, report, 719);
  AppendSigned(report, radius);
  AddText(run, a, report, 720);
  // 2.-4. Allied fields, fields of another race than the one asked for, and "NSW".
  if (IsAlly(run, a.Owner, field.Owner)) return report;
  if (a.Sweep && a.Wanted > 0 && field.Owner != a.Wanted) return report;
  if (!a.Sweep && WithoutTrailingBlanks(a.FriendlyCode) == "NSW") return report;
  // 5. Fighters of race 11.
  int fighters = 0;
  if (RaceOf(run, a.Owner) == kColonies) {
    if (!a.IsBase && a.Ship.FighterBays > 0) fighters = a.Ship.Ammunition;
    if (a.IsBase) fighters = a.Base.Fighters;
  }
  fighters = std::max(fighters, 0);
  int beams = a.BeamCount;
  // 6. Range: beams reach s beyond the field's edge, fighters 100 light years.
  const int range = web ? WebMineSweepRange(run) : MineSweepRange(run);
  if (d > static_cast<float>(range + radius)) {
    if (d <= static_cast<float>(kFighterReach) && fighters > 0 && (!web || FightersSweepWebMines(run))) {
      beams = 0;
    } else {
      if (a.BeamCount == 0) {
        AddText(run, a, report, 721);
      } else {
        AddText(run, a, report, 722);
        AppendSigned(report, static_cast<long long>(d - static_cast<float>(radius) - static_cast<float>(range)));
        report += ' ';
        AddText(run, a, report, 723);
      }
      return report;
    }
  }
  // 7. Sweep.
  if (beams > 0) {
    if (a.IsBase) {
      report += ConsoleText(run, kTextBaseFiresBeams);
    } else {
      AddText(run, a, report, 724);
    }
  }
  const int64_t byFighters = int64_t{MinesSweptPerFighter(run)} * fighters;
  if (fighters > 0) {
    AddText(run, a, report, 726);
    AppendSigned(report, byFighters);
    AddText(run, a, report, 727);
  }
  int64_t swept = int64_t{BeamSweepUnits(run, a, beams, web)} + byFighters;
  swept = std::max<int64_t>(0, std::min<int64_t>(CheckedLong(swept), field.Units));
  SetUnits(field, int64_t{field.Units} - swept);
  AppendSigned(report, swept);
  AddText(run, a, report, 725);
  AppendSigned(report, field.Units);
  AddText(run, a, report, 728);
  // 8. Write.
  WriteMinefield(run, k, field);
  return report;
}

}  // namespace

void ScoopAndSweep(RunState& run, int actor, int i, int t, int sweep, bool isBase) {
  MineReportPieces pieces;
  ScoopAndSweep(run, actor, i, t, sweep, isBase, pieces);
}

void ScoopAndSweep(RunState& run, int actor, int i, int t, int sweep, bool isBase, MineReportPieces& pieces) {
  Actor a;
  a.Number = actor;
  a.IsBase = isBase;
  a.Sweep = sweep != 0;
  a.Wanted = i;
  a.Pieces = &pieces;
  try {
    // 1. The actor.
    if (!isBase) {
      if (actor < 1 || actor > run.MaxShips || actor > kShipSlots) return;
      a.Ship = run.CurrentShip;
      a.Owner = a.Ship.Owner;
      a.Name = FieldText(a.Ship.Name);
      if (!ConfirmAction(run, kConfirmScoopSweep, a.Owner, actor, i, t, sweep, a.Name)) return;
      ReadHullSpec(run, a.Ship.HullType, a.Hull);
      a.X = run.World.ShipTable[actor].X;
      a.Y = run.World.ShipTable[actor].Y;
      a.BeamType = a.Ship.BeamType;
      a.BeamCount = a.Ship.BeamCount;
      a.FriendlyCode = FieldText(a.Ship.FriendlyCode);
    } else {
      if (actor < 1 || actor > kPlanets) return Refuse(run, Reason::NoSuchPlanet);
      if (run.Once.BaseSwept[actor]) return Refuse(run, Reason::BaseServiceUsed);
      PlanetRecord planet;
      ReadPlanet(run, actor, planet);
      ReadBase(run, actor, a.Base);
      a.X = run.World.PlanetTable[actor].X;
      a.Y = run.World.PlanetTable[actor].Y;
      a.Owner = a.Base.Owner;
      a.Name = PlanetName(run, actor);
      a.FriendlyCode = FieldText(planet.FriendlyCode);
      a.BeamType = std::max(SquareRootFloor(planet.DefensePosts / 2.0), int{a.Base.BeamTech});
      a.BeamCount = std::min(SquareRootFloor((int{a.Base.DefensePosts} + planet.DefensePosts) / 3.0), kMaxBaseBeams);
    }
    // 2. Every field in scan range, or the one field asked for.
    const int first = (t >= 1 && t <= kMinefields) ? t : 1;
    const int last = (t >= 1 && t <= kMinefields) ? t : kMinefields;
    const int range = MinefieldScanRange(run);
    const float scanRange = static_cast<float>(range);
    // A field more than the range away along x or y is out of range without the root: for
    // a 16-bit range the single-precision distance is then above the range too. (|dx| >
    // range is tested as dx + range outside 0..2 range. A negative range finds no field
    // either way.)
    const auto width = static_cast<unsigned>(2 * range);
    const int left = int{a.X} - range;
    const int bottom = int{a.Y} - range;
    int worked = 0;
    for (int k = first; k <= last; ++k) {
      const MinefieldRecord& field = run.World.Minefields[k];
      if (field.Owner <= 0 || field.Units <= 0) continue;
      if (static_cast<unsigned>(int{field.X} - left) > width || static_cast<unsigned>(int{field.Y} - bottom) > width)
        continue;
      const float d = MinefieldDistance(a.X, a.Y, field);
      if (d > scanRange) continue;
      std::string report;
      try {
        report = field.Owner == a.Owner ? OwnField(run, a, k, d) : ForeignField(run, a, k, d);
      } catch (const Fault& fault) {
        // The field is undone in memory; the actor is not written and nothing more is
        // done, so no field loses mines that its actor would not be paid for.
        try {
          ReadMinefield(run, k, run.World.Minefields[k]);
        } catch (const Fault&) {}
        Failed(run, fault.Code);
        ReportError(run, a.Sweep ? kErrorSweepMinefield : kErrorScoopMinefield, fault.Code, k, actor, isBase ? 1 : 0);
        return;
      }
      // 5. The report of the field.
      QueueMessage(run, a.Owner, "m0", k, report);
      ++worked;
    }
    // 6. The actor.
    if (isBase) {
      WriteBase(run, actor, a.Base);
      run.Once.BaseSwept[actor] = true;
      if (worked == 0) Refuse(run, Reason::NothingInRange);
      Done(run, a.Sweep ? Did::MinesSwept : Did::MinesScooped, worked);
    } else {
      WriteShip(run, actor, a.Ship);
      run.CurrentShip = a.Ship;
    }
  } catch (const Fault& fault) {
    Failed(run, fault.Code);
    ReportError(run, a.Sweep ? kErrorSweepMines : kErrorScoopMines, fault.Code, isBase ? 0 : actor, isBase ? actor : 0,
                a.Owner);
  }
}

}  // namespace ox
