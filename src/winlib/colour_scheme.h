// The window library's caller-owned state: the surface it paints on, the
// colour scheme every drawing operation reads at the time it draws, and the icon file
//. The library keeps nothing else: each operation paints at once and
// returns, and the caller repaints whatever it wants to change.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace ox {

// The 16 slots of the colour scheme, in the order SetColourScheme takes them.
struct ColourScheme {
  int ActiveTitleBar = 0;       // 1: title bar fill of an active window
  int InactiveTitleBar = 0;     // 2: title bar fill of an inactive window
  int ActiveTitleText = 0;      // 3
  int InactiveTitleText = 0;    // 4
  int Face = 0;                 // 5: client area, group boxes, panels, parts erased
  int Text = 0;                 // 6: labels, group titles, message lines, editor text
  int DarkEdge = 0;             // 7: outermost bottom-right line of 3-D borders
  int SelectionBackground = 0;  // 8: selected editor text, progress blocks
  int SelectionText = 0;        // 9: selected editor text, greyed check box inner box
  int DisabledText = 0;         // 10: greyed labels and marks, disabled buttons
  int ButtonFace = 0;           // 11: push buttons, sunken panel inner ring, tracks
  int ShadowEdge = 0;           // 12: the dark half of 3-D borders
  int HighlightEdge = 0;        // 13: the light half; the line editor's background
  int ButtonText = 0;           // 14: button labels, tab captions, check marks
  int ActiveGradient = -1;      // 15: blend colour of an active title bar; < 0 = off
  int InactiveGradient = -1;    // 16: the same for an inactive one
};

// The icon file given with SetIcons (windows.h): its bytes.
struct IconFile {
  bool Present = false;
  std::vector<uint8_t> Bytes;
};

// Everything the library's operations read. Owned by the caller, passed by reference.
struct Ui {
  Surface* Screen = nullptr;
  ColourScheme Scheme;
  IconFile Icons;
};

// A Ui painting on s (scheme all zero until SetColourScheme, no icon file).
inline Ui UiFor(Surface& s) {
  Ui ui;
  ui.Screen = &s;
  return ui;
}

// Replaces the whole scheme: slots 1 to 16 in the order of ColourScheme.
void SetColourScheme(Ui& ui, const std::array<int, 16>& slots);

}  // namespace ox
