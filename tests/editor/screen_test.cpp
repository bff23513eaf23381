// What the Config Pad draws: screenshots of the built program (headless, key script)
// checked against the pixels its layout fixes, and against golden images.
#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "editor/main_screen.h"
#include "editor_fixture.h"
#include "formats/config_block.h"
#include "platform/png_writer.h"
#include "winlib/font.h"

namespace ox {
namespace {

using test::SavedBytes;
using test::TempFolder;
using test::WriteBytes;

// The game folder is given DOS-style as C:\GAME, so that the folder line (and with it
// every pixel of the screen) is the same in every run.
struct ScreenTest : ::testing::Test {
  TempFolder Work;
  void SetUp() override {
    std::filesystem::create_directories(Work / "C:/GAME");
    ConfigBlock c = NewConfig();
    c.ExtendedMissions = 0;    // page 13: the extended missions greyed
    c.BasesTransferMoney = 1;  // page 12: "Transfer MCs up to max" live, the hyperjump greyed
    WriteBytes(Work / "C:/GAME/ORBITAX.HST", SavedBytes(c));
    // clang-format off
    const auto script = std::vector<std::string>{
        "shot page01.png", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab",
        "shot page10.png", "Tab", "Tab", "Down", "Down", "Down", "Down", "shot page12.png", "Tab",
        "shot page13.png", "Esc"};
    // clang-format on
    ASSERT_EQ(test::RunOxconfigScript(Work.Path, "'C:\\GAME'", script), 0);
  }
  Surface Shot(const std::string& name) {
    Surface s;
    EXPECT_TRUE(ReadSurfacePng(Work / name, s)) << name;
    return s;
  }
};

// How many pixels of a colour lie in the box (x1, y1)-(x2, y2).
int Count(const Surface& s, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += PixelAt(s, x, y) == colour;
  return n;
}

TEST_F(ScreenTest, MainScreenLayout) {
  const Surface s = Shot("page01.png");
  // Palette: the editor's greys without /STDCOL.
  EXPECT_EQ(s.Palette[7], (PaletteEntry{50, 49, 47}));
  EXPECT_EQ(s.Palette[8], (PaletteEntry{38, 36, 31}));
  EXPECT_EQ(s.Palette[15], (PaletteEntry{57, 57, 57}));
  // The Ok button at (520, 90), 90 x 21: raised.
  EXPECT_EQ(PixelAt(s, 565, 90), 15);
  EXPECT_EQ(PixelAt(s, 520, 100), 15);
  EXPECT_EQ(PixelAt(s, 565, 111), 13);
  EXPECT_EQ(PixelAt(s, 610, 100), 13);
  EXPECT_EQ(PixelAt(s, 565, 112), 0);
  EXPECT_EQ(PixelAt(s, 611, 100), 0);
  // The Cancel, Default and About buttons below it.
  for (int y : {120, 170, 200}) {
    EXPECT_EQ(PixelAt(s, 565, y), 15) << y;
    EXPECT_EQ(PixelAt(s, 565, y + 21), 13) << y;
    EXPECT_EQ(PixelAt(s, 565, y + 22), 0) << y;
  }
  // The separator.
  EXPECT_EQ(Count(s, 520, 155, 610, 155, 8), 91);
  EXPECT_EQ(Count(s, 520, 156, 610, 156, 15), 91);
  // The folder strip: sunken, filled with colour 8, the folder line in wide letters.
  EXPECT_EQ(PixelAt(s, 300, 46), 13);
  EXPECT_EQ(PixelAt(s, 25, 55), 13);
  EXPECT_EQ(PixelAt(s, 300, 63), 15);
  EXPECT_EQ(PixelAt(s, 615, 55), 15);
  EXPECT_EQ(PixelAt(s, 612, 58), 8);
  const int folderWidth = TextWidth(BuiltInEditorText(683) + "C:/GAME/", true);
  EXPECT_GT(Count(s, 30, 47, 30 + folderWidth, 62, 15), 20);
  EXPECT_EQ(Count(s, 32 + folderWidth, 47, 610, 62, 15), 0);
  // The help strip.
  EXPECT_EQ(PixelAt(s, 300, 432), 13);
  EXPECT_EQ(PixelAt(s, 300, 462), 15);
  EXPECT_EQ(PixelAt(s, 612, 458), 8);
  // The tab strip at (25, 70), 491 x 360, with tab 1 raised.
  EXPECT_EQ(PixelAt(s, 25, 300), 15);
  EXPECT_EQ(PixelAt(s, 300, 430), 0);
  EXPECT_EQ(PixelAt(s, 516, 300), 0);
  EXPECT_EQ(PixelAt(s, 515, 300), 13);
  EXPECT_EQ(PixelAt(s, 300, 429), 13);
  EXPECT_EQ(PixelAt(s, 30, 68), 15);  // the raised tab's top edge
  EXPECT_EQ(PixelAt(s, 30, 90), 7);   // no body edge under it
  const int second = 25 + TextWidth("Fed", false) + 10;
  EXPECT_EQ(PixelAt(s, second + 4, 70), 15);
  EXPECT_EQ(PixelAt(s, second + 4, 68), 7);
  EXPECT_EQ(PixelAt(s, second + 4, 90), 15);
  // Option 1 highlighted: white on a box of colour 1 (its last row lies under the
  // box of option 2, drawn after it); option 2 black on the face.
  const int w1 = TextWidth(BuiltInEditorText(551), false);
  const int box = (w1 + 3) * 15;
  const int blue = Count(s, 39, 107, 41 + w1, 121, 1);
  const int white = Count(s, 39, 107, 41 + w1, 121, 15);
  EXPECT_GT(white, 30);
  EXPECT_EQ(blue + white, box);
  EXPECT_EQ(PixelAt(s, 38, 110), 7);
  EXPECT_EQ(Count(s, 39, 122, 41 + TextWidth(BuiltInEditorText(552), false), 137, 1), 0);
  EXPECT_GT(Count(s, 39, 122, 41 + TextWidth(BuiltInEditorText(552), false), 137, 0), 30);
  // The values in colour 1 from x = 190.
  EXPECT_GT(Count(s, 190, 107, 300, 122, 1), 10);
}

TEST_F(ScreenTest, GreyedValuesAndFixedFighterCosts) {
  const Surface race10 = Shot("page10.png");
  // Race 10's fighter costs: labels and values engraved, never in black or blue.
  EXPECT_GT(Count(race10, 40, 167, 180, 242, 8), 100);
  EXPECT_EQ(Count(race10, 40, 167, 180, 242, 0), 0);
  EXPECT_EQ(Count(race10, 190, 167, 300, 242, 1), 0);
  EXPECT_GT(Count(race10, 190, 167, 300, 242, 8), 30);
  const Surface global = Shot("page12.png");
  // "Transfer MCs up to max" live (colour 1), "Hyperjump up to max" and "Low scan
  // range" greyed (colours 15 and 8, no 1).
  EXPECT_GT(Count(global, 210, 122, 300, 137, 1), 10);
  EXPECT_EQ(Count(global, 210, 137, 300, 152, 1), 0);
  EXPECT_GT(Count(global, 210, 137, 300, 152, 8), 10);
  EXPECT_EQ(Count(global, 210, 332, 300, 347, 1), 0);
  EXPECT_GT(Count(global, 210, 332, 300, 347, 8), 10);
  // Down four times: option 5, the check box "Bases can transfer money", is highlighted.
  const int w = TextWidth(BuiltInEditorText(537), false);
  EXPECT_GT(Count(global, 57, 202, 59 + w, 217, 1), 100);
  EXPECT_EQ(Count(global, 39, 107, 200, 122, 1), 0);  // option 1 no longer
  const Surface missions = Shot("page13.png");
  // Greyed, unchecked "Decommiss" at (40, 130): a grey square; "AutoTax" at (40, 325),
  // never greyed: a white one.
  EXPECT_EQ(PixelAt(missions, 47, 139), 7);
  EXPECT_EQ(PixelAt(missions, 47, 334), 15);
}

// One golden image per kind of page: a race page, a race page with fixed fighter
// costs, "Global" and "Missions/Commands". OX_UPDATE_GOLDEN=1 writes them anew.
TEST_F(ScreenTest, GoldenPages) {
  const bool update = std::getenv("OX_UPDATE_GOLDEN") != nullptr;
  for (const char* name : {"page01.png", "page10.png", "page12.png", "page13.png"}) {
    const std::string golden = std::string(OX_SOURCE_DIR) + "/tests/editor/golden/" + name;
    if (update) std::filesystem::copy_file(Work / name, golden, std::filesystem::copy_options::overwrite_existing);
    Surface want;
    ASSERT_TRUE(ReadSurfacePng(golden, want)) << golden;
    const Surface got = Shot(name);
    EXPECT_EQ(got.Palette, want.Palette) << name;
    int different = 0;
    for (size_t i = 0; i < got.Pixels.size(); ++i) different += got.Pixels[i] != want.Pixels[i];
    EXPECT_EQ(different, 0) << name << ": pixels that differ from the golden image";
  }
}

// Switching "Extended missions" off greys its missions at once: the page then looks
// exactly as when it is drawn with the switch off.
TEST(ScreenGreying, GroupSwitchGreysItsOptionsAtOnce) {
  TempFolder work;
  std::filesystem::create_directories(work / "C:/GAME");
  ConfigBlock c = NewConfig();
  c.BasesTransferMoney = 1;
  WriteBytes(work / "C:/GAME/ORBITAX.HST", SavedBytes(c));
  ASSERT_EQ(test::RunOxconfigScript(work.Path, "'C:\\GAME'", {"Left", "Enter", "shot flipped.png", "Esc"}), 0);
  Surface got, want;
  ASSERT_TRUE(ReadSurfacePng(work / "flipped.png", got));
  ASSERT_TRUE(ReadSurfacePng(std::string(OX_SOURCE_DIR) + "/tests/editor/golden/page13.png", want));
  int different = 0;
  for (size_t i = 0; i < got.Pixels.size(); ++i) different += got.Pixels[i] != want.Pixels[i];
  EXPECT_EQ(different, 0);
}

// Race captions that players made wide stay inside the tab strip: nothing of the tabs
// shows between the strip's right edge (516) and the window's frame, on any page.
TEST(ScreenTabs, WideRaceCaptionsStayInsideTheStrip) {
  TempFolder work;
  std::filesystem::create_directories(work / "C:/GAME");
  std::vector<uint8_t> names(682, ' ');
  for (int r = 0; r < 11; ++r) std::copy_n("WWWarriors", 10, names.begin() + 550 + 12 * r);
  WriteBytes(work / "C:/GAME/RACE.NM", names);
  ASSERT_EQ(test::RunOxconfigScript(work.Path, "'C:\\GAME'", {"Left", "shot last.png", "Esc"}), 0);
  Surface s;
  ASSERT_TRUE(ReadSurfacePng(work / "last.png", s));
  EXPECT_EQ(Count(s, 517, 66, 616, 89, 7), 100 * 24);
}

TEST(ScreenColours, StandardColoursSwitch) {
  TempFolder work;
  ASSERT_EQ(test::RunOxconfigScript(work.Path, "/stdcol .", {"shot std.png", "Esc"}), 0);
  Surface s;
  ASSERT_TRUE(ReadSurfacePng(work / "std.png", s));
  EXPECT_EQ(s.Palette[7], (PaletteEntry{42, 42, 42}));
  EXPECT_EQ(s.Palette[8], (PaletteEntry{20, 19, 22}));
  EXPECT_EQ(s.Palette[13], (PaletteEntry{11, 11, 11}));
  EXPECT_EQ(s.Palette[6], (PaletteEntry{37, 18, 3}));
}

// The highlight of a group switch covers its label; the ":" after it stays in sight,
// black on the face, on both pages that have one.
TEST(ScreenHighlight, GroupSwitchKeepsItsColon) {
  TempFolder work;
  std::filesystem::create_directories(work / "C:/GAME");
  WriteBytes(work / "C:/GAME/ORBITAX.HST", SavedBytes(NewConfig()));
  std::vector<std::string> script = {"Left", "shot missions.png", "Left"};
  for (int i = 0; i < 14; ++i) script.push_back("Down");
  script.push_back("shot global.png");
  script.push_back("Esc");
  ASSERT_EQ(test::RunOxconfigScript(work.Path, "'C:\\GAME'", script), 0);
  struct Case {
    const char* Shot;
    int Label;
    int X, Y;  // the highlight's origin
  };
  for (const Case& c : {Case{"missions.png", 501, 51, 92}, Case{"global.png", 547, 51, 307}}) {
    Surface s;
    ASSERT_TRUE(ReadSurfacePng(work / c.Shot, s)) << c.Shot;
    const int end = c.X + TextWidth(BuiltInEditorText(c.Label), false);
    // The ":" glyph: two points in the column where the label's spacing ends.
    EXPECT_EQ(PixelAt(s, end, c.Y + 9), 0) << c.Shot;
    EXPECT_EQ(PixelAt(s, end, c.Y + 14), 0) << c.Shot;
    EXPECT_EQ(Count(s, end, c.Y + 2, end + 1, c.Y + 17, 1), 0) << c.Shot;
    // The bar itself: from one pixel before the label to its spacing.
    EXPECT_EQ(PixelAt(s, c.X - 1, c.Y + 2), 1) << c.Shot;
    EXPECT_EQ(PixelAt(s, end - 1, c.Y + 17), 1) << c.Shot;
  }
}

// A folder path too long for the strip is cut from the left, at a folder's name, so
// that the game folder's own name is what shows.
TEST(ScreenFolderLine, LongPathLosesItsStart) {
  EditorState st;
  st.GameFolder = "/srv/hosting/" + std::string(60, 'p') + "/leagues/2024/spring_cup/";
  const std::string line = FittedFolderLine(st);
  EXPECT_LE(TextWidth(line, true), kFolderLineWidth);
  EXPECT_EQ(line.rfind("Folder: .../", 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - 11), "spring_cup/") << line;
  // What is left is the end of the path from a separator on: whole names only.
  const std::string rest = line.substr(std::string("Folder: ...").size());
  EXPECT_EQ(rest.front(), '/') << line;
  EXPECT_EQ(st.GameFolder.substr(st.GameFolder.size() - rest.size()), rest) << line;
  // One that fits is left alone.
  st.GameFolder = "/srv/games/alpha/";
  EXPECT_EQ(FittedFolderLine(st), "Folder: /srv/games/alpha/");
}

}  // namespace
}  // namespace ox
