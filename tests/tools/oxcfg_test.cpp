// oxcfg on small game folders: what it shows, what it refuses, and that what it saves
// is what the Config Pad saves for the same change, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "formats/config_block.h"
#include "platform/png_writer.h"
#include "platform/surface.h"

namespace ox {
namespace {

using test::FolderContents;
using test::Quoted;
using test::ReadBytes;
using test::SavedBytes;
using test::TempFolder;
using test::WriteBytes;
using test::WriteText;

std::string Oxcfg() { return Quoted(OX_BINARY_DIR "/oxcfg"); }

// Runs oxcfg in work on its folder "game" with the arguments after the folder, each
// passed as it is.
test::ProgramRun RunOxcfg(const TempFolder& work, const std::vector<std::string>& arguments) {
  std::string command = Oxcfg() + " game";
  for (const std::string& a : arguments) command += " " + Quoted(a);
  return test::RunProgramIn(work.Path, "-u DISPLAY", command);
}

// The same with the arguments of a line split at its blanks.
test::ProgramRun RunOxcfg(const TempFolder& work, const std::string& line) {
  std::vector<std::string> arguments;
  for (size_t at = 0; at < line.size();) {
    const size_t blank = line.find(' ', at);
    const size_t end = blank == std::string::npos ? line.size() : blank;
    if (end > at) arguments.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return RunOxcfg(work, arguments);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// A game as a game master has it: an ORBITAX.HST of an older version with some bytes
// after the 282, and a MISSION.INI with a line of his own.
void WriteLivedInGame(const std::string& game) {
  std::filesystem::create_directories(game);
  ConfigBlock c = NewConfig();
  c.HyperjumpMax = 450;
  c.AntiScan[6] = 17;
  WriteBytes(game + "/ORBITAX.HST", test::LivedInConfig(c));
  WriteText(game + "/MISSION.INI", test::LivedInMissionText());
}

std::vector<std::string> Keys(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}
std::vector<std::string> Repeat(const std::string& key, int n) { return std::vector<std::string>(n, key); }

// The same change made by oxcfg set and by keys in the Config Pad followed by Ok gives
// the same ORBITAX.HST, MISSION.INI and MISSION.OLD.
TEST(Oxcfg, SetSavesWhatTheConfigPadSaves) {
  struct Case {
    const char* What;
    bool LivedIn;  // else a first run: no files yet
    const char* Set;
    std::vector<std::string> Keys;
  };
  const Case cases[] = {
      {"race values by number and by name", true, "RefitEngineFee[3]=150 antiscan[Fed]=33",
       Keys({{"Tab", "Tab", "Enter", "1", "5", "0", "Enter", "Left", "Left", "Down", "Down", "Down", "Enter", "3", "3",
              "Enter", "O"}})},
      {"a start value that renumbers the missions", true, "ExtendedMissionsStartAt=100",
       Keys({{"Left", "Left", "Enter", "1", "0", "0", "Enter", "O"}})},
      {"switches and numbers on two pages", true, "HyperjumpMax=420 Give=off BasesTransferMoney=on",
       Keys({{"Left", "Left", "Down", "Down", "Enter", "4", "2", "0", "Enter", "Down", "Down", "Enter", "Tab"},
             Repeat("Down", 23),
             {"Enter", "O"}})},
      {"a first run", false, "FighterMegacredits[8]=250",
       Keys({Repeat("Tab", 7), Repeat("Down", 8), {"Enter", "2", "5", "0", "Enter", "O"}})},
  };
  for (const Case& c : cases) {
    TempFolder byTool, byPad;
    for (const TempFolder* w : {&byTool, &byPad}) {
      if (c.LivedIn)
        WriteLivedInGame(w->Path + "/game");
      else
        std::filesystem::create_directories(w->Path + "/game");
    }
    const auto r = RunOxcfg(byTool, std::string("set ") + c.Set);
    ASSERT_EQ(r.Status, 0) << c.What << "\n" << r.Err;
    ASSERT_EQ(test::RunOxconfigScript(byPad.Path, "game", c.Keys), 0) << c.What;
    const auto tool = FolderContents(byTool / "game");
    const auto pad = FolderContents(byPad / "game");
    EXPECT_EQ(tool, pad) << c.What;
    const auto a = ReadBytes(byTool / "game/ORBITAX.HST");
    const auto b = ReadBytes(byPad / "game/ORBITAX.HST");
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      EXPECT_EQ(a[i], b[i]) << c.What << ": ORBITAX.HST differs at offset " << i;
    EXPECT_EQ(tool.count("MISSION.OLD"), c.LivedIn ? 1u : 0u) << c.What;
  }
}

// What the Config Pad saved, oxcfg reads back; what oxcfg saved, the Config Pad shows.
TEST(Oxcfg, ReadsWhatTheConfigPadSavedAndBack) {
  TempFolder work;
  std::filesystem::create_directories(work / "game");
  ASSERT_EQ(test::RunOxconfigScript(work.Path, "game",
                                    Keys({Repeat("Tab", 4),
                                          {"Down", "Enter", "7", "7", "Enter"},
                                          Repeat("Left", 6),
                                          Repeat("Down", 15),
                                          {"Enter", "1", "2", "0", "Enter", "O"}})),
            0);
  const auto r = RunOxcfg(work, "get RefitBeamFee[5] LowScanRange RefitBeamFee[4] --json");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "{\"RefitBeamFee[5]\": 77, \"LowScanRange\": 120, \"RefitBeamFee[4]\": 200}\n");
  EXPECT_EQ(RunOxcfg(work, "get lowscanrange").Out, "120\n");
  // Set by oxcfg, the value is on the Config Pad's page just as when it was typed there.
  TempFolder typed;
  std::filesystem::copy(work / "game", typed / "game");
  ASSERT_EQ(RunOxcfg(work, "set TransferMCsMax=1234").Status, 0);
  ASSERT_EQ(test::RunOxconfigScript(work.Path, "game", {"Left", "Left", "Down", "shot page.png", "Esc"}), 0);
  ASSERT_EQ(
      test::RunOxconfigScript(typed.Path, "game",
                              {"Left", "Left", "Down", "Enter", "1", "2", "3", "4", "Enter", "shot page.png", "O"}),
      0);
  EXPECT_EQ(ReadBytes(work / "game/ORBITAX.HST"), ReadBytes(typed / "game/ORBITAX.HST"));
  Surface fromTool, fromPad;
  ASSERT_TRUE(ReadSurfacePng(work / "page.png", fromTool));
  ASSERT_TRUE(ReadSurfacePng(typed / "page.png", fromPad));
  // The folder line names each run's own folder; the page below it is the same.
  int different = 0;
  for (int y = 66; y < kSurfaceHeight; ++y)
    for (int x = 0; x < kSurfaceWidth; ++x) different += PixelAt(fromTool, x, y) != PixelAt(fromPad, x, y);
  EXPECT_EQ(different, 0);
  ConfigBlock c = NewConfig();
  c.RefitBeamFee[4] = 77;
  c.LowScanRange = 120;
  c.TransferMCsMax = 1234;
  EXPECT_EQ(ReadBytes(work / "game/ORBITAX.HST"), SavedBytes(c));
}

// A refusal says why on standard error, ends with status 2, and leaves the folder as
// it was, byte for byte: with a lived-in game and on a first run.
TEST(Oxcfg, RefusalsWriteNothing) {
  struct Case {
    const char* Arguments;
    const char* Says;
  };
  const Case cases[] = {
      {"set HyperjumpMax=600", "HyperjumpMax accepts 350 to 500 lys, not 600"},
      {"set HyperjumpMax=420 Give=2", "Give is a switch"},  // one bad one: none is saved
      {"set RefitTubeFee[3]=12.5", "takes a whole number"},
      {"set RefitTubeFee[3]=", "takes a whole number"},
      {"set ExtendedMissionsStartAt=40000", "accepts 20 to 32000"},
      {"set Hyperjmp=400", "did you mean HyperjumpMax?"},
      {"set RefitEngineFee=100", "set race by race"},
      {"set HyperjumpMax[2]=400", "not a race's value"},
      {"set FighterDuranium[9]=1", "races 1 to 8"},
      {"set AntiScan[12]=5", "numbered 1 to 11"},
      {"set AntiScan[Nowhere]=5", "no race is named Nowhere"},
      {"set Give", "is no NAME=VALUE"},
      {"set", "set needs NAME=VALUE"},
      {"get", "get needs the names"},
      {"get Give Nothing", "no option is named Nothing"},
      {"defaults Nowhere", "no page is named Nowhere"},
      {"defaults 14", "numbered 1 to 13"},
      {"lst", "did you mean list?"},
      {"set Give=0 --json", "--json goes with list, get and diff"},
      {"list --colour", "unknown option --colour"},
      {"diff Give", "diff takes no names"},
  };
  for (bool livedIn : {true, false}) {
    for (const Case& c : cases) {
      TempFolder work;
      if (livedIn)
        WriteLivedInGame(work / "game");
      else
        std::filesystem::create_directories(work / "game");
      const auto before = FolderContents(work / "game");
      const auto r = RunOxcfg(work, c.Arguments);
      EXPECT_EQ(r.Status, 2) << c.Arguments;
      EXPECT_NE(r.Err.find(c.Says), std::string::npos) << c.Arguments << "\n" << r.Err;
      EXPECT_EQ(FolderContents(work / "game"), before) << c.Arguments;
    }
  }
  // No game folder at all.
  TempFolder work;
  EXPECT_EQ(RunOxcfg(work, "set Give=0").Status, 2);
  EXPECT_FALSE(test::Exists(work / "game"));
  EXPECT_EQ(test::RunProgramIn(work.Path, "", Oxcfg()).Status, 2);
}

// Without ORBITAX.HST the values are those of a new file, and reading writes nothing.
TEST(Oxcfg, MissingFileShowsTheNewValuesAndWritesNothing) {
  TempFolder work;
  std::filesystem::create_directories(work / "game");
  const auto list = RunOxcfg(work, "");
  EXPECT_EQ(list.Status, 0) << list.Err;
  EXPECT_NE(list.Err.find("has no ORBITAX.HST"), std::string::npos) << list.Err;
  const std::vector<std::string> lines = Lines(list.Out);
  // The heading and 137 values; then a blank line and ORBITAX.INI's section: its title,
  // its heading and 2 settings.
  ASSERT_EQ(lines.size(), 143u);
  EXPECT_EQ(lines[0].rfind("NAME", 0), 0u);
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                           return l.rfind("HyperjumpMax ", 0) == 0 && l.find(" 500 ") != std::string::npos &&
                                  l.find("350 to 500 lys") != std::string::npos &&
                                  l.find("12 Global") != std::string::npos;
                         }),
            lines.end())
      << list.Out;
  EXPECT_EQ(RunOxcfg(work, "get RandomScan Extern FighterSupplies[2]").Out, "0\n1\n5\n");
  // A new file has three exploration switches off that the Default key turns on.
  const auto diff = RunOxcfg(work, "diff");
  EXPECT_EQ(diff.Status, 0);
  EXPECT_EQ(Lines(diff.Out).size(), 4u) << diff.Out;
  const auto json = RunOxcfg(work, "list --json");
  size_t names = 0;
  for (size_t at = json.Out.find("\"name\""); at != std::string::npos; at = json.Out.find("\"name\"", at + 1)) ++names;
  EXPECT_EQ(names, 137u + 2u);  // and ORBITAX.INI's two
  EXPECT_NE(json.Out.find("\"file\": {\"found\": false}"), std::string::npos) << json.Out.substr(0, 200);
  EXPECT_TRUE(std::filesystem::is_empty(work / "game"));
}

// defaults PAGE does what the Default key does on that page, and Ok after it.
TEST(Oxcfg, DefaultsAreTheDefaultKeys) {
  TempFolder byTool, byPad;
  for (const TempFolder* w : {&byTool, &byPad}) {
    std::filesystem::create_directories(w->Path + "/game");
    ConfigBlock c;
    for (int offset = 8; offset < kConfigBytes; offset += 2) ConfigWordAt(c, offset) = 1;
    c.ExtendedMissionsStartAt = 25;
    c.HyperjumpMax = 400;
    c.LowScanRange = 50;
    WriteBytes(w->Path + "/game/ORBITAX.HST", SavedBytes(c));
  }
  const auto r = RunOxcfg(byTool, "defaults 3 global Missions");
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(test::RunOxconfigScript(byPad.Path, "game",
                                    Keys({{"Tab", "Tab", "F"}, Repeat("Tab", 9), {"F", "Tab", "F", "O"}})),
            0);
  EXPECT_EQ(FolderContents(byTool / "game"), FolderContents(byPad / "game"));
  // Without a page, every page; after it nothing differs from the defaults.
  ASSERT_EQ(RunOxcfg(byTool, "defaults").Status, 0);
  const auto diff = RunOxcfg(byTool, "diff");
  EXPECT_EQ(diff.Out, "");
  EXPECT_EQ(diff.Err, "");
}

// A damaged file is described on standard error; set saves the repaired values, as
// the Config Pad's Ok does after its box.
TEST(Oxcfg, DamagedFileIsDescribedAndSavedRepaired) {
  TempFolder byTool, byPad;
  ConfigBlock c = NewConfig();
  c.HyperjumpMax = 1000;
  c.RefitTubeFee[1] = 700;
  std::vector<uint8_t> image = SavedBytes(c);
  image.resize(230);
  for (const TempFolder* w : {&byTool, &byPad}) {
    std::filesystem::create_directories(w->Path + "/game");
    WriteBytes(w->Path + "/game/ORBITAX.HST", image);
  }
  const auto list = RunOxcfg(byTool, "get HyperjumpMax RefitTubeFee[2]");
  EXPECT_EQ(list.Out, "500\n700\n");
  EXPECT_NE(list.Err.find("ORBITAX.HST: The file ends after 230 of the 282 bytes"), std::string::npos) << list.Err;
  EXPECT_NE(list.Err.find("Refit Tubes Fee Rate (Liz): 700, accepted: 0 to 500"), std::string::npos) << list.Err;
  EXPECT_NE(list.Err.find("Hyperjump up to max: 1000 in the file, now 500"), std::string::npos) << list.Err;
  ASSERT_EQ(RunOxcfg(byTool, "set Waypoint=1").Status, 0);
  ASSERT_EQ(test::RunOxconfigScript(byPad.Path, "game", Keys({{"Enter", "Left"}, Repeat("Down", 26), {"Enter", "O"}})),
            0);
  EXPECT_EQ(FolderContents(byTool / "game"), FolderContents(byPad / "game"));
}

// Race names come from RACE.NM, as the Config Pad's tab captions do.
TEST(Oxcfg, RacesByTheirNames) {
  TempFolder work;
  std::filesystem::create_directories(work / "game");
  std::vector<uint8_t> names(682, ' ');
  auto put = [&](size_t at, const std::string& text) { std::copy(text.begin(), text.end(), names.begin() + at); };
  put(30 * 4, "The Privateer Bands");
  put(330 + 20 * 4, "The Privateers");
  put(550 + 12 * 4, "Privateer");
  WriteBytes(work / "game/RACE.NM", names);
  const auto set =
      RunOxcfg(work, {"set", "AntiScan[privateer]=11", "RefitBeamFee[The Privateers]=12", "RefitTubeFee[PRI]=13"});
  ASSERT_EQ(set.Status, 0) << set.Err;
  EXPECT_EQ(RunOxcfg(work, {"get", "AntiScan[5]", "RefitBeamFee[5]", "RefitTubeFee[the privateer bands]"}).Out,
            "11\n12\n13\n");
  const auto page = RunOxcfg(work, "list privateer");
  EXPECT_EQ(Lines(page.Out).size(), 10u) << page.Out;
  EXPECT_NE(page.Out.find("AntiScan[5]"), std::string::npos);
}

// A file that cannot be written: status 1, the reason, and the other file still saved.
TEST(Oxcfg, SaveFailureIsStatusOne) {
  TempFolder work;
  std::filesystem::create_directories(work / "game/MISSION.INI");
  const auto r = RunOxcfg(work, "set Dump=1");
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("MISSION.INI could not be saved"), std::string::npos) << r.Err;
  ConfigBlock c = NewConfig();
  c.Dump = 1;
  EXPECT_EQ(ReadBytes(work / "game/ORBITAX.HST"), SavedBytes(c));
}

std::string IniText(const TempFolder& work) {
  const std::vector<uint8_t> b = ReadBytes(work / "game/ORBITAX.INI");
  return std::string(b.begin(), b.end());
}

// ORBITAX.INI, the add-on's own settings: listed in a section of their own, read by get,
// and set by set, which keeps the file's comments and other lines and leaves
// ORBITAX.HST alone when only these change.
TEST(Oxcfg, ListsAndSetsTheAddOnsOwnSettings) {
  TempFolder work;
  std::filesystem::create_directories(work / "game");
  const std::string lived = "# league rules\r\nCommandReceipts = 0   # until turn 10\r\nTurnLength = 3\r\n";
  WriteText(work.Path + "/game/ORBITAX.INI", lived);

  auto r = RunOxcfg(work, "list");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<std::string> out = Lines(r.Out);
  const auto section = std::find(out.begin(), out.end(), "ORBITAX.INI (the add-on's own settings)");
  ASSERT_NE(section, out.end()) << r.Out;
  ASSERT_GE(out.end() - section, 4);
  EXPECT_EQ(section[2].substr(0, 34), "CommandReceipts     0           0 ");
  EXPECT_EQ(section[3].substr(0, 34), "GameMasterCommands  (none)      (n");
  EXPECT_NE(r.Err.find("oxcfg: ORBITAX.INI line 3: unknown setting TurnLength, passed over"), std::string::npos)
      << r.Err;

  r = RunOxcfg(work, "set commandreceipts=on GameMasterCommands=GMCMD.TXT");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(IniText(work),
            "# league rules\r\nCommandReceipts = 1  # until turn 10\r\nTurnLength = 3\r\n"
            "GameMasterCommands = GMCMD.TXT\r\n");
  EXPECT_FALSE(std::filesystem::exists(work / "game/ORBITAX.HST"));
  r = RunOxcfg(work, "get GameMasterCommands CommandReceipts --json");
  EXPECT_EQ(r.Out, "{\"GameMasterCommands\": \"GMCMD.TXT\", \"CommandReceipts\": \"1\"}\n");
  EXPECT_EQ(RunOxcfg(work, "get commandreceipts").Out, "1\n");
  r = RunOxcfg(work, "list --json");
  EXPECT_NE(r.Out.find("\"addonSettings\": {\"file\": \"ORBITAX.INI\", \"found\": true, \"settings\": [\n    "
                       "{\"name\": \"CommandReceipts\", \"value\": \"1\", \"default\": \"0\", \"range\": \"0 or 1\"}"),
            std::string::npos)
      << r.Out;

  // A value out of range, or a name outside the game folder, writes nothing at all.
  const std::string before = IniText(work);
  for (const char* refused : {"set CommandReceipts=2", "set GameMasterCommands=../GMCMD.TXT",
                              "set GameMasterCommands=SHIP.HST HyperjumpMax=400"}) {
    r = RunOxcfg(work, refused);
    EXPECT_EQ(r.Status, 2) << refused;
    EXPECT_EQ(IniText(work), before) << refused;
    EXPECT_FALSE(std::filesystem::exists(work / "game/ORBITAX.HST")) << refused;
  }
  // Both files in one set.
  r = RunOxcfg(work, "set CommandReceipts=0 HyperjumpMax=400");
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(RunOxcfg(work, "get CommandReceipts HyperjumpMax").Out, "0\n400\n");
}

}  // namespace
}  // namespace ox
