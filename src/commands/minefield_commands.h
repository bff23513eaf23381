// The minefield commands: DETONATE blows up a player's own minefield, wholly or its
// outer ring, and damages the ships in the exploding zone; the starbase mine commands
// let a starbase lay, scoop and sweep mines with the minefield routines of the missions.
#pragma once
#include <string>

namespace ox {

struct RunState;

// Detonates minefield field (1..500) of player: nothing happens unless the field is his
// and not a web field. ring 1 or more (below the field's radius) blows up only the ring
// of that width and leaves the inner part; 0 (or a ring as wide as the field) the whole
// field, which is then emptied. Every ship in the exploding zone that is not at a planet
// takes a hit against its hull's mass; its owner and the detonating player get a
// report (tag "d0", the ship's number); a ship damaged to the end is destroyed. A fault
// in the final write of the field is error kind 10 and leaves the field as MINES.HST has it.
void DetonateMinefield(RunState& run, int field, int ring, int player);

// DETONATE (DTN) field [ring].
void DetonateCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

// BASELAY, BASELAYWEB planet [count [race]]; BASELAYIN, BASELAYWEBIN planet count field;
// BASESCOOP planet [count [field]]; BASESWEEP planet [race [field]]. Only the owner of the
// starbase at the planet can give them; the keyword (upper case) says which it is.
void BaseMineCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

}  // namespace ox
