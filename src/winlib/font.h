// The proportional stroke font and the two text operations.
//
// A text drawn at (x, y) occupies rows y + 3 to y + 16: capitals and ascenders from
// row y + 5 (accents from y + 3), base line at row y + 14, lower-case body from row
// y + 8, descenders down to row y + 16. Its opaque background box spans rows y + 2
// to y + 17. After each glyph the pen moves by the glyph's advance plus the letter
// spacing (1, or 2 with wide spacing). "&" draws nothing, moves nothing and
// underlines the next glyph drawn; code 0xF5 is a kerning step (net advance 1 in
// both spacings). Codes without a glyph draw nothing and advance by the spacing.
// Texts are code page 437 bytes.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/surface.h"
#include "winlib/colour_scheme.h"

namespace ox {

// Special codes of the glyph set.
constexpr char kGlyphRightTriangle = '\x10';
constexpr char kGlyphLeftTriangle = '\x11';
constexpr char kGlyphUpArrow = '\x18';
constexpr char kGlyphDownArrow = '\x19';
constexpr char kGlyphCheckMark = '\xAD';
constexpr char kGlyphTradeMark = '\xB8';
constexpr char kGlyphCloseMark = '\xCF';
constexpr char kKerningStep = '\xF5';
constexpr char kGlyphSmallCircle = '\xF8';

// Draws text with the pen starting at x. Opaque (transparent false): first fills the
// box (x - 1, y + 2)-(x + W + 1, y + 17) with background, W the text's width cut at
// maxWidth. maxWidth > 0 stops before the first character that would pass it.
void DrawText(Surface& s, std::string_view text, int x, int y, int colour, bool wideSpacing, bool transparent,
              int background, int maxWidth);

// The same on the Ui's surface.
inline void DrawText(Ui& ui, std::string_view text, int x, int y, int colour, bool wideSpacing, bool transparent,
                     int background, int maxWidth) {
  DrawText(*ui.Screen, text, x, y, colour, wideSpacing, transparent, background, maxWidth);
}

// The distance the pen moves when DrawText draws text with the same spacing.
int TextWidth(std::string_view text, bool wideSpacing);

// The advance of one character's glyph, spacing not included (0 for "&", for 0xF5
// and for codes without a glyph).
int GlyphAdvance(unsigned char c);
// Whether the character has a glyph of its own (0xF5 and "&" have none).
bool HasGlyph(unsigned char c);

}  // namespace ox
