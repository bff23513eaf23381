/*
 * Paints window frames, title bars and icons straight onto the Ui's surface, in the colours of its
 * current scheme. A whole window is built back to front: the frame fills the area, then the title
 * bar covers its top, with blend, icon, close button and text laid over each other in that order.
 * Icons come from the file bytes held in the Ui, and both icon painters share one pixel loop that
 * differs only in how it maps colours.
 */
#include "winlib/windows.h"

#include <algorithm>
#include <utility>

#include "platform/binfile.h"
#include "winlib/controls.h"
#include "winlib/font.h"
#include "platform/rounding.h"

namespace ox {
namespace {

constexpr int kIconBytes = 2048;  // 32 x 32 words
constexpr int kTransparent = -1;

// The colour word of icon n at column c, row r; bytes past the file's end read as 0.
int IconWord(const IconFile& f, int n, int c, int r) {
  // Pixels are stored column by column after a two-byte count, 64 bytes to a column: icon 2,
  // column 3, row 5 is at 2 + 2048 + 192 + 10 = 2252. n must be at least 1, which PaintIcon
  // checks.
  const size_t at = 2 + static_cast<size_t>(kIconBytes) * (n - 1) + 64 * c + 2 * r;
  if (at + 1 >= f.Bytes.size()) return 0;
  return GetWord(f.Bytes.data() + at);
}

// A smaller size crops the icon, it does not scale it. The clamp keeps r below 32, since a larger
// row would read into the next column. map never sees the transparent word.
template <typename MapColour>
void PaintIcon(Ui& ui, int32_t n, int x, int y, int size, MapColour map) {
  if (!ui.Icons.Present || n < 1 || n > IconCount(ui)) return;
  size = std::clamp(size, 0, 32);
  for (int c = 0; c < size; ++c) {
    for (int r = 0; r < size; ++r) {
      const int word = IconWord(ui.Icons, n, c, r);
      if (word != kTransparent) DrawPoint(*ui.Screen, x + c + 1, y + r + 1, map(word));
    }
  }
}

// The edges reach x + w and y + h, so the frame covers w + 1 by h + 1 pixels. The fill must come
// first or it would wipe out the edge lines.
void DrawFrame(Ui& ui, int x, int y, int w, int h) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  FillBox(s, x, y, x + w, y + h, k.Face);
  DrawLine(s, x + w - 1, y + h - 1, x + w - 1, y, k.ShadowEdge);
  DrawLine(s, x + w - 1, y + h - 1, x, y + h - 1, k.ShadowEdge);
  DrawLine(s, x + 1, y + 1, x + w - 2, y + 1, k.HighlightEdge);
  DrawLine(s, x + 1, y + 1, x + 1, y + h - 2, k.HighlightEdge);
  DrawLine(s, x + w, y + h, x + w, y, k.DarkEdge);
  DrawLine(s, x + w, y + h, x, y + h, k.DarkEdge);
}

void DrawTitleBar(Ui& ui, std::string_view title, int x, int y, int w, bool active, int32_t icon) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  // 1. The plain fill.
  FillBox(s, x + 3, y + 3, x + w - 3, y + 21, active ? k.ActiveTitleBar : k.InactiveTitleBar);
  // 2. The blend over the right three quarters: ever denser points of G.
  const int g = active ? k.ActiveGradient : k.InactiveGradient;
  // A negative gradient colour leaves the bar plain.
  if (g >= 0) {
    const int m = w - 6;
    const double quarter = m / 4.0;
    int column = 0;
    for (int t = static_cast<int>(RoundHalfEven(quarter)); t <= m; t += 2, ++column) {
      const int p =
          static_cast<int>(RoundHalfEven(static_cast<int>(RoundHalfEven(t - quarter)) * 100.0 / (m - quarter)));
      // d is the row step, shrinking from left to right. With w = 206, m is 200 and quarter 50: t
      // = 50 gives p = 0 and d = 5, t = 100 gives p = 33 and d = 3, t = 200 gives p = 100 and d =
      // 0, raised to 1 because a zero step would never end the loop below.
      const int d = std::max(1, static_cast<int>(RoundHalfEven((100 - p) / 20.0)));
      // Alternate columns shift by one row to stagger the points; both bases keep them within rows
      // y + 3 to y + 21, the height of the fill.
      const int rowBase = column % 2 == 0 ? 3 : 2;
      for (int v = 1; v < 19; v += d) DrawPoint(s, x + t + 3, y + v + rowBase, g);
    }
  }
  // 3. The icon moves the title 20 pixels in.
  int offset = 2;
  if (icon > 0 && ui.Icons.Present) {
    DrawIcon(ui, icon, x + 5, y + 5, 16);
    offset = 20;
  }
  // 4. A leading close mark becomes a close button.
  if (!title.empty() && title.front() == kGlyphCloseMark) {
    title.remove_prefix(1);
    DrawPushButton(ui, x + w - 19, y + 5, 14, 14, std::string(1, kGlyphCloseMark), kButtonNormal);
  }
  // 5. The title in bold, wide spacing.
  const int colour = active ? k.ActiveTitleText : k.InactiveTitleText;
  DrawText(s, title, x + offset + 5, y + 2, colour, true, true, 0, 0);
  DrawText(s, title, x + offset + 6, y + 2, colour, true, true, 0, 0);
}

}  // namespace

void DrawWindow(Ui& ui, std::string_view title, int x, int y, int w, int h, int part, bool active, int32_t icon) {
  switch (part) {
    case kWindowTitleBar: DrawTitleBar(ui, title, x, y, w, active, icon); break;
    case kWindowClientArea: FillBox(*ui.Screen, x + 2, y + 23, x + w - 2, y + h - 2, ui.Scheme.Face); break;
    case kWindowFrame: DrawFrame(ui, x, y, w, h); break;
    case kWindowFrameAndTitleBar:
      DrawFrame(ui, x, y, w, h);
      DrawTitleBar(ui, title, x, y, w, active, icon);
      break;
    default: break;
  }
}

void SetIcons(Ui& ui, std::vector<uint8_t> iconFile) {
  ui.Icons.Bytes = std::move(iconFile);
  ui.Icons.Present = true;
}

void ClearIcons(Ui& ui) { ui.Icons = IconFile{}; }

// The count is the file's first word; with fewer than two bytes it is 0, so PaintIcon rejects
// every icon number.
int IconCount(const Ui& ui) {
  if (!ui.Icons.Present || ui.Icons.Bytes.size() < 2) return 0;
  return GetWord(ui.Icons.Bytes.data());
}

void DrawIcon(Ui& ui, int32_t n, int x, int y, int size) {
  PaintIcon(ui, n, x, y, size, [](int word) { return word; });
}

void DrawIconEmbossed(Ui& ui, int32_t n, int x, int y, int size) {
  const ColourScheme& k = ui.Scheme;
  PaintIcon(ui, n, x, y, size, [&](int word) {
    if (word == 0 || word == 14) return k.HighlightEdge;
    if (word == 15) return k.ButtonFace;
    return k.ShadowEdge;
  });
}

std::string LibraryVersion() { return "4.10.011"; }

}  // namespace ox
