/*
 * Turns the text of a key script into key events. ReadScriptFile splits the file into lines and
 * keeps the empty ones; ParseScriptLine turns one line into a ScriptLine, using LetterScanCode for
 * Alt+letter. Nothing is kept between calls, and a line that yields no key or shot comes back as
 * Skip.
 */
#include "platform/key_script.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/display.h"

namespace ox {
namespace {

std::string Lower(std::string t) {
  for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

ScriptLine KeyByte(int byte) {
  ScriptLine k;
  k.What = ScriptLine::Key;
  k.Byte = byte;
  return k;
}

ScriptLine ExtendedKey(int scanCode) {
  ScriptLine k;
  k.What = ScriptLine::Key;
  k.Byte = 0;
  k.ScanCode = scanCode;
  return k;
}

}  // namespace

int LetterScanCode(char letter) {
  // The PC keyboard's rows: Q to P from 16, A to L from 30, Z to M from 44.
  static constexpr char kRows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
  const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  // Also keeps a zero byte from matching the filler zeros between the rows.
  if (up < 'A' || up > 'Z') return 0;
  // The index plus 16 is the scan code: A stands at index 14, giving 30. The size bounds the loop
  // because the filler zeros would end a string search after P.
  for (int i = 0; i < static_cast<int>(sizeof kRows) - 1; ++i) {
    if (kRows[i] == up) return 16 + i;
  }
  return 0;
}

ScriptLine ParseScriptLine(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.empty()) return {};
  // Tested before the names, so a single blank is a key; the cast keeps bytes above 127 positive.
  if (line.size() == 1) return KeyByte(static_cast<unsigned char>(line[0]));
  const std::string name = Lower(line);
  if (name.rfind("shot ", 0) == 0) {
    ScriptLine k;
    k.What = ScriptLine::Shot;
    // Cut from the line as written, since the lower-cased copy would change the file's name.
    k.ShotPath = line.substr(5);
    while (!k.ShotPath.empty() && k.ShotPath.front() == ' ') k.ShotPath.erase(0, 1);
    while (!k.ShotPath.empty() && k.ShotPath.back() == ' ') k.ShotPath.pop_back();
    // With only blanks after "shot", falls through to the report below.
    if (!k.ShotPath.empty()) return k;
  }
  if (name == "enter") return KeyByte(kKeyEnter);
  if (name == "esc") return KeyByte(kKeyEsc);
  if (name == "tab") return KeyByte(kKeyTab);
  if (name == "backspace") return KeyByte(kKeyBackspace);
  if (name == "space") return KeyByte(' ');
  if (name == "up") return ExtendedKey(kScanUp);
  if (name == "down") return ExtendedKey(kScanDown);
  if (name == "left") return ExtendedKey(kScanLeft);
  if (name == "right") return ExtendedKey(kScanRight);
  if (name == "home") return ExtendedKey(kScanHome);
  if (name == "end") return ExtendedKey(kScanEnd);
  if (name == "del") return ExtendedKey(kScanDel);
  if (name.size() == 5 && name.rfind("alt+", 0) == 0 && LetterScanCode(name[4]) != 0) {
    return ExtendedKey(LetterScanCode(name[4]));
  }
  std::cerr << "key script: line not understood, skipped: " << line << "\n";
  return {};
}

bool ReadScriptFile(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream all;
  all << in.rdbuf();
  // Reached only once the file is open, so a failed open leaves the caller's lines untouched.
  lines.clear();
  std::string line;
  std::istringstream split(all.str());
  while (std::getline(split, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

}  // namespace ox
