// The native services: natives of owned planets take part in the game.
//
// Randomness comes from run.Random (seeded once at start-up, from ORBITAX_SEED when it
// is set), so a run can be repeated. The draws, in their order:
//   GiveNativeHelp          one draw per planet that takes part, in planet order (also
//                           for a player already helped); then, for the gift drawn:
//                           161 one draw (hull slot, beam, engine or launcher type) for
//                           native races 1, 7, 8 and 9, none for the others; 171 one
//                           draw (the fighters) for native races 1, 3, 6 and 8 when the
//                           base has fewer than 60 fighters, two draws (torpedo type, then
//                           count) for the other races; every other gift draws nothing.
//   JoinNativesToColonists  one draw per planet 1..500 (the threshold), and a second
//                           draw (how many join) right after it on a planet that
//                           qualifies.
//   HappyStarbasePlanets    no draws.
//
// Each service is one fault boundary: a fault ends the service, is logged as error
// kind 2 with the planet at hand, its owner and a happiness (see each function), and
// the run goes on.
#pragma once

#include "core/run_state.h"

namespace ox {

// Phase 1, after the last command step and the last mission pass, when
// HelpFromNatives is not 0. Very happy natives (happiness of at least 90, a native
// race other than 5) of a planet with an owner now and then give that owner a gift:
// money, minerals, a starbase, technology, repairs, defense, ship parts, fighters or
// torpedoes. A player gets at most one gift in the run (run.Once.Helped holds the
// players helped, emptied when the service starts). A gift that would give nothing
// sends nothing, and the player can still be helped by a later planet. Each gift is
// reported to the owner (tag "d0", the planet). A fault is logged with the planet,
// its owner and the native happiness.
void GiveNativeHelp(RunState& run);

// Phase 3, first of the services, when NativesJoinColonists is on. On an owned planet
// with more than 5000 native clans of a race other than 5, natives happier than 90 may
// join the colonists: at most 50 clans and at most as many as there are colonist clans.
// The owner is told how many joined (tag "p0", the planet). A fault is logged with the
// planet, its owner and the native happiness.
void JoinNativesToColonists(RunState& run);

// Phase 1, after remote ships step 1, when HappyStarbasePlanetsOn(run). Every planet
// with a starbase of a race-2 player gains StarbaseHappinessBonus(run) in colonist and
// in native happiness, each at most 100, and its owner is told (tag "90", the planet).
// A bonus of 0 or less changes nothing. A fault is logged with the planet, its owner
// and the colonist happiness.
void HappyStarbasePlanets(RunState& run);

// a + b in 16-bit arithmetic, at most 32677: the exact sum held to -32768..32677, so a
// sum beyond the word's range is capped (never wrapped, never a fault).
int16_t CappedSum(int16_t a, int16_t b);

}  // namespace ox
