// The stroke font's advances and metrics, TextWidth and DrawText.
#include "winlib/font.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "winlib_support.h"

namespace ox {
namespace {

using test::Differences;
using test::PixelSet;
using test::PixelsOf;

// The stroke font's advance widths in pixels: each row lists the characters of one width.
const std::map<int, std::string>& AdvanceTable() {
  static const std::map<int, std::string> table = {
      {1, "il'.|"},
      {2, ":,;\x8D"},
      {3, "Ij()[] \x10\x11"},
      {4, "Jfr\\/"},
      {5, "1ckstvxyz~=%!\xCF"},
      {6, "02356789BEFKLPSXYZ?_abdeghnopqu\x85\x8A\x95\x97\xD4\xF8"},
      {7, "4CDGHNRTU-\x18\x19"},
      {8, "AMOQV"},
      {9, "mw@\xB8\xAD"},
      {11, "W"},
  };
  return table;
}

TEST(StrokeFont, EveryGlyphHasTheAdvanceOfItsRowAndOnlyThoseHaveGlyphs) {
  std::map<int, int> expected;
  for (const auto& [advance, chars] : AdvanceTable())
    for (char c : chars) expected[static_cast<unsigned char>(c)] = advance;
  EXPECT_EQ(expected.size(), 97u);
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<unsigned char>(code);
    const auto it = expected.find(code);
    const int want = it == expected.end() ? 0 : it->second;
    EXPECT_EQ(GlyphAdvance(c), want) << "code " << code;
    EXPECT_EQ(HasGlyph(c), it != expected.end()) << "code " << code;
  }
}

// The pixels a single character draws at (100, 100), relative to that point.
PixelSet GlyphPixels(unsigned char c) {
  Surface s;
  DrawText(s, std::string(1, static_cast<char>(c)), 100, 100, 1, false, true, 0, 0);
  PixelSet p;
  for (auto [x, y] : PixelsOf(s, 1)) p.insert({x - 100, y - 100});
  return p;
}

int Top(const PixelSet& p) {
  int t = 99;
  for (auto [x, y] : p) t = std::min(t, y);
  return t;
}
int Bottom(const PixelSet& p) {
  int b = -99;
  for (auto [x, y] : p) b = std::max(b, y);
  return b;
}

TEST(StrokeFont, GlyphsStayWithinTheirAdvanceAndRows3To16) {
  for (int code = 1; code < 256; ++code) {
    const auto c = static_cast<unsigned char>(code);
    const PixelSet p = GlyphPixels(c);
    if (!HasGlyph(c) || c == ' ') {
      EXPECT_TRUE(p.empty()) << "code " << code;
      continue;
    }
    ASSERT_FALSE(p.empty()) << "code " << code;
    for (auto [x, y] : p) {
      EXPECT_GE(x, 0) << "code " << code;
      EXPECT_LT(x, GlyphAdvance(c)) << "code " << code;
      EXPECT_GE(y, 3) << "code " << code;
      EXPECT_LE(y, 16) << "code " << code;
    }
  }
}

TEST(StrokeFont, VerticalMetrics) {
  // Capitals and digits from row 5 to the base line 14.
  for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
    const PixelSet p = GlyphPixels(static_cast<unsigned char>(c));
    EXPECT_EQ(Top(p), 5) << c;
    EXPECT_EQ(Bottom(p), 14) << c;
  }
  // Ascenders from row 5, the small body from row 8, descenders to 16.
  for (char c : std::string("bdhkl")) EXPECT_EQ(Top(GlyphPixels(c)), 5) << c;
  for (char c : std::string("acemnorsuvwxz")) {
    EXPECT_EQ(Top(GlyphPixels(c)), 8) << c;
    EXPECT_EQ(Bottom(GlyphPixels(c)), 14) << c;
  }
  for (char c : std::string("gjpqy")) EXPECT_EQ(Bottom(GlyphPixels(c)), 16) << c;
  // The capital with an accent starts at row 3, the TM sign sits in rows 6 to 9.
  EXPECT_EQ(Top(GlyphPixels(0xD4)), 3);
  EXPECT_EQ(Top(GlyphPixels(0xB8)), 6);
  EXPECT_EQ(Bottom(GlyphPixels(0xB8)), 9);
}

TEST(StrokeFont, SpecialGlyphsHaveTheirShapes) {
  // The small circle is the radius-2 midpoint circle.
  const PixelSet circle = GlyphPixels(0xF8);
  EXPECT_EQ(circle.size(), 12u);
  EXPECT_TRUE(circle.count({0, 7}) && circle.count({4, 7}) && circle.count({2, 5}) && circle.count({2, 9}));
  EXPECT_FALSE(circle.count({2, 7}));
  // Triangles point right and left: the tip column has one pixel, the base five.
  const PixelSet right = GlyphPixels(0x10), left = GlyphPixels(0x11);
  EXPECT_EQ(right.size(), 9u);
  EXPECT_TRUE(right.count({2, 10}) && right.count({0, 8}) && right.count({0, 12}));
  EXPECT_TRUE(left.count({0, 10}) && left.count({2, 8}) && left.count({2, 12}));
  // The arrows: a shaft in column 3, the head at the top or the bottom.
  EXPECT_TRUE(GlyphPixels(0x18).count({0, 10}) && GlyphPixels(0x18).count({3, 7}));
  EXPECT_TRUE(GlyphPixels(0x19).count({0, 10}) && GlyphPixels(0x19).count({3, 13}));
  // The close mark is symmetric both ways.
  const PixelSet close = GlyphPixels(0xCF);
  for (auto [x, y] : close) {
    EXPECT_TRUE(close.count({4 - x, y}));
    EXPECT_TRUE(close.count({x, 20 - y}));
  }
}

TEST(TextWidth, CasesOfThePart) {
  EXPECT_EQ(TextWidth("&Ok", false), 15);  // 8 + 1 + 5 + 1
  EXPECT_EQ(TextWidth("il", true), 6);     // (1 + 2) + (1 + 2)
  EXPECT_EQ(TextWidth("", false), 0);
  EXPECT_EQ(TextWidth("", true), 0);
  EXPECT_EQ(TextWidth("+*", false), 2);  // no glyphs: one spacing each
  EXPECT_EQ(TextWidth("+*", true), 4);
  EXPECT_EQ(TextWidth("&", true), 0);
  EXPECT_EQ(TextWidth("\xF5", false), 1);  // the kerning step
  EXPECT_EQ(TextWidth("\xF5", true), 1);
  EXPECT_EQ(TextWidth("W m", false), 12 + 4 + 10);
  EXPECT_EQ(TextWidth("\xF5\xF5&\x19", false), 10);  // the drop-down arrow label
}

TEST(DrawText, EmptyTextDrawsNothingEvenOpaque) {
  Surface s;
  DrawText(s, "", 10, 10, 1, false, false, 5, 0);
  EXPECT_TRUE(PixelsOf(s, 5).empty());
}

TEST(DrawText, GlyphsFollowEachOtherByAdvancePlusSpacing) {
  // "il" wide: i at x, l at x + 3. Each is one column from row 8 (i: dot at 6) or 5.
  Surface s;
  DrawText(s, "il", 50, 20, 1, true, true, 0, 0);
  EXPECT_EQ(PixelAt(s, 50, 26), 1);  // the dot of i
  EXPECT_EQ(PixelAt(s, 50, 27), 0);
  EXPECT_EQ(PixelAt(s, 53, 25), 1);  // the top of l
  EXPECT_EQ(PixelAt(s, 51, 25) + PixelAt(s, 52, 25), 0);
  // Normal spacing: l at x + 2.
  Surface n;
  DrawText(n, "il", 50, 20, 1, false, true, 0, 0);
  EXPECT_EQ(PixelAt(n, 52, 25), 1);
}

TEST(DrawText, HotkeyUnderlinesTheNextGlyphAtRow16) {
  Surface s;
  DrawText(s, "&Ok", 100, 50, 1, false, true, 0, 0);
  for (int x = 100; x <= 107; ++x) EXPECT_EQ(PixelAt(s, x, 66), 1) << x;  // under O (advance 8)
  EXPECT_EQ(PixelAt(s, 108, 66), 0);
  EXPECT_EQ(PixelAt(s, 99, 66), 0);
  // The marker moves nothing: Ok is where "Ok" alone would be.
  Surface plain;
  DrawText(plain, "Ok", 100, 50, 1, false, true, 0, 0);
  PixelSet diff = Differences(s, plain);
  EXPECT_EQ(diff.size(), 8u);
  // "De&fault": the f at 100 + 8 + 7 = 115, advance 4.
  Surface f;
  DrawText(f, "De&fault", 100, 50, 1, false, true, 0, 0);
  for (int x = 100; x < 130; ++x) EXPECT_EQ(PixelAt(f, x, 66), x >= 115 && x <= 118 ? 1 : 0) << x;
}

TEST(DrawText, ATrailingHotkeyMarkerUnderlinesNothing) {
  Surface a, b;
  DrawText(a, "Ok&", 100, 50, 1, false, true, 0, 0);
  DrawText(b, "Ok", 100, 50, 1, false, true, 0, 0);
  EXPECT_TRUE(Differences(a, b).empty());
}

TEST(DrawText, OpaqueBoxSpansRows2To17AndOnePixelAround) {
  Surface s;
  DrawText(s, "il", 100, 50, 1, false, false, 5, 0);  // width 4
  EXPECT_EQ(PixelAt(s, 99, 52), 5);
  EXPECT_EQ(PixelAt(s, 105, 67), 5);
  EXPECT_EQ(PixelAt(s, 98, 52), 0);
  EXPECT_EQ(PixelAt(s, 106, 52), 0);
  EXPECT_EQ(PixelAt(s, 100, 51), 0);
  EXPECT_EQ(PixelAt(s, 100, 68), 0);
  EXPECT_EQ(PixelsOf(s, 5).size() + PixelsOf(s, 1).size(), 7u * 16u);
}

TEST(DrawText, MaximumWidthCutsTheBoxAndStopsBeforeTheCharacterThatWouldPassIt) {
  // "Hello World": H 8, e 7, l 2, l 2 -> 19; o would reach 26 > 20.
  Surface s;
  DrawText(s, "Hello World", 100, 50, 1, false, false, 5, 20);
  // The box: (x - 1)..(x + 20 + 1), 22 pixels from edge to edge.
  for (int x = 99; x <= 121; ++x) EXPECT_NE(PixelAt(s, x, 52), 0) << x;
  EXPECT_EQ(PixelAt(s, 98, 52), 0);
  EXPECT_EQ(PixelAt(s, 122, 52), 0);
  // What is drawn is exactly "Hell".
  Surface want;
  FillBox(want, 99, 52, 121, 67, 5);
  DrawText(want, "Hell", 100, 50, 1, false, true, 0, 0);
  EXPECT_TRUE(Differences(s, want).empty());
}

TEST(DrawText, UndrawableCharactersDrawNothingButTheBox) {
  Surface s;
  DrawText(s, "+*", 100, 50, 1, false, false, 5, 0);
  EXPECT_TRUE(PixelsOf(s, 1).empty());
  EXPECT_EQ(PixelsOf(s, 5).size(), 5u * 16u);  // 99..103: width 2 + the pixel each side
  Surface t;
  DrawText(t, "+*^#$<>{}\"", 100, 50, 1, false, true, 0, 0);
  EXPECT_TRUE(PixelsOf(t, 1).empty());
}

// Folder names such as game_1 show their "_": a line over the glyph's advance at the
// depth of the descenders, so that it does not merge with the letters around it.
TEST(DrawText, UnderscoreIsALineAtTheDescenders) {
  Surface s;
  DrawText(s, "a_b", 100, 50, 1, false, true, 0, 0);
  PixelSet line;
  const int pen = 100 + GlyphAdvance('a') + 1;
  for (int x = pen; x < pen + 6; ++x) line.insert({x, 66});
  Surface without;
  DrawText(without, "a", 100, 50, 1, false, true, 0, 0);
  DrawText(without, "b", pen + 7, 50, 1, false, true, 0, 0);
  EXPECT_EQ(Differences(s, without), line);
}

TEST(DrawText, KerningStepPullsBackOnlyInWideSpacing) {
  // "i" + 0xF5 + "l": the l moves by i's advance + spacing + 1 in both spacings.
  Surface wide, normal;
  DrawText(wide, "i\xF5l", 100, 50, 1, true, true, 0, 0);
  DrawText(normal, "i\xF5l", 100, 50, 1, false, true, 0, 0);
  EXPECT_EQ(PixelAt(wide, 104, 55), 1);    // 1 + 2 + 1
  EXPECT_EQ(PixelAt(normal, 103, 55), 1);  // 1 + 1 + 1
}

}  // namespace
}  // namespace ox
