// Progress lines on the screen and in the host's own log, the coloured banner and
// the fatal-stop screen.
#pragma once
#include <string>

namespace ox {

struct RunState;

constexpr const char* kBannerText = "Orbitax SE [ 2.00 build 148 ]";
constexpr const char* kCreditLine = "Host add-on for play-by-e-mail games, native build for today's machines.";
constexpr const char* kContactAddress = "the game master's support list (see README)";

// Appends text as one line to HOST.LOG; shows it on the screen as well when show > 0.
void LogLine(RunState& run, const std::string& text, int show = 1);
// Twelve shading characters, the text, the mirrored twelve: one line.
void Banner(const std::string& text, int fg, int bg);
// The fatal-stop screen: banner, credits, the message, a wait; then the program ends
// (exit status 1). Writes nothing to any file.
[[noreturn]] void FatalStop(RunState& run, const std::string& message);

}  // namespace ox
