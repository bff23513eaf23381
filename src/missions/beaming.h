// Beaming and transfers: megacredits and clans between a ship and the planet it
// orbits, a measured mix of fuel, minerals and supplies from the planet into the ship,
// and torpedoes, fighters, megacredits or crew from the ship to another ship at its
// position or into a starbase there.
#pragma once
#include <string>

#include "core/records.h"

namespace ox {

struct RunState;

// The beam kinds of BeamCargo.
enum BeamKind : int {
  kBeamDownCredits = 1,
  kBeamUpCredits = 2,
  kBeamUpClans = 3,
  kBeamUpMultiple = 4,
};

// The transfers of TransferCargo: goods from the ship to another ship at its position,
// or into the starbase there.
enum TransferKind : int {
  kTransferTorpedoes,
  kTransferFighters,
  kTransferCredits,
  kTransferCrew,
  kTransferTorpedoesToBase,
  kTransferFightersToBase,
};

// The reports of a beam-up: to the ship's owner, and to the planet's owner when the
// planet belongs to someone else. Empty texts are not sent.
struct BeamUpReport {
  std::string ToShipOwner;
  int PlanetOwner = 0;
  std::string ToPlanetOwner;
};

// Beams between run.CurrentShip (ship number ship) and the planet it orbits: kind 1
// credits down, 2 credits up, 3 clans up (I the most to move, 0 = as much as possible),
// 4 multiple (I the most of each of molybdenum, duranium, tritanium and supplies, T the
// most fuel). Writes the planet and the ship; a fault is logged as kind 6 and leaves
// both unwritten.
void BeamCargo(RunState& run, int kind, int ship, int i, int t);

// The kind-4 transfer: fuel up to t and the tank, then molybdenum, duranium, tritanium
// and supplies one unit at a time in turns, each up to i, while the hold has room.
// planetNumber names the planet in its owner's report. Changes the two records and
// returns the reports (none when nothing moved).
BeamUpReport BeamUpResources(RunState& run, int planetNumber, PlanetRecord& planet, ShipRecord& ship, int freeCargo,
                             int fuelTank, int t, int i);

// Moves goods from run.CurrentShip (ship number ship): torpedoes, fighters, megacredits
// or crew to targetShip (the mission's I) at the same position, torpedoes or fighters
// into the starbase at the position. most (the mission's T) is the most to move (0 = as
// much as possible). Sends no message; a fault is logged as kind 23 (ship) or 24
// (starbase) and writes nothing.
void TransferCargo(RunState& run, TransferKind kind, int ship, int targetShip, int most);

}  // namespace ox
