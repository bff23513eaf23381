// The Config Pad's command line: OXCONFIG [/H,/?] [/STDCOL] path, and the help screen
// that /H or /? prints in text mode.
#pragma once
#include <string>
#include <vector>

namespace ox {

struct EditorCommandLine {
  bool Help = false;             // /H or /?, or -h or --help
  bool HelpAsked = false;        // the help came from -h or --help: the terminal stays
  bool Version = false;          // --version
  std::string UnknownOption;     // an argument starting with "-" that is none of these
  bool StandardColours = false;  // /STDCOL
  std::string GameFolder;        // empty (current folder) or ending in "\" or "/"
};

// Reads the command tail (the arguments joined by blanks). A switch counts only as a
// whole word, in any case, so that a Linux path such as /home/gm/game is never taken
// for /H; what remains, trimmed, is the path.
EditorCommandLine ParseEditorCommandLine(const std::string& tail);

// Reads the program's arguments: the options of a Linux program (-h, --help,
// --version; any other argument starting with "-" is an unknown option), then the
// other arguments joined by blanks as the command tail.
EditorCommandLine ParseEditorArguments(const std::vector<std::string>& arguments);

struct EditorState;
// Prints the help screen (banner, notices, usage, the switch texts, then the Linux
// options and the ways to run without a display) on the console; clearScreen first
// clears it, as /H does.
void PrintEditorHelp(const EditorState& st, bool clearScreen = true);

}  // namespace ox
