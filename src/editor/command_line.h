// The Config Pad's command line: OXCONFIG [/H,/?] [/STDCOL] path, and the help screen
// that /H or /? prints in text mode.
#pragma once
#include <string>

namespace ox {

struct EditorCommandLine {
  bool Help = false;             // /H or /?
  bool StandardColours = false;  // /STDCOL
  std::string GameFolder;        // empty (current folder) or ending in "\" or "/"
};

// Reads the command tail (the arguments joined by blanks). A switch counts only as a
// whole word, in any case, so that a Linux path such as /home/gm/game is never taken
// for /H; what remains, trimmed, is the path.
EditorCommandLine ParseEditorCommandLine(const std::string& tail);

struct EditorState;
// Prints the help screen (banner, notices, usage and the switch texts) on the console.
void PrintEditorHelp(const EditorState& st);

}  // namespace ox
