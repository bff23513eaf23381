// The text console. Colours are the 16 text-mode colours, shown as ANSI escapes when
// the stream printed to is a terminal that takes them (not with NO_COLOR set, nor with
// TERM=dumb or unset) and left out otherwise. Texts are code page 437 bytes; on the
// screen they are shown as UTF-8 (files always get the raw bytes), and their line ends
// (CR LF, or a lone CR) as one line feed. Progress goes to standard output, diagnostics
// to standard error.
#pragma once
#include <string>
#include <string_view>

namespace ox {

enum TextColour : int {
  // clang-format off
  kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
  kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
  kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15,
  // clang-format on
};

void ConsoleClear();
void ConsoleColour(int foreground, int background = kBlack);
void ConsolePrint(std::string_view cp437);  // no line end
void ConsolePrintLine(std::string_view cp437 = {});
void ConsoleFlush();

// The stream that the console prints to from now on: the progress lines go to standard
// output, diagnostics (refusals, faults, the error summary) to standard error. The
// other stream is flushed first, so the two keep their order on a shared screen.
enum class ConsoleStream { Progress, Diagnostics };
void ConsoleUse(ConsoleStream stream);

// UTF-8 form of code page 437 text (control codes below 32 pass through).
std::string Cp437ToUtf8(std::string_view cp437);

// A terminal this process may use: a process outside the terminal's foreground group
// (a run started with &) counts as not a terminal, so it neither waits for keys nor
// sets terminal modes.
bool StdoutIsTerminal();
bool StdinIsTerminal();
// The escapes of colours and clearing are wanted on the stream printed to.
bool ConsoleEscapesWanted();

// Where a test reads the screen: while a sink is installed, everything the console
// prints is appended to its Text the way it reaches a file (UTF-8, no colours, no
// clearing) instead of going to standard output. The console is the process's one
// screen, so the sink is installed for the process; nullptr gives the screen back.
struct ConsoleSink {
  std::string Text;
};
// Returns the sink that was installed before.
ConsoleSink* ConsoleToSink(ConsoleSink* sink);

}  // namespace ox
