// ORBITAX.INI and the game master's command file as any bytes. The input's lines are
// read as ORBITAX.INI and, each, as a line of the command file. Whatever they hold, a
// command file named is a plain name of the game folder, a setting written back reads
// back, and a line to carry out names a race of the game and one command that cannot
// leave its line or open a message of its own. Nothing is caught.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/game_master.h"
#include "formats/addon_settings.h"
#include "fuzz_support.h"

namespace {

using namespace ox;
using namespace ox::fuzz;

// Lines as the text file reader gives them: CR LF, a lone CR or a lone LF end a line.
std::vector<std::string> LinesOf(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    lines.push_back(line);
    line.clear();
    if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = LinesOf(data, size);
  const AddonSettingsReading r = ParseAddonSettings(lines, "ORBITAX.INI");
  const std::string& name = r.Settings.GameMasterCommands;
  Expect(name.empty() || IsGameMasterFileName(name), "the command file is a plain name of the game folder");

  // Each setting written into the lines reads back as written; no other setting moves.
  const std::vector<std::string> on = WithAddonSetting(lines, *FindAddonSettingKey("CommandReceipts"), "1");
  const AddonSettingsReading back = ParseAddonSettings(on, "ORBITAX.INI");
  Expect(back.Settings.CommandReceipts, "CommandReceipts = 1 written reads back");
  Expect(back.Settings.GameMasterCommands == name, "the other setting stays");
  const std::vector<std::string> named = WithAddonSetting(lines, *FindAddonSettingKey("GameMasterCommands"), "GM.TXT");
  Expect(ParseAddonSettings(named, "ORBITAX.INI").Settings.GameMasterCommands == "GM.TXT",
         "GameMasterCommands written reads back");

  std::array<int16_t, 12> active{};
  for (int p = 1; p <= 11; p += 2) active[static_cast<size_t>(p)] = 1;
  for (const std::string& line : lines) {
    const GameMasterLine l = ParseGameMasterLine(line, active);
    if (l.Race == 0) {
      Expect(l.Command.empty(), "a skipped line carries no command");
      continue;
    }
    Expect(l.Problem.empty(), "a line to carry out has no problem");
    Expect(l.Race >= 1 && l.Race <= 11 && active[static_cast<size_t>(l.Race)] > 0, "the race takes part");
    Expect(!l.Command.empty() && l.Command.size() <= kLongestGameMasterLine, "one command of bounded length");
    Expect(l.Command[0] != '<' && l.Command[0] != ' ', "the command cannot make its message an ordinary one");
    for (char c : l.Command) Expect(static_cast<unsigned char>(c) >= 32, "no control character starts a line");
  }
  return 0;
}
