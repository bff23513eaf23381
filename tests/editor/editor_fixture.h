// Small helpers of the editor tests: a fresh folder per test, files in and out, and
// a run of the built oxconfig with a key script.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// A stamped block as the editor saves it.
inline std::vector<uint8_t> SavedBytes(ConfigBlock c) {
  SetConfigVersion(c, kProgramVersion);
  return EncodeConfig(c);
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

}  // namespace ox::test
