// Remote ship control. A player may grant one of his ships to an ally (the REMOTE
// command fills REMOTE2.HST); between turns the ship really belongs to its controller:
// at the end of each host run (phase 3) every granted ship goes to the controller,
// marked in its name with the owner's code, and at the start of the next host run
// (phase 1) it goes back to its owner. Each player gets a list of the ships he has
// granted or controls.
//
// The tables live in REMOTE2.HST (core/remote_control.h).
#pragma once
#include "core/remote_control.h"

namespace ox {

// Step 1 (phase 1, always): every lent ship goes back to the player who granted it,
// or is emptied when that player has left the game. Step 2 (phase 3, under the
// RemoteShipControl switch): old name marks come off, every granted ship whose grant
// still holds goes to its controller with the mark "*" + the owner's code in name
// characters 19 and 20, and the entries of lapsed grants and of ships that changed
// hands are reset. Each ship is a fault boundary of its own (error kind 19 with the
// ship); what was written before a fault stays. Any other step does nothing.
void RemoteShips(RunState& run, int step);

// Phase 3, after step 2: to every active player, the ships he granted or controls,
// fourteen lines to a message (tag "a0", number = the player). A fault on a ship is
// reported with the ship (kind 19, ship 0 when the tables cannot be read) and the
// report goes on with the next ship.
void RemoteShipsReport(RunState& run);

}  // namespace ox
