/*
 * Checks the parsing of build priority codes and two reports, the ship count by hull type and the
 * starbase build queue. Each report test writes records into a temporary folder, loads a run from
 * it, sends the report and reads the message queue back. The build queue tests share a game whose
 * ship slots are all taken, because a single free slot suppresses that report. Both reports put at
 * most 14 lines in a message and repeat the header and heading in the next one.
 */
#include "reports/fleet_reports.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace ox {
namespace {

using namespace reports_test;

const std::string kStarfleetHeading =
    std::string("<<< Starfleet Summary >>>\r\n\r\n N#     Hull type\r\n") + kDashes + "\r\n\r\n";
const std::string kQueueHeading =
    std::string("<< Build Queque Report >>\r\n\r\nBase    Building ship         Order\r\n") + kDashes + "\r\n\r\n";

// A priority is a digit in the third place after a capital PB, from 1 up to the given maximum;
// anything else yields 0. PB7 is therefore 0 when the maximum is 6 but 7 when it is 9.
TEST(BuildPriority, Codes) {
  struct Case {
    const char* Code;
    int MaxPriority, Priority;
  };
  for (const Case c : {Case{"PB1", 6, 1}, Case{"PB6", 6, 6}, Case{"PB7", 6, 0}, Case{"PB7", 9, 7}, Case{"PB9", 9, 9},
                       Case{"PB0", 9, 0}, Case{"pb3", 9, 0}, Case{"PB ", 9, 0}, Case{"PBx", 9, 0}, Case{"P3B", 9, 0},
                       Case{"XPB", 9, 0}}) {
    std::array<char, 3> code{};
    SetFieldText(code, c.Code);
    EXPECT_EQ(BuildPriority(code, c.MaxPriority), c.Priority) << c.Code << " up to " << c.MaxPriority;
  }
}

TEST(SendStarfleetSummary, CountsByHullTypeToOwnersWithShips) {
  TempFolder folder;
  WriteSmallGame(folder, {{1, 2, 3, 5}});
  // Player 1: twelve ships of hull 11, one of hull 2, and two with no valid hull.
  for (int id = 20; id < 32; ++id) PutOwnedShip(folder, ShipOfHull(id, 1, 11));
  PutOwnedShip(folder, ShipOfHull(40, 1, 2));
  PutOwnedShip(folder, ShipOfHull(41, 1, 0));
  PutOwnedShip(folder, ShipOfHull(42, 1, 106));
  // Player 3: fifteen hull types, one ship each; player 4 does not take part.
  for (int t = 1; t <= 15; ++t) PutOwnedShip(folder, ShipOfHull(100 + t, 3, 20 + t));
  PutOwnedShip(folder, ShipOfHull(200, 4, 7));
  RunState run = LoadReportRun(folder);
  Quietly([&] { SendStarfleetSummary(run); });

  // Player 5 has no ships either, and 3 appears twice because its list needs two messages.
  EXPECT_EQ(Recipients(folder), (std::vector<int>{1, 3, 3}));  // player 2 has no ships
  // Lines run by hull number, not by ship id: hull 2 belongs to ship 40 yet comes before hull 11
  // of ships 20 to 31. The count is left-aligned, so a second digit takes up one of the blanks
  // behind it.
  EXPECT_EQ(TextsFor(folder, 1),
            std::vector<std::string>{Header(1) + kStarfleetHeading + "  1    " + HullName(folder, 2) + kCrLf +
                                     "  12   " + HullName(folder, 11) + kCrLf});
  // Hulls 21 to 34 fill the 14 lines of the first message, which leaves hull 35 alone in the
  // second.
  std::string first = Header(3) + kStarfleetHeading;
  for (int t = 21; t <= 34; ++t) first += "  1    " + HullName(folder, t) + kCrLf;
  const std::string second = Header(3) + kStarfleetHeading + "  1    " + HullName(folder, 35) + kCrLf;
  EXPECT_EQ(TextsFor(folder, 3), (std::vector<std::string>{first, second}));
  EXPECT_EQ(Lines(folder.File("HOST.LOG")).back(), "   Sending Starfleet Summary messages...");
}

// The exact limit: a full message must not be followed by one that holds only the heading.
TEST(SendStarfleetSummary, FourteenTypesFitOneMessage) {
  TempFolder folder;
  WriteSmallGame(folder, {{2}});
  for (int t = 1; t <= 14; ++t) PutOwnedShip(folder, ShipOfHull(300 + t, 2, 90 + t));
  RunState run = LoadReportRun(folder);
  Quietly([&] { SendStarfleetSummary(run); });
  std::string whole = Header(2) + kStarfleetHeading;
  for (int t = 91; t <= 104; ++t) whole += "  1    " + HullName(folder, t) + kCrLf;
  EXPECT_EQ(TextsFor(folder, 2), std::vector<std::string>{whole});
}

// Players 1, 2 and 3 take part, 4 does not; every ship slot is taken.
struct QueueGame {
  TempFolder Folder;
  explicit QueueGame(int turn, const std::string& hostVersion = "3.22.020") {
    WriteSmallGame(Folder, {{1, 2, 3}, 0, turn, hostVersion});
    PutHull(Folder, 11, "ELEVEN", 1, 1);
    PutHull(Folder, 12, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, 1);  // only 20 characters show
    PutHull(Folder, 21, "TWENTY-ONE", 1, 1);
    PutHull(Folder, 22, "TWENTY-TWO", 1, 1);
    PutHull(Folder, 31, "THIRTY-ONE", 1, 1);
    // Slots 1 and 3 hold hulls 11 and 12, while 2 and 4 are empty.
    PutTrueHull(Folder, 1, {11, 0, 12, 0});
    PutTrueHull(Folder, 2, {21, 22});
    PutTrueHull(Folder, 3, {31});
    PutTrueHull(Folder, 4, {11});
  }
  // The slot counts from 1 in the owner's hull row; 0 means that nothing is ordered.
  void Base(int planet, int owner, int slot, const std::string& friendlyCode = "xyz") {
    PutPlanetOf(Folder, planet, owner, friendlyCode);
    PutBaseOf(Folder, planet, owner, slot);
  }
  // The owners are set in memory only, after loading. i % 11 + 1 stays between 1 and 11, so no
  // slot has owner 0, which would count as free.
  RunState Load() {
    RunState run = LoadReportRun(Folder);
    for (int i = 1; i <= run.MaxShips; ++i)
      run.World.ShipTable[static_cast<size_t>(i)].Owner = static_cast<int16_t>(i % 11 + 1);
    return run;
  }
};

// On turn 3 the walk starts at planet 4 and wraps after 500, so the places are 4, 5, 8, 500, 1 and
// 2. A priority code adds a tag but moves no base forward: 500 with PB1 stays fourth.
TEST(SendBuildQueue, OrderFromTheTurnsPlanetWithPriorities) {
  for (const std::string version : {"3.22.020", "3.22.026"}) {
    QueueGame game(3, version);
    game.Base(4, 1, 3, "PB3");
    game.Base(5, 2, 2, "PB3");
    game.Base(7, 1, 0, "PB1");  // nothing ordered: no place in the queue
    game.Base(8, 1, 4);         // an empty hull slot: a place, but no line
    game.Base(9, 4, 1, "PB2");  // does not take part
    game.Base(500, 3, 1, "PB1");
    game.Base(1, 2, 1, "PB7");  // a priority of the newer hosts only
    game.Base(2, 1, 1, "PB3");  // player 1's first PB3 planet
    RunState run = game.Load();
    Quietly([&] { SendBuildQueue(run); });
    const std::string pb7 = version == "3.22.026" ? " <PB7>" : "";
    SCOPED_TRACE(version);
    EXPECT_EQ(Recipients(game.Folder), (std::vector<int>{1, 2, 3}));
    // The header number is the turn here, not the recipient. Base 4 shows no tag because the code
    // counts only for the player's lowest-numbered planet that has it, which is planet 2.
    EXPECT_EQ(TextsFor(game.Folder, 1),
              std::vector<std::string>{Header(3) + kQueueHeading + " 4     ABCDEFGHIJKLMNOPQRST   1\r\n" +
                                       " 2     ELEVEN                 6 <PB3>\r\n"});
    EXPECT_EQ(TextsFor(game.Folder, 2),
              std::vector<std::string>{Header(3) + kQueueHeading + " 5     TWENTY-TWO             2 <PB3>\r\n" +
                                       " 1     TWENTY-ONE             5" + pb7 + "\r\n"});
    EXPECT_EQ(TextsFor(game.Folder, 3),
              std::vector<std::string>{Header(3) + kQueueHeading + " 500   THIRTY-ONE             4 <PB1>\r\n"});
    EXPECT_EQ(Lines(game.Folder.File("HOST.LOG")).back(), "   Sending Build Queque messages...");
  }
}

// The base numbers of the lines of a player's build queue messages.
std::vector<int> QueuedBases(const TempFolder& folder, int player) {
  std::vector<int> bases;
  for (const std::string& text : TextsFor(folder, player)) {
    // The search starts at the dashes because the heading above them has text that std::stoi could
    // not read. After each line break, a second break or the end of the text means there is no
    // entry; otherwise the seven-character base column is parsed.
    for (size_t at = text.find(kDashes); (at = text.find(kCrLf, at)) != std::string::npos;) {
      at += 2;
      if (at < text.size() && text.compare(at, 2, kCrLf) != 0) bases.push_back(std::stoi(text.substr(at, 7)));
    }
  }
  return bases;
}

TEST(SendBuildQueue, TurnsAtTheEndOfThePlanetList) {
  struct Case {
    int Turn;
    std::vector<int> Bases;
  };
  // The walk begins at turn + 1 if that planet exists, otherwise at 1. Turn 499 begins at 500 and
  // turn 1 at 2, while 500, 700 and -3 all fall back to planet 1.
  for (const Case& c : {Case{499, {500, 1, 2, 499}}, Case{500, {1, 2, 499, 500}}, Case{700, {1, 2, 499, 500}},
                        Case{1, {2, 499, 500, 1}}, Case{0, {1, 2, 499, 500}}, Case{-3, {1, 2, 499, 500}}}) {
    QueueGame game(c.Turn);
    for (int n : {1, 2, 499, 500}) game.Base(n, 2, 1);
    RunState run = game.Load();
    Quietly([&] { SendBuildQueue(run); });
    EXPECT_EQ(QueuedBases(game.Folder, 2), c.Bases) << "turn " << c.Turn;
  }
}

TEST(SendBuildQueue, FifteenBasesMakeTwoMessages) {
  QueueGame game(20);
  for (int n = 31; n <= 45; ++n) game.Base(n, 3, 1);
  RunState run = game.Load();
  Quietly([&] { SendBuildQueue(run); });
  const std::vector<std::string> texts = TextsFor(game.Folder, 3);
  ASSERT_EQ(texts.size(), 2u);
  // The place keeps counting across messages, so base 45 is number 15 and does not start again at
  // 1.
  EXPECT_EQ(texts[1], Header(20) + kQueueHeading + " 45    THIRTY-ONE             15\r\n");
  // The header is 8 characters long: "(-a0", three digits and ")".
  EXPECT_EQ(texts[0].substr(0, 8 + kQueueHeading.size()), Header(20) + kQueueHeading);
  EXPECT_EQ(Occurrences(texts[0], "THIRTY-ONE"), 14);
}

TEST(SendBuildQueue, NothingWhileAShipSlotIsFree) {
  QueueGame game(3);
  game.Base(4, 1, 1);
  RunState run = game.Load();
  // One free slot is enough to hold back the whole report, although base 4 has a valid order. The
  // log line is still written.
  run.World.ShipTable[500].Owner = 0;
  Quietly([&] { SendBuildQueue(run); });
  EXPECT_TRUE(ReadQueue(game.Folder).empty());
  EXPECT_EQ(Lines(game.Folder.File("HOST.LOG")).back(), "   Sending Build Queque messages...");
}

}  // namespace
}  // namespace ox
