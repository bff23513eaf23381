// Progress lines on the screen and in the host's own log, the coloured banner and
// the fatal-stop screen.
#pragma once
#include <string>

namespace ox {

struct RunState;

constexpr const char* kBannerText = "Orbitax SE [ 2.00 build 148 ]";
constexpr const char* kCreditLine = "Host add-on for play-by-e-mail games, native build for today's machines.";
constexpr const char* kContactAddress =
    "the project's issue tracker (what to send: README, \"When something goes wrong\")";

// The add-on's exit statuses, as docs/orbitax.md and the man page list them.
enum ExitStatus : int {
  kExitClean = 0,          // the phase ran and logged no error (also --help, --version)
  kExitErrorsLogged = 1,   // the phase ran and is recorded; ORBIXERR.LOG lists errors
  kExitUsage = 2,          // the command line was not understood; nothing was read
  kExitRefused = 3,        // not run: no such folder, not a game folder, a host it refuses
  kExitStopped = 4,        // a fault outside every service stopped the phase; not recorded
  kExitBusy = 5,           // another run holds the game folder; nothing was read or written
  kExitInterrupted = 128,  // + the signal: 130 for Ctrl-C, 143 for SIGTERM; not recorded
};

// The real Linux path of a game file (or of the game folder, for an empty name) as the
// screen shows it: found whatever the case, absolute.
std::string ShownPath(RunState& run, const std::string& name);

// Appends text as one line to HOST.LOG; shows it on the screen as well when show > 0.
void LogLine(RunState& run, const std::string& text, int show = 1);
// A diagnostic line: shown on standard error, appended to HOST.LOG.
void LogDiagnostic(RunState& run, const std::string& text);
// Twelve shading characters, the text, the mirrored twelve: one line.
void Banner(const std::string& text, int fg, int bg);
// The fatal-stop screen (on standard error): banner, credits, the message, a wait when
// someone can answer it; then the program ends with kExitRefused. Writes nothing to any
// file.
[[noreturn]] void FatalStop(RunState& run, const std::string& message);

}  // namespace ox
