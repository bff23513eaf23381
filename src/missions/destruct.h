// Getting rid of a ship in phase 1: autodestruct where it is, or decommissioning at an
// allied starbase, whose storage and planet take what the ship was made of and held.
#pragma once

namespace ox {

struct RunState;

// Extended mission Autodestruct of ship, whose record is in run.CurrentShip. A ship in
// a tow beam or without neutronium stays; else its slot is emptied (SHIP.HST, SHIPXY.HST
// and ShipTable). Either way the owner gets the report with tag "sc"; a fault is logged
// under kind 1.
void DestroyShip(RunState& run, int ship);

// Extended mission Decommiss of ship, whose record is in run.CurrentShip, at the first
// starbase at its position whose owner the ship's owner counts as an ally and who can
// build its hull. Hull, engines, beams, launchers and ammunition go into the base's
// storage (fighters above 60 are broken down into 3 tritanium and 2 molybdenum each for
// the planet), cargo and megacredits onto the planet; the base's fix/recycle request
// and shipyard action are dropped and the ship slot is emptied. Reports with tag "d0"
// and the planet go to the base owner and, when another player, to the ship's owner.
// A fault (also a component type outside its table: 9) writes nothing and is logged
// under kind 9.
void DecommissionShip(RunState& run, int ship);

}  // namespace ox
