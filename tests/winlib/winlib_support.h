// Shared by the window library's tests: a colour scheme in which every slot has a
// colour of its own (and colour 0 belongs to none, so it marks untouched pixels), and
// small helpers over the surface.
#pragma once
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/surface.h"
#include "winlib/winlib.h"

namespace ox::test {

// Slots 1 to 16: active title bar 9, inactive title bar 10, active title text 11,
// inactive title text 12, face 7, text 1, dark edge 2, selection background 4,
// selection text 5, disabled text 6, button face 8, shadow edge 13, highlight edge 15,
// button text 3, active gradient 14, inactive gradient off.
constexpr std::array<int, 16> kTestScheme = {9, 10, 11, 12, 7, 1, 2, 4, 5, 6, 8, 13, 15, 3, 14, -1};
constexpr int kActiveBar = 9, kInactiveBar = 10, kActiveTitle = 11, kFace = 7, kText = 1, kDark = 2, kSelectionBack = 4,
              kSelectionText = 5, kDisabled = 6, kButtonFace = 8, kShadow = 13, kHighlight = 15, kButtonText = 3,
              kGradient = 14;

inline Ui TestUi(Surface& s) {
  Ui ui = UiFor(s);
  SetColourScheme(ui, kTestScheme);
  return ui;
}

using PixelSet = std::set<std::pair<int, int>>;

inline PixelSet PixelsOf(const Surface& s, int colour) {
  PixelSet p;
  for (int y = 0; y < kSurfaceHeight; ++y)
    for (int x = 0; x < kSurfaceWidth; ++x)
      if (PixelAt(s, x, y) == colour) p.insert({x, y});
  return p;
}

// Pixels that differ between two surfaces.
inline PixelSet Differences(const Surface& a, const Surface& b) {
  PixelSet p;
  for (int y = 0; y < kSurfaceHeight; ++y)
    for (int x = 0; x < kSurfaceWidth; ++x)
      if (PixelAt(a, x, y) != PixelAt(b, x, y)) p.insert({x, y});
  return p;
}

// Whether every pixel of the set lies in the rectangle (x1, y1)-(x2, y2).
inline bool AllInside(const PixelSet& p, int x1, int y1, int x2, int y2) {
  for (auto [x, y] : p)
    if (x < x1 || x > x2 || y < y1 || y > y2) return false;
  return true;
}

// Pixels of colour c inside the rectangle, moved by (-dx, -dy).
inline PixelSet PixelsIn(const Surface& s, int colour, int x1, int y1, int x2, int y2, int dx = 0, int dy = 0) {
  PixelSet p;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (PixelAt(s, x, y) == colour) p.insert({x - dx, y - dy});
  return p;
}

std::string TempFile(const std::string& name);

}  // namespace ox::test
