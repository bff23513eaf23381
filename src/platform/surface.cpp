/*
 * Draws points, lines, boxes, circles, arcs and fills straight into the caller's pixel array.
 * Colours are reduced to four bits on entry. Shapes made of single points go through Plot, which
 * drops those off the screen, whereas FillBox clips its corners first and writes whole row spans.
 * Circles and arcs share one generator of offsets, so an arc covers exactly pixels of the matching
 * circle. The array must hold kSurfaceWidth * kSurfaceHeight entries, as the index arithmetic
 * relies on it.
 */
#include "platform/surface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace ox {
namespace {

bool OnScreen(int x, int y) { return x >= 0 && x < kSurfaceWidth && y >= 0 && y < kSurfaceHeight; }

// Keeps the low four bits: 17 gives 1 and -1 gives 15.
uint8_t ColourNumber(int colour) { return static_cast<uint8_t>(colour & 15); }

void Plot(Surface& s, int x, int y, uint8_t colour) {
  if (OnScreen(x, y)) s.Pixels[static_cast<size_t>(y) * kSurfaceWidth + x] = colour;
}

// The offsets (dx, dy) of a midpoint circle of radius r, in the eight symmetric
// octants (a pixel on an octant boundary may appear twice).
template <typename Visit>
void ForEachCirclePixel(int r, Visit visit) {
  if (r <= 0) {
    visit(0, 0);
    return;
  }
  int x = r;
  int y = 0;
  // The sign of err tells whether the midpoint between the two candidate pixels lies inside the
  // circle; if so x stays, otherwise it steps inwards. Radius 3 gives (3, 0), (3, 1) and (2, 2)
  // before y passes x.
  int err = 1 - r;
  while (x >= y) {
    visit(x, y), visit(y, x), visit(-y, x), visit(-x, y);
    visit(-x, -y), visit(-y, -x), visit(y, -x), visit(x, -y);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

double NormalisedAngle(double a) {
  constexpr double kFullTurn = 2 * std::numbers::pi;
  a = std::fmod(a, kFullTurn);
  // fmod keeps the sign of its argument, so a quarter turn clockwise, -pi/2, must be lifted to 3
  // pi/2.
  if (a < 0) a += kFullTurn;
  return a;
}

}  // namespace

void SetPaletteEntry(Surface& s, int colour, int red, int green, int blue) {
  // Clamping comes before the narrowing to a byte; otherwise 256 would wrap to 0 instead of giving
  // 63.
  auto six = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 63)); };
  s.Palette[colour & 15] = PaletteEntry{six(red), six(green), six(blue)};
}

void ClearSurface(Surface& s, int colour) { std::fill(s.Pixels.begin(), s.Pixels.end(), ColourNumber(colour)); }

int PixelAt(const Surface& s, int x, int y) {
  if (!OnScreen(x, y)) return -1;
  return s.Pixels[static_cast<size_t>(y) * kSurfaceWidth + x];
}

void DrawPoint(Surface& s, int x, int y, int colour) { Plot(s, x, y, ColourNumber(colour)); }

void DrawLine(Surface& s, int x1, int y1, int x2, int y2, int colour) {
  const uint8_t c = ColourNumber(colour);
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(s, x1, y1, c);
    if (x1 == x2 && y1 == y2) break;
    // Both tests use the error from before this step, so one pass can move diagonally. From (0, 0)
    // to (2, 1) err starts at 1 and e2 is 2: both axes step, to (1, 1); then e2 is 4 and only x
    // steps, to (2, 1).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void DrawBox(Surface& s, int x1, int y1, int x2, int y2, int colour) {
  DrawLine(s, x1, y1, x2, y1, colour);
  DrawLine(s, x1, y2, x2, y2, colour);
  DrawLine(s, x1, y1, x1, y2, colour);
  DrawLine(s, x2, y1, x2, y2, colour);
}

void FillBox(Surface& s, int x1, int y1, int x2, int y2, int colour) {
  // The corners are put in order before clipping, because each limit applies to one particular
  // side.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kSurfaceWidth - 1);
  y2 = std::min(y2, kSurfaceHeight - 1);
  if (x1 > x2 || y1 > y2) return;  // wholly off the screen
  const uint8_t c = ColourNumber(colour);
  for (int y = y1; y <= y2; ++y) {
    auto row = s.Pixels.begin() + static_cast<ptrdiff_t>(y) * kSurfaceWidth;
    std::fill(row + x1, row + x2 + 1, c);
  }
}

void DrawCircle(Surface& s, int cx, int cy, int r, int colour) {
  const uint8_t c = ColourNumber(colour);
  ForEachCirclePixel(r, [&](int dx, int dy) { Plot(s, cx + dx, cy + dy, c); });
}

void DrawArc(Surface& s, int cx, int cy, int r, double start, double end, int colour) {
  constexpr double kFullTurn = 2 * std::numbers::pi;
  constexpr double kTolerance = 1e-9;
  // Tested before the angles are normalised: 0 to 2 pi would become 0 to 0 and leave a single
  // point of the circle.
  if (end - start >= kFullTurn - kTolerance) {
    DrawCircle(s, cx, cy, r, colour);
    return;
  }
  const double from = NormalisedAngle(start);
  const double to = NormalisedAngle(end);
  const uint8_t c = ColourNumber(colour);
  // The tolerance keeps end pixels whose computed angle is off by rounding. From 3 pi/2 to pi/2
  // the range wraps, so either condition is enough and the right half is drawn. With radius 0 the
  // centre has angle 0 and appears only if the arc includes that angle.
  ForEachCirclePixel(r, [&](int dx, int dy) {
    // y points up for the angle, down on the screen.
    const double a = NormalisedAngle(std::atan2(static_cast<double>(-dy), static_cast<double>(dx)));
    const bool inside = from <= to ? (a >= from - kTolerance && a <= to + kTolerance)
                                   : (a >= from - kTolerance || a <= to + kTolerance);
    if (inside) Plot(s, cx + dx, cy + dy, c);
  });
}

void FloodFill(Surface& s, int x, int y, int colour, int borderColour) {
  const uint8_t border = ColourNumber(borderColour);
  if (!OnScreen(x, y) || PixelAt(s, x, y) == border) return;
  const uint8_t c = ColourNumber(colour);
  // Visited pixels are tracked apart from their colour, so areas that already have the fill colour
  // are still crossed, and filling with the border colour works too.
  std::vector<bool> seen(s.Pixels.size(), false);
  std::vector<std::pair<int, int>> todo{{x, y}};
  seen[static_cast<size_t>(y) * kSurfaceWidth + x] = true;
  while (!todo.empty()) {
    const auto [px, py] = todo.back();
    todo.pop_back();
    Plot(s, px, py, c);
    const std::pair<int, int> next[4] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
    for (const auto& [nx, ny] : next) {
      if (!OnScreen(nx, ny)) continue;
      const size_t i = static_cast<size_t>(ny) * kSurfaceWidth + nx;
      if (seen[i] || s.Pixels[i] == border) continue;
      seen[i] = true;
      todo.push_back({nx, ny});
    }
  }
}

}  // namespace ox
