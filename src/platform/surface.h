// The drawing surface: the 640x480 screen of the 16-colour VGA mode, kept in memory.
// Every pixel holds a colour number 0 to 15; the palette maps each colour number to
// red, green and blue on the VGA's 6-bit scale (0 to 63). The surface is a plain
// struct that the caller owns and passes by reference to every primitive; there is
// no current surface and no other state.
//
// Coordinates are screen pixels, x to the right from 0, y down from 0. Every primitive
// clips to the screen (points outside it are not drawn) and takes its colour modulo 16,
// as the VGA's four bit planes do.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace ox {

constexpr int kSurfaceWidth = 640;
constexpr int kSurfaceHeight = 480;

// One palette register: red, green and blue, each 0 to 63.
struct PaletteEntry {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// The palette the VGA sets when it enters the 640x480 16-colour mode.
constexpr std::array<PaletteEntry, 16> kDefaultVgaPalette = {{
    {0, 0, 0},     // 0 black
    {0, 0, 42},    // 1 blue
    {0, 42, 0},    // 2 green
    {0, 42, 42},   // 3 cyan
    {42, 0, 0},    // 4 red
    {42, 0, 42},   // 5 magenta
    {42, 21, 0},   // 6 brown
    {42, 42, 42},  // 7 light grey
    {21, 21, 21},  // 8 dark grey
    {21, 21, 63},  // 9 light blue
    {21, 63, 21},  // 10 light green
    {21, 63, 63},  // 11 light cyan
    {63, 21, 21},  // 12 light red
    {63, 21, 63},  // 13 light magenta
    {63, 63, 21},  // 14 yellow
    {63, 63, 63},  // 15 white
}};

struct Surface {
  // Row by row from the top: the pixel (x, y) is Pixels[y * kSurfaceWidth + x].
  std::vector<uint8_t> Pixels = std::vector<uint8_t>(kSurfaceWidth * kSurfaceHeight, 0);
  std::array<PaletteEntry, 16> Palette = kDefaultVgaPalette;
};

// Palette register colour (0 to 15) gets red, green, blue (each clamped to 0..63).
void SetPaletteEntry(Surface& s, int colour, int red, int green, int blue);

// Every pixel becomes colour (what the mode switch does with colour 0).
void ClearSurface(Surface& s, int colour = 0);

// The colour number at (x, y); -1 outside the screen.
int PixelAt(const Surface& s, int x, int y);

// One point.
void DrawPoint(Surface& s, int x, int y, int colour);

// A line from (x1, y1) to (x2, y2), both ends included (Bresenham, walked from the
// first point to the second).
void DrawLine(Surface& s, int x1, int y1, int x2, int y2, int colour);

// Rectangle outline and filled rectangle given by two opposite corners, both included.
void DrawBox(Surface& s, int x1, int y1, int x2, int y2, int colour);
void FillBox(Surface& s, int x1, int y1, int x2, int y2, int colour);

// Circle of radius r around (cx, cy) (the midpoint circle: the pixels nearest to the
// true circle, symmetric in all eight octants). Radius 0 is the centre point.
void DrawCircle(Surface& s, int cx, int cy, int r, int colour);

// The part of that circle from angle start to angle end, in radians, counter-clockwise
// from the positive x axis with y pointing up on the screen: a circle pixel at
// (cx + dx, cy + dy) belongs to the arc when its angle atan2(-dy, dx), taken in
// [0, 2 pi), lies from start to end (going counter-clockwise, so start > end wraps
// through angle 0). Angles are first brought into [0, 2 pi).
void DrawArc(Surface& s, int cx, int cy, int r, double start, double end, int colour);

// Flood fill from (x, y): every pixel reachable from it through its four neighbours
// without crossing a pixel of the border colour becomes colour. Nothing happens when
// (x, y) is off the screen or already of the border colour.
void FloodFill(Surface& s, int x, int y, int colour, int borderColour);

}  // namespace ox
