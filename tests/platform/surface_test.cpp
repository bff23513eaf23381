// The drawing primitives against pixels computed by hand.
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <utility>

namespace ox {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Every pixel of colour c.
Pixels PixelsOf(const Surface& s, int c) {
  Pixels p;
  for (int y = 0; y < kSurfaceHeight; ++y)
    for (int x = 0; x < kSurfaceWidth; ++x)
      if (PixelAt(s, x, y) == c) p.insert({x, y});
  return p;
}

TEST(Surface, StartsBlackWithTheVgaPalette) {
  Surface s;
  EXPECT_EQ(s.Pixels.size(), 640u * 480u);
  EXPECT_EQ(PixelsOf(s, 0).size(), 640u * 480u);
  EXPECT_EQ(s.Palette[6], (PaletteEntry{42, 21, 0}));
  EXPECT_EQ(s.Palette[15], (PaletteEntry{63, 63, 63}));
}

TEST(Surface, PaletteEntriesAreSixBitAndClamped) {
  Surface s;
  SetPaletteEntry(s, 6, 37, 18, 3);
  SetPaletteEntry(s, 9, -5, 64, 200);
  EXPECT_EQ(s.Palette[6], (PaletteEntry{37, 18, 3}));
  EXPECT_EQ(s.Palette[9], (PaletteEntry{0, 63, 63}));
}

TEST(Surface, PointsAreClippedAndTakeTheColourModulo16) {
  Surface s;
  DrawPoint(s, 639, 479, 5);
  DrawPoint(s, -1, 0, 5);
  DrawPoint(s, 640, 10, 5);
  DrawPoint(s, 3, 4, 16 + 7);
  EXPECT_EQ((PixelsOf(s, 5)), (Pixels{{639, 479}}));
  EXPECT_EQ((PixelsOf(s, 7)), (Pixels{{3, 4}}));
  EXPECT_EQ(PixelAt(s, -1, 0), -1);
  EXPECT_EQ(PixelAt(s, 0, 480), -1);
}

TEST(Surface, LineWalksBresenhamWithBothEnds) {
  // dx 5, dy 2: err 3; the x steps at e2 >= -2, the y steps at e2 <= 5.
  Surface s;
  DrawLine(s, 10, 10, 15, 12, 4);
  EXPECT_EQ(PixelsOf(s, 4), (Pixels{{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}, {15, 12}}));
  Surface r;
  DrawLine(r, 15, 12, 10, 10, 4);
  EXPECT_EQ(PixelsOf(r, 4), PixelsOf(s, 4));
}

TEST(Surface, SteepDiagonalAndDegenerateLines) {
  Surface s;
  DrawLine(s, 3, 3, 4, 7, 2);  // dx 1, dy 4
  EXPECT_EQ(PixelsOf(s, 2), (Pixels{{3, 3}, {3, 4}, {4, 5}, {4, 6}, {4, 7}}));
  Surface d;
  DrawLine(d, 20, 20, 23, 17, 9);
  EXPECT_EQ(PixelsOf(d, 9), (Pixels{{20, 20}, {21, 19}, {22, 18}, {23, 17}}));
  Surface p;
  DrawLine(p, 8, 9, 8, 9, 1);
  EXPECT_EQ(PixelsOf(p, 1), (Pixels{{8, 9}}));
}

TEST(Surface, LinesAreClippedAtTheEdge) {
  Surface s;
  DrawLine(s, -2, 0, 2, 0, 3);
  EXPECT_EQ(PixelsOf(s, 3), (Pixels{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(Surface, BoxOutlineIncludesBothCorners) {
  Surface s;
  DrawBox(s, 8, 7, 5, 5, 6);  // corners in either order
  EXPECT_EQ(PixelsOf(s, 6), (Pixels{{5, 5}, {6, 5}, {7, 5}, {8, 5}, {5, 6}, {8, 6}, {5, 7}, {6, 7}, {7, 7}, {8, 7}}));
}

TEST(Surface, FilledBoxIncludesBothCorners) {
  Surface s;
  FillBox(s, 8, 7, 5, 5, 6);
  const Pixels p = PixelsOf(s, 6);
  EXPECT_EQ(p.size(), 12u);
  EXPECT_TRUE(p.count({5, 5}) && p.count({8, 7}));
  EXPECT_FALSE(p.count({9, 7}) || p.count({5, 8}));
  Surface edge;
  FillBox(edge, 630, 470, 700, 500, 1);
  EXPECT_EQ(PixelsOf(edge, 1).size(), 10u * 10u);
}

TEST(Surface, FilledBoxWhollyOffTheScreenDrawsNothing) {
  // Boxes beyond each edge, and one that only reaches the screen in one direction.
  const int boxes[][4] = {{700, 10, 800, 20}, {-50, 10, -10, 20}, {10, 500, 20, 600},  {10, -30, 20, -5},
                          {640, 0, 640, 479}, {-1, -1, -1, -1},   {700, 500, -40, 600}};
  for (const auto& b : boxes) {
    Surface s;
    FillBox(s, b[0], b[1], b[2], b[3], 1);
    EXPECT_TRUE(PixelsOf(s, 1).empty()) << b[0] << "," << b[1] << "-" << b[2] << "," << b[3];
  }
}

TEST(Surface, CircleOfRadiusTwo) {
  // Midpoint circle: x 2, y 0, err -1 -> (2, 0); y 1, err 2 -> (2, 1); y 2: x 1 < y, done.
  Surface s;
  DrawCircle(s, 20, 20, 2, 12);
  // clang-format off
  EXPECT_EQ(PixelsOf(s, 12), (Pixels{{22, 20}, {18, 20}, {20, 22}, {20, 18}, {22, 21}, {22, 19},
                                     {18, 21}, {18, 19}, {21, 22}, {19, 22}, {21, 18}, {19, 18}}));
  // clang-format on
}

TEST(Surface, CircleOfRadiusFour) {
  // Octant (4, 0), (4, 1), (3, 2), (3, 3); mirrored eight ways: 24 pixels.
  Surface s;
  DrawCircle(s, 100, 50, 4, 3);
  Pixels want;
  for (auto [a, b] : {std::pair{4, 0}, {4, 1}, {3, 2}, {3, 3}})
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        want.insert({100 + sx * a, 50 + sy * b});
        want.insert({100 + sx * b, 50 + sy * a});
      }
  EXPECT_EQ(want.size(), 24u);
  EXPECT_EQ(PixelsOf(s, 3), want);
  Surface zero;
  DrawCircle(zero, 7, 7, 0, 3);
  EXPECT_EQ(PixelsOf(zero, 3), (Pixels{{7, 7}}));
}

TEST(Surface, ArcRunsCounterClockwiseWithYUp) {
  constexpr double pi = std::numbers::pi;
  // First quadrant: to the right and up on the screen.
  Surface s;
  DrawArc(s, 50, 50, 4, 0, pi / 2, 5);
  EXPECT_EQ(PixelsOf(s, 5), (Pixels{{54, 50}, {54, 49}, {53, 48}, {53, 47}, {52, 47}, {51, 46}, {50, 46}}));
  // From 3 pi / 2 to 2 pi: right and down.
  Surface w;
  DrawArc(w, 50, 50, 4, 3 * pi / 2, 2 * pi, 5);
  EXPECT_EQ(PixelsOf(w, 5), (Pixels{{54, 50}, {54, 51}, {53, 52}, {53, 53}, {52, 53}, {51, 54}, {50, 54}}));
  // Start past end wraps through angle 0: the same quarter.
  Surface v;
  DrawArc(v, 50, 50, 4, 3 * pi / 2, 0, 5);
  EXPECT_EQ(PixelsOf(v, 5), PixelsOf(w, 5));
  // A whole turn is the circle.
  Surface c, full;
  DrawCircle(c, 50, 50, 5, 5);
  DrawArc(full, 50, 50, 5, 0, 2 * pi, 5);
  EXPECT_EQ(PixelsOf(full, 5), PixelsOf(c, 5));
}

TEST(Surface, ArcOfTheRadioButtonIsTheUpperLeftHalf) {
  constexpr double pi = std::numbers::pi;
  Surface s;
  DrawArc(s, 50, 50, 5, pi / 4, 5 * pi / 4, 5);
  for (auto [x, y] : PixelsOf(s, 5)) EXPECT_LE((x - 50) + (y - 50), 0) << x << "," << y;
  EXPECT_EQ(PixelAt(s, 45, 50), 5);  // left
  EXPECT_EQ(PixelAt(s, 50, 45), 5);  // top
  EXPECT_EQ(PixelAt(s, 55, 50), 0);  // right
  EXPECT_EQ(PixelAt(s, 50, 55), 0);  // bottom
}

TEST(Surface, FloodFillStopsAtTheBorderColour) {
  Surface s;
  DrawBox(s, 10, 10, 14, 14, 3);
  DrawPoint(s, 12, 12, 8);  // another colour inside is filled over
  FloodFill(s, 11, 11, 5, 3);
  Pixels inside;
  for (int y = 11; y <= 13; ++y)
    for (int x = 11; x <= 13; ++x) inside.insert({x, y});
  EXPECT_EQ(PixelsOf(s, 5), inside);
  EXPECT_EQ(PixelsOf(s, 3).size(), 16u);
  EXPECT_EQ(PixelAt(s, 9, 9), 0);
}

TEST(Surface, FloodFillDoesNotLeakThroughADiagonalBorder) {
  Surface s;
  DrawCircle(s, 30, 30, 4, 7);
  FloodFill(s, 30, 30, 7, 7);  // the radio button's fill: colour and border alike
  EXPECT_EQ(PixelAt(s, 30, 30), 7);
  EXPECT_EQ(PixelAt(s, 33, 33), 7);             // on the circle
  EXPECT_EQ(PixelAt(s, 34, 34), 0);             // just outside it
  EXPECT_EQ(PixelsOf(s, 7).size(), 24u + 37u);  // ring and its 3+5+7+7+7+5+3 inner pixels
}

TEST(Surface, FloodFillFromABorderPixelOrOffScreenDoesNothing) {
  Surface s;
  DrawBox(s, 10, 10, 14, 14, 3);
  FloodFill(s, 10, 10, 5, 3);
  FloodFill(s, -1, 5, 5, 3);
  EXPECT_TRUE(PixelsOf(s, 5).empty());
}

TEST(Surface, ClearSurfaceFillsEveryPixel) {
  Surface s;
  ClearSurface(s, 9);
  EXPECT_EQ(PixelsOf(s, 9).size(), 640u * 480u);
}

}  // namespace
}  // namespace ox
