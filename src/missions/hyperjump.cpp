#include "missions/hyperjump.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/messages.h"
#include "core/positions.h"
#include "core/records.h"
#include "core/run_state.h"
#include "missions/confirm.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int16_t kLongJumpHull = 87;   // the only hull that may jump beyond 350 light years
constexpr float kMinimumWaypoint = 20;  // light years: a closer waypoint is no jump
constexpr float kLandingMargin = 10;    // a jump ending this close lands on the waypoint
constexpr int kRebelRace = 10;          // whose "RG" code keeps the ship on a host mission
constexpr int16_t kHostSpecialMission = 9;
constexpr int16_t kHostExploration = 1;  // what mission 9 becomes under HOST.SRACE

bool IsJumpHull(int16_t hull) { return hull == 51 || hull == 77 || hull == kLongJumpHull; }

int16_t PlayerRaceOf(const RunState& run, int player) {
  if (player < 1 || player > kPlayers) return 0;
  return run.World.PlayerRace[static_cast<size_t>(player)];
}

}  // namespace

bool JumpShip(ShipRecord& ship, int distance) {
  // 1. The distance to the waypoint, in single precision.
  const float dx = ship.WaypointDx;
  const float dy = ship.WaypointDy;
  const float c = std::sqrt(dx * dx + dy * dy);
  // 2.
  if (!(c > kMinimumWaypoint) || ship.Neutronium < kJumpFuel) return false;
  // 3. Close enough: onto the waypoint; else along its direction, rounded down after
  // adding just under a half.
  const float d = static_cast<float>(distance);
  int16_t x = 0;
  int16_t y = 0;
  if (std::fabs(c - d) < kLandingMargin) {
    x = CheckedWord(int{ship.X} + ship.WaypointDx);
    y = CheckedWord(int{ship.Y} + ship.WaypointDy);
  } else {
    const float k = d / c;
    x = CheckedWord(ship.X + static_cast<long long>(std::floor(dx * k + 0.4999999f)));
    y = CheckedWord(ship.Y + static_cast<long long>(std::floor(dy * k + 0.4999999f)));
  }
  // 4.
  ship.X = x;
  ship.Y = y;
  ship.Warp = 0;
  ship.WaypointDx = 0;
  ship.WaypointDy = 0;
  ship.Neutronium = static_cast<int16_t>(ship.Neutronium - kJumpFuel);
  return true;
}

void HyperjumpShip(RunState& run, int ship, int distance) {
  ShipRecord& rec = run.CurrentShip;
  // 1.
  if (!ConfirmAction(run, kConfirmHyperjump, rec.Owner, ship, distance, 0, 0, FieldText(rec.Name))) return;
  // 2.
  if (!IsJumpHull(rec.HullType) || rec.Warp == 0 || IsTowed(run, ship) != 0) return;
  // 3. The distance, limits in this order.
  int jump = distance;
  if (rec.HullType != kLongJumpHull && jump > kDefaultJumpDistance) jump = kDefaultJumpDistance;
  if (jump > run.Config.HyperjumpMax) jump = run.Config.HyperjumpMax;
  if (run.Config.ExactHyperjump == 0) jump = kDefaultJumpDistance;
  if (jump == 0) jump = kDefaultJumpDistance;
  // A negative distance (typed by the player or set as the limit) would jump away
  // from the waypoint: no jump.
  if (jump < 0) return;
  // 4. The jump is worked out on a copy, so a fault leaves the current record as it was.
  try {
    ShipRecord jumped = rec;
    if (!JumpShip(jumped, jump)) return;
    const std::string code = FieldText(jumped.FriendlyCode);
    if (PlayerRaceOf(run, jumped.Owner) == kRebelRace && code[0] == 'R' && code[1] == 'G')
      jumped.Mission = run.Host.HostKind == kHostSrace ? kHostExploration : kHostSpecialMission;
    jumped.InterceptTarget = 0;
    jumped.TowTarget = 0;
    WriteShip(run, ship, jumped);
    rec = jumped;
    ShipEntry& entry = run.World.ShipTable[static_cast<size_t>(ship)];
    entry.X = rec.X;
    entry.Y = rec.Y;
    entry.Mission = rec.Mission;
  } catch (const Fault& f) {
    ReportError(run, kErrorHyperjump, f.Code, ship, jump, 0);
  }
}

}  // namespace ox
