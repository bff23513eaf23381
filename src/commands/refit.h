// REFIT: the owner of a starbase exchanges the engines, beam weapons or torpedo tubes
// of a ship orbiting it (his own or an ally's) for better ones, from the base's storage
// or built on the spot, for a refit fee per race. The outcome is reported to him.
#pragma once
#include <string>

namespace ox {

struct RunState;

enum RefitKind : int {
  kRefitEngines = 1,
  kRefitBeams = 2,
  kRefitTubes = 3,
};

// REFIT ENGINES (E) | BEAMS (B) | TUBES (T) ship [type]. Nothing happens unless the
// ship is at a starbase; another sub-command is then answered as an unknown command.
void RefitCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

// The refit of one part kind on a ship at the starbase of basePlanet, for player (who
// must own the base). requestedType 0 means the best part that can be had; otherwise
// only that type is tried (a type beyond the kind's best: the best). Every refit the
// player may order ends in a report to him. New tubes of another type send the
// torpedoes aboard into the base's storage.
void RefitShip(RunState& run, int kind, int ship, int requestedType, int player, int basePlanet);

}  // namespace ox
