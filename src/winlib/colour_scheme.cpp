/*
 * Copies sixteen colour numbers by position into the caller's scheme, from slots[0] for
 * ActiveTitleBar to slots[15] for InactiveGradient; nothing is repainted, so new colours show only
 * in later drawing.
 */
#include "winlib/colour_scheme.h"

namespace ox {

void SetColourScheme(Ui& ui, const std::array<int, 16>& slots) {
  ColourScheme& c = ui.Scheme;
  c.ActiveTitleBar = slots[0];
  c.InactiveTitleBar = slots[1];
  c.ActiveTitleText = slots[2];
  c.InactiveTitleText = slots[3];
  c.Face = slots[4];
  c.Text = slots[5];
  c.DarkEdge = slots[6];
  c.SelectionBackground = slots[7];
  c.SelectionText = slots[8];
  c.DisabledText = slots[9];
  c.ButtonFace = slots[10];
  c.ShadowEdge = slots[11];
  c.HighlightEdge = slots[12];
  c.ButtonText = slots[13];
  c.ActiveGradient = slots[14];
  c.InactiveGradient = slots[15];
}

}  // namespace ox
