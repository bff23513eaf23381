// Running the built programs on real game folders.
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/log.h"
#include "formats/config_block.h"
#include "lib/game_writer.h"
#include "support/temp_folder.h"

namespace ox::testing {

struct ProgramResult {
  int Status = -1;
  std::string Output;
};

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// Runs a program with arguments (already quoted as needed) and the given standard input.
inline ProgramResult RunProgram(const std::string& program, const std::string& arguments, const std::string& input = {},
                                const std::string& workingFolder = {}) {
  TempFolder scratch;
  const std::string in = scratch.File("stdin");
  WriteBytes(in, std::vector<uint8_t>(input.begin(), input.end()));
  std::string cmd;
  if (!workingFolder.empty()) cmd += "cd " + Quote(workingFolder) + " && ";
  cmd += "ORBITAX_SEED=7 " + Quote(program) + " " + arguments + " <" + Quote(in) + " 2>&1";
  ProgramResult r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.Output.append(buf.data(), n);
  const int st = ::pclose(p);
  r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Switches off the happy starbase planets (the host configuration word at offset 146),
// the one phase-1 service that changes planets and queues messages in a game without commands.
inline void WithoutHappyStarbasePlanets(const TempFolder& t) {
  std::vector<uint8_t> hconfig = ReadBytes(t.File("HCONFIG.HST"));
  if (hconfig.size() < 148) hconfig.resize(148, 0);
  hconfig[146] = 0;
  hconfig[147] = 0;
  WriteBytes(t.File("HCONFIG.HST"), hconfig);
}

// An ORBITAX.HST with the defaults but the extended missions off: the sample games' ships
// carry host missions (mine laying among them) that the missions would take over.
inline ConfigBlock ConfigWithoutMissions() {
  ConfigBlock c = NewConfig();
  c.ExtendedMissions = 0;
  return c;
}
inline void WithoutExtendedMissions(const TempFolder& t) {
  WriteBytes(t.File("ORBITAX.HST"), EncodeConfig(ConfigWithoutMissions()));
}

inline std::string Orbitax() { return std::string(OX_BINARY_DIR) + "/orbitax"; }

// Puts the English LANG.PLN that the build makes into the game folder, as a game master
// does: the run then uses it and has nothing to say about missing player texts.
inline void WithEnglishPlayerTexts(const TempFolder& t) {
  WriteBytes(t.File("LANG.PLN"), ReadBytes(std::string(OX_BINARY_DIR) + "/data/LANG.PLN"));
}

inline ProgramResult RunOrbitaxOn(const std::string& folder, const std::string& extra = {},
                                  const std::string& input = {}) {
  return RunProgram(Orbitax(), extra + (extra.empty() ? "" : " ") + Quote(folder), input);
}

// Every file of a folder with its bytes.
inline std::map<std::string, std::vector<uint8_t>> Snapshot(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

inline size_t CountOf(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + needle.size())) ++n;
  return n;
}

inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

}  // namespace ox::testing
