#include "core/positions.h"

#include "core/records.h"
#include "core/run_state.h"

namespace ox {
namespace {

constexpr int16_t kHostTowMission = 7;

bool ShipInRange(const RunState& run, int ship) { return ship >= 1 && ship <= run.MaxShips && ship <= kShipSlots; }

int PlanetAt(const RunState& run, int ship, bool withBase) {
  if (!ShipInRange(run, ship)) return 0;
  const ShipEntry& s = run.World.ShipTable[ship];
  for (int p = 1; p <= kPlanets; ++p) {
    const PlanetEntry& planet = run.World.PlanetTable[p];
    if (planet.X != s.X || planet.Y != s.Y) continue;
    if (withBase && run.World.BaseOwner[p] <= 0) continue;
    return p;
  }
  return 0;
}

}  // namespace

int PlanetAtShip(const RunState& run, int ship) { return PlanetAt(run, ship, false); }

int BasePlanetAtShip(const RunState& run, int ship) { return PlanetAt(run, ship, true); }

int IsTowed(RunState& run, int ship) {
  if (!ShipInRange(run, ship)) return 0;
  for (int b = 1; b <= run.MaxShips && b <= kShipSlots; ++b) {
    if (run.World.ShipTable[b].Mission != kHostTowMission) continue;
    ShipRecord tower;
    ReadShip(run, b, tower);
    if (tower.TowTarget == ship) return 1;
  }
  return 0;
}

}  // namespace ox
