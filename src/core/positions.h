// Where ships are: the planet a ship is at, the starbase a ship is at, and whether
// another ship tows it. Shared by the command processor and the extended missions.
#pragma once
#include <cstdint>
#include <vector>

namespace ox {

struct RunState;

// The lowest planet 1..500 whose PlanetTable position equals the ShipTable position of
// the ship; 0 when there is none or the ship is outside 1..MaxShips.
int PlanetAtShip(const RunState& run, int ship);

// The same, counting only planets with a starbase (BaseOwner > 0).
int BasePlanetAtShip(const RunState& run, int ship);

// The planets of player 1..11 in ascending order, as PlanetTable owners stand now (empty
// for anyone else). Valid until the next call or the next change of PlanetTable.
const std::vector<int16_t>& PlanetsOwnedBy(const RunState& run, int player);

// 1 when some ship b (1..MaxShips, ascending) has the host's tow mission (7) in
// ShipTable and its SHIP.HST record holds the given ship as tow target; else 0, and 0
// for a ship outside 1..MaxShips. Reads ship records into a buffer of its own.
int IsTowed(RunState& run, int ship);

}  // namespace ox
