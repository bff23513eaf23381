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
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kFirstPassText = 60;

// Host missions the dispatcher knows.
constexpr int16_t kHostLayMines = 3;
constexpr int16_t kHostSpecialMission = 9;  // also the host's web-mine laying for race 7
constexpr int16_t kHostExploration = 1;     // what a super spy becomes under HOST.SRACE

// The pass of each extended mission q = 0..26 (0: never).
constexpr std::array<int, kExtendedMissionCount> kMissionPass = {
    3, 3, 3, 4, 3, 3, 2, 2, 2, 6,  //  0..9
    0, 1, 3, 3, 3, 3, 3, 3, 2, 3,  // 10..19
    5, 1, 6, 1, 1, 2, 2,           // 20..26
};

bool On(int16_t value) { return value > 0; }

int OwnerRace(const RunState& run, int owner) {
  if (owner < 1 || owner > kPlayers) return 0;
  return run.World.PlayerRace[owner];
}

}  // namespace

bool MissionSwitchOn(const RunState& run, int q, int owner) {
  const ConfigBlock& c = run.Config;
  switch (q) {
    case 0:
    case 4: return On(c.BuildTorpedoes);
    case 1:
    case 2: return On(c.LayMines);
    case 3: return On(c.ScoopMines);
    case 5: return true;
    case 6:
    case 25: return On(c.TransferTorpedoes);
    case 7:
    case 26: return On(c.TransferFighters);
    case 8: return On(c.TransferCredits);
    case 9: return OwnerRace(run, owner) == 3;
    case 11: return true;
    case 12: return true;
    case 13: return On(c.BeamUpCredits);
    case 14: return On(c.BeamUpClans);
    case 15: return On(c.BeamUpMultiple);
    case 16:
    case 17: return On(c.LayMinesIn);
    case 18: return On(c.TransferCrew);
    case 19: return HyperjumpMissionAllowed(run);
    case 20: return On(c.SweepMines);
    case 21: return On(c.Maintain);
    case 22: return true;
    case 23: return On(c.Autodestruct);
    case 24: return On(c.Decommiss);
    default: return false;
  }
}

namespace {

// Missions 9 and 11 go back to the host as its own mission 9 (1 under HOST.SRACE).
void HandOverToHost(RunState& run, int s) {
  run.CurrentShip.Mission = run.Host.HostKind == kHostSrace ? kHostExploration : kHostSpecialMission;
  WriteShip(run, s, run.CurrentShip);
  run.World.ShipTable[s].Mission = run.CurrentShip.Mission;
}

// Carries out extended mission q for ship s, whose record is in run.CurrentShip.
//
// Each family adds the call of its routine on its own case lines below and touches
// nothing else; a case that is not built yet is a comment. The switch of the mission
// is already checked when a case is reached.
void CarryOutMission(RunState& run, int s, int q) {
  int16_t I = run.CurrentShip.InterceptTarget;
  int16_t T = run.CurrentShip.TowTarget;
  (void)I;
  (void)T;
  switch (q) {
    case 0: BuildAmmunition(run, kBuildTorpedoes, s, kPayFromCargo, 0, 0, 0, 0, 0, I); break;
    case 4: BuildAmmunition(run, kBuildTorpedoes, s, kPayFromPlanet, 0, 0, 0, 0, 0, I); break;
    case 1: LayMinefield(run, s, I, T, 0, false); break;
    case 2: LayMinefield(run, s, I, T, 1, false); break;
    case 16: LayMinefield(run, s, I, T + 20, 0, false); break;  // T names the field
    case 17: LayMinefield(run, s, I, T + 20, 1, false); break;
    case 3: ScoopAndSweep(run, s, I, T, 0, false); break;
    case 20: ScoopAndSweep(run, s, I, T, 1, false); break;
    case 5: BeamCargo(run, kBeamDownCredits, s, I, T); break;
    case 13: BeamCargo(run, kBeamUpCredits, s, I, T); break;
    case 14: BeamCargo(run, kBeamUpClans, s, I, T); break;
    case 15: BeamCargo(run, kBeamUpMultiple, s, I, T); break;
    case 6:
    case 7:
    case 8:
    case 25:
    case 26: TransferCargo(run, q, s, I, T); break;
    case 18: TransferCargo(run, kTransferCrew, s, I, T); break;
    case 9:
    case 11: HandOverToHost(run, s); break;
    case 12: {
      FighterUnitCost cost;
      if (!FighterBuildCost(run, run.CurrentShip.Owner, cost)) break;
      BuildAmmunition(run, kBuildFighters, s, kPayFromPlanet, cost.Tritanium, cost.Duranium, cost.Molybdenum,
                      cost.Supplies, cost.Megacredits, I);
      break;
    }
    case 19: HyperjumpShip(run, s, I); break;
    case 21: MaintainShips(run, s, I, T); break;
    case 22: {
      I = static_cast<int16_t>(PlanetAtShip(run, s));
      if (I == 0 || !On(run.Config.Drill)) break;
      DrillPlanet(run, s, I);
      break;
    }
    case 23: DestroyShip(run, s); break;
    case 24: DecommissionShip(run, s); break;
    default: break;
  }
}

}  // namespace

int MissionPass(int q) {
  if (q < 0 || q >= kExtendedMissionCount) return 0;
  return kMissionPass[q];
}

bool FighterBuildCost(const RunState& run, int owner, FighterUnitCost& cost) {
  const int race = OwnerRace(run, owner);
  const bool hostBuilds = (race == 9 && RobotsBuildFighters(run)) || (race == 10 && RebelsBuildFighters(run)) ||
                          (race == 11 && ColoniesBuildFighters(run));
  if (hostBuilds) {
    cost = FighterUnitCost{3, 0, 2, 5, 0};
    return true;
  }
  // Races 1..8 pay the configured cost of the owner's player slot; the tables hold
  // slots 1..8 only, so a player 9..11 playing such a race builds nothing.
  if (race >= 1 && race <= 8 && On(run.Config.BuildFighters) && owner >= 1 && owner <= 8) {
    const ConfigBlock& c = run.Config;
    cost = FighterUnitCost{c.FighterTritanium[owner - 1], c.FighterDuranium[owner - 1], c.FighterMolybdenum[owner - 1],
                           c.FighterSupplies[owner - 1], c.FighterMegacredits[owner - 1]};
    return true;
  }
  return false;
}

void RunMissionPass(RunState& run, int pass) {
  LogLine(run, ConsoleText(run, kFirstPassText + pass));
  const int start = run.Config.ExtendedMissionsStartAt;
  for (int s = 1; s <= run.MaxShips && s <= kShipSlots; ++s) {
    ShipEntry& entry = run.World.ShipTable[s];
    if (entry.Owner < 1) continue;
    // The host's own mine laying is done by the add-on's rules as missions 1 and 2.
    if (pass == 3 && On(run.Config.LayMines)) {
      const bool mines = entry.Mission == kHostLayMines;
      const bool web = entry.Mission == kHostSpecialMission && OwnerRace(run, entry.Owner) == 7;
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
    if (MissionPass(q) != pass) continue;
    try {
      ReadShip(run, s, run.CurrentShip);
      if (MissionSwitchOn(run, q, run.CurrentShip.Owner)) CarryOutMission(run, s, q);
    } catch (const Fault& fault) {
      ReportError(run, kErrorMission, fault.Code, start + q, 0, 0);
    }
  }
}

}  // namespace ox
