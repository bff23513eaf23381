#include "missions/dispatcher.h"

#include <array>

#include "core/host_config.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/positions.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "missions/ammunition.h"
#include "missions/beaming.h"
#include "missions/destruct.h"
#include "missions/hyperjump.h"
#include "missions/laser_drill.h"
#include "missions/maintenance.h"
#include "missions/mine_laying.h"
#include "missions/mine_sweeping.h"
#include "missions/report_texts.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kFirstPassText = 60;

// Host missions the dispatcher knows.
constexpr int16_t kHostLayMines = 3;
constexpr int16_t kHostSpecialMission = 9;  // also the host's web-mine laying for race 7
constexpr int16_t kHostExploration = 1;     // what a super spy becomes under HOST.SRACE

bool On(int16_t value) { return value > 0; }

// When a mission runs, beside its pass.
enum class MissionGate {
  Never,          // the number is kept free
  Always,         // no switch of its own (a routine may still test one)
  Switch,         // the configuration switch of the row is on (> 0)
  RaceThree,      // the ship's owner plays race 3
  HostHyperjump,  // the host allows hyperjumps
};

// What a mission does: the routine it calls.
enum class MissionRoutine {
  None,
  BuildAmmunition,  // BuildAmmunition(Kind = what, Option = who pays, I the most)
  BuildFighters,    // BuildAmmunition for fighters at the owner's fighter cost, from the planet
  LayMines,         // LayMinefield(I torpedoes, T + Option: the race, or above 20 the field; Kind 1: web mines)
  ScoopOrSweep,     // ScoopAndSweep(I, T, Kind = sweep)
  Beam,             // BeamCargo(Kind, I, T)
  Transfer,         // TransferCargo(Kind, I, T)
  HandToHost,       // the host's own mission 9 (1 under HOST.SRACE)
  Hyperjump,        // HyperjumpShip(I)
  Maintain,         // MaintainShips(I, T)
  Drill,            // DrillPlanet at the planet where the ship is, under the Drill switch
  Autodestruct,     // DestroyShip
  Decommission,     // DecommissionShip
};

// One row per extended mission q, in the order of q. I is the ship's intercept target,
// T its tow target.
struct MissionRow {
  int Pass;  // 1..6; 0 for a mission never acted on
  MissionGate Gate;
  int16_t ConfigBlock::*Switch;  // the switch of MissionGate::Switch
  MissionRoutine Routine;
  int Kind;    // the routine's kind: what to build, web mines, sweep, the beam or transfer kind
  int Option;  // ammunition: who pays; mine laying: added to T (kNamedFieldBase: T names the field)
};

using G = MissionGate;
using R = MissionRoutine;
using C = ConfigBlock;

// clang-format off
constexpr MissionRow kMissions[] = {
    // {pass, gate, switch, routine, kind, option},  q
    {3, G::Switch,        &C::BuildTorpedoes,    R::BuildAmmunition, kBuildTorpedoes,          kPayFromCargo  },  //  0
    {3, G::Switch,        &C::LayMines,          R::LayMines,        0,                        0              },  //  1
    {3, G::Switch,        &C::LayMines,          R::LayMines,        1,                        0              },  //  2
    {4, G::Switch,        &C::ScoopMines,        R::ScoopOrSweep,    0,                        0              },  //  3
    {3, G::Switch,        &C::BuildTorpedoes,    R::BuildAmmunition, kBuildTorpedoes,          kPayFromPlanet },  //  4
    {3, G::Always,        nullptr,               R::Beam,            kBeamDownCredits,         0              },  //  5
    {2, G::Switch,        &C::TransferTorpedoes, R::Transfer,        kTransferTorpedoes,       0              },  //  6
    {2, G::Switch,        &C::TransferFighters,  R::Transfer,        kTransferFighters,        0              },  //  7
    {2, G::Switch,        &C::TransferCredits,   R::Transfer,        kTransferCredits,         0              },  //  8
    {6, G::RaceThree,     nullptr,               R::HandToHost,      0,                        0              },  //  9
    {0, G::Never,         nullptr,               R::None,            0,                        0              },  // 10
    {1, G::Always,        nullptr,               R::HandToHost,      0,                        0              },  // 11
    {3, G::Always,        nullptr,               R::BuildFighters,   0,                        0              },  // 12
    {3, G::Switch,        &C::BeamUpCredits,     R::Beam,            kBeamUpCredits,           0              },  // 13
    {3, G::Switch,        &C::BeamUpClans,       R::Beam,            kBeamUpClans,             0              },  // 14
    {3, G::Switch,        &C::BeamUpMultiple,    R::Beam,            kBeamUpMultiple,          0              },  // 15
    {3, G::Switch,        &C::LayMinesIn,        R::LayMines,        0,                        kNamedFieldBase},  // 16
    {3, G::Switch,        &C::LayMinesIn,        R::LayMines,        1,                        kNamedFieldBase},  // 17
    {2, G::Switch,        &C::TransferCrew,      R::Transfer,        kTransferCrew,            0              },  // 18
    {3, G::HostHyperjump, nullptr,               R::Hyperjump,       0,                        0              },  // 19
    {5, G::Switch,        &C::SweepMines,        R::ScoopOrSweep,    1,                        0              },  // 20
    {1, G::Switch,        &C::Maintain,          R::Maintain,        0,                        0              },  // 21
    {6, G::Always,        nullptr,               R::Drill,           0,                        0              },  // 22
    {1, G::Switch,        &C::Autodestruct,      R::Autodestruct,    0,                        0              },  // 23
    {1, G::Switch,        &C::Decommiss,         R::Decommission,    0,                        0              },  // 24
    {2, G::Switch,        &C::TransferTorpedoes, R::Transfer,        kTransferTorpedoesToBase, 0              },  // 25
    {2, G::Switch,        &C::TransferFighters,  R::Transfer,        kTransferFightersToBase,  0              },  // 26
};
// clang-format on
static_assert(std::size(kMissions) == kExtendedMissionCount, "one row for every q = 0..26");

// The row of mission q, nullptr outside 0..26.
const MissionRow* MissionOf(int q) { return q >= 0 && q < kExtendedMissionCount ? &kMissions[q] : nullptr; }

}  // namespace

bool MissionSwitchOn(const RunState& run, int q, int owner) {
  const MissionRow* row = MissionOf(q);
  if (row == nullptr) return false;
  switch (row->Gate) {
    case G::Never: return false;
    case G::Always: return true;
    case G::Switch: return On(run.Config.*row->Switch);
    case G::RaceThree: return RaceOf(run, owner) == 3;
    case G::HostHyperjump: return HyperjumpMissionAllowed(run);
  }
  return false;
}

namespace {

// Missions 9 and 11 go back to the host as its own mission 9 (1 under HOST.SRACE).
void HandOverToHost(RunState& run, int s) {
  run.CurrentShip.Mission = run.Host.HostKind == kHostSrace ? kHostExploration : kHostSpecialMission;
  WriteShip(run, s, run.CurrentShip);
  run.World.ShipTable[s].Mission = run.CurrentShip.Mission;
}

// Carries out the mission of row m for ship s, whose record is in run.CurrentShip. The
// switch of the mission is already checked.
void CarryOutMission(RunState& run, int s, const MissionRow& m, MineReportPieces& pieces) {
  const int16_t I = run.CurrentShip.InterceptTarget;
  const int16_t T = run.CurrentShip.TowTarget;
  switch (m.Routine) {
    case R::None: break;
    case R::BuildAmmunition: BuildAmmunition(run, m.Kind, s, m.Option, UnitCost{}, I); break;
    case R::BuildFighters: {
      UnitCost cost;
      if (!FighterBuildCost(run, run.CurrentShip.Owner, cost)) break;
      BuildAmmunition(run, kBuildFighters, s, kPayFromPlanet, cost, I);
      break;
    }
    case R::LayMines: LayMinefield(run, s, I, T + m.Option, m.Kind, false); break;
    case R::ScoopOrSweep: ScoopAndSweep(run, s, I, T, m.Kind, false, pieces); break;
    case R::Beam: BeamCargo(run, m.Kind, s, I, T); break;
    case R::Transfer: TransferCargo(run, static_cast<TransferKind>(m.Kind), s, I, T); break;
    case R::HandToHost: HandOverToHost(run, s); break;
    case R::Hyperjump: HyperjumpShip(run, s, I); break;
    case R::Maintain: MaintainShips(run, s, I, T); break;
    case R::Drill: {
      const int planet = PlanetAtShip(run, s);
      if (planet == 0 || !On(run.Config.Drill)) break;
      DrillPlanet(run, s, planet);
      break;
    }
    case R::Autodestruct: DestroyShip(run, s); break;
    case R::Decommission: DecommissionShip(run, s); break;
  }
}

}  // namespace

int MissionPass(int q) {
  const MissionRow* row = MissionOf(q);
  return row == nullptr ? 0 : row->Pass;
}

bool FighterBuildCost(const RunState& run, int owner, UnitCost& cost) {
  const int race = RaceOf(run, owner);
  const bool hostBuilds = (race == 9 && RobotsBuildFighters(run)) || (race == 10 && RebelsBuildFighters(run)) ||
                          (race == 11 && ColoniesBuildFighters(run));
  if (hostBuilds) {
    cost = UnitCost{.Tritanium = 3, .Duranium = 0, .Molybdenum = 2, .Supplies = 5, .Megacredits = 0};
    return true;
  }
  // Races 1..8 pay the configured cost of the owner's player slot; the tables hold
  // slots 1..8 only, so a player 9..11 playing such a race builds nothing.
  if (race >= 1 && race <= 8 && On(run.Config.BuildFighters) && owner >= 1 && owner <= 8) {
    const ConfigBlock& c = run.Config;
    const auto slot = static_cast<size_t>(owner - 1);
    cost = UnitCost{.Tritanium = c.FighterTritanium[slot],
                    .Duranium = c.FighterDuranium[slot],
                    .Molybdenum = c.FighterMolybdenum[slot],
                    .Supplies = c.FighterSupplies[slot],
                    .Megacredits = c.FighterMegacredits[slot]};
    return true;
  }
  return false;
}

void RunMissionPass(RunState& run, int pass) {
  LogLine(run, ConsoleText(run, kFirstPassText + pass));
  const int start = run.Config.ExtendedMissionsStartAt;
  // The scoop and sweep reports of the pass share their texts and race names: no
  // mission of a pass changes the player texts or RACE.NM.
  MineReportPieces pieces;
  for (int s = 1; s <= run.MaxShips && s <= kShipSlots; ++s) {
    ShipEntry& entry = run.World.ShipTable[s];
    if (entry.Owner < 1) continue;
    // The host's own mine laying is done by the add-on's rules as missions 1 and 2.
    if (pass == 3 && On(run.Config.LayMines)) {
      const bool mines = entry.Mission == kHostLayMines;
      const bool web = entry.Mission == kHostSpecialMission && RaceOf(run, entry.Owner) == 7;
      if (mines || web) {
        try {
          ShipRecord ship;
          ReadShip(run, s, ship);
          const int16_t mission = CheckedWord(start + (mines ? 1 : 2));
          ship.InterceptTarget = static_cast<int16_t>(MineDropCount(FieldText(ship.FriendlyCode), ship.Ammunition));
          ship.TowTarget = ship.Owner;
          ship.Mission = mission;
          WriteShip(run, s, ship);
          entry.Mission = mission;
        } catch (const Fault&) {
          // Not reported: the ship stays with the host's mission.
        }
      }
    }
    if (entry.Mission < start) continue;
    const int q = entry.Mission - start;
    const MissionRow* mission = MissionOf(q);
    if (mission == nullptr || mission->Pass != pass) continue;
    try {
      ReadShip(run, s, run.CurrentShip);
      if (MissionSwitchOn(run, q, run.CurrentShip.Owner)) CarryOutMission(run, s, *mission, pieces);
    } catch (const Fault& fault) {
      ReportError(run, kErrorMission, fault.Code, start + q, 0, 0);
    }
  }
}

}  // namespace ox
