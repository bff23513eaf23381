// Command receipts through the built add-on: a game where each command family is given
// once carried out and once refused, the receipts byte for byte; how a long receipt is
// split; and, with receipts off, a whole turn that leaves every file as a run without
// ORBITAX.INI does.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_fixture.h"
#include "commands/command_scan.h"
#include "core/fixture.h"

namespace ox::testing {
namespace {

using fixture::PutBase;
using fixture::PutMinefield;
using fixture::PutPlanet;
using fixture::PutPlanetPosition;

// Planets n at (2000 + 50n, 2000).
int16_t PlanetX(int n) { return static_cast<int16_t>(2000 + 50 * n); }
constexpr int16_t kPlanetY = 2000;

void WriteIni(const TempFolder& t, const std::string& text) {
  WriteBytes(t.File("ORBITAX.INI"), std::vector<uint8_t>(text.begin(), text.end()));
}

ShipRecord ShipAt(int id, int owner, int16_t x, int16_t y) {
  ShipRecord s = ShipOf(id, owner);
  s.X = x;
  s.Y = y;
  return s;
}

// Player 1 owns planets 3, 4, 6 and 7 (starbases at 3, 4 and 7), player 2 planet 5
// with its starbase. Ship 10 (player 1) is at planet 3, ship 11 (player 2, with
// colonists) at planet 4, ships 12 and 13 (player 1) in deep space. Minefield 1 is
// player 1's, far from everything; minefield 2 is player 2's, beside planet 7.
CommandGame FamiliesGame() {
  CommandGame g;
  ConfigBlock& c = g.Config;
  c.Dump = c.Waypoint = c.RemoteShipControl = c.BasesTransferMoney = c.Detonate = c.AutoTax = 1;
  c.BaseLayMines = c.BaseScoopMines = c.BaseSweepMines = 1;  // BaseLayMinesIn stays off
  ShipRecord ten = ShipAt(10, 1, PlanetX(3), kPlanetY);
  ten.HullType = 1;  // two engines, two beams, one tube
  ten.EngineType = 1;
  ten.Damage = 5;
  ten.TorpedoType = 1;
  ten.TorpedoLaunchers = 1;
  ten.Ammunition = 20;
  ShipRecord eleven = ShipAt(11, 2, PlanetX(4), kPlanetY);
  eleven.Colonists = 5;
  g.Ships = {ten, eleven, ShipAt(12, 1, 900, 900), ShipAt(13, 1, 950, 950)};
  g.Alliances[2] = 0;
  return g;
}

void WriteFamiliesUniverse(const TempFolder& t) {
  for (int n = 1; n <= 10; ++n) {
    PutPlanetPosition(t, n, PlanetPosition{PlanetX(n), kPlanetY, 0});
    PlanetRecord p;
    p.PlanetId = static_cast<int16_t>(n);
    PutPlanet(t, n, p);
    BaseRecord none;
    PutBase(t, n, none);
  }
  for (int n : {3, 4, 5, 6, 7}) {
    PlanetRecord p;
    p.PlanetId = static_cast<int16_t>(n);
    p.Owner = n == 5 ? 2 : 1;
    p.Colonists = 1000;
    p.MinedTritanium = p.MinedDuranium = p.MinedMolybdenum = 10000;
    p.Megacredits = 10000;
    p.Supplies = 100;
    PutPlanet(t, n, p);
  }
  for (int n : {3, 4, 5, 7}) {
    BaseRecord b;
    b.BaseId = static_cast<int16_t>(n);
    b.Owner = n == 5 ? 2 : 1;
    b.EngineTech = b.HullTech = b.BeamTech = b.TorpedoTech = 10;
    b.DefensePosts = 50;
    b.Beams[4] = 3;
    b.Torpedoes[9] = 10;  // 10 torpedoes of type 10: 1000 mine units
    PutBase(t, n, b);
  }
  MinefieldRecord one;
  one.X = 100;
  one.Y = 100;
  one.Owner = 1;
  one.Units = 400;
  PutMinefield(t, 1, one);
  MinefieldRecord two;
  two.X = PlanetX(7);
  two.Y = kPlanetY + 10;
  two.Owner = 2;
  two.Units = 400;
  PutMinefield(t, 2, two);
}

// What a receipt shows for one line.
struct Told {
  std::string Line;
  std::string Outcome;
};

// The receipt messages a player gets, as the add-on builds them: title, part line when
// there are several, a blank line, then each line and its outcome.
std::vector<std::string> ReceiptsOf(const std::vector<Told>& told, size_t perPart) {
  std::vector<std::string> parts;
  const size_t count = (told.size() + perPart - 1) / perPart;
  for (size_t i = 0; i < count; ++i) {
    std::string text = "<<< Command Receipt >>>\r";
    if (count > 1) text += "Part " + std::to_string(i + 1) + " of " + std::to_string(count) + "\r";
    text += "\r";
    for (size_t k = i * perPart; k < told.size() && k < (i + 1) * perPart; ++k) {
      if (k > i * perPart) text += "\r";
      text += told[k].Line + "\r" + told[k].Outcome;
    }
    parts.push_back(text);
  }
  return parts;
}

// The add-on's messages to a player that are receipts, without their header.
std::vector<std::string> ReceiptsFor(const TempFolder& t, int player) {
  std::vector<std::string> receipts;
  const std::string header = std::string("(-a00") + (player < 10 ? "0" : "") + std::to_string(player) + ")";
  for (const std::string& text : TextsFor(t, player))
    if (text.rfind(header + "<<< Command Receipt >>>", 0) == 0) receipts.push_back(text.substr(header.size()));
  return receipts;
}

TEST(CommandReceipts, EachFamilyCarriedOutAndRefused) {
  TempFolder t;
  CommandGame g = FamiliesGame();
  // clang-format off
  const std::vector<Told> one = {
      {"EXTERN hello",             "  done: passed on to the host's tools"},
      {"ALLIES ADD 1",             "  refused: the race must be another player, 1-11"},
      {"ALLIES ADD 2",             "  done: allies now: 2"},
      {"CONFIG",                   "  done: configuration report sent"},
      {"CONFIG",                   "  refused: the report was sent this turn already"},
      {"RACENAME GET",             "  done: race name report sent"},
      {"RACENAME FOO",             "  not a command"},
      {"FLY ME TO THE MOON",       "  not a command"},
      {"REMOTE ALLOW 10 2",        "  done: ship 10 lent to race 2"},
      {"REMOTE ALLOW 11 2",        "  refused: not your ship"},
      {"WAYPOINT 10 1000 1200",    "  done: ship 10 heads for 1000,1200"},
      {"WAYPOINT 11 1000 1000",    "  refused: not your ship"},
      {"EXTMISSION 12 120",        "  done: ship 12 on mission 120"},
      {"EXTMISSION 12 5",          "  refused: not an extended mission"},
      {"SENDMC 3 4 100",           "  done: 100 MC sent to planet 4"},
      {"SENDMC 3 3 10",            "  refused: the two planets are the same"},
      {"REFIT ENGINES 10",         "  done: ship 10 refitted"},
      {"REFIT ENGINES 13",         "  refused: the ship is not at a starbase"},
      {"FIX 10",                   "  done: ship 10 repaired and crewed"},
      {"FIX 13",                   "  refused: the ship is not at a starbase"},
      {"JETTISON 10",              "  done: ship 10 jettisoned 20"},
      {"JETTISON 12",              "  refused: no torpedoes or fighters aboard"},
      {"DUMP 3",                   "  done: planet 3: parts recycled"},
      {"DUMP 5",                   "  refused: not your starbase"},
      {"GIVE PLANET 4 TO 2",       "  done: planet 4 given to race 2"},
      {"GIVE SHIP 99 TO 2",        "  refused: not your ship"},
      {"DETONATE 1",               "  done: minefield 1 detonated"},
      {"DETONATE 2",               "  refused: not your minefield"},
      {"AUTOTAX HAPPY",            "  done: taxes set on 3 planets"},
      {"AUTOTAX XYZ",              "  not a command"},
      {"BASELAY 3",                "  done: 1000 mine units laid in minefield 1"},  // the slot DETONATE emptied
      {"BASELAY 6",                "  refused: not your starbase"},
      {"BASELAYIN 3 1 1",          "  refused: switched off in this game"},
      {"BASESCOOP 3",              "  done: mines scooped in 1 minefields"},
      {"BASESCOOP 5",              "  refused: not your starbase"},
      {"BASESWEEP 7",              "  done: mines swept in 1 minefields"},
      {"BASESWEEP 3",              "  refused: the starbase's service is used up"},
  };
  // The second message: a MESSAGE line withdraws it; the third relays to no one.
  const std::vector<Told> relayed = {
      {"GIVE SHIP 12 TO 2",        "  not carried out: its message was relayed and withdrawn"},
      {"MESSAGE 2",                "  done: copies sent: 1"},
      {"Hello from one",           "  not carried out: part of the message relayed above"},
      {"RUMOUR 12",                "  refused: no race to send it to"},
  };
  // clang-format on
  std::vector<std::string> body;
  for (const Told& told : one) body.push_back(told.Line);
  g.Messages.push_back(Commands(1, body));
  g.Messages.push_back(Commands(1, {relayed[0].Line, relayed[1].Line, relayed[2].Line}));
  g.Messages.push_back(Commands(1, {relayed[3].Line}));
  g.Messages.push_back(Commands(2, {"ALLIES ADD 1", "WAYPOINT 10 5 5"}));
  WriteCommandGame(t, g);
  WriteFamiliesUniverse(t);
  WriteIni(t, "# receipts for the players\r\nCommandReceipts = 1\r\n");

  const ProgramResult r = RunPhaseOneOn(t);
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_NE(r.Output.find("   Sending command receipts..."), std::string::npos) << r.Output;

  std::vector<Told> all = one;
  all.insert(all.end(), relayed.begin(), relayed.end());
  EXPECT_EQ(ReceiptsFor(t, 1), ReceiptsOf(all, 10));
  EXPECT_EQ(
      ReceiptsFor(t, 2),
      ReceiptsOf({{"ALLIES ADD 1", "  done: allies now: 1"}, {"WAYPOINT 10 5 5", "  refused: not your ship"}}, 10));
  for (int p = 3; p <= 11; ++p) EXPECT_TRUE(ReceiptsFor(t, p).empty()) << p;
}

// A line the game master declines in step-by-step mode, and one a fault ends: their
// outcomes are said too, the fault with its code (its line is in ORBIXERR.LOG).
TEST(CommandReceipts, ADeclinedLineAndAFaultAreTold) {
  TempFolder t;
  CommandGame g;
  g.Config.Waypoint = 1;
  ShipRecord far = ShipOf(10, 4);
  far.X = -29000;  // an offset to x 4000 does not fit a word
  g.Ships = {far, ShipOf(11, 4)};
  g.Messages.push_back(Commands(4, {"WAYPOINT 11 1600 1500", "WAYPOINT 10 4000 0", "WAYPOINT 11 1400 1500"}));
  WriteCommandGame(t, g);
  WriteIni(t, "CommandReceipts = 1\r\n");
  const ProgramResult r = RunPhaseOneOn(t, "/STEP", "NYY");
  ASSERT_EQ(r.Status, 1) << r.Output;
  EXPECT_EQ(ReceiptsFor(t, 4), ReceiptsOf({{"WAYPOINT 11 1600 1500", "  refused: the game master said no"},
                                           {"WAYPOINT 10 4000 0", "  failed: error 6 (see the error log)"},
                                           {"WAYPOINT 11 1400 1500", "  done: ship 11 heads for 1400,1500"}},
                                          10));
  EXPECT_NE(ReadText(t.File("ORBIXERR.LOG")).find("Error 6 in [COMMAND PROCESSOR] Command WAYPOINT"),
            std::string::npos);
}

// A line passed over in its step is told why: its switch is off (tested by the scan,
// or by the command itself for DUMP), or the host allows no minefields.
TEST(CommandReceipts, LinesPassedOverInTheirStepSayWhy) {
  TempFolder t;
  CommandGame g;
  g.MinefieldsAllowed = false;
  g.Config.Waypoint = 0;
  g.Config.Dump = 0;
  g.Config.BaseLayMines = 1;
  g.Messages.push_back(Commands(6, {"WAYPOINT 1 1 1", "DUMP 3", "BASELAY 3"}));
  WriteCommandGame(t, g);
  WriteIni(t, "CommandReceipts = 1\r\n");
  const ProgramResult r = RunPhaseOneOn(t);
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_EQ(ReceiptsFor(t, 6), ReceiptsOf({{"WAYPOINT 1 1 1", "  refused: switched off in this game"},
                                           {"DUMP 3", "  refused: switched off in this game"},
                                           {"BASELAY 3", "  refused: the host allows no minefields"}},
                                          10));
}

// A long receipt comes in parts: each within the line and byte limits, every line
// with its outcome in the same part, the parts numbered.
TEST(CommandReceipts, ALongReceiptIsSplitBetweenWholeEntries) {
  TempFolder t;
  CommandGame g;
  std::vector<std::string> body;
  for (int k = 1; k <= 23; ++k)
    body.push_back("JETTISON " + std::to_string(100 + k) + " 5 AND SOME WORDS TO MAKE IT LONG");
  g.Messages.push_back(Commands(3, body));
  WriteCommandGame(t, g);
  WriteIni(t, "CommandReceipts=1\r\n");
  const ProgramResult r = RunPhaseOneOn(t);
  ASSERT_EQ(r.Status, 0) << r.Output;
  const std::vector<std::string> receipts = ReceiptsFor(t, 3);
  ASSERT_EQ(receipts.size(), 3u);
  size_t entries = 0;
  for (size_t i = 0; i < receipts.size(); ++i) {
    const std::string& text = receipts[i];
    EXPECT_LE(text.size() + 8, 1200u) << i;
    const std::vector<std::string> lines = SplitMessageLines(text);
    EXPECT_LE(lines.size(), 24u) << i;
    EXPECT_EQ(lines[1], "Part " + std::to_string(i + 1) + " of 3");
    EXPECT_EQ(lines[2], "");
    // From line 4 on: a command line, then its outcome, never parted.
    ASSERT_EQ((lines.size() - 3) % 2, 0u) << text;
    for (size_t k = 3; k < lines.size(); k += 2) {
      ++entries;
      // Shown at most 40 characters wide, cut with "...".
      EXPECT_EQ(
          lines[k],
          ("JETTISON " + std::to_string(100 + entries) + " 5 AND SOME WORDS TO MAKE IT LONG").substr(0, 37) + "...");
      EXPECT_EQ(lines[k + 1], "  refused: not your ship");
    }
  }
  EXPECT_EQ(entries, 23u);
}

// Every file but the timestamps: with the paths of the folders made alike.
std::map<std::string, std::string> Comparable(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& [name, bytes] : Snapshot(folder)) {
    std::string text(bytes.begin(), bytes.end());
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
      text.replace(at, folder.size(), "<GAME>");
    if (name == "HOST.LOG" || name == "ORBIXERR.LOG") {
      std::string masked;
      for (const std::string& line : CrLfLines(text))
        masked +=
            (line.rfind("Run : ", 0) == 0 || line.rfind("Date & Time", 0) == 0 || line.rfind("Path Folder", 0) == 0
                 ? std::string("<MASKED>")
                 : line) +
            "\r\n";
      text = masked;
    }
    files[name] = text;
  }
  return files;
}

// CommandReceipts = 0 is the add-on without receipts: a whole turn on a sample game
// with every player's commands leaves every file as a run without ORBITAX.INI does.
TEST(CommandReceipts, OffLeavesEveryFileAsWithoutTheSetting) {
  TempFolder without, off;
  for (const TempFolder* t : {&without, &off}) {
    const auto made = RunProgram(std::string(OX_BINARY_DIR) + "/mkgame", Quote(t->Path) + " --seed 5");
    ASSERT_EQ(made.Status, 0) << made.Output;
  }
  WriteIni(off, "# no receipts this game\r\nCommandReceipts = 0\r\nGameMasterCommands =\r\n");
  for (int phase = 1; phase <= 3; ++phase) {
    const ProgramResult a = RunOrbitaxOn(without.Path);
    const ProgramResult b = RunOrbitaxOn(off.Path);
    EXPECT_EQ(a.Status, b.Status) << phase;
  }
  std::map<std::string, std::string> a = Comparable(without.Path);
  std::map<std::string, std::string> b = Comparable(off.Path);
  ASSERT_EQ(b.erase("ORBITAX.INI"), 1u);
  ASSERT_GT(a.size(), 20u);
  for (const auto& [name, text] : a) {
    ASSERT_EQ(b.count(name), 1u) << name;
    EXPECT_TRUE(text == b.at(name)) << name;
  }
  EXPECT_EQ(a.size(), b.size());
}

}  // namespace
}  // namespace ox::testing
