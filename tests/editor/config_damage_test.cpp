// What the Config Pad tells the game master about a damaged ORBITAX.HST before its
// main screen: the findings, their words, and the box that holds them.
#include "editor/config_damage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "editor/config_file.h"
#include "editor/editor_state.h"
#include "editor/key_loop.h"
#include "editor/mission_list.h"
#include "editor_fixture.h"
#include "platform/png_writer.h"
#include "winlib/font.h"
#include "winlib/message_box.h"

namespace ox {
namespace {

using test::BarLines;
using test::ReadBytes;
using test::SavedBytes;
using test::TempFolder;
using test::WriteBytes;

// The loader's view of a file image.
LoadedConfig LoadedFrom(const std::vector<uint8_t>& image) {
  std::vector<uint8_t> first(kConfigBytes, 0);
  std::copy_n(image.begin(), std::min(image.size(), first.size()), first.begin());
  LoadedConfig l;
  l.Found = true;
  l.Length = static_cast<int64_t>(image.size());
  l.Stored = DecodeConfig(first.data());
  l.Config = ConfigFromFileBytes(first.data(), l.Length);
  return l;
}

std::vector<uint8_t> Image(ConfigBlock c, const std::string& version, size_t length = kConfigBytes) {
  SetConfigVersion(c, version);
  std::vector<uint8_t> bytes = EncodeConfig(c);
  bytes.resize(length, 0);
  return bytes;
}

EditorState WithBuiltInTabs() {
  EditorState st;
  st.RaceTabs = "Fed|Liz|Bir|Fas|Pri|Cyb|Cry|Emp|Rob|Reb|Col";
  return st;
}

std::vector<std::string> Texts(const std::vector<ConfigFinding>& found) {
  const EditorState st = WithBuiltInTabs();
  std::vector<std::string> texts;
  for (const ConfigFinding& f : found) texts.push_back(FindingText(st, f));
  return texts;
}

TEST(ConfigDamage, FindingsOfDamagedFiles) {
  using V = std::vector<std::string>;
  ConfigBlock fee = NewConfig();
  fee.RefitEngineFee[2] = 600;
  fee.FighterTritanium[7] = 21;
  ConfigBlock repaired = NewConfig();
  repaired.HyperjumpMax = 1000;
  repaired.LowScanRange = 10;
  ConfigBlock kept = NewConfig();
  kept.HyperjumpMax = 349;
  kept.LowScanRange = 400;
  kept.ExtendedMissionsStartAt = 19;
  ConfigBlock switches = NewConfig();
  switches.Give = 5;
  switches.Extern = -1;
  ConfigBlock old = NewConfig();
  old.Extern = -1;  // version 1.99.900 kept "on" as -1: made positive, no finding
  struct Case {
    const char* What;
    std::vector<uint8_t> File;
    V Found;
  };
  const Case cases[] = {
      {"a sound file", Image(NewConfig(), "2.00.148"), {}},
      {"a longer one", Image(NewConfig(), "2.00.148", 300), {}},
      {"an old short file", Image(old, "1.99.900", 196), {}},
      {"cut short",
       Image(NewConfig(), "2.00.148", 200),
       {"The file ends after 200 of the 282 bytes its version writes; what is missing reads as 0 or takes its "
        "default."}},
      {"an old file cut short",
       Image(NewConfig(), "1.99.900", 150),
       {"The file ends after 150 of the 194 bytes its version writes; what is missing reads as 0 or takes its "
        "default."}},
      {"values of a race",
       Image(fee, "2.00.148"),
       {"Refit Engines Fee Rate (Bir): 600, accepted: 0 to 500", "Tritanium per fighter (Emp): 21, accepted: 0 to 20"}},
      {"the two repairs",
       Image(repaired, "2.00.148"),
       {"Hyperjump up to max: 1000 in the file, now 500", "Low scan range: 10 in the file, now 30"}},
      {"kept out of range",
       Image(kept, "2.00.148"),
       {"Extended Missions Start At: 19, accepted: 20 to 32000", "Hyperjump up to max: 349, accepted: 350 to 500",
        "Low scan range: 400, accepted: 30 to 300"}},
      {"switches", Image(switches, "2.00.148"), {"Extern: -1, accepted: 0 to 1", "Give: 5, accepted: 0 to 1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(FindDamage(LoadedFrom(c.File))), c.Found) << c.What;
  EXPECT_TRUE(FindDamage(LoadedConfig{}).empty());  // no file, nothing to report
}

// A file of noise: the box lists what fits and counts the rest, and stays on the
// screen with every line whole.
TEST(ConfigDamage, BoxOfManyFindingsFitsTheScreen) {
  std::vector<uint8_t> noise(kConfigBytes);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 37 + 11);
  std::copy_n("2.00.148", 8, noise.begin());
  const std::vector<ConfigFinding> found = FindDamage(LoadedFrom(noise));
  ASSERT_GT(found.size(), kMostFindingLines);
  const EditorState st = WithBuiltInTabs();
  const std::string body = DamageBoxBody(st, found);
  const std::vector<std::string> lines = BarLines(body);
  EXPECT_EQ(lines.front(), "^What was found in ORBITAX.HST:");
  EXPECT_EQ(lines.back(), "Ok saves the values shown; Cancel leaves the file as it is.");
  // The heading, the findings with the count of the rest, an empty line, the last line.
  ASSERT_EQ(lines.size(), kMostFindingLines + 3);
  const std::string more = lines[kMostFindingLines];
  ASSERT_EQ(more.rfind("... and ", 0), 0u) << more;
  const size_t rest = std::stoul(more.substr(8));
  EXPECT_EQ(lines[kMostFindingLines - 1], FindingText(st, found[found.size() - rest - 1]));
  const MessageBoxSize size = MessageBoxSizeFor("Damaged ORBITAX.HST", body, 0);
  EXPECT_LE(size.Height, 460);
  EXPECT_LE(size.Width, 630);
  for (const std::string& line : lines) EXPECT_LE(80 + TextWidth(line, true) + 1, size.Width - 3) << line;
}

// The box comes before the main screen and takes one key; Ok then saves the repaired
// values, Esc keeps the file as it is.
TEST(ConfigDamage, BoxBeforeTheMainScreenThenOkSavesTheRepairs) {
  TempFolder work;
  const std::string game = work / "game";
  std::filesystem::create_directory(game);
  ConfigBlock c = NewConfig();
  c.HyperjumpMax = 1000;
  c.RefitTubeFee[4] = 501;
  const std::vector<uint8_t> image = Image(c, "2.00.148", 250);
  WriteBytes(game + "/ORBITAX.HST", image);
  ASSERT_EQ(test::RunOxconfigScript(work.Path, "'" + game + "'", {"shot box.png", "Enter", "shot main.png", "Esc"}), 0);
  EXPECT_EQ(ReadBytes(game + "/ORBITAX.HST"), image);
  Surface box, main;
  ASSERT_TRUE(ReadSurfacePng(work / "box.png", box));
  ASSERT_TRUE(ReadSurfacePng(work / "main.png", main));
  // The box on an empty screen: its frame and title bar, nothing of the main screen
  // (whose Ok button's top edge is white at (565, 90)).
  const EditorState st = WithBuiltInTabs();
  const LoadedConfig loaded = LoadedFrom(image);
  const MessageBoxSize size = MessageBoxSizeFor("Damaged ORBITAX.HST", DamageBoxBody(st, FindDamage(loaded)), 0);
  // Centred as MessageBox centres it: rounded to the nearest, halves to the even.
  const int top = static_cast<int>(std::nearbyint(240 - size.Height / 2.0));
  const int left = static_cast<int>(std::nearbyint(320 - size.Width / 2.0));
  EXPECT_EQ(PixelAt(box, left + 1, top + 1), 15);   // the frame's highlight
  EXPECT_EQ(PixelAt(box, left + 10, top + 10), 0);  // the active title bar
  EXPECT_EQ(PixelAt(box, 565, 90), 0);
  EXPECT_EQ(PixelAt(box, left + 1, top - 1), 0);
  // Once it is closed, the main screen.
  EXPECT_EQ(PixelAt(main, 565, 90), 15);
  EXPECT_EQ(PixelAt(main, left + 1, top + 1), PixelAt(main, left + 1, top - 1));
  ASSERT_EQ(test::RunOxconfigScript(work.Path, "'" + game + "'", {"Enter", "O"}), 0);
  EXPECT_EQ(ReadBytes(game + "/ORBITAX.HST"), SavedBytes(loaded.Config));
  EXPECT_EQ(loaded.Config.HyperjumpMax, 500);
  EXPECT_EQ(loaded.Config.RefitTubeFee[4], 501);
}

}  // namespace
}  // namespace ox
