#include "winlib/font.h"

#include <array>
#include <cstdint>

namespace ox {
namespace {

// One stroke of a glyph, relative to the pen and the text's y.
struct GlyphStroke {
  int8_t X1, Y1, X2, Y2;
};

struct GlyphEntry {
  uint8_t Code;
  uint8_t Advance;
  uint16_t FirstStroke;
  uint8_t StrokeCount;
};

#include "winlib/font_glyphs.inc"

// The glyph of each code; Advance 0 and no strokes for codes without one.
constexpr std::array<GlyphEntry, 256> BuildGlyphIndex() {
  std::array<GlyphEntry, 256> index{};
  for (const GlyphEntry& e : kGlyphEntries) index[e.Code] = e;
  return index;
}
constexpr std::array<GlyphEntry, 256> kGlyphIndex = BuildGlyphIndex();

constexpr int kUnderlineRow = 16;

int Spacing(bool wide) { return wide ? 2 : 1; }

// The pen movement of one character.
int CharacterWidth(unsigned char c, bool wide) {
  if (c == '&') return 0;
  if (c == static_cast<unsigned char>(kKerningStep)) return 1;  // -1 + 2 when wide
  return kGlyphIndex[c].Advance + Spacing(wide);
}

void DrawGlyph(Surface& s, unsigned char c, int x, int y, int colour) {
  const GlyphEntry& g = kGlyphIndex[c];
  for (int i = 0; i < g.StrokeCount; ++i) {
    const GlyphStroke& k = kGlyphStrokes[g.FirstStroke + i];
    DrawLine(s, x + k.X1, y + k.Y1, x + k.X2, y + k.Y2, colour);
  }
}

}  // namespace

int GlyphAdvance(unsigned char c) { return kGlyphIndex[c].Advance; }

bool HasGlyph(unsigned char c) { return c != '&' && kGlyphIndex[c].Advance > 0; }

int TextWidth(std::string_view text, bool wideSpacing) {
  int width = 0;
  for (char ch : text) width += CharacterWidth(static_cast<unsigned char>(ch), wideSpacing);
  return width;
}

void DrawText(Surface& s, std::string_view text, int x, int y, int colour, bool wideSpacing, bool transparent,
              int background, int maxWidth) {
  // 1. Empty text: nothing.
  if (text.empty()) return;
  // 2. The opaque background box, cut at the maximum width.
  if (!transparent) {
    int w = TextWidth(text, wideSpacing);
    if (maxWidth > 0 && maxWidth < w) w = maxWidth;
    FillBox(s, x - 1, y + 2, x + w + 1, y + 17, background);
  }
  // 3. and 4. Glyph by glyph; "&" underlines the next character.
  int pen = x;
  bool underlineNext = false;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (maxWidth > 0 && (pen - x) + CharacterWidth(c, wideSpacing) > maxWidth) break;
    if (c == '&') {
      underlineNext = true;
      continue;
    }
    if (c == static_cast<unsigned char>(kKerningStep)) {
      pen += CharacterWidth(c, wideSpacing);
      continue;
    }
    DrawGlyph(s, c, pen, y, colour);
    const int advance = kGlyphIndex[c].Advance;
    if (underlineNext && advance > 0) DrawLine(s, pen, y + kUnderlineRow, pen + advance - 1, y + kUnderlineRow, colour);
    underlineNext = false;
    pen += advance + Spacing(wideSpacing);
  }
}

}  // namespace ox
