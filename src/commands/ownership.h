// GIVE: a player hands one of his ships, planets (with the starbase) or minefields to
// another race. Ships and planets only change hands where a ship of the receiving race
// is there to take them over.
#pragma once
#include <string>

namespace ox {

struct RunState;
struct BaseRecord;
struct PlanetRecord;

enum class GiveKind { Ship, Planet, Minefield };

// GIVE SHIP (S) | PLANET (P) | MINEFIELD (M) id [TO|T] race. Any other object word is
// answered as an unknown command; ids and races out of range do nothing.
void GiveCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

// Hands object id of the kind from player to race, when the player owns it and (for
// ships and planets) a ship of the race is there to take it over; silent otherwise.
// A fault while a ship or planet changes hands is logged (kinds 13 and 14) and the
// record concerned is not written.
void GiveObject(RunState& run, GiveKind kind, int id, int race, int player);

// The stored hulls of a starbase going from oldOwner to race: hulls the race can build
// stay (in the race's own slot of that hull type), the others are scrapped into the
// planet's mined minerals at the host's recycle rate; a stored hull of the type the
// race's slot of the construction order names clears that order and is scrapped.
void HandOverHulls(RunState& run, PlanetRecord& planet, BaseRecord& base, int oldOwner, int race);

}  // namespace ox
