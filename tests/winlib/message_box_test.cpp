// The message box's size, place, lines and closing keys.
#include "winlib/message_box.h"

#include <gtest/gtest.h>

#include "platform/binfile.h"
#include "platform/rounding.h"
#include "winlib_support.h"

namespace ox {
namespace {

using namespace test;

TEST(MessageBox, TwoLinesFirstBoldIs130High) {
  Surface s;
  Ui ui = TestUi(s);
  Display d = HeadlessDisplay(s);
  UseKeyScript(d, {"Enter"});
  EXPECT_EQ(MessageBox(ui, d, "About", "^Orbitax SE|Config Pad", 0, 0), 0);
  const MessageBoxSize size = MessageBoxSizeFor("About", "^Orbitax SE|Config Pad", 0);
  EXPECT_EQ(size.Height, 130);
  const int w = size.Width;
  EXPECT_EQ(w, TextWidth("^Orbitax SE", false) + 180);
  const int top = 240 - 65, left = static_cast<int>(RoundHalfEven(320 - w / 2.0));
  // The window: frame and active title bar with a close button.
  EXPECT_EQ(PixelAt(s, left + w, top + 130), kDark);
  EXPECT_EQ(PixelAt(s, left + w - 19, top + 5), kHighlight);
  // Line 1 bold (twice, one pixel apart, without the "^"), line 2 once, wide spacing.
  Surface want;
  DrawText(want, "Orbitax SE", left + 80, top + 45, kText, true, true, 0, 0);
  DrawText(want, "Orbitax SE", left + 81, top + 45, kText, true, true, 0, 0);
  DrawText(want, "Config Pad", left + 80, top + 60, kText, true, true, 0, 0);
  EXPECT_EQ(PixelsIn(s, kText, left, top + 23, left + w, top + 90), PixelsOf(want, kText));
}

TEST(MessageBox, EmptyBodyIsOneEmptyLineAnd115High) {
  EXPECT_EQ(MessageBoxSizeFor("", "", 0).Height, 115);
  EXPECT_EQ(MessageBoxSizeFor("", "a|b|c|d", 0).Height, 160);
  std::string many;
  for (int i = 0; i < 30; ++i) many += "|";
  EXPECT_EQ(MessageBoxSizeFor("", many, 0).Height, 460);  // at most 460
}

TEST(MessageBox, ALineWiderThan450PixelsGivesA630PixelWindow) {
  const std::string wide(60, 'W');  // 60 x 12 = 720 pixels
  EXPECT_EQ(MessageBoxSizeFor("", wide, 0).Width, 630);
  const std::string wider(200, 'W');
  EXPECT_EQ(MessageBoxSizeFor("", "x|" + wider, 3).Width, 630);
  EXPECT_EQ(MessageBoxSizeFor("", std::string(75, 'a') + "l", 0).Width, 630);  // 451 + 180 capped
}

TEST(MessageBox, MinimumWidthByType) {
  // The widest text is the title's close mark alone: 6 + 180 = 186.
  EXPECT_EQ(MessageBoxSizeFor("", "", 0).Width, 186);
  EXPECT_EQ(MessageBoxSizeFor("", "", 1).Width, 190);
  EXPECT_EQ(MessageBoxSizeFor("", "", 4).Width, 190);
  EXPECT_EQ(MessageBoxSizeFor("", "", 5).Width, 190);
  EXPECT_EQ(MessageBoxSizeFor("", "", 2).Width, 280);
  EXPECT_EQ(MessageBoxSizeFor("", "", 3).Width, 280);
  // The title counts with its close mark.
  EXPECT_EQ(MessageBoxSizeFor("About", "", 0).Width, 6 + TextWidth("About", false) + 180);
}

TEST(MessageBox, CentredWithTheOkButton) {
  // Empty body, type 0: w 186, h 115: top = round(182.5) = 182, left = 227.
  Surface s;
  Ui ui = TestUi(s);
  Display d = HeadlessDisplay(s);
  UseKeyScript(d, {"Esc"});
  MessageBox(ui, d, "", "", 0, 0);
  EXPECT_EQ(PixelAt(s, 413, 297), kDark);  // (left + w, top + h)
  EXPECT_EQ(PixelAt(s, 226, 297), 0);
  EXPECT_EQ(PixelAt(s, 227, 181), 0);
  EXPECT_EQ(PixelAt(s, 227, 182), kFace);
  // "&Ok", 85 x 22 at (round(227 + 93 - 43), 182 + 115 - 30) = (277, 267).
  EXPECT_EQ(PixelAt(s, 277, 267), kHighlight);
  EXPECT_EQ(PixelAt(s, 363, 290), kDark);
  Surface ok;
  Ui uok = TestUi(ok);
  DrawPushButton(uok, 277, 267, 85, 22, "&Ok", kButtonNormal);
  EXPECT_EQ(PixelsIn(s, kButtonText, 270, 260, 370, 295), PixelsOf(ok, kButtonText));
}

TEST(MessageBox, ClosesOnlyOnEnterEscOrTheLetterO) {
  for (const std::string closing : {"Enter", "Esc", "O", "o"}) {
    Surface s;
    Ui ui = TestUi(s);
    Display d = HeadlessDisplay(s);
    UseKeyScript(d, {"x", "Tab", "Alt+O", "Left", "0", closing, "after"});
    EXPECT_EQ(MessageBox(ui, d, "T", "body", 0, 0), 0);
    EXPECT_EQ(d.ScriptPosition, 6u) << closing;
  }
}

TEST(MessageBox, IconAt20And40) {
  Surface s;
  Ui ui = TestUi(s);
  Display d = HeadlessDisplay(s);
  std::vector<uint8_t> bytes(2 + 2048);
  PutWord(bytes.data(), 1);
  for (size_t i = 2; i < bytes.size(); i += 2) PutWord(bytes.data() + i, 12);
  SetIcons(ui, bytes);
  UseKeyScript(d, {"Enter"});
  MessageBox(ui, d, "", "", 0, 1);
  // left 227, top 182: the icon's 32 x 32 pixels at (left + 21, top + 41).
  EXPECT_EQ(PixelsOf(s, 12).size(), 32u * 32u);
  EXPECT_EQ(PixelAt(s, 248, 223), 12);
  EXPECT_EQ(PixelAt(s, 279, 254), 12);
  EXPECT_EQ(PixelAt(s, 280, 254), kFace);
}

}  // namespace
}  // namespace ox
