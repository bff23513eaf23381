#include "platform/display_sdl.h"

#if OX_HAVE_SDL2
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <iostream>
#include <type_traits>

namespace ox {
namespace {

static_assert(std::is_same_v<decltype(SdlLibrary::GetWindowWMInfo), decltype(&SDL_GetWindowWMInfo)>);

// The library's file name as the system installs it (the development link libSDL2.so
// may be missing on a game master's machine).
constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

template <typename Entry>
bool Find(SdlLibrary& sdl, Entry& entry, const char* name, std::string& why) {
  entry = reinterpret_cast<Entry>(::dlsym(sdl.Handle, name));
  if (!entry) why = std::string(kSdlLibraryName) + " has no " + name;
  return entry != nullptr;
}

// Xlib reports errors through process-wide handlers that carry no pointer of the
// caller's; the flag of the one window is kept here for them.
bool* X11Lost = nullptr;

int OnX11Error(::Display*, XErrorEvent* e) {
  if (X11Lost && !*X11Lost)
    std::cerr << "the window's X server reported error " << static_cast<int>(e->error_code)
              << ": the window is taken as closed\n";
  if (X11Lost) *X11Lost = true;
  return 0;
}

// Called first when the connection breaks; the exit handler below then keeps Xlib
// from ending the program.
int OnX11ConnectionBroken(::Display*) { return 0; }

void OnX11ConnectionGone(::Display*, void* lost) {
  if (!*static_cast<bool*>(lost)) std::cerr << "the connection to the X server was lost\n";
  *static_cast<bool*>(lost) = true;
}

}  // namespace

bool LoadSdlLibrary(SdlLibrary& sdl, std::string& why) {
  if (sdl.Handle) return true;
  sdl.Handle = ::dlopen(kSdlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!sdl.Handle) {
    const char* e = ::dlerror();
    why = e ? e : std::string(kSdlLibraryName) + " cannot be loaded";
    return false;
  }
  const bool all =
      Find(sdl, sdl.InitSubSystem, "SDL_InitSubSystem", why) &&
      Find(sdl, sdl.QuitSubSystem, "SDL_QuitSubSystem", why) && Find(sdl, sdl.GetError, "SDL_GetError", why) &&
      Find(sdl, sdl.SetHintWithPriority, "SDL_SetHintWithPriority", why) &&
      Find(sdl, sdl.GetCurrentVideoDriver, "SDL_GetCurrentVideoDriver", why) &&
      Find(sdl, sdl.GetDisplayUsableBounds, "SDL_GetDisplayUsableBounds", why) &&
      Find(sdl, sdl.CreateWindow, "SDL_CreateWindow", why) && Find(sdl, sdl.DestroyWindow, "SDL_DestroyWindow", why) &&
      Find(sdl, sdl.SetWindowMinimumSize, "SDL_SetWindowMinimumSize", why) &&
      Find(sdl, sdl.GetWindowWMInfo, "SDL_GetWindowWMInfo", why) &&
      Find(sdl, sdl.CreateRenderer, "SDL_CreateRenderer", why) &&
      Find(sdl, sdl.DestroyRenderer, "SDL_DestroyRenderer", why) &&
      Find(sdl, sdl.RenderSetLogicalSize, "SDL_RenderSetLogicalSize", why) &&
      Find(sdl, sdl.RenderSetIntegerScale, "SDL_RenderSetIntegerScale", why) &&
      Find(sdl, sdl.CreateTexture, "SDL_CreateTexture", why) &&
      Find(sdl, sdl.DestroyTexture, "SDL_DestroyTexture", why) && Find(sdl, sdl.LockTexture, "SDL_LockTexture", why) &&
      Find(sdl, sdl.UnlockTexture, "SDL_UnlockTexture", why) &&
      Find(sdl, sdl.SetRenderDrawColor, "SDL_SetRenderDrawColor", why) &&
      Find(sdl, sdl.RenderClear, "SDL_RenderClear", why) && Find(sdl, sdl.RenderCopy, "SDL_RenderCopy", why) &&
      Find(sdl, sdl.RenderPresent, "SDL_RenderPresent", why) &&
      Find(sdl, sdl.StartTextInput, "SDL_StartTextInput", why) && Find(sdl, sdl.PollEvent, "SDL_PollEvent", why) &&
      Find(sdl, sdl.WaitEventTimeout, "SDL_WaitEventTimeout", why);
  if (!all) {
    // The library stays loaded: other threads it started may still run its code.
    sdl.Handle = nullptr;
    return false;
  }
  return true;
}

void WatchX11Connection(SdlLibrary& sdl, SDL_Window* window) {
  bool* lost = &sdl.ConnectionLost;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl.GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // The X library SDL loaded for the window; nothing is loaded here.
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  using ErrorHandler = decltype(&XSetErrorHandler);
  using IoErrorHandler = decltype(&XSetIOErrorHandler);
  using IoExitHandler = decltype(&XSetIOErrorExitHandler);
  auto setError = reinterpret_cast<ErrorHandler>(::dlsym(x11, "XSetErrorHandler"));
  auto setIoError = reinterpret_cast<IoErrorHandler>(::dlsym(x11, "XSetIOErrorHandler"));
  // libX11 1.7 and later: without it a lost connection still ends the program.
  auto setIoExit = reinterpret_cast<IoExitHandler>(::dlsym(x11, "XSetIOErrorExitHandler"));
  X11Lost = lost;
  if (setError) setError(OnX11Error);
  if (setIoExit && setIoError) {
    setIoError(OnX11ConnectionBroken);
    setIoExit(info.info.x11.display, OnX11ConnectionGone, lost);
  }
  ::dlclose(x11);
}

}  // namespace ox
#endif  // OX_HAVE_SDL2
