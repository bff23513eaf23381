// The modal one-line text editor.
#pragma once
#include <string>

#include "platform/display.h"
#include "winlib/colour_scheme.h"

namespace ox {

// Opens the editor over (x, y), w x h (h below 19 is taken as 19), preset with initial
// (selected as a whole when not empty), and polls d's keys until Enter (returns the
// edited text) or Esc (returns initial). What it painted stays on the surface.
std::string EditLine(Ui& ui, Display& d, int x, int y, int w, int h, const std::string& initial);

}  // namespace ox
