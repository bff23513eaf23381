// Windows with their blended title bar and close button, icons, the version.
#include "winlib/windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/binfile.h"
#include "winlib_support.h"

namespace ox {
namespace test {

std::string TempFile(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("ox_winlib_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

}  // namespace test

namespace {

using namespace test;

TEST(Window, FrameEdges) {
  Surface s;
  Ui ui = TestUi(s);
  DrawWindow(ui, "", 20, 20, 600, 445, kWindowFrame, true, 0);
  EXPECT_EQ(PixelAt(s, 300, 200), kFace);
  EXPECT_EQ(PixelAt(s, 20, 20), kFace);  // the outer top-left stays face
  EXPECT_EQ(PixelAt(s, 21, 21), kHighlight);
  EXPECT_EQ(PixelAt(s, 618, 21), kHighlight);  // to x + w - 2
  EXPECT_EQ(PixelAt(s, 619, 21), kShadow);     // x + w - 1
  EXPECT_EQ(PixelAt(s, 21, 464), kShadow);     // y + h - 1
  EXPECT_EQ(PixelAt(s, 620, 20), kDark);
  EXPECT_EQ(PixelAt(s, 20, 465), kDark);
  EXPECT_EQ(PixelAt(s, 621, 20), 0);
  Surface c;
  Ui uc = TestUi(c);
  DrawWindow(uc, "", 20, 20, 600, 445, kWindowClientArea, true, 0);
  EXPECT_EQ(PixelsOf(c, kFace).size(), static_cast<size_t>((618 - 22 + 1) * (463 - 43 + 1)));
  EXPECT_EQ(PixelAt(c, 22, 43), kFace);
  EXPECT_EQ(PixelAt(c, 22, 42), 0);
}

TEST(Window, TitleBarBlendsIntoTheGradientColour) {
  // w 200: m = 194, m / 4 = 48.5, columns t = 48, 50, ..., 194.
  Surface s;
  Ui ui = TestUi(s);
  DrawWindow(ui, "", 0, 0, 200, 100, kWindowTitleBar, true, 0);
  // The first column (t = 48, the "+ 3" form): p = 0, d = 5: v = 1, 6, 11, 16.
  for (int y = 3; y <= 21; ++y) {
    const bool dot = y == 4 || y == 9 || y == 14 || y == 19;
    EXPECT_EQ(PixelAt(s, 51, y), dot ? kGradient : kActiveBar) << y;
  }
  // t = 50 (the "+ 2" form): p = round(2 * 100 / 145.5) = 1, d = round(4.95) = 5.
  for (int y = 3; y <= 21; ++y) {
    const bool dot = y == 3 || y == 8 || y == 13 || y == 18;
    EXPECT_EQ(PixelAt(s, 53, y), dot ? kGradient : kActiveBar) << y;
  }
  // The last column t = 194: p = round(146 * 100 / 145.5) = 100, d = 1: solid from y + 3 to y + 20.
  for (int y = 3; y <= 20; ++y) EXPECT_EQ(PixelAt(s, 197, y), kGradient) << y;
  EXPECT_EQ(PixelAt(s, 197, 21), kActiveBar);
  // Odd columns and the first quarter keep the plain fill.
  for (int y = 3; y <= 21; ++y) {
    EXPECT_EQ(PixelAt(s, 196, y), kActiveBar);
    EXPECT_EQ(PixelAt(s, 50, y), kActiveBar);
  }
  EXPECT_EQ(PixelAt(s, 3, 3), kActiveBar);
  EXPECT_EQ(PixelAt(s, 2, 3), 0);
  EXPECT_EQ(PixelAt(s, 198, 3), 0);
}

TEST(Window, NegativeGradientSwitchesTheBlendOff) {
  Surface s;
  Ui ui = TestUi(s);  // the inactive gradient is -1
  DrawWindow(ui, "", 0, 0, 200, 100, kWindowTitleBar, false, 0);
  EXPECT_EQ(PixelsOf(s, kInactiveBar).size(), static_cast<size_t>(195 * 19));
}

TEST(Window, TitleIsBoldWideAndTwoPixelsIn) {
  Surface s;
  Ui ui = TestUi(s);
  ui.Scheme.ActiveGradient = -1;
  DrawWindow(ui, "Saving", 200, 200, 200, 80, kWindowTitleBar, true, 0);
  Surface want;
  DrawText(want, "Saving", 207, 202, kActiveTitle, true, true, 0, 0);
  DrawText(want, "Saving", 208, 202, kActiveTitle, true, true, 0, 0);
  EXPECT_EQ(PixelsOf(s, kActiveTitle), PixelsOf(want, kActiveTitle));
}

TEST(Window, LeadingCloseMarkBecomesACloseButton) {
  Surface with, without;
  Ui a = TestUi(with), b = TestUi(without);
  DrawWindow(a,
             "\xCF"
             "About",
             100, 100, 300, 200, kWindowFrameAndTitleBar, true, 0);
  DrawWindow(b, "About", 100, 100, 300, 200, kWindowFrameAndTitleBar, true, 0);
  // The button at (x + w - 19, y + 5), 14 x 14, raised, with the 0xCF glyph.
  EXPECT_EQ(PixelAt(with, 381, 105), kHighlight);
  EXPECT_EQ(PixelAt(with, 395, 119), kShadow);
  EXPECT_EQ(PixelAt(with, 396, 120), kDark);
  EXPECT_EQ(PixelAt(with, 383, 107), kButtonFace);
  Surface mark;
  DrawText(mark, "\xCF", 381 + 4, 105 - 3, kButtonText, false, true, 0, 0);  // round((14 - 6) / 2), round(-6 / 2)
  EXPECT_EQ(PixelsOf(with, kButtonText), PixelsOf(mark, kButtonText));
  // Everything else, the title included, is as without the mark.
  for (auto [x, y] : Differences(with, without)) {
    EXPECT_TRUE(x >= 381 && x <= 396 && y >= 105 && y <= 120) << x << "," << y;
  }
  EXPECT_TRUE(PixelsOf(without, kButtonText).empty());
  EXPECT_TRUE(PixelsIn(without, kButtonFace, 381, 105, 396, 120).empty());
}

// An icon file of two icons: icon 1 has colour 12 at (c, r) = (0, 0), colour 4 at
// (20, 3), colour 14 at (5, 7), colour 15 at (6, 7), colour 0 at (7, 7); icon 2 is all 9
// in column 2. Everything else is transparent.
std::vector<uint8_t> TestIcons() {
  std::vector<uint8_t> bytes(2 + 2 * 2048);
  PutWord(bytes.data(), 2);
  for (size_t i = 2; i < bytes.size(); i += 2) PutWord(bytes.data() + i, -1);
  auto put = [&](int n, int c, int r, int colour) {
    PutWord(bytes.data() + 2 + 2048 * (n - 1) + 64 * c + 2 * r, static_cast<int16_t>(colour));
  };
  put(1, 0, 0, 12);
  put(1, 20, 3, 4);
  put(1, 5, 7, 14);
  put(1, 6, 7, 15);
  put(1, 7, 7, 0);
  for (int r = 0; r < 32; ++r) put(2, 2, r, 9);
  return bytes;
}

TEST(Icons, DrawnColumnByColumnOnePixelInAndCutToTheSize) {
  Surface s;
  ClearSurface(s, 3);
  Ui ui = TestUi(s);
  SetIcons(ui, TestIcons());
  EXPECT_EQ(IconCount(ui), 2);
  DrawIcon(ui, 1, 50, 60, 16);
  EXPECT_EQ(PixelAt(s, 51, 61), 12);
  EXPECT_EQ(PixelAt(s, 56, 68), 14);
  EXPECT_EQ(PixelAt(s, 57, 68), 15);
  EXPECT_EQ(PixelAt(s, 58, 68), 0);
  EXPECT_EQ(PixelAt(s, 71, 64), 3);  // column 20 is beyond 16
  EXPECT_EQ(PixelAt(s, 50, 60), 3);  // transparent pixels skipped
  DrawIcon(ui, 1, 50, 60, 32);
  EXPECT_EQ(PixelAt(s, 71, 64), 4);
  DrawIcon(ui, 2, 200, 60, 32);
  for (int r = 0; r < 32; ++r) EXPECT_EQ(PixelAt(s, 203, 61 + r), 9);
  EXPECT_EQ(PixelsOf(s, 9).size(), 32u);
}

TEST(Icons, EmbossedMapsTheColours) {
  Surface s;
  ClearSurface(s, 3);
  Ui ui = TestUi(s);
  SetIcons(ui, TestIcons());
  DrawIconEmbossed(ui, 1, 50, 60, 32);
  EXPECT_EQ(PixelAt(s, 51, 61), kShadow);      // 12: any other colour
  EXPECT_EQ(PixelAt(s, 71, 64), kShadow);      // 4
  EXPECT_EQ(PixelAt(s, 56, 68), kHighlight);   // 14
  EXPECT_EQ(PixelAt(s, 57, 68), kButtonFace);  // 15
  EXPECT_EQ(PixelAt(s, 58, 68), kHighlight);   // 0
  EXPECT_EQ(PixelAt(s, 50, 60), 3);
}

TEST(Icons, NothingForNoIconsOrANumberOutOfRange) {
  Surface s;
  Ui ui = TestUi(s);
  DrawIcon(ui, 1, 50, 60, 32);  // no icon file yet
  SetIcons(ui, TestIcons());
  DrawIcon(ui, 0, 50, 60, 32);
  DrawIcon(ui, -1, 50, 60, 32);
  DrawIcon(ui, 3, 50, 60, 32);
  DrawIconEmbossed(ui, 3, 50, 60, 32);
  EXPECT_EQ(PixelsOf(s, 0).size(), 640u * 480u);
  ClearIcons(ui);
  EXPECT_FALSE(ui.Icons.Present);
  DrawIcon(ui, 1, 50, 60, 32);
  EXPECT_EQ(PixelsOf(s, 0).size(), 640u * 480u);
}

TEST(Icons, WindowIconMovesTheTitle) {
  Surface s;
  Ui ui = TestUi(s);
  ui.Scheme.ActiveGradient = -1;
  SetIcons(ui, TestIcons());
  DrawWindow(ui, "Orbitax", 20, 20, 300, 100, kWindowTitleBar, true, 1);
  EXPECT_EQ(PixelAt(s, 26, 26), 12);  // icon 1 at (x + 5, y + 5), size 16
  Surface want;
  DrawText(want, "Orbitax", 45, 22, kActiveTitle, true, true, 0, 0);
  DrawText(want, "Orbitax", 46, 22, kActiveTitle, true, true, 0, 0);
  EXPECT_EQ(PixelsOf(s, kActiveTitle), PixelsOf(want, kActiveTitle));
}

TEST(Library, Version) { EXPECT_EQ(LibraryVersion(), "4.10.011"); }

}  // namespace
}  // namespace ox
