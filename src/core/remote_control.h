// REMOTE2.HST, the remote-control tables: every read and write of the file, its
// creation and the conversion of the older REMOTE.HST go through here.
//
// REMOTE2.HST, 3996 bytes: two tables of 999 words, ship s at entry s:
//   table A at 2(s-1):        the player who granted control (the ship's owner), 0 none
//   table B at 1998 + 2(s-1): the player who controls the ship, 0 none
// REMOTE.HST, the older form, holds the same two tables for 500 ships: A at 2(s-1),
// B at 1000 + 2(s-1).
#pragma once
#include <array>
#include <cstdint>

#include "core/run_state.h"

namespace ox {

// The size of REMOTE2.HST, and where entry s of each table lies in it.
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

// Entry s of table A and of table B (the file is created when it is missing).
int16_t RemoteGrantedBy(RunState& run, int ship);
int16_t RemoteControlledBy(RunState& run, int ship);
void SetRemoteGrantedBy(RunState& run, int ship, int16_t player);
void SetRemoteControlledBy(RunState& run, int ship, int16_t player);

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

// Start-up: when REMOTE.HST exists and REMOTE2.HST does not, the 500-ship tables are
// copied into a new REMOTE2.HST (ships 501..999 none) and REMOTE.HST is deleted.
void ConvertOldRemoteFile(RunState& run);

// Loading: a missing REMOTE2.HST is created with both tables empty.
void CreateRemoteFileIfMissing(RunState& run);

}  // namespace ox
