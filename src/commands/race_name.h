// RACENAME: a player reads or changes the three names of his race in RACE.NM.
#pragma once
#include <string>

namespace ox {

struct RunState;

// RACENAME GET (G) sends the race name report; LONG (L), SHORT (S) or ADJECTIVE (A)
// followed by the words of the new name stores it, upper case, cut and padded to the
// field. Any other sub-command is answered as an unknown command.
void RaceNameCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

}  // namespace ox
