// Commands from the game master: the lines of the command file ORBITAX.INI names, read
// and checked line by line, carried out once in phase 1 as the races' own, told in
// HOST.LOG and in the receipts, and never again.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "commands/game_master.h"
#include "core/fixture.h"

namespace ox::testing {
namespace {

void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(GameMasterLines, EachLineIsCheckedBeforeItCounts) {
  std::array<int16_t, 12> active{};
  for (int p : {1, 2, 3, 11}) active[static_cast<size_t>(p)] = 1;
  struct Case {
    std::string Line;
    int Race;
    std::string Command;
    std::string Problem;
  };
  const std::string longest(kLongestGameMasterLine, 'X');
  // clang-format off
  const Case cases[] = {
      {"3: GIVE PLANET 7 TO 4",        3, "GIVE PLANET 7 TO 4", ""},
      {"  11 :  waypoint 5 1 1  ",     11, "waypoint 5 1 1", ""},
      {"2:FIX\t12",                    2, "FIX 12", ""},
      {"1: " + longest,                1, longest, ""},
      {"",                             0, "", ""},
      {"   # a note for myself",       0, "", ""},
      {"GIVE PLANET 7 TO 4",           0, "", "no \"race:\" before the command"},
      {"12: FIX 1",                    0, "", "race 12 is outside 1 to 11"},
      {"0: FIX 1",                     0, "", "race 0 is outside 1 to 11"},
      {"4: FIX 1",                     0, "", "race 4 does not take part in the game"},
      {"B: FIX 1",                     0, "", "\"B\" is no race number 1 to 11"},
      {"-1: FIX 1",                    0, "", "\"-1\" is no race number 1 to 11"},
      {"003: FIX 1",                   0, "", "\"003\" is no race number 1 to 11"},
      {"3:",                           0, "", "no command after the race"},
      {"3: <<< Sub Space Message",     0, "", "a command cannot start with \"<\""},
      {"1: " + longest + "X",          0, "", "the command is longer than 250 characters"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const GameMasterLine l = ParseGameMasterLine(c.Line, active);
    EXPECT_EQ(l.Race, c.Race) << c.Line;
    EXPECT_EQ(l.Command, c.Command) << c.Line;
    EXPECT_EQ(l.Problem, c.Problem) << c.Line;
  }
}

// Ships 10 and 11 of players 1 and 2 at (1500, 1500), no planet there.
CommandGame GameMasterGame() {
  CommandGame g;
  g.ActivePlayers = {1, 2, 3};
  g.Config.Waypoint = 1;
  g.Ships = {ShipOf(10, 1), ShipOf(11, 2)};
  return g;
}

int16_t WaypointX(const TempFolder& t, int ship) { return fixture::GetShip(t, ship).WaypointDx; }

std::vector<std::string> LogLinesWith(const TempFolder& t, const std::string& part) {
  std::vector<std::string> found;
  for (const std::string& line : FileLines(t.File("HOST.LOG")))
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

TEST(GameMasterCommands, CarriedOutOnceToldInTheLogAndRenamed) {
  TempFolder t;
  WriteCommandGame(t, GameMasterGame());
  WriteText(t.File("ORBITAX.INI"), "GameMasterCommands = gmcmd.txt\r\n");
  const std::string file =
      "# corrections for turn 12\r\n"
      "1: WAYPOINT 10 1600 1500\r\n"
      "12: WAYPOINT 10 1 1\r\n"
      "4: WAYPOINT 10 1 1\r\n"
      "WAYPOINT 10 1 1\r\n"
      "2: WAYPOINT 10 1 1\r\n"
      "2: WAYPOINT 11 1400 1500\r\n"
      "1: FLY\r\n";
  WriteText(t.File("gmcmd.txt"), file);

  ProgramResult r = RunPhaseOneOn(t);
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_EQ(WaypointX(t, 10), 100);
  EXPECT_EQ(WaypointX(t, 11), -100);
  // The lines that cannot be carried out are said when the file is read, the others
  // with their outcomes after the last step, in the file's order.
  EXPECT_EQ(LogLinesWith(t, "gmcmd.txt"),
            (std::vector<std::string>{
                "gmcmd.txt line 3: skipped, race 12 is outside 1 to 11.",
                "gmcmd.txt line 4: skipped, race 4 does not take part in the game.",
                "gmcmd.txt line 5: skipped, no \"race:\" before the command.",
                "Game-master commands: 4 command lines from gmcmd.txt.",
                "gmcmd.txt line 2: race 1: WAYPOINT 10 1600 1500 -> done: ship 10 heads for 1600,1500",
                "gmcmd.txt line 6: race 2: WAYPOINT 10 1 1 -> refused: not your ship",
                "gmcmd.txt line 7: race 2: WAYPOINT 11 1400 1500 -> done: ship 11 heads for 1400,1500",
                "gmcmd.txt line 8: race 1: FLY -> not a command",
                "Game-master commands: gmcmd.txt renamed GMCMD.TXT.DONE12.",
            }));
  // As if race 1 had written FLY: the unknown command is answered.
  EXPECT_EQ(TextsFor(t, 1), std::vector<std::string>{UnknownReply("FLY ")});
  // The file is kept under its new name, byte for byte.
  EXPECT_FALSE(fixture::Exists(t.File("gmcmd.txt")));
  EXPECT_EQ(ReadText(t.File("GMCMD.TXT.DONE12")), file);

  // Phase 1 once more (the game master starts the turn again): nothing runs twice.
  std::filesystem::remove(t.File("ORBITAX.TMP"));
  fixture::PutShip(t, 10, ShipOf(10, 1));
  r = RunPhaseOneOn(t);
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_EQ(WaypointX(t, 10), 0);
  EXPECT_EQ(LogLinesWith(t, "Game-master commands: no").size(), 1u);
  EXPECT_EQ(ReadText(t.File("GMCMD.TXT.DONE12")), file);

  // A new command file in the same turn gets a name of its own.
  std::filesystem::remove(t.File("ORBITAX.TMP"));
  WriteText(t.File("GMCMD.TXT"), "1: WAYPOINT 10 1500 1700\r\n");
  r = RunPhaseOneOn(t);
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_EQ(fixture::GetShip(t, 10).WaypointDy, 200);
  EXPECT_EQ(ReadText(t.File("GMCMD.TXT.DONE12")), file);
  EXPECT_EQ(ReadText(t.File("GMCMD.TXT.DONE12.2")), "1: WAYPOINT 10 1500 1700\r\n");
}

// The game master's lines stand in the race's receipt after the race's own, marked as
// his; each race's lines form a message of their own, so that a relay of one race's
// lines carries none of another's.
TEST(GameMasterCommands, TakePartInTheReceiptsAndStayWithTheirRace) {
  TempFolder t;
  CommandGame g = GameMasterGame();
  g.Messages.push_back(Commands(1, {"WAYPOINT 11 1 1"}));
  WriteCommandGame(t, g);
  WriteText(t.File("ORBITAX.INI"), "CommandReceipts = 1\r\nGameMasterCommands = GMCMD.TXT\r\n");
  WriteText(t.File("GMCMD.TXT"),
            "2: MESSAGE 3\r\n"
            "2: The council meets\r\n"
            "1: WAYPOINT 10 1600 1500\r\n"
            "3: FIX 999\r\n");
  const ProgramResult r = RunPhaseOneOn(t);
  ASSERT_EQ(r.Status, 0) << r.Output;

  const std::vector<std::string> one = TextsFor(t, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0],
            "(-a0001)<<< Command Receipt >>>\r\r"
            "WAYPOINT 11 1 1\r  refused: not your ship\r"
            "(game master) WAYPOINT 10 1600 1500\r  done: ship 10 heads for 1600,1500");
  // Race 3 gets the relayed copy (race 2's lines only) and its own receipt.
  const std::vector<std::string> three = TextsFor(t, 3);
  ASSERT_EQ(three.size(), 2u);
  EXPECT_NE(three[0].find("The council meets"), std::string::npos) << three[0];
  EXPECT_EQ(three[0].find("FIX"), std::string::npos) << three[0];
  EXPECT_EQ(three[0].find("WAYPOINT"), std::string::npos) << three[0];
  EXPECT_EQ(three[1], "(-a0003)<<< Command Receipt >>>\r\r(game master) FIX 999\r  refused: no such ship");
  const std::vector<std::string> two = TextsFor(t, 2);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(two[0],
            "(-a0002)<<< Command Receipt >>>\r\r"
            "(game master) MESSAGE 3\r  done: copies sent: 1\r"
            "(game master) The council meets\r  not carried out: part of the message relayed above");
}

// ORBITAX.INI names no file that is the game's own or lies outside the game folder:
// such a name is refused when the file is read, and nothing is renamed.
TEST(GameMasterCommands, ANameOutsideTheFolderIsRefused) {
  TempFolder t;
  WriteCommandGame(t, GameMasterGame());
  for (const std::string name : {"../GMCMD.TXT", "SHIP.HST", "/tmp/x"}) {
    WriteText(t.File("ORBITAX.INI"), "GameMasterCommands = " + name + "\r\n");
    const ProgramResult r = RunPhaseOneOn(t);
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(r.Output.find("ORBITAX.INI line 1: GameMasterCommands takes a file name of the game folder"),
              std::string::npos)
        << r.Output;
    EXPECT_NE(r.Output.find("not " + name + ": refused, no game-master commands are read"), std::string::npos)
        << r.Output;
    std::filesystem::remove(t.File("ORBITAX.TMP"));
  }
  EXPECT_TRUE(fixture::Exists(t.File("SHIP.HST")));
  EXPECT_TRUE(LogLinesWith(t, "renamed").empty());
}

}  // namespace
}  // namespace ox::testing
