// SDL2 as the window's library, loaded from the system when the first window opens:
// a run without a window (the key script, the help screen, the add-on) never loads it
// nor the dozens of libraries it pulls in. Only display.cpp uses this header.
#pragma once
#if OX_HAVE_SDL2
#include <SDL.h>

#include <string>

struct SDL_SysWMinfo;

namespace ox {

// The entry points the display calls, found by name in the loaded library. Each member
// has the type of the SDL function of the same name.
struct SdlLibrary {
  void* Handle = nullptr;
  // Set by WatchX11Connection's handlers: the X server reported an error or went away.
  bool ConnectionLost = false;
  decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&SDL_GetError) GetError = nullptr;
  decltype(&SDL_SetHintWithPriority) SetHintWithPriority = nullptr;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
  decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds = nullptr;
  decltype(&SDL_CreateWindow) CreateWindow = nullptr;
  decltype(&SDL_DestroyWindow) DestroyWindow = nullptr;
  decltype(&SDL_SetWindowMinimumSize) SetWindowMinimumSize = nullptr;
  // Declared by SDL_syswm.h, which brings Xlib's macros along: spelled out here.
  SDL_bool(SDLCALL* GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*) = nullptr;
  decltype(&SDL_CreateRenderer) CreateRenderer = nullptr;
  decltype(&SDL_DestroyRenderer) DestroyRenderer = nullptr;
  decltype(&SDL_RenderSetLogicalSize) RenderSetLogicalSize = nullptr;
  decltype(&SDL_RenderSetIntegerScale) RenderSetIntegerScale = nullptr;
  decltype(&SDL_CreateTexture) CreateTexture = nullptr;
  decltype(&SDL_DestroyTexture) DestroyTexture = nullptr;
  decltype(&SDL_LockTexture) LockTexture = nullptr;
  decltype(&SDL_UnlockTexture) UnlockTexture = nullptr;
  decltype(&SDL_SetRenderDrawColor) SetRenderDrawColor = nullptr;
  decltype(&SDL_RenderClear) RenderClear = nullptr;
  decltype(&SDL_RenderCopy) RenderCopy = nullptr;
  decltype(&SDL_RenderPresent) RenderPresent = nullptr;
  decltype(&SDL_StartTextInput) StartTextInput = nullptr;
  decltype(&SDL_PollEvent) PollEvent = nullptr;
  decltype(&SDL_WaitEventTimeout) WaitEventTimeout = nullptr;
};

// Loads libSDL2 and finds every entry point; false, with the reason, when the library
// is not installed or lacks one of them.
bool LoadSdlLibrary(SdlLibrary& sdl, std::string& why);

// Under X11: X errors and a lost connection no longer end the program (Xlib's own
// handlers call exit); they are noted in sdl.ConnectionLost, so that the display
// answers Esc and leaves the window alone. Nothing happens under other video drivers.
void WatchX11Connection(SdlLibrary& sdl, SDL_Window* window);

}  // namespace ox
#endif  // OX_HAVE_SDL2
