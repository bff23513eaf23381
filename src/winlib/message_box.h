// The modal message box.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/display.h"
#include "winlib/colour_scheme.h"

namespace ox {

// The size MessageBox gives its window for this title, body and type.
struct MessageBoxSize {
  int Width = 0;
  int Height = 0;
};
MessageBoxSize MessageBoxSizeFor(std::string_view title, std::string_view body, int type);

// Shows a centred window with a close mark, the title, the body's lines (separated by
// "|"; a line starting with "^" is bold), icon (0 none) and an "&Ok" button; discards
// the keys typed before, then polls d until Enter, Esc, "O" or "o". Returns 0. What it
// painted stays on the surface.
int MessageBox(Ui& ui, Display& d, std::string_view title, std::string_view body, int type, int32_t icon);

}  // namespace ox
