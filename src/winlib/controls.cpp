/*
 * Paints buttons, boxes, scroll and progress bars, check marks and tabs straight onto ui.Screen,
 * which must be set before anything is drawn. Depth comes from painting order: a face is filled, a
 * whole box is drawn in one edge colour, and later lines cover two of its sides in another. Larger
 * controls are put together from DrawPushButton and DrawSunkenPanel, while DrawControl and
 * DrawPanel pick a painter by its kind number. No control is remembered between calls, so the
 * caller passes position, state and size each time; only DrawTabStrip may write a value back.
 */
#include "winlib/controls.h"

#include <algorithm>
#include <charconv>
#include <numbers>
#include <string>

#include "winlib/font.h"
#include "platform/rounding.h"

namespace ox {
namespace {

constexpr double kPi = std::numbers::pi;

// The label position of a push button (and of a sunken panel's centred label).
int LabelLeft(int x, int w, std::string_view label) {
  // Dividing by 2.0 keeps the half pixel for the rounding: a 41-pixel label on a 100-pixel button
  // leaves 59, and 29.5 becomes 30. A label wider than w gives a negative share and starts left of
  // x.
  return x + static_cast<int>(RoundHalfEven((w - TextWidth(label, false)) / 2.0));
}
// Centres a text line taken as 20 pixels high; with h = 25 the share is 2.5, which rounds to the
// even 2.
int LabelTop(int y, int h) { return y + static_cast<int>(RoundHalfEven((h - 20) / 2.0)); }

// The label of a scroll bar: its number of steps, at least 1.
int StepCount(std::string_view label) {
  // std::from_chars does not skip blanks, hence the loop below. It leaves steps at 0 when there is
  // no number or the number overflows an int, and the final max turns that, like a zero or
  // negative count, into 1, so ThumbFor never divides by zero.
  int steps = 0;
  size_t i = 0;
  while (i < label.size() && label[i] == ' ') ++i;
  std::from_chars(label.data() + i, label.data() + label.size(), steps);
  return std::max(steps, 1);
}

// The thumb of a scroll bar with a track of T pixels: its length L and offset o.
struct Thumb {
  int Length = 0;
  int Offset = 0;
  bool Shown = false;
};
// Position runs from 1 to 100, which is why it is scaled by (position - 1) / 99. With a track of
// 104, 10 steps and position 50, the length is 100 / 10 = 10 and the offset 90 * 49 / 99 = 44.5,
// rounded to 45. Position 1 gives offset 0 and position 100 gives 90, the furthest the thumb may
// go.
Thumb ThumbFor(int track, int steps, int position) {
  Thumb t;
  t.Length = static_cast<int>(RoundHalfEven((track - 4) / static_cast<double>(steps)));
  t.Offset = static_cast<int>(RoundHalfEven((track - t.Length - 4) * (position - 1) / 99.0));
  // Hides a thumb that would start at or past the end of its travel, as when so many steps round
  // the length to 0 and position is 100, or when the track is no longer than 4 pixels.
  t.Shown = t.Offset < track - 4;
  return t;
}

}  // namespace

void DrawGroupBox(Ui& ui, int x, int y, int w, int h, std::string_view label) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  // The fill starts 9 pixels above y because the label straddles the top edge. The shadow box and
  // the highlight box one pixel down and right together make an etched line, which reaches x + w +
  // 1 and y + h + 1.
  FillBox(s, x, y - 9, x + w, y + h, k.Face);
  DrawBox(s, x, y, x + w, y + h, k.ShadowEdge);
  DrawBox(s, x + 1, y + 1, x + w + 1, y + h + 1, k.HighlightEdge);
  if (!label.empty()) DrawText(s, label, x + 5, y - 9, k.Text, false, false, k.Face, w - 10);
}

// States other than the two pressed ones are drawn raised; a disabled button differs only in its
// label colour. Column x + w + 1 and row y + h + 1 lie outside the given size and are painted by
// the raised and the framed forms, not by the plain pressed one.
void DrawPushButton(Ui& ui, int x, int y, int w, int h, std::string_view label, int state) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  // 1. The face.
  FillBox(s, x, y, x + w, y + h, k.ButtonFace);
  int labelX = LabelLeft(x, w, label);
  int labelY = LabelTop(y, h);
  if (state == kButtonPressed || state == kButtonPressedFramed) {
    // 3. Sunken; the label one pixel further right and down.
    if (state == kButtonPressedFramed) DrawBox(s, x, y, x + w + 1, y + h + 1, k.HighlightEdge);
    // The dark lines come after the frame because they share its top row and left column, leaving
    // the highlight visible only at the right and bottom.
    DrawLine(s, x + 1, y + 1, x + 1, y + h, k.ShadowEdge);
    DrawLine(s, x + 1, y + 1, x + w, y + 1, k.ShadowEdge);
    DrawLine(s, x, y, x + w, y, k.DarkEdge);
    DrawLine(s, x, y, x, y + h, k.DarkEdge);
    ++labelX;
    ++labelY;
  } else {
    // 2. Raised, with the dark line just outside.
    DrawBox(s, x, y, x + w, y + h, k.ShadowEdge);
    DrawLine(s, x, y, x + w, y, k.HighlightEdge);
    DrawLine(s, x, y, x, y + h, k.HighlightEdge);
    DrawLine(s, x + w + 1, y + h + 1, x + w + 1, y, k.DarkEdge);
    DrawLine(s, x, y + h + 1, x + w + 1, y + h + 1, k.DarkEdge);
  }
  // 4. The label.
  const int colour = state == kButtonDisabled ? k.DisabledText : k.ButtonText;
  DrawText(s, label, labelX, labelY, colour, false, true, 0, w - 4);
}

void DrawSunkenPanel(Ui& ui, int x, int y, int w, int h, std::string_view label) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  FillBox(s, x, y, x + w, y + h, k.Face);
  // The inner ring is drawn whole in the button colour, then its top and left are covered by the
  // dark lines below. The highlight comes last and so owns the outer right and bottom corners.
  DrawBox(s, x + 1, y + 1, x + w - 1, y + h - 1, k.ButtonFace);
  DrawLine(s, x, y, x + w - 1, y, k.ShadowEdge);
  DrawLine(s, x, y, x, y + h - 1, k.ShadowEdge);
  DrawLine(s, x + 1, y + 1, x + w - 2, y + 1, k.DarkEdge);
  DrawLine(s, x + 1, y + 1, x + 1, y + h - 2, k.DarkEdge);
  DrawLine(s, x + w, y + h, x + w, y, k.HighlightEdge);
  DrawLine(s, x + w, y + h, x, y + h, k.HighlightEdge);
  if (!label.empty()) DrawText(s, label, LabelLeft(x, w, label), LabelTop(y, h), k.Text, false, true, 0, w - 4);
}

void DrawVerticalScrollBar(Ui& ui, int x, int y, int w, int h, std::string_view steps, int position, bool thumbHigher) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  // 1. The track, hatched.
  FillBox(s, x, y, x + w + 1, y + h, k.ButtonFace);
  // The buttons start at x + 1, so their own outer dark line falls on this same column.
  DrawLine(s, x + w + 2, y, x + w + 2, y + h, k.DarkEdge);
  // Each stroke falls w - 1 pixels, so the last one may start no lower than y + h - w: with w = 16
  // and h = 200 that is y + 184, ending at y + 199. The arrow buttons are painted afterwards and
  // cover both ends of the hatching.
  for (int t = y; t <= y + h - w; t += 2) DrawLine(s, x + 1, t, x + w, t + w - 1, k.HighlightEdge);
  // 2. The arrow buttons.
  DrawPushButton(ui, x + 1, y, w, w, std::string(1, kGlyphUpArrow), kButtonNormal);
  DrawPushButton(ui, x + 1, y + h - w, w, w, std::string(1, kGlyphDownArrow), kButtonNormal);
  // 3. The thumb.
  const int track = h - 2 * w;
  // The track is what the two square buttons leave, 168 pixels for h = 200 and w = 16. At position
  // 100 the thumb's bottom edge comes to y + h - w - 1, or one pixel higher with thumbHigher.
  const Thumb thumb = ThumbFor(track, StepCount(steps), position);
  if (thumb.Shown) {
    DrawPushButton(ui, x + 1, y + w + thumb.Offset + (thumbHigher ? 2 : 3), w, thumb.Length, "", kButtonNormal);
  }
}

void DrawHorizontalScrollBar(Ui& ui, int x, int y, int w, int h, std::string_view steps, int position) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  // Kind 4 turned by a quarter: x and y, w and h exchange their parts.
  FillBox(s, x, y, x + w, y + h + 1, k.ButtonFace);
  DrawLine(s, x, y + h + 2, x + w, y + h + 2, k.DarkEdge);
  for (int t = x; t <= x + w - h; t += 2) DrawLine(s, t, y + 1, t + h - 1, y + h, k.HighlightEdge);
  DrawPushButton(ui, x, y + 1, h, h, std::string(1, kGlyphLeftTriangle), kButtonNormal);
  DrawPushButton(ui, x + w - h, y + 1, h, h, std::string(1, kGlyphRightTriangle), kButtonNormal);
  const int track = w - 2 * h;
  // The label again holds the step count. With w = 200, h = 16, 5 steps and position 50, the track
  // is 168, the thumb 33 long and its offset 65, so it starts at x + 84.
  const Thumb thumb = ThumbFor(track, StepCount(steps), position);
  if (thumb.Shown) DrawPushButton(ui, x + h + thumb.Offset + 3, y + 1, thumb.Length, h, "", kButtonNormal);
}

void DrawProgressBar(Ui& ui, int x, int y, int w, int h, std::string_view label, int percent, bool solid) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  // The label is never written as text here: whether it is empty decides only if the border is
  // drawn and how much is cleared at 0 percent.
  percent = std::clamp(percent, 0, 100);
  if (percent > 0) {
    // 1. The done part, then the rest in the face colour.
    const int f = static_cast<int>(RoundHalfEven((w - 4) * percent / 100.0));
    if (solid) {
      FillBox(s, x + 2, y + 2, x + f + 2, y + h - 3, k.SelectionBackground);
    } else {
      // Blocks are 4 pixels long at a spacing of 6, and the last one may run past f. The face fill
      // that follows cuts it at x + f and also wipes blocks left from a higher percentage: for f =
      // 45 the block at 44 is cut after its first pixel.
      for (int g = 2; g <= f; g += 6) FillBox(s, x + g, y + 2, x + g + 4, y + h - 3, k.SelectionBackground);
    }
    FillBox(s, x + f, y + 2, x + w - 2, y + h - 3, k.Face);
  } else if (!label.empty()) {
    // 2. Nothing done: cleared.
    FillBox(s, x, y, x + w, y + h, k.Face);
  } else {
    FillBox(s, x + 2, y + 2, x + w - 2, y + h - 3, k.Face);
  }
  // 3. The border, asked for by a label.
  if (!label.empty()) {
    // Drawn after the fills because at 0 percent the clearing covers the border's area too.
    DrawBox(s, x, y, x + w, y + h, k.ShadowEdge);
    DrawLine(s, x + w, y + h, x + w, y, k.HighlightEdge);
    DrawLine(s, x + w, y + h, x, y + h, k.HighlightEdge);
  }
}

void DrawCheckBox(Ui& ui, int x, int y, std::string_view label, int state) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  const std::string mark(1, kGlyphCheckMark);
  if (state == kGreyedUnchecked || state == kGreyedChecked) {
    // 2. Greyed: a light square, the label engraved.
    FillBox(s, x, y + 2, x + 14, y + 16, k.HighlightEdge);
    if (!label.empty()) {
      // The light copy must come first: it is offset one pixel to the right and carries the face
      // background, and the grey copy is then laid over it without one.
      DrawText(s, label, x + 19, y, k.HighlightEdge, false, false, k.Face, 0);
      DrawText(s, label, x + 18, y, k.DisabledText, false, true, 0, 0);
    }
    if (state == kGreyedChecked) DrawText(s, mark, x + 1, y - 2, k.DisabledText, false, true, 0, 0);
    DrawBox(s, x + 1, y + 3, x + 13, y + 15, k.SelectionText);
  } else {
    // 1. Normal.
    FillBox(s, x, y + 2, x + 14, y + 16, k.Face);
    if (!label.empty()) DrawText(s, label, x + 18, y, k.Text, false, false, k.Face, 0);
    if (state == kChecked) DrawText(s, mark, x + 1, y - 2, k.ButtonText, false, true, 0, 0);
    // Only the right and bottom of this inner box stay visible, since the dark lines further down
    // cover its top and left.
    DrawBox(s, x + 1, y + 3, x + 13, y + 15, k.HighlightEdge);
  }
  // 3. The sunken edges.
  DrawLine(s, x, y + 2, x + 13, y + 2, k.ShadowEdge);
  DrawLine(s, x, y + 2, x, y + 17, k.ShadowEdge);
  DrawLine(s, x + 1, y + 3, x + 12, y + 3, k.DarkEdge);
  DrawLine(s, x + 1, y + 3, x + 1, y + 14, k.DarkEdge);
}

void DrawRadioButton(Ui& ui, int x, int y, std::string_view label, bool selected) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  const int cx = x + 6;
  const int cy = y + 9;
  // The ring is drawn before the fill so that the fill has a closed edge of its own colour to stop
  // at; the dot below follows the same order.
  DrawCircle(s, cx, cy, 4, k.ButtonFace);
  FloodFill(s, cx, cy, k.ButtonFace, k.ButtonFace);
  // Angles run counter-clockwise from the right, so 45 to 225 degrees shades the upper left half.
  DrawArc(s, cx, cy, 5, kPi / 4, 5 * kPi / 4, k.ShadowEdge);
  if (selected) {
    DrawCircle(s, cx, cy, 2, k.ButtonText);
    FloodFill(s, cx, cy, k.ButtonText, k.ButtonText);
  }
  DrawText(s, label, x + 13, y, k.Text, false, false, k.Face, 0);
}

void DrawDropDownBox(Ui& ui, int x, int y, int w, int h, std::string_view label) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  DrawSunkenPanel(ui, x, y, w, h, "");
  // The panel gets an empty label because its own would be centred; this text starts at the left.
  // For w = 120 and h = 24 it is limited to 92 pixels, ending at x + 94, and the 20-pixel button
  // begins at x + 98.
  DrawText(s, label, x + 2, LabelTop(y, h), k.Text, false, true, 0, w - h - 4);
  const std::string arrow = {kKerningStep, kKerningStep, '&', kGlyphDownArrow};
  DrawPushButton(ui, x + w - h + 2, y + 2, h - 4, h - 4, arrow, kButtonNormal);
}

// What state means depends on the kind: a button or check state, a scroll position, a percentage,
// or 1 for a selected radio button. For scroll bars the label is the step count. An unknown kind
// draws nothing.
void DrawControl(Ui& ui, int kind, int x, int y, int w, int h, std::string_view label, int state) {
  switch (kind) {
    case kGroupBox: DrawGroupBox(ui, x, y, w, h, label); break;
    case kPushButton: DrawPushButton(ui, x, y, w, h, label, state); break;
    case kSunkenPanel: DrawSunkenPanel(ui, x, y, w, h, label); break;
    case kVerticalScrollBar: DrawVerticalScrollBar(ui, x, y, w, h, label, state, false); break;
    case kProgressBar: DrawProgressBar(ui, x, y, w, h, label, state, false); break;
    case kCheckBox: DrawCheckBox(ui, x, y, label, state); break;
    case kRadioButton: DrawRadioButton(ui, x, y, label, state == 1); break;
    case kHorizontalScrollBar: DrawHorizontalScrollBar(ui, x, y, w, h, label, state); break;
    case kDropDownBox: DrawDropDownBox(ui, x, y, w, h, label); break;
    case kVerticalScrollBarHigh: DrawVerticalScrollBar(ui, x, y, w, h, label, state, true); break;
    case kSolidProgressBar: DrawProgressBar(ui, x, y, w, h, label, state, true); break;
    default: break;
  }
}

void DrawTabStrip(Ui& ui, int x, int y, int w, int h, std::string_view captions, int& selected) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  // 1. The face and the page body's border.
  FillBox(s, x, y - 2, x + w, y + h, k.Face);
  DrawLine(s, x, y + 20, x, y + h, k.HighlightEdge);
  DrawLine(s, x, y + 20, x + w, y + 20, k.HighlightEdge);
  DrawLine(s, x, y + h, x + w, y + h, k.DarkEdge);
  DrawLine(s, x + w, y + 20, x + w, y + h, k.DarkEdge);
  DrawLine(s, x + 1, y + h - 1, x + w - 1, y + h - 1, k.ShadowEdge);
  DrawLine(s, x + w - 1, y + 20, x + w - 1, y + h - 1, k.ShadowEdge);
  // 2. A selected number past the last tab becomes 1.
  const int n = static_cast<int>(std::count(captions.begin(), captions.end(), '|')) + 1;
  // The correction reaches the caller through the reference: with "A|B|C" there are three tabs,
  // and 4 becomes 1. A number below 1 is left alone and no tab is drawn selected.
  if (selected > n) selected = 1;
  // 3. The tabs, left to right.
  int pen = selected == 1 ? x : x + 2;
  int i = 1;
  size_t start = 0;
  for (;;) {
    const size_t bar = captions.find('|', start);
    const std::string_view caption =
        captions.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    DrawTab(ui, pen, y, caption, i == selected);
    // A tab covers columns pen to pen + width + 9, so the next starts right beside it. Nothing
    // here stops the row at x + w; the captions must fit.
    pen += TextWidth(caption, false) + 10;
    if (bar == std::string_view::npos) break;
    start = bar + 1;
    ++i;
  }
}

void DrawTab(Ui& ui, int x, int y, std::string_view caption, bool selected) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  const int W = TextWidth(caption, false);
  if (selected) {
    // Two pixels taller, open towards the page.
    DrawLine(s, x, y, x, y + 19, k.HighlightEdge);
    DrawPoint(s, x + 1, y - 1, k.HighlightEdge);
    DrawLine(s, x + 2, y - 2, x + W + 7, y - 2, k.HighlightEdge);
    DrawPoint(s, x + W + 8, y - 1, k.DarkEdge);
    DrawLine(s, x + W + 9, y, x + W + 9, y + 19, k.DarkEdge);
    DrawLine(s, x + W + 8, y, x + W + 8, y + 19, k.ShadowEdge);
    // Covers the page's top line under the tab with the face colour, so the strip must draw its
    // page border before its tabs.
    DrawLine(s, x + 1, y + 20, x + W + 7, y + 20, k.Face);
    DrawText(s, caption, x + 5, y - 1, k.ButtonText, false, true, 0, 0);
  } else {
    DrawLine(s, x, y + 2, x, y + 19, k.HighlightEdge);
    DrawPoint(s, x + 1, y + 1, k.HighlightEdge);
    DrawLine(s, x + 2, y, x + W + 7, y, k.HighlightEdge);
    DrawPoint(s, x + W + 8, y + 1, k.DarkEdge);
    DrawLine(s, x + W + 9, y + 2, x + W + 9, y + 19, k.DarkEdge);
    DrawLine(s, x + W + 8, y + 2, x + W + 8, y + 19, k.ShadowEdge);
    DrawText(s, caption, x + 5, y, k.ButtonText, false, true, 0, 0);
  }
}

void DrawPlainBox(Ui& ui, int x, int y, int w, int h, bool sunken) {
  Surface& s = *ui.Screen;
  const ColourScheme& k = ui.Scheme;
  const int box = sunken ? k.HighlightEdge : k.ShadowEdge;
  const int topLeft = sunken ? k.ShadowEdge : k.HighlightEdge;
  // Nothing is filled, so whatever was inside the box stays.
  DrawBox(s, x, y, x + w, y + h, box);
  DrawLine(s, x, y, x + w, y, topLeft);
  DrawLine(s, x, y, x, y + h, topLeft);
}

void DrawRoundedOutline(Ui& ui, int x, int y, int w, int h, int colour) {
  Surface& s = *ui.Screen;
  // The corners given by x, y, w and h are the centres of arcs of radius 4, so the outline reaches
  // 4 pixels beyond them on each side: w = 100 spans x - 4 to x + 104. The colour is used
  // directly, not looked up in the scheme.
  DrawArc(s, x, y, 4, kPi / 2, kPi, colour);
  DrawArc(s, x, y + h, 4, kPi, 3 * kPi / 2, colour);
  DrawArc(s, x + w, y, 4, 0, kPi / 2, colour);
  DrawArc(s, x + w, y + h, 4, 3 * kPi / 2, 2 * kPi, colour);
  DrawLine(s, x, y - 4, x + w, y - 4, colour);
  DrawLine(s, x - 4, y + h, x - 4, y, colour);
  DrawLine(s, x + w + 4, y, x + w + 4, y + h, colour);
  DrawLine(s, x, y + h + 4, x + w, y + h + 4, colour);
}

// Value is the selected tab for a strip, a flag for a single tab or plain box, and a colour for
// the rounded outline; only the strip can change it.
void DrawPanel(Ui& ui, int kind, int x, int y, int w, int h, std::string_view text, int& value) {
  switch (kind) {
    case kTabStrip: DrawTabStrip(ui, x, y, w, h, text, value); break;
    case kTab: DrawTab(ui, x, y, text, value != 0); break;
    case kPlainBox: DrawPlainBox(ui, x, y, w, h, value != 0); break;
    case kRoundedOutline: DrawRoundedOutline(ui, x, y, w, h, value); break;
    default: break;
  }
}

}  // namespace ox
