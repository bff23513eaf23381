// Step-by-step mode: before an action that changes the game is carried out, the game
// master sees it on the console and answers with one key. Shared by the command
// processor and the extended missions.
#pragma once
#include <string>

namespace ox {

struct RunState;

// What is being confirmed; the kind decides how the description line is built.
enum ConfirmKind : int {
  kConfirmAutodestruct = 1,
  kConfirmBeamCargo = 2,           // id: 1 MCs down, 2 MCs up, 3 clans, 4 multiple; value: the ship
  kConfirmBuildTorpsFighters = 3,  // id 1 torpedoes, else fighters; value: the ship; extra1 > 0: planet
  kConfirmDecommission = 4,
  kConfirmHyperjump = 5,      // value: the distance
  kConfirmMaintain = 6,       // value > 0: the ship in tow
  kConfirmLayMines = 7,       // extra1 > 20: minefield extra1 - 20; value: mines; extra2 > 0: web
  kConfirmScoopSweep = 8,     // extra2 0 scoop, else sweep; extra1 > 0: the minefield; value: mines
  kConfirmShipTransfer = 9,   // id: 1 torps, 2 fighters, 3 money, 4 crew; value: ship; extra1: to ship
  kConfirmLaserDrill = 10,    // value: the planet
  kConfirmCommand = 11,       // name: the command text
  kConfirmBaseTransfer = 12,  // id: 1 torps, 2 fighters; value: ship; extra1: the base
};

// With run.StepMode off: true at once, nothing shown. Otherwise shows the action and
// the question, reads one key and logs the answer: the "All" key (first character of
// console text 408) carries this action out and switches StepMode off for the rest of
// the run; the "Yes" key (text 407) or Enter carries it out; anything else skips it.
// Keys are compared exactly, so a lower-case y means no. An unknown kind is skipped
// without asking.
bool ConfirmAction(RunState& run, int kind, int player, int id, int value, int extra1, int extra2,
                   const std::string& name);

// The description line shown for an action (empty for an unknown kind).
std::string ConfirmDescription(RunState& run, int kind, int player, int id, int value, int extra1, int extra2,
                               const std::string& name);

}  // namespace ox
