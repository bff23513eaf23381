// gallery OUT.png: draws every control of the window library and the whole glyph set
// of its stroke font into one 640x480 picture, in the Config Pad's palette and
// standard colour scheme, and writes it as an indexed PNG. Tests read it back; people
// look at it (docs/winlib.md).
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "lib/tool_command_line.h"
#include "platform/binfile.h"
#include "platform/display.h"
#include "platform/png_writer.h"
#include "editor/main_screen.h"
#include "winlib/winlib.h"

namespace {

using namespace ox;

// Two 32x32 icons on a transparent ground: a ringed planet and a ship.
int PlanetColour(int c, int r) {
  // The centre lies between pixels, at 15.5, so a 32 x 32 icon comes out even on both sides. The
  // disc has a radius of about 9.5 (the root of 90), and the ring is the band around an ellipse
  // with half axes 15 and 4. The ring is tested first so that it covers the lower half of the
  // disc; where it meets the upper half (dy < 0), the test fails and the disc shows, which puts
  // the ring behind it. -1 is transparent.
  const double dx = c - 15.5, dy = r - 15.5;
  const bool onPlanet = dx * dx + dy * dy <= 90;
  const double ring = dx * dx / 225 + dy * dy / 16;
  if (ring > 0.8 && ring < 1.1 && !(onPlanet && dy < 0)) return 15;
  if (!onPlanet) return -1;
  // The light comes from the upper left and runs from about 1 to -1 across the disc, because dx +
  // dy reaches about 13.4 at its rim. At (15, 15) it is 1 / 13.4 = 0.07, which gives the middle
  // shade 6.
  const double light = -(dx + dy) / 13.4;
  return light > 0.35 ? 14 : light > -0.3 ? 6 : 4;
}

// The first matching part wins, so the order of the tests decides what lies on top: the cockpit
// must come before the hull, which covers the same pixels, and the hull before the wings.
int ShipColour(int c, int r) {
  // Columns 15 and 16 both give 0, columns 0 and 31 both give 15.
  const int dx = c < 16 ? 15 - c : c - 16;                             // symmetric about the middle
  if (r >= 27 && r <= 29 && dx <= 1) return 12;                        // the flame
  if (r >= 7 && r <= 10 && dx == 0) return 9;                          // the cockpit
  // The nose widens by one pixel on each side every two rows: dx up to 0 at row 3, 1 at row 5, 2
  // at row 7, and 2 from there down.
  if (r >= 3 && r <= 26 && dx <= (r < 8 ? (r - 3) / 2 : 2)) return 7;  // the hull
  if (r >= 16 && r <= 25 && dx <= r - 13) return 8;                    // the wings
  return -1;
}

// Builds the icon file in memory as SetIcons takes it: a word with the count, then 2048 bytes an
// icon, stored column by column with 64 bytes (32 words) a column. The ship's last word is at 2 +
// 2048 + 64 * 31 + 2 * 31 = 4096, the last two of the 4098 bytes.
std::vector<uint8_t> GalleryIcons() {
  std::vector<uint8_t> bytes(2 + 2 * 2048, 0);
  PutWord(bytes.data(), 2);
  for (int c = 0; c < 32; ++c) {
    for (int r = 0; r < 32; ++r) {
      PutWord(bytes.data() + 2 + 64 * c + 2 * r, static_cast<int16_t>(PlanetColour(c, r)));
      PutWord(bytes.data() + 2 + 2048 + 64 * c + 2 * r, static_cast<int16_t>(ShipColour(c, r)));
    }
  }
  return bytes;
}

// Collects the codes that have a glyph and draws them perLine at a time, 17 pixels apart; codes
// without a glyph leave no gap. Code 0 is never tried.
void DrawGlyphSet(Ui& ui, int x, int y, int perLine) {
  std::string line;
  int row = 0;
  for (int code = 1; code < 256; ++code) {
    if (!HasGlyph(static_cast<unsigned char>(code))) continue;
    line += static_cast<char>(code);
    if (static_cast<int>(line.size()) == perLine) {
      DrawText(ui, line, x, y + 17 * row++, 0, true, true, 0, 0);
      line.clear();
    }
  }
  // The last, shorter line. When the count is a multiple of perLine, nothing is left over and
  // nothing is drawn.
  if (!line.empty()) DrawText(ui, line, x, y + 17 * row, 0, true, true, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: gallery OUT.png\n"
      "       gallery --help | --version\n"
      "Draws every control of the window library and the whole glyph set of its stroke\n"
      "font into one 640x480 PNG picture, written under exactly the name given.\n"
      "Exit status: 0 done, 1 the picture could not be written, 2 bad usage.\n";
  // Has to come before the checks below, which would reject --help as an unknown option.
  if (AnswerHelpOrVersion(argc, argv, "gallery", kUsage)) return kToolDone;
  if (argc != 2) return ToolUsageError("gallery", argc < 2 ? "OUT.png is missing" : "one picture at a time", kUsage);
  // Needs the count check above, since it reads argv[1]. A picture whose name starts with a dash
  // has to be given with a folder, as in ./-a.png.
  if (argv[1][0] == '-') return ToolUsageError("gallery", std::string("unknown option ") + argv[1], kUsage);
  Surface s;
  SetEditorPalette(s, false);  // the Config Pad's own palette
  Ui ui = UiFor(s);
  SetColourScheme(ui, kStandardScheme);

  // Must precede the first window: the title bars and DrawIcon below use icons 1 and 2, and
  // without loaded icons nothing is drawn for them.
  SetIcons(ui, GalleryIcons());

  // The main window and the glyph set.
  DrawWindow(ui, std::string("Window library ") + LibraryVersion() + " \xB8 gallery", 0, 0, 639, 479,
             kWindowFrameAndTitleBar, true, 1);
  DrawGroupBox(ui, 8, 36, 622, 76, "Glyphs: ");
  // Lines of 48 start at y 40, 57, 74 and 91, so four of them (192 glyphs) end at 108, inside the
  // group that runs to 112.
  DrawGlyphSet(ui, 16, 40, 48);

  // Text forms.
  DrawGroupBox(ui, 8, 126, 300, 96, "Text");
  DrawText(ui, "Normal, &hotkey, De&fault", 16, 128, 0, false, true, 0, 0);
  DrawText(ui, "Wide spacing: Config Pad", 16, 143, 0, true, true, 0, 0);
  // Bold is the same text drawn twice, one pixel apart.
  DrawText(ui, "Bold text", 16, 158, 0, false, true, 0, 0);
  DrawText(ui, "Bold text", 17, 158, 0, false, true, 0, 0);
  // The light copy goes first, one pixel to the right, so that the grey one lies over it and only
  // a light rim remains. The other way round the light copy would cover the grey.
  DrawText(ui, "Engraved text", 121, 158, 15, false, true, 0, 0);
  DrawText(ui, "Engraved text", 120, 158, 8, false, true, 0, 0);
  DrawText(ui, "Highlighted label", 16, 173, 15, false, false, 1, 0);
  DrawText(ui, "Cut at 100 pixels: abcdefghijklmnop", 16, 188, 0, false, false, 15, 100);
  DrawText(ui, "Caf\x8a, citt\x85, pi\x97, per\x95, cos\x8d, \xD4", 140, 188, 0, false, true, 0, 0);
  DrawText(ui, "200 %  3 KTs  500 lys", 150, 173, 1, false, true, 0, 0);

  // Buttons.
  DrawGroupBox(ui, 320, 126, 310, 96, "Push buttons");
  DrawPushButton(ui, 330, 134, 70, 21, "&Ok", kButtonNormal);
  DrawPushButton(ui, 405, 134, 70, 21, "&Cancel", kButtonPressed);
  DrawPushButton(ui, 480, 134, 70, 21, "De&fault", kButtonPressedFramed);
  DrawPushButton(ui, 555, 134, 66, 21, "&About...", kButtonDisabled);
  DrawPushButton(ui, 330, 162, 14, 14, "\xCF", kButtonNormal);
  DrawPushButton(ui, 350, 162, 16, 16, "\x18", kButtonNormal);
  DrawPushButton(ui, 370, 162, 16, 16, "\x19", kButtonNormal);
  DrawPushButton(ui, 390, 162, 16, 16, "\x11", kButtonNormal);
  DrawPushButton(ui, 410, 162, 16, 16, "\x10", kButtonNormal);
  DrawDropDownBox(ui, 440, 160, 120, 19, "Drop-down");
  DrawSunkenPanel(ui, 330, 188, 120, 24, "Sunken panel");
  DrawRadioButton(ui, 460, 188, "Radio", false);
  DrawRadioButton(ui, 530, 188, "On", true);

  // Check boxes in the value scheme and the standard one.
  DrawGroupBox(ui, 8, 236, 300, 80, "Check boxes");
  DrawCheckBox(ui, 16, 242, "Unchecked", kUnchecked);
  DrawCheckBox(ui, 16, 257, "Checked", kChecked);
  DrawCheckBox(ui, 16, 272, "Greyed", kGreyedUnchecked);
  DrawCheckBox(ui, 16, 287, "Greyed, checked", kGreyedChecked);
  // The scheme belongs to the Ui and applies to what is drawn from here on, so it is switched for
  // the second column only and then set back for the rest of the picture.
  SetColourScheme(ui, kValuesScheme);
  DrawCheckBox(ui, 160, 242, "", kUnchecked);
  DrawCheckBox(ui, 160, 257, "", kChecked);
  DrawCheckBox(ui, 160, 272, "", kGreyedUnchecked);
  DrawCheckBox(ui, 160, 287, "", kGreyedChecked);
  SetColourScheme(ui, kStandardScheme);
  DrawText(ui, "value scheme", 182, 264, 0, false, true, 0, 0);

  // Bars.
  DrawGroupBox(ui, 320, 236, 310, 80, "Bars");
  DrawProgressBar(ui, 330, 244, 190, 14, "border", 100, false);
  DrawProgressBar(ui, 330, 262, 190, 14, "border", 45, false);
  DrawProgressBar(ui, 330, 280, 190, 14, "border", 60, true);
  DrawHorizontalScrollBar(ui, 330, 296, 190, 14, "10", 40);
  DrawVerticalScrollBar(ui, 540, 242, 16, 70, "5", 1);
  DrawVerticalScrollBar(ui, 568, 242, 16, 70, "5", 100, true);
  DrawIcon(ui, 1, 590, 242, 32);
  DrawIconEmbossed(ui, 2, 590, 276, 32);

  // A tab strip with its page, a small window, boxes and an outline.
  int selected = 2;
  // The strip comes before the controls on its page, so that they lie on top of it.
  DrawTabStrip(ui, 8, 332, 330, 136, "Fed|Liz|Bir|Global|Missions", selected);
  DrawCheckBox(ui, 20, 360, "Alliances message", kChecked);
  DrawText(ui, "Refit Engines Fee Rate", 20, 378, 0, false, true, 0, 0);
  DrawText(ui, "Anti-scan bonus", 20, 393, 15, false, false, 1, 0);
  SetColourScheme(ui, kValuesScheme);
  {
    // The edit boxes are painted by really running EditLine with scripted keys; the returned
    // strings don't matter. Esc at once leaves "200" shown as selected.
    Display keys = HeadlessDisplay(s);
    UseKeyScript(keys, {"Esc"});
    EditLine(ui, keys, 180, 376, 100, 19, "200");
    // End drops the selection and Backspace and 5 change the tail to "fit5". The cursor stays at
    // the end, so the box shows the scrolled, unselected text.
    UseKeyScript(keys, {"End", "Backspace", "5", "Esc"});
    EditLine(ui, keys, 180, 400, 100, 19, "1000 MCs and more than fits");
  }
  SetColourScheme(ui, kStandardScheme);
  DrawPlainBox(ui, 20, 430, 60, 24, true);
  DrawPlainBox(ui, 90, 430, 60, 24, false);
  DrawRoundedOutline(ui, 170, 432, 150, 20, 1);
  DrawText(ui, "rounded outline", 200, 432, 0, false, true, 0, 0);

  DrawWindow(ui,
             "\xCF"
             "Saving",
             350, 332, 280, 80, kWindowFrameAndTitleBar, true, 2);
  // Paints the inside of the same window, so it has to come before the text and the bar, which it
  // would otherwise wipe out.
  DrawWindow(ui, "", 350, 332, 280, 80, kWindowClientArea, true, 0);
  DrawText(ui, "File successfully saved...", 370, 357, 0, false, true, 0, 0);
  DrawProgressBar(ui, 355, 384, 270, 14, "border", 100, false);
  DrawWindow(ui, "Inactive window", 350, 420, 280, 50, kWindowFrameAndTitleBar, false, 0);

  // Only the writing is guarded: a failure there is reported with its reason and ends with status
  // 1, as the usage text promises.
  try {
    WriteSurfacePng(s, argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gallery: %s\n", e.what());
    return 1;
  }
  return 0;
}
