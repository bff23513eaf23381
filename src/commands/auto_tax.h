// AUTOTAX: a player sets the colonist and native taxes of his planets so that their
// happiness moves towards a chosen level.
#pragma once
#include <cstdint>
#include <string>

namespace ox {

struct RunState;
struct PlanetRecord;

// AUTOTAX HAPPY (H) | CALM (C) | UNHAPPY (U) [code]. Any other level word is answered
// as an unknown command.
void AutoTaxCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

// Level 1 happy, 2 calm, 3 unhappy. Every planet of the player, or (filter not empty
// and not starting with "*") only those whose friendly code is the filter, gets the
// taxes of the level. A fault on a planet is logged (kind 2) and that planet is not
// written; the others still are.
void AutoTaxPlanets(RunState& run, int player, int level, const std::string& filter);

// The happiness a level aims at: 90, 70 or 50.
int TargetHappiness(int level);

// The taxes that move the planet's natives and colonists towards the target happiness,
// with a happiness bonus from ships in orbit; the fraction is dropped, a negative
// result is 0, and a result beyond a 16-bit field raises the overflow fault.
// hotPlanetsPreferred: the owner plays race 7 under the host's temperature preference.
int16_t NativeTaxFor(const PlanetRecord& planet, int target, double bonus);
int16_t ColonistTaxFor(const PlanetRecord& planet, int target, double bonus, bool hotPlanetsPreferred);

}  // namespace ox
