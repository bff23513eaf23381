// Laying mines: ships turn torpedoes, starbases stored torpedoes, into mine units of a
// minefield in MINES.HST, steered by the "MD" (how many) and "MI" (whose field)
// friendly codes.
#pragma once
#include <cstdint>
#include <string>

namespace ox {

struct RunState;

// How many of count torpedoes a friendly code lays: "MD0" 100, "MD1".."MD9" ten times
// the digit, "MDH" half, "MDQ" a quarter, anything else all; never more than count.
int MineDropCount(const std::string& friendlyCode, int count);

// Whose minefield a friendly code asks for: "MI1".."MI9" players 1..9, "MIA" 10,
// "MIB" 11; anything else the default owner.
int MineIdentity(const std::string& friendlyCode, int defaultOwner);

}  // namespace ox
