// Players' bytes that the fuzzers found reaching the game master's screen and HOST.LOG
// through the step-by-step prompt, kept as the exact bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "core/run_state.h"
#include "missions/confirm.h"

namespace ox {
namespace {

// Control characters in a name became part of the prompt line: a line feed started a
// HOST.LOG line of the player's own making, an escape sequence drove the terminal.
TEST(PromptControlCharacters, BecomeBlanksInTheDescription) {
  RunState run;
  const struct {
    std::string Name;
    std::string Line;
  } cases[] = {
      {"FIX 2\x06", "[COMMAND PROCESSOR] Command \"FIX 2\" Player 7"},
      {"extern a\nError 6 in [SCORES]", "[COMMAND PROCESSOR] Command \"EXTERN A ERROR 6 IN [SCORES]\" Player 7"},
      {"\x1b[2J\x1b]0;x\x07racename get", "[COMMAND PROCESSOR] Command \"[2J ]0;X RACENAME GET\" Player 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConfirmDescription(run, kConfirmCommand, 7, 0, 0, 0, 0, c.Name), c.Line);
  // A ship's name comes from the player's client program.
  EXPECT_EQ(ConfirmDescription(run, kConfirmAutodestruct, 3, 12, 0, 0, 0, "BOOM\r\nBOOM\t"),
            "[AUTODESTRUCT] Ship \"BOOM  BOOM\" ID 12 Player 3");
}

}  // namespace

namespace testing {
namespace {

bool OnlyWholeLines(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n' && i > 0 && text[i - 1] == '\r') continue;
    if (c < 32) return false;
  }
  return true;
}

TEST(PromptControlCharacters, NeverReachHostLogInAWholeRun) {
  TempFolder folder;
  CommandGame game;
  game.Messages = {Commands(7, {"RACENAME GET\x1b[2J", "EXTERN one\nError 6 in [SCORES]", "REFIT 1", "FIX 2\x06"})};
  WriteCommandGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder, "/STEP", "NNNN").Status, 0);
  const std::string log = ReadText(folder.File("HOST.LOG"));
  EXPECT_TRUE(OnlyWholeLines(log)) << log;
  std::vector<std::string> prompts;
  for (const std::string& line : FileLines(folder.File("HOST.LOG")))
    if (line.rfind("[COMMAND PROCESSOR] Command ", 0) == 0) prompts.push_back(line.substr(28));
  const std::vector<std::string> expected = {"\"RACENAME GET [2J\" Player 7",
                                             "\"EXTERN ONE ERROR 6 IN [SCORES]\" Player 7", "\"REFIT 1\" Player 7",
                                             "\"FIX 2\" Player 7"};
  EXPECT_EQ(prompts, expected);
}

}  // namespace
}  // namespace testing
}  // namespace ox
