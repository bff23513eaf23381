// The guides' tables that the code decides: the commands of the players' guide come from
// the command processor's keyword table, the extended missions from the mission table
// (their MISSION.INI texts and passes), the exit statuses of the game master's guide from
// the add-on's own. Each table stands between two marker lines in its guide; a table that
// no longer matches fails here with the text it should have. Run the test with
// OX_UPDATE_DOCS=1 to write the tables into the guides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/command_scan.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/run_state.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "editor/mission_list.h"
#include "missions/dispatcher.h"
#include "support/temp_folder.h"

namespace ox {
namespace {

using ox::testing::ReadText;

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  const size_t b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// One row per command: its keyword, the aliases in the order they are tested, the step.
std::string CommandTable() {
  std::string t =
      "| Command | Also written | Carried out in scan step |\n"
      "|---|---|---|\n";
  std::vector<Command> done;
  const auto keywords = CommandKeywords();
  for (size_t i = 0; i < keywords.size(); ++i) {
    const CommandKeyword& k = keywords[i];
    if (std::find(done.begin(), done.end(), k.Id) != done.end()) continue;
    done.push_back(k.Id);
    std::string aliases;
    for (size_t j = i + 1; j < keywords.size(); ++j)
      if (keywords[j].Id == k.Id) aliases += (aliases.empty() ? "" : ", ") + std::string(keywords[j].Keyword);
    t += "| " + std::string(k.Keyword) + " | " + (aliases.empty() ? "–" : aliases) + " | " + std::to_string(k.Step) +
         " |\n";
  }
  return t;
}

// One row per extended mission: its number above the start value, the line the players'
// programs read from MISSION.INI, the pass and the phase it runs in.
std::string MissionTable() {
  std::string t =
      "| Mission number | MISSION.INI line (I = intercept argument, T = tow argument) | Pass | Phase |\n"
      "|---|---|---|---|\n";
  for (int q = 0; q < kExtendedMissionCount; ++q) {
    const int pass = MissionPass(q);
    const std::string number = q == 0 ? "S" : "S + " + std::to_string(q);
    t += "| " + number + " (" + std::to_string(20 + q) + ") | " + Trimmed(kMissionTexts[static_cast<size_t>(q)]) +
         " | " + (pass == 0 ? std::string("never carried out") : std::to_string(pass)) + " | " +
         (pass == 0   ? std::string("–")
          : pass == 6 ? std::string("2")
                      : std::string("1")) +
         " |\n";
  }
  return t;
}

std::string ExitStatusTable() {
  struct Row {
    int Status;
    const char* Meaning;
  };
  // clang-format off
  const Row rows[] = {
      {kExitClean, "clean: the phase ran and logged no error (also `--help`, `--version`)"},
      {kExitErrorsLogged, "the phase ran and is recorded, but errors are in ORBIXERR.LOG: go on with the turn, read the log"},
      {kExitUsage, "bad command line (an unknown option, two folders); nothing was read"},
      {kExitRefused, "refused: no such folder, not a folder, not a game folder, or a host it does not run with; nothing was written"},
      {kExitStopped, "a fault outside every single operation stopped the phase; it is not recorded: mend the cause shown, run again"},
      {kExitBusy, "busy: another run holds the game folder (it waited 5 seconds); nothing was read or written: run again later"},
      {kExitInterrupted + 2, "stopped by Ctrl-C (SIGINT) between two operations; not recorded, the next run restores the folder"},
      {kExitInterrupted + 15, "stopped by SIGTERM, the same way"},
  };
  // clang-format on
  std::string t =
      "| Status | Meaning |\n"
      "|---|---|\n";
  for (const Row& r : rows) t += "| " + std::to_string(r.Status) + " | " + r.Meaning + " |\n";
  return t;
}

// The line ORBIXERR.LOG gets for each kind of error, with the ids 12, 3 and 1 and the
// file access fault 75, as ReportError writes it.
std::string ErrorKindTable() {
  ox::testing::TempFolder game;
  RunState run;
  run.GameFolder = game.Path + "/";
  std::string t =
      "| Kind | The line in ORBIXERR.LOG (fault 75, ids 12, 3, 1) |\n"
      "|---|---|\n";
  for (int kind = 1; kind <= kErrorGameMaster; ++kind) {  // the last kind
    std::filesystem::remove(game.File("ORBIXERR.LOG"));
    ReportError(run, static_cast<ErrorKind>(kind), kFaultFileAccess, 12, 3, 1, "GIVE PLANET 12 3");
    std::string line = ReadText(game.File("ORBIXERR.LOG"));
    line.erase(line.find_last_not_of("\r\n") + 1);
    t += "| " + std::to_string(kind) + " | `" + Cp437ToUtf8(line) + "` |\n";
  }
  return t;
}

// Compares (or, with OX_UPDATE_DOCS=1, rewrites) the block between the marker line
// "<!-- table: NAME -->" and the line "<!-- end of table -->".
void ExpectTable(const std::string& guide, const std::string& name, const std::string& table) {
  const std::string path = std::string(OX_SOURCE_DIR) + "/" + guide;
  std::string text = ReadText(path);
  const std::string open = "<!-- table: " + name + " (made by tests/docs/docs_test.cpp from the code) -->\n";
  const std::string close = "<!-- end of table -->\n";
  const size_t a = text.find(open);
  ASSERT_NE(a, std::string::npos) << guide << " has no line " << open;
  const size_t from = a + open.size();
  const size_t b = text.find(close, from);
  ASSERT_NE(b, std::string::npos) << guide << ": the table " << name << " has no end line";
  const std::string now = text.substr(from, b - from);
  const char* update = std::getenv("OX_UPDATE_DOCS");
  if (now != table && update && std::string(update) == "1") {
    text.replace(from, b - from, table);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return;
  }
  EXPECT_EQ(now, table) << guide << ": the table " << name << " no longer matches the code";
}

TEST(Guides, TheCommandTableOfThePlayersGuideIsTheCodes) { ExpectTable("docs/players.md", "commands", CommandTable()); }

TEST(Guides, TheMissionTableOfThePlayersGuideIsTheCodes) { ExpectTable("docs/players.md", "missions", MissionTable()); }

TEST(Guides, TheExitStatusesOfTheGameMastersGuideAreTheCodes) {
  ExpectTable("docs/orbitax.md", "exit statuses", ExitStatusTable());
}

TEST(Guides, TheErrorKindsOfTheGameMastersGuideAreTheCodes) {
  ExpectTable("docs/orbitax.md", "error kinds", ErrorKindTable());
}

// Every command of the table is explained in a section of its own.
TEST(Guides, EveryCommandHasItsSection) {
  const std::string players = ReadText(std::string(OX_SOURCE_DIR) + "/docs/players.md");
  std::vector<Command> done;
  for (const CommandKeyword& k : CommandKeywords()) {
    if (std::find(done.begin(), done.end(), k.Id) != done.end()) continue;
    done.push_back(k.Id);
    EXPECT_NE(players.find("\n### " + std::string(k.Keyword)), std::string::npos) << k.Keyword;
  }
}

TEST(Guides, TheReadmeLinksBothGuidesAndItsErrorSection) {
  const std::string readme = ReadText(std::string(OX_SOURCE_DIR) + "/README.md");
  EXPECT_NE(readme.find("(docs/orbitax.md)"), std::string::npos);
  EXPECT_NE(readme.find("(docs/players.md)"), std::string::npos);
  // The error summary on the screen sends the game master to this section.
  EXPECT_NE(std::string(kContactAddress).find("\"When something goes wrong\""), std::string::npos);
  EXPECT_NE(readme.find("\n## When something goes wrong\n"), std::string::npos);
}

}  // namespace
}  // namespace ox
