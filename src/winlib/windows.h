// Windows, icons and the library version.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "winlib/colour_scheme.h"

namespace ox {

enum WindowPart : int {
  kWindowTitleBar = 0,
  kWindowClientArea = 1,
  kWindowFrame = 2,
  kWindowFrameAndTitleBar = 3,
};

// Paints one part of a window at (x, y), w x h. A title starting with code 0xCF gets
// a close button instead of that character. icon 0 means none.
void DrawWindow(Ui& ui, std::string_view title, int x, int y, int w, int h, int part, bool active, int32_t icon);

// The icon file: its bytes as the caller read them (the library reads no files), or
// none.
void SetIcons(Ui& ui, std::vector<uint8_t> iconFile);
void ClearIcons(Ui& ui);

// The number of icons in the icon file (0 without one).
int IconCount(const Ui& ui);

// Paints the top-left size x size pixels (size 16 or 32) of icon n at (x + c + 1,
// y + r + 1), skipping transparent pixels. Nothing without an icon file, for n < 1
// or n > the number of icons.
void DrawIcon(Ui& ui, int32_t n, int x, int y, int size);
// The same with a disabled look: 0 and 14 become the highlight edge colour, 15 the
// button face, every other colour the shadow edge.
void DrawIconEmbossed(Ui& ui, int32_t n, int x, int y, int size);

// "4.10.011".
std::string LibraryVersion();

}  // namespace ox
