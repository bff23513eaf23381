// The gallery program: one picture of every control and the whole glyph set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/png_writer.h"
#include "winlib_support.h"

namespace ox {
namespace {

using namespace test;

TEST(Gallery, DrawsTheWholeGlyphSetInThePadsPalette) {
  const std::string out = TempFile("gallery.png");
  const std::string command = std::string(OX_BINARY_DIR) + "/gallery " + out;
  ASSERT_EQ(std::system(command.c_str()), 0);
  Surface g;
  ASSERT_TRUE(ReadSurfacePng(out, g));
  EXPECT_EQ(g.Palette[6], (PaletteEntry{37, 18, 3}));
  EXPECT_EQ(g.Palette[13], (PaletteEntry{28, 26, 21}));
  // The glyph set: 48 glyphs a line, wide spacing, from (16, 40), 17 rows apart.
  Surface want;
  std::string line;
  int row = 0;
  for (int code = 1; code < 256; ++code) {
    if (!HasGlyph(static_cast<unsigned char>(code))) continue;
    line += static_cast<char>(code);
    if (line.size() == 48) {
      DrawText(want, line, 16, 40 + 17 * row++, 15, true, true, 0, 0);
      line.clear();
    }
  }
  DrawText(want, line, 16, 40 + 17 * row, 15, true, true, 0, 0);
  const PixelSet glyphs = PixelsOf(want, 15);
  EXPECT_GT(glyphs.size(), 1000u);
  for (auto [x, y] : glyphs) ASSERT_EQ(PixelAt(g, x, y), 0) << x << "," << y;
  // The main window's dark right edge and the face inside.
  EXPECT_EQ(PixelAt(g, 639, 300), 0);
  EXPECT_EQ(PixelAt(g, 638, 300), 13);
  // Every colour of the palette but a few appears somewhere.
  int colours = 0;
  for (int c = 0; c < 16; ++c) colours += PixelsOf(g, c).empty() ? 0 : 1;
  EXPECT_GE(colours, 10);
}

}  // namespace
}  // namespace ox
