// The add-on's run from its command line to the error summary: the only place that
// knows the order of a run.
#pragma once
#include <string>

namespace ox {

struct RunState;

// What the command line asked for.
struct CommandLine {
  std::string GameFolder;   // upper case, empty or ending in a backslash
  std::string TypedFolder;  // the folder as typed, for messages; empty for the current folder
  bool Help = false;        // /H, /? or --help
  bool DosHelp = false;     // /H or /?: the help screen clears the screen first
  bool StepMode = false;
  bool Undo = false;  // --undo: the folder back to before the last completed phase
};

// Reads the command tail (everything after the program name, joined by blanks).
CommandLine ParseCommandLine(const std::string& tail);

// Loading a run, after the header: the configuration (created, upgraded and written
// back), GEN.HST, the configuration-change check, HCONFIG.HST, REMOTE2.HST, the races and
// alliances, and the universe pass. run.GameFolder, run.Phase, run.Host and run.MaxShips
// must be set. Tests load a run the way the add-on does through this.
void LoadRunData(RunState& run);

// One whole run; returns the process exit status.
int RunOrbitax(const std::string& tail);

}  // namespace ox
