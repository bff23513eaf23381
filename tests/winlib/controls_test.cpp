// Push buttons, check boxes, progress bars, tab strips and the rest.
#include "winlib/controls.h"

#include <gtest/gtest.h>

#include "winlib_support.h"

namespace ox {
namespace {

using namespace test;

TEST(PushButton, OkLabelSitsAtX38AndY0On90By21) {
  Surface s;
  Ui ui = TestUi(s);
  DrawPushButton(ui, 200, 100, 90, 21, "&Ok", kButtonNormal);
  Surface want;
  DrawText(want, "&Ok", 200 + 38, 100 + 0, kButtonText, false, true, 0, 0);
  EXPECT_EQ(PixelsOf(s, kButtonText), PixelsOf(want, kButtonText));
}

TEST(PushButton, RaisedEdges) {
  Surface s;
  Ui ui = TestUi(s);
  DrawControl(ui, kPushButton, 200, 100, 90, 21, "", kButtonNormal);
  EXPECT_EQ(PixelAt(s, 200, 100), kHighlight);  // top-left corner
  EXPECT_EQ(PixelAt(s, 290, 100), kHighlight);  // the top line runs to x + w
  EXPECT_EQ(PixelAt(s, 200, 121), kHighlight);  // the left line runs to y + h
  EXPECT_EQ(PixelAt(s, 290, 110), kShadow);
  EXPECT_EQ(PixelAt(s, 250, 121), kShadow);
  EXPECT_EQ(PixelAt(s, 291, 110), kDark);  // just outside
  EXPECT_EQ(PixelAt(s, 250, 122), kDark);
  EXPECT_EQ(PixelAt(s, 291, 122), kDark);
  EXPECT_EQ(PixelAt(s, 250, 110), kButtonFace);
  EXPECT_EQ(PixelAt(s, 292, 110), 0);
}

TEST(PushButton, PressedStatesSinkAndMoveTheLabel) {
  Surface s;
  Ui ui = TestUi(s);
  DrawPushButton(ui, 200, 100, 90, 21, "&Ok", kButtonPressed);
  EXPECT_EQ(PixelAt(s, 200, 100), kDark);
  EXPECT_EQ(PixelAt(s, 290, 100), kDark);
  EXPECT_EQ(PixelAt(s, 201, 101), kShadow);
  EXPECT_EQ(PixelAt(s, 201, 121), kShadow);
  EXPECT_EQ(PixelAt(s, 291, 110), 0);  // nothing outside
  Surface want;
  DrawText(want, "&Ok", 239, 101, kButtonText, false, true, 0, 0);
  EXPECT_EQ(PixelsOf(s, kButtonText), PixelsOf(want, kButtonText));
  // State 2 adds the highlight frame one pixel outside at the right and bottom.
  Surface f;
  Ui uf = TestUi(f);
  DrawPushButton(uf, 200, 100, 90, 21, "", kButtonPressedFramed);
  EXPECT_EQ(PixelAt(f, 291, 122), kHighlight);
  EXPECT_EQ(PixelAt(f, 291, 101), kHighlight);
  EXPECT_EQ(PixelAt(f, 200, 100), kDark);
}

TEST(PushButton, DisabledLabelInTheDisabledColour) {
  Surface s;
  Ui ui = TestUi(s);
  DrawPushButton(ui, 200, 100, 90, 21, "&Ok", kButtonDisabled);
  EXPECT_TRUE(PixelsOf(s, kButtonText).empty());
  Surface want;
  DrawText(want, "&Ok", 238, 100, kDisabled, false, true, 0, 0);
  EXPECT_EQ(PixelsOf(s, kDisabled), PixelsOf(want, kDisabled));
}

TEST(CheckBox, UncheckedAndChecked) {
  Surface s;
  Ui ui = TestUi(s);
  DrawCheckBox(ui, 40, 200, "Give", kUnchecked);
  EXPECT_EQ(PixelAt(s, 7 + 40, 209), kFace);  // inside
  EXPECT_EQ(PixelAt(s, 40, 202), kShadow);    // top-left outer corner
  EXPECT_EQ(PixelAt(s, 40, 217), kShadow);    // the left line reaches y + 17
  EXPECT_EQ(PixelAt(s, 41, 203), kDark);
  EXPECT_EQ(PixelAt(s, 53, 215), kHighlight);  // inner box, bottom-right
  EXPECT_EQ(PixelAt(s, 54, 216), kFace);
  EXPECT_TRUE(PixelsOf(s, kButtonText).empty());
  Surface label;
  DrawText(label, "Give", 58, 200, kText, false, true, 0, 0);
  EXPECT_EQ(PixelsOf(s, kText), PixelsOf(label, kText));
  // Checked: the mark (code 0xAD) at (x + 1, y - 2) in the button text colour.
  Surface c;
  Ui uc = TestUi(c);
  DrawCheckBox(uc, 40, 200, "Give", kChecked);
  Surface mark;
  DrawText(mark, "\xAD", 41, 198, kButtonText, false, true, 0, 0);
  EXPECT_FALSE(PixelsOf(mark, kButtonText).empty());
  EXPECT_EQ(PixelsOf(c, kButtonText), PixelsOf(mark, kButtonText));
  EXPECT_TRUE(AllInside(PixelsOf(c, kButtonText), 42, 204, 52, 214));  // within the square
}

TEST(CheckBox, GreyedStatesAreEngraved) {
  Surface s;
  Ui ui = TestUi(s);
  DrawCheckBox(ui, 40, 200, "Give", kGreyedChecked);
  EXPECT_EQ(PixelAt(s, 47, 205), kHighlight);  // the light square
  EXPECT_EQ(PixelAt(s, 53, 215), kSelectionText);
  Surface mark;
  DrawText(mark, "\xAD", 41, 198, kDisabled, false, true, 0, 0);
  DrawText(mark, "Give", 58, 200, kDisabled, false, true, 0, 0);
  EXPECT_EQ(PixelsOf(s, kDisabled), PixelsOf(mark, kDisabled));
  // The engraved copy one pixel to the right, in highlight, on an opaque face box.
  EXPECT_EQ(PixelAt(s, 58, 202), kFace);
  Surface g;
  Ui ug = TestUi(g);
  DrawCheckBox(ug, 40, 200, "Give", kGreyedUnchecked);
  EXPECT_TRUE(PixelsIn(g, kDisabled, 40, 198, 55, 217).empty());
}

TEST(CheckBox, GreyedCheckedWithEmptyLabelChangesOnlyTheSquareAndTheMark) {
  Surface s;
  ClearSurface(s, 12);
  Ui ui = TestUi(s);
  DrawCheckBox(ui, 40, 200, "", kGreyedChecked);
  PixelSet changed;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (PixelAt(s, x, y) != 12) changed.insert({x, y});
  // The square (x, y + 2)-(x + 14, y + 16) and its left shadow line down to y + 17.
  EXPECT_TRUE(AllInside(changed, 40, 202, 54, 217));
  EXPECT_EQ(PixelAt(s, 40, 217), kShadow);
  EXPECT_EQ(PixelAt(s, 41, 217), 12);
  EXPECT_FALSE(PixelsOf(s, kDisabled).empty());
}

TEST(ProgressBar, Width190At100PercentFillsBlocksCutAtX186) {
  Surface s;
  Ui ui = TestUi(s);
  DrawControl(ui, kProgressBar, 100, 300, 190, 14, "", 100);
  // f = round(186 * 100 / 100) = 186: blocks at g = 2, 8, ..., 182, each g..g + 4;
  // then the face from x + 186 to x + w - 2. Gaps between the blocks keep what was there.
  const int y = 302;
  for (int g = 2; g <= 182; g += 6) {
    for (int x = g; x <= g + 4 && x < 186; ++x) EXPECT_EQ(PixelAt(s, 100 + x, y), kSelectionBack) << x;
    if (g + 5 < 186) {
      EXPECT_EQ(PixelAt(s, 100 + g + 5, y), 0) << g;
    }
  }
  EXPECT_EQ(PixelAt(s, 100 + 185, y), kSelectionBack);
  for (int x = 186; x <= 188; ++x) EXPECT_EQ(PixelAt(s, 100 + x, y), kFace) << x;
  EXPECT_EQ(PixelAt(s, 100 + 189, y), 0);
  EXPECT_EQ(PixelAt(s, 102, 311), kSelectionBack);  // rows y + 2 to y + h - 3
  EXPECT_EQ(PixelAt(s, 102, 312), 0);
  EXPECT_EQ(PixelAt(s, 102, 301), 0);
}

TEST(ProgressBar, ZeroPercentWithABorderAndTheSolidKind) {
  Surface s;
  Ui ui = TestUi(s);
  DrawProgressBar(ui, 100, 300, 190, 14, "border", 0);
  EXPECT_EQ(PixelAt(s, 150, 307), kFace);
  EXPECT_EQ(PixelAt(s, 100, 300), kShadow);
  EXPECT_EQ(PixelAt(s, 290, 300), kHighlight);
  EXPECT_EQ(PixelAt(s, 100, 314), kHighlight);
  EXPECT_EQ(PixelAt(s, 290, 314), kHighlight);
  // Kind 11 at 50 %: f = 93; the solid fill to x + 95, then the face from x + 93.
  Surface k;
  Ui uk = TestUi(k);
  DrawControl(uk, kSolidProgressBar, 100, 300, 190, 14, "", 50);
  for (int x = 2; x <= 92; ++x) EXPECT_EQ(PixelAt(k, 100 + x, 305), kSelectionBack) << x;
  EXPECT_EQ(PixelAt(k, 193, 305), kFace);
}

TEST(TabStrip, SelectedNumberPastTheLastTabBecomesOne) {
  Surface s;
  Ui ui = TestUi(s);
  const std::string tabs = "Fed|Liz|Bir|Fas|Pri|Cyb|Cry|Emp|Rob|Reb|Col|Global|Missions/Commands";
  int selected = 14;
  DrawPanel(ui, kTabStrip, 25, 70, 491, 360, tabs, selected);
  EXPECT_EQ(selected, 1);
  // Tab 1 is the raised one, at x (no 2-pixel indent): its top at y - 2.
  EXPECT_EQ(PixelAt(s, 25, 70), kHighlight);
  EXPECT_EQ(PixelAt(s, 26, 69), kHighlight);
  EXPECT_EQ(PixelAt(s, 27, 68), kHighlight);
  const int w1 = TextWidth("Fed", false);
  EXPECT_EQ(PixelAt(s, 25 + w1 + 9, 70), kDark);
  // The page body's top edge is removed under the selected tab only.
  EXPECT_EQ(PixelAt(s, 30, 90), kFace);
  EXPECT_EQ(PixelAt(s, 25 + w1 + 20, 90), kHighlight);
  // Tab 2 starts at x + W1 + 10, not selected: its top line at y.
  const int x2 = 25 + w1 + 10;
  EXPECT_EQ(PixelAt(s, x2 + 2, 70), kHighlight);
  EXPECT_EQ(PixelAt(s, x2 + 2, 68), kFace);
  // The caption of tab 1 at (x + 5, y - 1).
  Surface cap;
  DrawText(cap, "Fed", 30, 69, kButtonText, false, true, 0, 0);
  EXPECT_EQ(PixelsIn(s, kButtonText, 25, 60, 25 + w1 + 9, 90), PixelsOf(cap, kButtonText));
}

TEST(TabStrip, AnotherSelectedTabIndentsTheStrip) {
  Surface s;
  Ui ui = TestUi(s);
  int selected = 2;
  DrawTabStrip(ui, 25, 70, 300, 200, "Fed|Liz|Bir", selected);
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(PixelAt(s, 27, 72), kHighlight);  // tab 1 at x + 2, its left line from y + 2
  EXPECT_EQ(PixelAt(s, 27, 71), kFace);
  const int x2 = 27 + TextWidth("Fed", false) + 10;
  EXPECT_EQ(PixelAt(s, x2, 70), kHighlight);  // the selected tab 2 reaches up to y
  EXPECT_EQ(PixelAt(s, x2 + 2, 68), kHighlight);
}

TEST(Panels, PlainBoxesAndRoundedOutline) {
  Surface s;
  Ui ui = TestUi(s);
  DrawPanel(ui, kPlainBox, 100, 100, 50, 20, "", 1);
  EXPECT_EQ(PixelAt(s, 100, 100), kShadow);
  EXPECT_EQ(PixelAt(s, 150, 120), kHighlight);
  EXPECT_EQ(PixelAt(s, 125, 110), 0);  // nothing filled
  DrawPanel(ui, kPlainBox, 200, 100, 50, 20, "", 0);
  EXPECT_EQ(PixelAt(s, 200, 100), kHighlight);
  EXPECT_EQ(PixelAt(s, 250, 120), kShadow);
  Surface r;
  Ui ur = TestUi(r);
  DrawPanel(ur, kRoundedOutline, 100, 100, 50, 20, "", 6);
  EXPECT_EQ(PixelAt(r, 125, 96), 6);  // top line 4 above
  EXPECT_EQ(PixelAt(r, 96, 110), 6);  // left line 4 left
  EXPECT_EQ(PixelAt(r, 154, 110), 6);
  EXPECT_EQ(PixelAt(r, 125, 124), 6);
  EXPECT_EQ(PixelAt(r, 97, 97), 6);    // the top-left arc's (-3, -3)
  EXPECT_EQ(PixelAt(r, 153, 123), 6);  // the bottom-right arc's (3, 3)
  EXPECT_EQ(PixelAt(r, 103, 103), 0);  // no arc on the inner side
  EXPECT_EQ(PixelAt(r, 96, 96), 0);
}

TEST(Controls, GroupBoxEtchedFrameAndCutLabel) {
  Surface s;
  Ui ui = TestUi(s);
  DrawGroupBox(ui, 30, 175, 100, 50, "Exploration maps are long");
  EXPECT_EQ(PixelAt(s, 30, 200), kShadow);
  EXPECT_EQ(PixelAt(s, 31, 200), kHighlight);
  EXPECT_EQ(PixelAt(s, 131, 226), kHighlight);
  EXPECT_EQ(PixelAt(s, 80, 166), kFace);  // fill from y - 9
  // The label: opaque on the face, cut at w - 10 = 90 pixels; its box ends at x + 5 + 91.
  Surface want;
  DrawText(want, "Exploration maps are long", 35, 166, kText, false, true, 0, 90);
  EXPECT_EQ(PixelsOf(s, kText), PixelsOf(want, kText));
  EXPECT_EQ(PixelAt(s, 126, 175), kFace);  // the top edge is interrupted
}

TEST(Controls, SunkenPanelAndDropDown) {
  Surface s;
  Ui ui = TestUi(s);
  DrawSunkenPanel(ui, 100, 100, 100, 19, "");
  EXPECT_EQ(PixelAt(s, 100, 100), kShadow);
  EXPECT_EQ(PixelAt(s, 101, 101), kDark);
  EXPECT_EQ(PixelAt(s, 199, 118), kButtonFace);
  EXPECT_EQ(PixelAt(s, 200, 119), kHighlight);
  EXPECT_EQ(PixelAt(s, 150, 110), kFace);
  Surface d;
  Ui ud = TestUi(d);
  DrawDropDownBox(ud, 100, 100, 100, 19, "Choice");
  // The button (h - 4) square at (x + w - h + 2, y + 2) with an underlined down arrow:
  // label width 10, at 183 + round(5 / 2) = 185; the arrow after two kerning steps at 187.
  EXPECT_EQ(PixelAt(d, 183, 102), kHighlight);
  Surface arrow;
  DrawText(arrow, "&\x19", 187, 100, kButtonText, false, true, 0, 0);
  EXPECT_EQ(PixelsOf(d, kButtonText), PixelsOf(arrow, kButtonText));
  Surface label;
  DrawText(label, "Choice", 102, 100, kText, false, true, 0, 0);
  EXPECT_EQ(PixelsOf(d, kText), PixelsOf(label, kText));
}

TEST(Controls, RadioButton) {
  Surface s;
  ClearSurface(s, 12);
  Ui ui = TestUi(s);
  DrawRadioButton(ui, 100, 100, "", true);
  EXPECT_EQ(PixelAt(s, 106, 109), kButtonText);  // the dot's centre
  EXPECT_EQ(PixelAt(s, 108, 109), kButtonText);
  EXPECT_EQ(PixelAt(s, 109, 109), kButtonFace);  // between the dot and the ring
  EXPECT_EQ(PixelAt(s, 110, 109), kButtonFace);  // the ring, radius 4
  EXPECT_EQ(PixelAt(s, 101, 109), kShadow);      // the arc, radius 5, left
  EXPECT_EQ(PixelAt(s, 111, 109), 12);           // no arc on the right
  DrawRadioButton(ui, 100, 100, "", false);
  EXPECT_EQ(PixelAt(s, 106, 109), kButtonFace);
}

TEST(Controls, VerticalScrollBarThumb) {
  Surface s;
  Ui ui = TestUi(s);
  // w 16, h 100: T = 68, S = 4: L = round(64 / 4) = 16; position 1: o = 0.
  DrawControl(ui, kVerticalScrollBar, 100, 100, 16, 100, "4", 1);
  EXPECT_EQ(PixelAt(s, 118, 150), kDark);       // line at x + w + 2
  EXPECT_EQ(PixelAt(s, 101, 100), kHighlight);  // the up button's corner
  EXPECT_EQ(PixelAt(s, 101, 119), kHighlight);  // the thumb at y + w + 0 + 3
  EXPECT_EQ(PixelAt(s, 117, 136), kDark);       // its dark bottom at y + 19 + L + 1
  // Position 100: o = round(48 * 99 / 99) = 48: the thumb at y + 16 + 48 + 3 = 167.
  Surface e;
  Ui ue = TestUi(e);
  DrawControl(ue, kVerticalScrollBar, 100, 100, 16, 100, "4", 100);
  EXPECT_EQ(PixelAt(e, 101, 167), kHighlight);
  Surface k;
  Ui uk = TestUi(k);
  DrawControl(uk, kVerticalScrollBarHigh, 100, 100, 16, 100, "4", 100);
  EXPECT_EQ(PixelAt(k, 101, 166), kHighlight);
}

TEST(Controls, HorizontalScrollBarHasTriangleButtons) {
  Surface s;
  Ui ui = TestUi(s);
  DrawControl(ui, kHorizontalScrollBar, 100, 100, 200, 16, "10", 50);
  Surface left;
  DrawText(left, "\x11", 100 + 6, 101 - 2, kButtonText, false, true, 0, 0);  // round((16-4)/2), round(-4/2)
  EXPECT_EQ(PixelsIn(s, kButtonText, 100, 100, 116, 118), PixelsOf(left, kButtonText));
  EXPECT_EQ(PixelAt(s, 150, 118), kDark);
}

TEST(Controls, UnknownKindsPaintNothing) {
  Surface s;
  Ui ui = TestUi(s);
  DrawControl(ui, 12, 10, 10, 50, 50, "x", 0);
  DrawControl(ui, 0, 10, 10, 50, 50, "x", 0);
  DrawPanel(ui, 1, 10, 10, 50, 50, "x", 0);
  EXPECT_EQ(PixelsOf(s, 0).size(), 640u * 480u);
}

}  // namespace
}  // namespace ox
