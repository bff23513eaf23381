// Maintenance: a repair ship mends itself, a ship it names and allied ships at its
// position, paying with its supplies, and reports the work to its owner.
#pragma once

namespace ox {

struct RunState;

// Which other ships a repair ship serves (mission argument T): 0 every allied ship,
// 1..11 only the ships of that player, 12 none, any other value only allied ships of
// other players.
constexpr int kMaintainEveryAlly = 0;
constexpr int kMaintainNone = 12;

// Extended mission Maintain of ship, whose record is in run.CurrentShip. The ship
// (one of the repair hulls, with neutronium aboard) repairs itself, free when named
// is below 1 or the ship itself, else paying a supply a damage point; then the ship
// named (another ship at its position) free of charge; then the chosen allied ships
// at its position in ascending order, a supply a damage point, until the supplies are
// spent. The repair report goes to the owner with tag "sc", at most ten repairs to a
// message. A fault is logged under kind 17.
void MaintainShips(RunState& run, int ship, int named, int selection);

}  // namespace ox
