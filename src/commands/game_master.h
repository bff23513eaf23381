// Commands from the game master: ORBITAX.INI may name a command file in the game folder
// (GameMasterCommands = GMCMD.TXT). In phase 1 its lines "race: COMMAND ..." are
// carried out as if the race had written them into a command message to itself: one
// message per race, its lines in the file's order, in the same scan steps and under the
// same switches as the players' commands. Each line and its outcome go to HOST.LOG, and
// the file is renamed so that it never runs twice.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace ox {

struct RunState;

constexpr size_t kLongestGameMasterLine = 250;         // characters of one command
constexpr long long kLargestGameMasterFile = 1 << 20;  // bytes; a larger file is not read

// One line of the command file as read: race 1..11 and the command, or why it is skipped.
struct GameMasterLine {
  int Race = 0;
  std::string Command;  // leading and trailing blanks removed, control characters as blanks
  std::string Problem;  // empty for a line to carry out
};

// A line of the file; blank lines and "#" comments give race 0 and no problem. The race
// must take part in the game (PlayerActive of the run's universe).
GameMasterLine ParseGameMasterLine(const std::string& line, const std::array<int16_t, 12>& active);

// Start of phase 1: reads the file ORBITAX.INI names (if it exists) into
// run.GameMaster, logging every skipped line.
void LoadGameMasterCommands(RunState& run);

// The name the used file gets in the game folder: name + ".DONE" + the turn, in upper
// case (gmcmd.txt of turn 42: GMCMD.TXT.DONE42), or with ".2", ".3", ... after it when that name is
// taken (a second command file in the same turn).
std::string DoneFileName(const RunState& run, const std::string& name);

// End of phase 1, after the last scan step: each line and its outcome into HOST.LOG,
// then the file renamed to its .DONE name.
void FinishGameMasterCommands(RunState& run);

}  // namespace ox
