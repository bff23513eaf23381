// Remote ship control. A player may grant one of his ships to an ally (the REMOTE
// command fills REMOTE2.HST); between turns the ship really belongs to its controller:
// at the end of each host run (phase 3) every granted ship goes to the controller,
// marked in its name with the owner's code, and at the start of the next host run
// (phase 1) it goes back to its owner. Each player gets a list of the ships he has
// granted or controls.
//
// REMOTE2.HST, 3996 bytes: two tables of 999 words, ship s at entry s:
//   table A at 2(s-1):        the player who granted control (the ship's owner), 0 none
//   table B at 1998 + 2(s-1): the player who controls the ship, 0 none
#pragma once
#include <array>
#include <cstdint>

#include "core/run_state.h"

namespace ox {

constexpr int kRemoteTableBytes = 3996;
constexpr int64_t GrantedByOffset(int ship) { return 2 * int64_t{ship - 1}; }
constexpr int64_t ControlledByOffset(int ship) { return 1998 + 2 * int64_t{ship - 1}; }

// Both tables as they stand in the file; index 0 unused.
struct RemoteTables {
  std::array<int16_t, kShipSlots + 1> GrantedBy{};
  std::array<int16_t, kShipSlots + 1> ControlledBy{};
};

// The whole of REMOTE2.HST (all zero when it is missing; the file is not created).
RemoteTables ReadRemoteTables(RunState& run);

// The player who controls a ship under a grant in these tables: B of the ship when A
// and B are players 1..11 and differ, else 0 (also for a ship outside 1..999).
int ControllerOf(const RemoteTables& tables, int ship);

// The same from the file: 0 when REMOTE2.HST does not exist.
int RemoteController(RunState& run, int ship);

// The player a ship belongs to, also while it is with its controller: when table A
// holds a player 1..11 other than the ShipTable owner and table B holds that owner,
// the ship is only lent, and this is the player who granted it; otherwise the
// ShipTable owner. What a command that asks "is this his ship?" should test in phase
// 1 before the ships go back (step 1), so a controller cannot grant or drop a ship he
// only holds for a turn.
int RemoteShipOwner(RunState& run, int ship);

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
