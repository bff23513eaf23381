// Who counts as whose ally. Alliances are one-sided: each race keeps its own mask in
// AllianceBits, bit r-1 set when it counts race r as an ally.
#pragma once

namespace ox {

struct RunState;

// Race counts as an ally of player when it is the player himself or when the player's
// mask holds its bit. False for a player or race outside 1..11.
bool IsAlly(const RunState& run, int player, int race);

}  // namespace ox
