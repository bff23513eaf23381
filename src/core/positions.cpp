/*
 * Answers which planet a ship is at from an index kept in the run: a hash table from position to
 * the lowest planet there, links to higher planets at the same position, and a list per owner.
 * Planet lookups first go through CurrentIndex, which rebuilds the index when the planet table
 * differs from its stored copy. The tow check scans the ships instead.
 */
#include "core/positions.h"

#include <cstring>
#include <type_traits>

#include "core/records.h"
#include "core/run_state.h"

namespace ox {
namespace {

constexpr int16_t kHostTowMission = 7;

bool ShipInRange(const RunState& run, int ship) { return ship >= 1 && ship <= run.MaxShips && ship <= kShipSlots; }

uint32_t PlaceKey(int16_t x, int16_t y) {
  // The casts to 16 bits keep a negative y from spreading its sign over the x half: (1, -1) gives
  // 0x0001FFFF.
  return (uint32_t{static_cast<uint16_t>(x)} << 16) | static_cast<uint16_t>(y);
}

size_t FirstSlot(uint32_t key) { return (key * 0x9E3779B1u) >> 22; }
static_assert(size_t{1} << (32 - 22) == kPlanetPlaceSlots);

static_assert(std::has_unique_object_representations_v<PlanetEntry>, "compared byte by byte");

// The index, built again when PlanetTable changed since it was built.
const PlanetIndex& CurrentIndex(const RunState& run) {
  PlanetIndex& index = run.PlanetLookup;
  const Universe& world = run.World;
  // The whole table is compared, so a change of owner alone also rebuilds. Starbase owners are not
  // part of it, which is why PlanetAt reads BaseOwner afresh.
  if (index.Built && std::memcmp(index.Planets.data(), world.PlanetTable.data(), sizeof world.PlanetTable) == 0)
    return index;
  index.Planets = world.PlanetTable;
  index.Places.fill(PlanetPlace{});
  index.NextThere.fill(0);
  std::array<int16_t, kPlanetPlaceSlots> lastThere{};  // per slot, the highest planet there so far
  for (auto& owned : index.Owned) owned.clear();
  for (int p = 1; p <= kPlanets; ++p) {
    const PlanetEntry& planet = world.PlanetTable[static_cast<size_t>(p)];
    if (planet.Owner >= 1 && planet.Owner <= kPlayers)
      index.Owned[static_cast<size_t>(planet.Owner)].push_back(static_cast<int16_t>(p));
    const uint32_t key = PlaceKey(planet.X, planet.Y);
    size_t slot = FirstSlot(key);
    while (index.Places[slot].Planet != 0 && index.Places[slot].Key != key) slot = (slot + 1) % kPlanetPlaceSlots;
    // Planet 0 marks a free slot, not key 0, which is the position (0, 0). Ascending p puts the
    // lowest planet in the slot and links the others upwards.
    if (index.Places[slot].Planet == 0)
      index.Places[slot] = PlanetPlace{key, static_cast<int16_t>(p)};
    else
      index.NextThere[static_cast<size_t>(lastThere[slot])] = static_cast<int16_t>(p);
    lastThere[slot] = static_cast<int16_t>(p);
  }
  index.Built = true;
  return index;
}

int PlanetAt(const RunState& run, int ship, bool withBase) {
  if (!ShipInRange(run, ship)) return 0;
  const ShipEntry& s = run.World.ShipTable[ship];
  const PlanetIndex& index = CurrentIndex(run);
  const uint32_t key = PlaceKey(s.X, s.Y);
  for (size_t slot = FirstSlot(key); index.Places[slot].Planet != 0; slot = (slot + 1) % kPlanetPlaceSlots) {
    if (index.Places[slot].Key != key) continue;
    int p = index.Places[slot].Planet;
    // With planets 12 and 40 at one position and a starbase only at 40, the walk goes from 12 to
    // 40; with no starbase there it ends at 0.
    if (withBase)
      while (p != 0 && run.World.BaseOwner[static_cast<size_t>(p)] <= 0) p = index.NextThere[static_cast<size_t>(p)];
    return p;
  }
  return 0;
}

}  // namespace

int PlanetAtShip(const RunState& run, int ship) { return PlanetAt(run, ship, false); }

int BasePlanetAtShip(const RunState& run, int ship) { return PlanetAt(run, ship, true); }

const std::vector<int16_t>& PlanetsOwnedBy(const RunState& run, int player) {
  const PlanetIndex& index = CurrentIndex(run);
  // List 0 is never filled, so it serves as the empty answer.
  return index.Owned[static_cast<size_t>(player >= 1 && player <= kPlayers ? player : 0)];
}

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
