// A player who writes thousands of lines that are no command: the first ones are
// answered, then one reply counts the rest, so the queue keeps room for every report.
#include <gtest/gtest.h>

#include "app/run_support.h"
#include "core/messages.h"
#include "lib/bench_game.h"
#include "support/temp_folder.h"

namespace ox::testing {
namespace {

TEST(UnknownCommandFlood, FiftyAnswersThenOneReplyCountingTheRest) {
  TempFolder t;
  GameSpec g = ScaledGame(0.125);
  g.ActivePlayers = {1, 2, 3};
  g.CommandMessages = false;
  WriteGameFolder(t.Path, g);
  WithEnglishPlayerTexts(t);
  BenchOptions flood;
  flood.UnknownFlood = 130;
  ApplyBenchOptions(t.Path, g, flood);
  EXPECT_LE(RunOrbitaxOn(t.Path).Status, kExitErrorsLogged);
  int answered = 0, counted = 0;
  for (const QueuedMessage& m : ReadQueueMessages(t.Path)) {
    if (m.Recipient != 1) continue;
    if (m.Text.find("Command unknow:") != std::string::npos) ++answered;
    if (m.Text.find("80 more lines were not understood (only the first 50 are answered in a turn).") !=
        std::string::npos)
      ++counted;
  }
  EXPECT_EQ(answered, kUnknownRepliesAnswered);
  EXPECT_EQ(counted, 1);
}

}  // namespace
}  // namespace ox::testing
