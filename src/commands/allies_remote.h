// ALLIES and REMOTE: a race declares or withdraws alliances, and the owner of a ship
// lets an ally control it, or takes it back.
#pragma once
#include <string>

namespace ox {

struct RunState;

// ALLIES ADD (A) or DROP (D) followed by up to ten race numbers.
void AlliesCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

// Adds or drops race in player's mask (nothing for a race outside 1..11 or the player
// himself). The new mask holds every ally the player had, and his own bit; in a
// single-alliance game it holds only the race added, or nothing after a drop.
void UpdateAlliance(RunState& run, int player, int race, bool add, bool singleAlliance);

// REMOTE ALLOW (A) ship race, FORBID (F) ship, DROP (D) ship: the tables of REMOTE2.HST.
// Only the ship's true owner (the lender of a lent ship) grants; the race that granted
// control forbids; the true owner or the controller drops.
void RemoteCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

}  // namespace ox
