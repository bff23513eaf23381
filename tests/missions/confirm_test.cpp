// Step-by-step confirmation: the description line of every kind of action, and the
// answers the game master types, fed on standard input to the built add-on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "core/run_state.h"
#include "missions/confirm.h"

namespace ox {
namespace {

TEST(ConfirmDescriptionTest, EveryKindOfAction) {
  struct Case {
    int Kind, Player, Id, Value, Extra1, Extra2;
    std::string Name;
    std::string Line;
  };
  const Case cases[] = {
      {1, 3, 12, 0, 0, 0, "  my ship  ", "[AUTODESTRUCT] Ship \"MY SHIP\" ID 12 Player 3"},
      {2, 5, 2, 44, 0, 0, "Hauler", "[BEAMCARGO] Type MCs Up Ship \"HAULER\" ID 44 Player 5"},
      {2, 5, 4, 44, 0, 0, "h", "[BEAMCARGO] Type Multiple Ship \"H\" ID 44 Player 5"},
      {2, 5, 7, 44, 0, 0, "h", "[BEAMCARGO] Type Ship \"H\" ID 44 Player 5"},
      {3, 2, 1, 8, 1, 0, "b", "[BUILD FIGHTERS/TORPS] Ship \"B\" ID 8 Player 2 Torps Planet"},
      {3, 2, 2, 8, 0, 0, "b", "[BUILD FIGHTERS/TORPS] Ship \"B\" ID 8 Player 2 Fighters"},
      {4, 4, 9, 0, 0, 0, "d", "[DECOMMISS] Ship \"D\" ID 9 Player 4"},
      {5, 6, 3, 350, 0, 0, "j", "[HYPERJUMP] Ship \"J\" ID 3 Player 6 Distance 350 light years"},
      {5, 6, 3, -1, 0, 0, "j", "[HYPERJUMP] Ship \"J\" ID 3 Player 6 Distance-1 light years"},
      {6, 7, 4, 0, 0, 0, "m", "[MANTAIN] Ship \"M\" ID 4 Player 7"},
      {6, 7, 4, 15, 0, 0, "m", "[MANTAIN] Ship \"M\" ID 4 Player 7 Tow 15"},
      {7, 3, 12, 100, 25, 1, "layer", "[LAYMINES] Minefield ID 5 Ship 12 Player 3 Mines 100 Web"},
      {7, 3, 12, 100, 20, 0, "layer", "[LAYMINES] Ship \"LAYER\" ID 12 Player 3 Mines 100"},
      {8, 1, 2, 50, 7, 1, "s", "[SWEEPMINES] Minefield ID 7 Ship 2 Player 1 Mines 50"},
      {8, 1, 2, 50, 0, 0, "s", "[SCOOPMINES] Ship \"S\" ID 2 Player 1 Mines 50"},
      {9, 2, 3, 10, 20, 0, "", "[TRANSFER CARGO] Type Money Player 2 Ship 10 to Ship 20"},
      {9, 2, 4, 10, 20, 0, "", "[TRANSFER CARGO] Type Crew Player 2 Ship 10 to Ship 20"},
      {10, 8, 5, 77, 0, 0, "l", "[LASER DRILL] Ship \"L\" ID 5 Player 8 Planet 77"},
      {11, 9, 0, 0, 0, 0, "give planet 7 to 4 ", "[COMMAND PROCESSOR] Command \"GIVE PLANET 7 TO 4\" Player 9"},
      {12, 1, 2, 11, 300, 0, "", "[TRANSFER CARGO] Type Fighters Player 1 Ship 11 to base ID 300"},
      {13, 1, 1, 1, 1, 1, "x", ""},
  };
  RunState run;
  for (const Case& c : cases)
    EXPECT_EQ(ConfirmDescription(run, c.Kind, c.Player, c.Id, c.Value, c.Extra1, c.Extra2, c.Name), c.Line)
        << "kind " << c.Kind;
}

}  // namespace

namespace testing {
namespace {

struct Answers {
  std::vector<std::string> Prompts;  // the commands asked about
  std::vector<std::string> Logged;   // the answers as HOST.LOG keeps them
  size_t Reports = 0;                // race name reports sent
};

// Player 1 sends count RACENAME GET lines, then a DUMP line of step 5; the keys answer.
Answers RunWithKeys(int count, const std::string& keys) {
  TempFolder folder;
  CommandGame game;
  game.Messages = {Commands(1, std::vector<std::string>(static_cast<size_t>(count), "RACENAME GET")),
                   Commands(1, {"DUMP 4"})};
  WriteCommandGame(folder, game);
  Answers a;
  if (RunPhaseOneOn(folder, "/STEP", keys).Status != 0) return a;
  for (const std::string& line : FileLines(folder.File("HOST.LOG"))) {
    if (line.rfind("[COMMAND PROCESSOR] Command ", 0) == 0) a.Prompts.push_back(line.substr(28));
    if (line.rfind("Execute? (Yes, No, All) ", 0) == 0) a.Logged.push_back(line.substr(24));
  }
  a.Reports = TextsFor(folder, 1).size();
  return a;
}

TEST(ConfirmActionTest, TheKeysOfTheGameMaster) {
  const std::string get = "\"RACENAME GET\" Player 1";
  // Y and y and Enter are yes, n and anything else no; A (or a) carries out this
  // command and everything after it without asking again, DUMP in step 5 included.
  const Answers a = RunWithKeys(7, "yY\rnxa");
  EXPECT_EQ(a.Prompts, std::vector<std::string>(6, get));
  EXPECT_EQ(a.Logged, (std::vector<std::string>{"...Y", "...Y", "...Y", "...N", "...N", "...A"}));
  EXPECT_EQ(a.Reports, 5u);
  const Answers upperAll = RunWithKeys(3, "NA");
  EXPECT_EQ(upperAll.Logged, (std::vector<std::string>{"...N", "...A"}));
  EXPECT_EQ(upperAll.Reports, 2u);

  // The end of the input answers no, to every question that is left.
  const Answers b = RunWithKeys(3, "Y");
  EXPECT_EQ(b.Prompts, (std::vector<std::string>{get, get, get, "\"DUMP 4\" Player 1"}));
  EXPECT_EQ(b.Logged, (std::vector<std::string>{"...Y", "...N", "...N", "...N"}));
  EXPECT_EQ(b.Reports, 1u);

  // An extended key (a zero byte and its scan code) is one answer, no; its scan code
  // does not answer the next question.
  const Answers c = RunWithKeys(2, std::string("\0Y", 2) + "Y" + "N");
  EXPECT_EQ(c.Logged, (std::vector<std::string>{"...N", "...Y", "...N"}));
  EXPECT_EQ(c.Reports, 1u);

  // Answers one to a line, as a file of answers holds them: the line feed after an
  // answer is no answer of its own, an empty line is Enter (yes), CR LF counts once.
  const Answers d = RunWithKeys(5, "y\nn\n\nx\r\nY\n");
  EXPECT_EQ(d.Logged, (std::vector<std::string>{"...Y", "...N", "...Y", "...N", "...Y", "...N"}));
  EXPECT_EQ(d.Reports, 3u);
}

TEST(ConfirmActionTest, WithoutStepModeNothingIsAsked) {
  const Answers a = [] {
    TempFolder folder;
    CommandGame game;
    game.Messages = {Commands(1, {"RACENAME GET", "RACENAME GET"})};
    WriteCommandGame(folder, game);
    Answers r;
    if (RunPhaseOneOn(folder, "", "NNNN").Status != 0) return r;
    for (const std::string& line : FileLines(folder.File("HOST.LOG")))
      if (line.rfind("Execute?", 0) == 0) r.Logged.push_back(line);
    r.Reports = TextsFor(folder, 1).size();
    return r;
  }();
  EXPECT_TRUE(a.Logged.empty());
  EXPECT_EQ(a.Reports, 2u);
}

}  // namespace
}  // namespace testing
}  // namespace ox
