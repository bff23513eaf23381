// The built oxconfig driven by key scripts: what it writes to ORBITAX.HST and
// MISSION.INI, byte for byte.
#include <gtest/gtest.h>

#include "app/run_support.h"
#include "editor/key_loop.h"
#include "editor/mission_list.h"
#include "editor_fixture.h"
#include "formats/config_block.h"
#include "lib/game_writer.h"
#include "platform/png_writer.h"
#include "winlib/font.h"
#include "winlib/message_box.h"

namespace ox {
namespace {

using test::BarLines;
using test::Exists;
using test::ReadBytes;
using test::SavedBytes;
using test::TempFolder;
using test::WriteBytes;
using test::WriteText;

// A working folder with a game folder "game" in it; oxconfig runs in the working
// folder and gets the game folder's absolute Linux path.
struct ScriptedRun : ::testing::Test {
  TempFolder Work;
  std::string Game;
  void SetUp() override {
    Game = Work / "game";
    std::filesystem::create_directory(Game);
  }
  int Run(const std::vector<std::string>& script, const std::string& tail = "") {
    return test::RunOxconfigScript(Work.Path, tail.empty() ? "'" + Game + "'" : tail, script);
  }
  std::string Hst() const { return Game + "/ORBITAX.HST"; }
  std::string Ini() const { return Game + "/MISSION.INI"; }
};

std::vector<std::string> Keys(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
std::vector<std::string> Repeat(const std::string& key, int n) {
  return std::vector<std::string>(static_cast<size_t>(n), key);
}
std::vector<std::string> Typed(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.push_back(std::string(1, c));
  return keys;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

TEST_F(ScriptedRun, TypedNumbersAgainstTheirRanges) {
  struct Case {
    int Page, Option;
    const char* Typed;
    int Offset;
    int16_t Before, After;
  };
  const Case cases[] = {
      {3, 9, "99999", 182, 7, 7},                                  // megacredits per fighter, race 3: ignored
      {3, 9, "300", 182, 7, 300},    {2, 1, "12.5", 50, 200, 12},  // engine fee rate, race 2
      {2, 4, "250", 226, 11, 11},                                  // anti-scan bonus, race 2: ignored
      {2, 4, "80", 226, 11, 80},     {12, 1, "19", 46, 33, 33},    // extended missions start at
      {12, 1, "20", 46, 33, 20},     {12, 1, "32000", 46, 33, 32000}, {12, 1, "40000", 46, 33, 32000},
      {12, 3, "349", 206, 400, 400},  // hyperjump up to max
      {12, 3, "350", 206, 400, 350}, {12, 3, "500", 206, 400, 500},   {12, 3, "501", 206, 400, 400},
  };
  for (const Case& c : cases) {
    ConfigBlock before = NewConfig();
    ConfigWordAt(before, c.Offset) = c.Before;
    WriteBytes(Hst(), SavedBytes(before));
    const auto script =
        Keys({Repeat("Tab", c.Page - 1), Repeat("Down", c.Option - 1), {"Enter"}, Typed(c.Typed), {"Enter", "O"}});
    ASSERT_EQ(Run(script), 0);
    ConfigBlock after = before;
    ConfigWordAt(after, c.Offset) = c.After;
    EXPECT_EQ(ReadBytes(Hst()), SavedBytes(after))
        << "page " << c.Page << " option " << c.Option << " typed " << c.Typed;
  }
}

TEST_F(ScriptedRun, SelectAllAndDeselectAllTouchTheirPageOnly) {
  const int global[] = {44, 34, 32, 20, 22, 16, 208, 210, 212, 278, 280, 214, 216, 220, 222};
  const int missions[] = {24,  8,   10, 194, 196, 12, 14, 268, 270, 272, 250, 252, 254, 256, 258, 260, 262,
                          264, 266, 26, 200, 198, 42, 40, 28,  38,  30,  246, 248, 18,  274, 202, 204, 276};
  ConfigBlock before = NewConfig();
  for (int o : global) ConfigWordAt(before, o) = 0;
  for (int o : missions) ConfigWordAt(before, o) = 1;
  before.ExtendedMissionsStartAt = 25;
  before.TransferMCsMax = 1234;
  before.HyperjumpMax = 444;
  before.LowScanRange = 55;
  before.FighterSupplies[0] = 0;
  WriteBytes(Hst(), SavedBytes(before));
  // S on a race page does nothing; D on page 13; Alt+S is not Select All; S on page 12.
  ASSERT_EQ(Run({"S", "s", "Left", "d", "Alt+S", "Left", "S", "O"}), 0);
  ConfigBlock after = before;
  for (int o : global) ConfigWordAt(after, o) = 1;
  for (int o : missions) ConfigWordAt(after, o) = 0;
  EXPECT_EQ(ReadBytes(Hst()), SavedBytes(after));
}

TEST_F(ScriptedRun, DefaultKeySetsTheCurrentPageOnly) {
  ConfigBlock before;
  for (int offset = 8; offset < kConfigBytes; offset += 2) ConfigWordAt(before, offset) = 7;
  before.HyperjumpMax = 400;
  before.LowScanRange = 50;
  WriteBytes(Hst(), SavedBytes(before));
  // Every switch at 7 and the start value 7 are out of range: Enter closes the box that
  // says so. Then F on race page 1, f on race page 9, Alt+F on page 12.
  ASSERT_EQ(Run(Keys({{"Enter", "F"}, Repeat("Tab", 8), {"f"}, Repeat("Tab", 3), {"Alt+F", "O"}})), 0);
  ConfigBlock after = before;
  // Race 1: its own fee default, anti-scan, the five fighter costs.
  after.RefitEngineFee[0] = after.RefitBeamFee[0] = after.RefitTubeFee[0] = 0;
  after.AntiScan[0] = 10;
  after.FighterTritanium[0] = 3;
  after.FighterDuranium[0] = 0;
  after.FighterMolybdenum[0] = 2;
  after.FighterSupplies[0] = 5;
  after.FighterMegacredits[0] = 0;
  // Race 9: fees and anti-scan only.
  after.RefitEngineFee[8] = after.RefitBeamFee[8] = after.RefitTubeFee[8] = 200;
  after.AntiScan[8] = 10;
  // Page 12; the three exploration options are on, unlike in a new file.
  after.ExtendedMissionsStartAt = 20;
  after.TransferMCsMax = 5000;
  after.HyperjumpMax = 500;
  after.AlternativeScore = 1;
  after.BasesTransferMoney = 0;
  after.RemoteShipControl = 0;
  after.AlliancesMessage = after.BuildQueueMessage = after.StarfleetSummaryMessage = 1;
  after.HelpFromNatives = after.NativesJoinColonists = after.MultiMinefields = after.SingleAllianceGame = 0;
  after.AllowDumpWholeBase = 1;
  after.ExplorationMaps = 0;
  after.LowScanRange = 100;
  after.RandomScan = after.ShareAllied = after.ShareScanned = 1;
  EXPECT_EQ(ReadBytes(Hst()), SavedBytes(after));
}

TEST_F(ScriptedRun, EscOnAFirstRunCreatesBothFilesWithTheValuesShown) {
  WriteText(Work / "ORBITAX.HST", "a file of the working folder is not the game's");
  ASSERT_EQ(Run({"Enter", "5", "5", "Enter", "Esc"}), 0);
  ConfigBlock expected = NewConfig();
  expected.RefitEngineFee[0] = 55;
  EXPECT_EQ(ReadBytes(Hst()), SavedBytes(expected));
  const auto ini = ReadBytes(Ini());
  EXPECT_EQ(std::string(ini.begin(), ini.end()), Lines(GeneratedMissionLines(20)));
  EXPECT_FALSE(Exists(Game + "/MISSION.OLD"));
}

TEST_F(ScriptedRun, EscOrCancelWithAnExistingFileWritesNothing) {
  std::vector<uint8_t> image(300);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 13 + 1);
  std::copy_n("2.00.100", 8, image.begin());
  WriteBytes(Hst(), image);
  // Its values are out of range: the first Enter closes the box that says so.
  ASSERT_EQ(Run({"Enter", "Enter", "9", "Enter", "Left", "S", "Esc"}), 0);
  EXPECT_EQ(ReadBytes(Hst()), image);
  ASSERT_EQ(Run({"Enter", "Enter", "9", "Enter", "Alt+C"}), 0);
  EXPECT_EQ(ReadBytes(Hst()), image);
  EXPECT_FALSE(Exists(Ini()));
  EXPECT_FALSE(Exists(Game + "/MISSION.OLD"));
}

TEST_F(ScriptedRun, NewStartValueRenumbersTheMissionList) {
  // Lower-case files in a folder named in another case: the resolver finds them.
  WriteBytes(Game + "/orbitax.hst", SavedBytes(NewConfig()));
  std::vector<std::string> old = GeneratedMissionLines(20);
  old.insert(old.begin() + 5, "Ask the host before using mission 30");
  const std::string oldText = Lines(old);
  WriteText(Game + "/mission.ini", oldText);
  ASSERT_EQ(Run(Keys({{"Left", "Left", "Enter"}, Typed("100"), {"Enter", "O"}}), "'" + Work.Path + "/GAME'"), 0);
  std::vector<std::string> expected = GeneratedMissionLines(100);
  expected.push_back("Ask the host before using mission 30");
  const auto ini = ReadBytes(Game + "/mission.ini");
  EXPECT_EQ(std::string(ini.begin(), ini.end()), Lines(expected));
  const auto oldCopy = ReadBytes(Game + "/mission.old");
  EXPECT_EQ(std::string(oldCopy.begin(), oldCopy.end()), oldText);
  ConfigBlock c = NewConfig();
  c.ExtendedMissionsStartAt = 100;
  EXPECT_EQ(ReadBytes(Game + "/orbitax.hst"), SavedBytes(c));
  EXPECT_FALSE(Exists(Hst()));
}

TEST_F(ScriptedRun, FailedSaveIsShownAndTheOtherFileStillWritten) {
  WriteBytes(Hst(), SavedBytes(NewConfig()));
  std::filesystem::create_directory(Ini());
  ASSERT_EQ(Run({"Enter", "7", "Enter", "O", "shot failed.png"}), 0);
  ConfigBlock c = NewConfig();
  c.RefitEngineFee[0] = 7;
  EXPECT_EQ(ReadBytes(Hst()), SavedBytes(c));
  // The message box (two lines: 130 pixels high, its top at 175) covers the page.
  Surface shot;
  ASSERT_TRUE(ReadSurfacePng(Work / "failed.png", shot));
  const int titleBar = PixelAt(shot, 320, 178);
  EXPECT_TRUE(titleBar == 0 || titleBar == 9 || titleBar == 15) << titleBar;
}

// The reason of a failed save names a path of any length: the box must show every line
// whole, inside its frame and on the screen.
TEST(SaveProblemBox, ReasonsAreBrokenIntoLinesTheBoxShowsWhole) {
  const std::string deep = "/srv/games/" + std::string(40, 'a') + "/" + std::string(60, 'W') + "/turn-2024/";
  struct Case {
    std::string Reason;
    bool Shortened;  // more than five lines: the middle gives way to "..."
  };
  const Case cases[] = {
      {"cannot write /games/alpha/MISSION.INI: No space left on device", false},
      {"cannot open " + deep + "MISSION.INI: Is a directory", false},
      {"cannot open " + std::string(100, 'm') + ": Permission denied", false},  // no place to break
      {"cannot open " + deep + deep + deep + deep + deep + "ORBITAX.HST: Is a directory", true},
  };
  for (const Case& c : cases) {
    const std::string body = SaveProblemLines("MISSION.INI could not be saved:", c.Reason);
    const MessageBoxSize size = MessageBoxSizeFor("Error", body, 0);
    ASSERT_LE(size.Width, 630);
    const std::vector<std::string> lines = BarLines(body);
    EXPECT_EQ(lines.front(), "^MISSION.INI could not be saved:");
    EXPECT_LE(15 * static_cast<int>(lines.size() - 1) + 115, 460) << c.Reason;
    // Lines are drawn in wide letters from 80 pixels in; the bold one once more 1 further.
    for (const std::string& line : lines) EXPECT_LE(80 + TextWidth(line, true) + 1, size.Width - 3) << line;
    std::string joined;
    for (size_t i = 1; i < lines.size(); ++i) joined += lines[i];
    if (!c.Shortened) {
      EXPECT_EQ(joined, c.Reason);
    } else {
      // The start and the end (the cause) stay, "..." between.
      ASSERT_EQ(lines.size(), 6u);
      EXPECT_EQ(lines[3], "...");
      EXPECT_EQ(c.Reason.substr(0, lines[1].size() + lines[2].size()), lines[1] + lines[2]);
      EXPECT_EQ(c.Reason.substr(c.Reason.size() - lines[4].size() - lines[5].size()), lines[4] + lines[5]);
    }
  }
  // A break falls after a blank or a separator, not inside a word.
  const std::string body = SaveProblemLines("x", "cannot open " + deep + "MISSION.INI: Is a directory");
  EXPECT_NE(body.find("/|"), std::string::npos) << body;
}

TEST_F(ScriptedRun, CursorAndPagesWrap) {
  WriteBytes(Hst(), SavedBytes(NewConfig()));
  // Page 5: Down nine times comes back to option 1. Page 10: Up on option 1 goes to
  // option 4. Four tabs from page 10 lead to page 1, option 1 again; Left there is
  // page 13, whose option 1 Enter flips.
  ASSERT_EQ(Run(Keys({Repeat("Tab", 4),
                      Repeat("Down", 9),
                      {"Enter", "3", "3", "Enter"},
                      Repeat("Right", 5),
                      {"Up", "Enter", "5", "0", "Enter"},
                      Repeat("Tab", 4),
                      {"Enter", "4", "4", "Enter", "Left", "Enter", "O"}})),
            0);
  ConfigBlock c = NewConfig();
  c.RefitEngineFee[4] = 33;
  c.AntiScan[9] = 50;
  c.RefitEngineFee[0] = 44;
  c.ExtendedMissions = 0;
  EXPECT_EQ(ReadBytes(Hst()), SavedBytes(c));
}

// The rest of the report line that starts with label (its padding blanks dropped), or
// "missing" when no line of text holds the label.
std::string ReportValue(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return "missing";
  size_t from = at + label.size();
  while (from < text.size() && text[from] == ' ') ++from;
  return text.substr(from, text.find('\r', from) - from);
}

// Values of every kind typed and switched in the editor reach the add-on: it loads the
// file the editor wrote without changing a byte and reports the values to a player
// who asks with CONFIG.
TEST_F(ScriptedRun, AddOnRunsWithWhatTheEditorSaved) {
  GameSpec setup;
  setup.Planets = 20;
  setup.Ships = 10;
  setup.Minefields = 0;
  setup.BasesPerPlayer = 0;
  setup.CommandMessages = false;
  setup.PlayerMessages = false;
  WriteGameFolder(Game, setup);
  AppendQueueMessages(Game, {{1, PlayerMessageText(1, 1, {"CONFIG"})}});

  // clang-format off
  const auto script = Keys({
      {"Enter"}, Typed("55"), {"Enter"},                                   // race 1: engine fee
      Repeat("Down", 8), {"Enter"}, Typed("250"), {"Enter"},               // race 1: megacredits per fighter
      {"Tab", "Tab"}, Repeat("Down", 3), {"Enter"}, Typed("33"), {"Enter"},  // race 3: anti-scan
      Repeat("Tab", 9), {"Enter"}, Typed("100"), {"Enter"},                // start at
      {"Down", "Down", "Enter"}, Typed("420"), {"Enter"},                  // hyperjump up to max
      {"Down", "Down", "Enter"},                                           // bases can transfer money
      Repeat("Down", 10), {"Enter", "Down", "Enter"}, Typed("150"), {"Enter"},  // exploration maps, low scan
      {"Tab"}, Repeat("Down", 19), {"Enter"},                              // Extern off
      Repeat("Down", 9), {"Enter", "Down", "Enter"},                       // Dump, Base Lay Mines on
      {"O"}});
  // clang-format on
  ASSERT_EQ(Run(script), 0);
  ConfigBlock c = NewConfig();
  c.RefitEngineFee[0] = 55;
  c.FighterMegacredits[0] = 250;
  c.AntiScan[2] = 33;
  c.ExtendedMissionsStartAt = 100;
  c.HyperjumpMax = 420;
  c.BasesTransferMoney = 1;
  c.ExplorationMaps = 1;
  c.LowScanRange = 150;
  c.Extern = 0;
  c.Dump = 1;
  c.BaseLayMines = 1;
  const std::vector<uint8_t> saved = SavedBytes(c);
  ASSERT_EQ(ReadBytes(Hst()), saved);
  const auto ini = ReadBytes(Ini());
  EXPECT_EQ(std::string(ini.begin(), ini.end()), Lines(GeneratedMissionLines(100)));

  const auto r = testing::RunOrbitaxOn(Game);
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_EQ(r.Output.find("Updating"), std::string::npos) << r.Output;
  EXPECT_EQ(ReadBytes(Hst()), saved);
  EXPECT_EQ(ReadBytes(Ini()), ini);
  std::string report;
  for (const QueuedMessage& m : ReadQueueMessages(Game))
    if (m.Recipient == 1) report += m.Text + "\r";
  EXPECT_EQ(ReportValue(report, "Extended Missions Start At:"), "100");
  EXPECT_EQ(ReportValue(report, "Hyperjump up to max:"), "420 lys");
  EXPECT_EQ(ReportValue(report, "Low Scan Range:"), "150 lys");
  EXPECT_EQ(ReportValue(report, "Bases can transfer money:"), "YES");
  EXPECT_EQ(ReportValue(report, "Exploration maps:"), "YES");
  EXPECT_EQ(ReportValue(report, "Extern:"), "NO");
  EXPECT_EQ(ReportValue(report, "Dump:"), "YES");
  EXPECT_EQ(ReportValue(report, "Base Lay Mines:"), "YES");
  EXPECT_EQ(ReportValue(report, "Base Lay Mines In:"), "NO");
  // Race 1's rows of the fee and fighter tables, race 3's anti-scan.
  EXPECT_NE(report.find("  55 %      0 %      0 %\r"), std::string::npos) << report;
  EXPECT_NE(report.find("   3    0    2    5  250\r"), std::string::npos) << report;
  EXPECT_NE(report.find("      33 %\r"), std::string::npos) << report;
}

TEST_F(ScriptedRun, HelpWritesNothing) {
  ASSERT_EQ(Run({}, "/H '" + Game + "'"), 0);
  EXPECT_FALSE(Exists(Hst()));
  EXPECT_FALSE(Exists(Ini()));
  const auto out = ReadBytes(Work / "oxconfig.out");
  const std::string text(out.begin(), out.end());
  EXPECT_NE(text.find(" OXCONFIG [/H,/?] [/STDCOL] path"), std::string::npos) << text;
  EXPECT_NE(text.find("     /STDCOL  - Apply standard colors"), std::string::npos);
}

}  // namespace
}  // namespace ox
