// Small helpers of the editor tests: a fresh folder per test, files in and out, and
// a run of the built oxconfig with a key script.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "editor/mission_list.h"
#include "formats/config_block.h"

namespace ox::test {

// A new empty folder under the system's temporary folder, removed at the end.
struct TempFolder {
  std::string Path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "oxconfig-XXXXXX").string();
    Path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::string operator/(const std::string& name) const { return Path + "/" + name; }
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

inline std::string Lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A stamped block as the editor saves it.
inline std::vector<uint8_t> SavedBytes(ConfigBlock c) {
  SetConfigVersion(c, kProgramVersion);
  return EncodeConfig(c);
}

// An ORBITAX.HST as a game master's game has it after years of use: the values of c,
// stamped by an older version (2.00.100), with three bytes of its own after the 282.
inline std::vector<uint8_t> LivedInConfig(ConfigBlock c) {
  SetConfigVersion(c, "2.00.100");
  std::vector<uint8_t> hst = EncodeConfig(c);
  for (const uint8_t b : {uint8_t{0xDE}, uint8_t{0xAD}, uint8_t{0x01}}) hst.push_back(b);
  return hst;
}

// The MISSION.INI of that game: the generated list from 20 and a line of his own.
inline std::string LivedInMissionText() {
  std::string ini;
  for (const std::string& line : GeneratedMissionLines(20)) ini += line + "\r\n";
  return ini + "Ask the host before mission 30\r\n";
}

// The lines of a text whose lines are joined with "|" (a message box's body, the
// captions of a tab strip); a text without one is one line.
inline std::vector<std::string> BarLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0;;) {
    const size_t bar = text.find('|', at);
    lines.push_back(text.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  return lines;
}

// Runs the built oxconfig in folder cwd with the command tail and the script lines
// (OXCONFIG_SCRIPT); returns the exit status.
inline int RunOxconfigScript(const std::string& cwd, const std::string& tail, const std::vector<std::string>& script) {
  const std::string scriptPath = cwd + "/keys.script";
  std::string text;
  for (const auto& l : script) text += l + "\n";
  WriteText(scriptPath, text);
  const std::string command = "cd '" + cwd + "' && OXCONFIG_SCRIPT='" + scriptPath + "' '" OX_BINARY_DIR "/oxconfig' " +
                              tail + " > '" + cwd + "/oxconfig.out' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file under a folder (names relative to it) with its bytes, and every folder
// with an empty entry: two snapshots are equal when nothing was added, removed or
// changed.
inline std::map<std::string, std::vector<uint8_t>> FolderContents(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> contents;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(e.path(), folder).string();
    contents[name] = e.is_regular_file() ? ReadBytes(e.path().string()) : std::vector<uint8_t>{};
  }
  return contents;
}

// Single quotes around a shell word.
inline std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct ProgramRun {
  int Status = -1;  // 124 when it had to be stopped
  std::string Out;  // standard output
  std::string Err;  // standard error
};

// Runs a built program (its path and arguments already quoted) in folder cwd with the
// environment changes env (such as "-u DISPLAY" or "DISPLAY=:9"), never for longer
// than limitSeconds: a program that would hang is stopped and gives status 124.
inline ProgramRun RunProgramIn(const std::string& cwd, const std::string& env, const std::string& command,
                               int limitSeconds = 60) {
  const std::string out = cwd + "/program.out";
  const std::string err = cwd + "/program.err";
  const std::string line = "cd " + Quoted(cwd) + " && env " + env + " timeout -k 5 " + std::to_string(limitSeconds) +
                           " " + command + " > " + Quoted(out) + " 2> " + Quoted(err) + " < /dev/null";
  ProgramRun r;
  const int status = std::system(line.c_str());
  r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const auto o = ReadBytes(out);
  const auto e = ReadBytes(err);
  r.Out.assign(o.begin(), o.end());
  r.Err.assign(e.begin(), e.end());
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

inline std::string OxconfigProgram() { return Quoted(OX_BINARY_DIR "/oxconfig"); }

// A display number with no X server: no socket and no lock file.
inline std::string DeadDisplay() {
  int n = 90 + static_cast<int>(::getpid() % 300);
  while (Exists("/tmp/.X11-unix/X" + std::to_string(n)) || Exists("/tmp/.X" + std::to_string(n) + "-lock")) ++n;
  return ":" + std::to_string(n);
}

}  // namespace ox::test
