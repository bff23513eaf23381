// The key script: the key source of tests and headless runs (OXCONFIG_SCRIPT names
// the file). One key a line:
//   - a single character (a line of one blank is the space bar): that byte;
//   - a key name, in any case: Enter, Esc, Tab, Backspace, Space, Up, Down, Left,
//     Right, Home, End, Del;
//   - Alt+X with X a letter (either case): the zero byte and the letter's scan code;
//   - "shot FILE.png": no key; the surface is written as PNG to FILE.png (a native
//     path) at the moment the line is reached.
// Empty lines are skipped; any other line is reported on standard error and skipped.
#pragma once
#include <string>
#include <vector>

namespace ox {

struct ScriptLine {
  enum Kind { Key, Shot, Skip } What = Skip;
  int Byte = 0;          // the key's byte (0 for an extended key)
  int ScanCode = -1;     // the scan code of an extended key, else -1
  std::string ShotPath;  // for Shot
};

ScriptLine ParseScriptLine(const std::string& line);

// The BIOS scan code of a letter's key (Alt+letter), 0 for a non-letter.
int LetterScanCode(char letter);

// The lines of a script file (CR LF or LF), or false when it cannot be read.
bool ReadScriptFile(const std::string& path, std::vector<std::string>& lines);

}  // namespace ox
