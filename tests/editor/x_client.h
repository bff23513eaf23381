// A few requests to an X server, as a window manager would send them. Kept apart:
// Xlib's header defines macros (None, Bool, Status) that clash with ordinary names.
#pragma once
#include <string>

namespace ox::test {

// Asks the window to close the way a window manager's close button does (the
// WM_DELETE_WINDOW message of the window manager protocols). The window is the
// decimal id xdotool prints. False when the server or libX11 cannot be reached.
bool AskWindowToClose(const std::string& display, const std::string& window);

}  // namespace ox::test
