// Controls and panels. Each is one free function that paints at once with
// the current colour scheme and returns; none keeps state or reads keys. DrawControl
// and DrawPanel choose one of the named functions by its kind number (ControlKind,
// PanelKind).
#pragma once
#include <string_view>

#include "winlib/colour_scheme.h"

namespace ox {

enum ControlKind : int {
  kGroupBox = 1,
  kPushButton = 2,
  kSunkenPanel = 3,
  kVerticalScrollBar = 4,
  kProgressBar = 5,
  kCheckBox = 6,
  kRadioButton = 7,
  kHorizontalScrollBar = 8,
  kDropDownBox = 9,
  kVerticalScrollBarHigh = 10,  // thumb one pixel higher
  kSolidProgressBar = 11,
};

enum PanelKind : int {
  kTabStrip = 2,
  kTab = 3,
  kPlainBox = 4,
  kRoundedOutline = 5,
};

// Push button states.
enum ButtonState : int { kButtonNormal = 0, kButtonPressed = 1, kButtonPressedFramed = 2, kButtonDisabled = 3 };
// Check box states.
enum CheckState : int { kUnchecked = 0, kChecked = 1, kGreyedUnchecked = 2, kGreyedChecked = 3 };

// Kind-numbered interface: kinds 1 to 11 (ControlKind); other kinds paint nothing.
void DrawControl(Ui& ui, int kind, int x, int y, int w, int h, std::string_view label, int state);

// Kind-numbered interface: kinds 2 to 5 (PanelKind). For the tab strip value is the
// selected tab, set to 1 when it exceeds the number of tabs; for one tab it is the
// selected flag; for the plain box nonzero = sunken; for the outline the colour.
void DrawPanel(Ui& ui, int kind, int x, int y, int w, int h, std::string_view text, int& value);
inline void DrawPanel(Ui& ui, int kind, int x, int y, int w, int h, std::string_view text, int&& value) {
  DrawPanel(ui, kind, x, y, w, h, text, value);
}

// The controls, one function each.
void DrawGroupBox(Ui& ui, int x, int y, int w, int h, std::string_view label);
void DrawPushButton(Ui& ui, int x, int y, int w, int h, std::string_view label, int state);
void DrawSunkenPanel(Ui& ui, int x, int y, int w, int h, std::string_view label);
// steps: the label's decimal number of steps; position 1 to 100. thumbHigher: kind 10.
void DrawVerticalScrollBar(Ui& ui, int x, int y, int w, int h, std::string_view steps, int position,
                           bool thumbHigher = false);
void DrawHorizontalScrollBar(Ui& ui, int x, int y, int w, int h, std::string_view steps, int position);
// percent 0 to 100; a non-empty label (not shown) asks for the border. solid: kind 11.
void DrawProgressBar(Ui& ui, int x, int y, int w, int h, std::string_view label, int percent, bool solid = false);
void DrawCheckBox(Ui& ui, int x, int y, std::string_view label, int state);
void DrawRadioButton(Ui& ui, int x, int y, std::string_view label, bool selected);
void DrawDropDownBox(Ui& ui, int x, int y, int w, int h, std::string_view label);

// The panels.
// captions separated by "|"; selected from 1, set to 1 when it exceeds the count.
void DrawTabStrip(Ui& ui, int x, int y, int w, int h, std::string_view captions, int& selected);
void DrawTab(Ui& ui, int x, int y, std::string_view caption, bool selected);
void DrawPlainBox(Ui& ui, int x, int y, int w, int h, bool sunken);
void DrawRoundedOutline(Ui& ui, int x, int y, int w, int h, int colour);

}  // namespace ox
