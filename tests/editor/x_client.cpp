/*
 * Sends one close message to a window over a short-lived connection of its own, through Xlib
 * functions looked up by name at run time.
 */
#include "x_client.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>

namespace ox::test {

bool AskWindowToClose(const std::string& display, const std::string& window) {
  // libX11 is there wherever the editor's SDL is; the test does not link it.
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  auto open = reinterpret_cast<decltype(&XOpenDisplay)>(::dlsym(x11, "XOpenDisplay"));
  auto atom = reinterpret_cast<decltype(&XInternAtom)>(::dlsym(x11, "XInternAtom"));
  auto send = reinterpret_cast<decltype(&XSendEvent)>(::dlsym(x11, "XSendEvent"));
  auto close = reinterpret_cast<decltype(&XCloseDisplay)>(::dlsym(x11, "XCloseDisplay"));
  bool sent = false;
  if (open && atom && send && close) {
    if (::Display* dpy = open(display.c_str())) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = std::strtoul(window.c_str(), nullptr, 10);
      e.xclient.message_type = atom(dpy, "WM_PROTOCOLS", False);
      // Format 32 data is an array of longs even where a long has 64 bits, hence the cast of the
      // atom below.
      e.xclient.format = 32;
      e.xclient.data.l[0] = static_cast<long>(atom(dpy, "WM_DELETE_WINDOW", False));
      e.xclient.data.l[1] = CurrentTime;
      // With no event mask the server hands the event to the client that created the window, here
      // the program to be closed.
      sent = send(dpy, e.xclient.window, False, NoEventMask, &e) != 0;
      close(dpy);  // flushes the request
    }
  }
  ::dlclose(x11);
  return sent;
}

}  // namespace ox::test
