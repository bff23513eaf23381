#include "platform/display.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "platform/display_sdl.h"
#include "platform/fault.h"
#include "platform/key_script.h"
#include "platform/png_writer.h"

namespace ox {
namespace {

// Set by the signal handler of AnswerEndSignalsWithEsc: signals are the process's, and a
// handler can reach nothing but such a flag.
volatile std::sig_atomic_t EndSignal = 0;

void NoteEndSignal(int) { EndSignal = 1; }

int64_t NowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

constexpr int64_t kEmptyPollNanos = int64_t{kEmptyPollMicroseconds} * 1000;
constexpr int64_t kPresentEveryNanos = 16'000'000;  // about 60 frames a second
constexpr int64_t kPumpEveryNanos = 1'000'000;      // window events read every millisecond
constexpr int64_t kShortestSleepNanos = 1'000'000;
constexpr int64_t kMostPacingDebtNanos = 10'000'000;

// Empty polls come at a steady rate of one per PollPauseMicroseconds, whatever the cost
// of the loop around them: each one moves the time of the next on by the pause, and the
// poll sleeps until then once that is a millisecond ahead (ten polls of 100 us share one
// sleep, which keeps the wake-ups few and the process idle).
void PaceEmptyPoll(Display& d) {
  if (d.PollPauseMicroseconds <= 0) return;
  const int64_t now = NowNanos();
  if (d.NextPollAt < now - kMostPacingDebtNanos) d.NextPollAt = now;
  d.NextPollAt += static_cast<int64_t>(d.PollPauseMicroseconds) * 1000;
  if (d.NextPollAt - now >= kShortestSleepNanos) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(d.NextPollAt - now));
  }
}

// The window can no longer deliver keys: closed, gone, or the program asked to end.
bool WindowEnded(const Display& d) { return d.WindowClosed || !d.Window || DisplayLost(d) || EndSignal; }

#if OX_HAVE_SDL2

void TypeByte(Display& d, int byte) { d.TypedBytes.push_back(byte); }
void TypeExtended(Display& d, int scanCode) {
  d.TypedBytes.push_back(0);
  d.TypedBytes.push_back(scanCode);
}

// Code page 437 bytes of the few non-ASCII letters the stroke font draws.
int Cp437Of(uint32_t codePoint) {
  switch (codePoint) {
    case 0xE0: return 0x85;  // a grave
    case 0xE8: return 0x8A;  // e grave
    case 0xEC: return 0x8D;  // i grave
    case 0xF2: return 0x95;  // o grave
    case 0xF9: return 0x97;  // u grave
    case 0xC8: return 0xD4;  // E grave (code page 850)
    default: return codePoint >= 32 && codePoint <= 126 ? static_cast<int>(codePoint) : -1;
  }
}

void TypeText(Display& d, const char* utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    uint32_t cp = *p;
    int extra = 0;
    if (cp >= 0xF0)
      cp &= 0x07, extra = 3;
    else if (cp >= 0xE0)
      cp &= 0x0F, extra = 2;
    else if (cp >= 0xC0)
      cp &= 0x1F, extra = 1;
    ++p;
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p) cp = (cp << 6) | (*p & 0x3F);
    const int byte = Cp437Of(cp);
    if (byte > 0) TypeByte(d, byte);
  }
}

void TypeKeyDown(Display& d, const SDL_KeyboardEvent& e) {
  const SDL_Keycode sym = e.keysym.sym;
  const Uint16 mod = e.keysym.mod;
  const bool alt = (mod & KMOD_ALT) != 0 && (mod & KMOD_MODE) == 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  d.SkipNextText = false;
  if (sym >= SDLK_a && sym <= SDLK_z && (alt || ctrl)) {
    if (alt)
      TypeExtended(d, LetterScanCode(static_cast<char>('a' + (sym - SDLK_a))));
    else
      TypeByte(d, 1 + (sym - SDLK_a));
    d.SkipNextText = true;
    return;
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: TypeByte(d, kKeyEnter); break;
    case SDLK_ESCAPE: TypeByte(d, kKeyEsc); break;
    case SDLK_TAB:
      if (mod & KMOD_SHIFT)
        TypeExtended(d, 15);
      else
        TypeByte(d, kKeyTab);
      break;
    case SDLK_BACKSPACE: TypeByte(d, kKeyBackspace); break;
    case SDLK_UP: TypeExtended(d, kScanUp); break;
    case SDLK_DOWN: TypeExtended(d, kScanDown); break;
    case SDLK_LEFT: TypeExtended(d, kScanLeft); break;
    case SDLK_RIGHT: TypeExtended(d, kScanRight); break;
    case SDLK_HOME: TypeExtended(d, kScanHome); break;
    case SDLK_END: TypeExtended(d, kScanEnd); break;
    case SDLK_DELETE: TypeExtended(d, kScanDel); break;
    case SDLK_PAGEUP: TypeExtended(d, 73); break;
    case SDLK_PAGEDOWN: TypeExtended(d, 81); break;
    case SDLK_INSERT: TypeExtended(d, 82); break;
    default:
      if (sym >= SDLK_F1 && sym <= SDLK_F10) TypeExtended(d, 59 + (sym - SDLK_F1));
      break;  // printable keys arrive as text events
  }
}

void CloseAsAsked(Display& d) {
  if (!DisplayLost(d)) d.ClosedWhileSound = true;
  d.WindowClosed = true;
}

void HandleWindowEvent(Display& d, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: CloseAsAsked(d); break;
    case SDL_KEYDOWN: TypeKeyDown(d, e.key); break;
    case SDL_TEXTINPUT:
      if (d.SkipNextText)
        d.SkipNextText = false;
      else
        TypeText(d, e.text.text);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) CloseAsAsked(d);
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        PresentFrame(d);
      }
      break;
    default: break;
  }
}

void PumpWindowEvents(Display& d) {
  SDL_Event e;
  while (!DisplayLost(d) && d.Sdl->PollEvent(&e)) HandleWindowEvent(d, e);
}

// SDL's video drivers that open no window anyone can see: SDL falls back to them when
// it finds no display (or is told to use them).
bool ShowsNothing(const std::string& driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

// KMSDRM draws on the console but reads the keyboard through /dev/input: without a
// readable event device no key would ever arrive.
bool CanReadAKeyboard() {
  DIR* dir = ::opendir("/dev/input");
  if (!dir) return false;
  bool found = false;
  while (dirent* e = ::readdir(dir)) {
    if (std::strncmp(e->d_name, "event", 5) != 0) continue;
    const int fd = ::open((std::string("/dev/input/") + e->d_name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::string DisplayVariable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!wayland || !*wayland)) return "DISPLAY is not set";
  if (x && *x) return std::string("DISPLAY is ") + x;
  return std::string("WAYLAND_DISPLAY is ") + wayland;
}

#endif  // OX_HAVE_SDL2

// Whether the surface differs from what the window shows.
[[maybe_unused]] bool SurfaceChanged(const Display& d) {
  return d.Screen && (d.ShownPixels != d.Screen->Pixels || d.ShownPalette != d.Screen->Palette);
}

// The next key of the script: writes the screenshots of the lines it passes.
int NextScriptByte(Display& d) {
  while (d.ScriptPosition < d.ScriptLines.size()) {
    const ScriptLine line = ParseScriptLine(d.ScriptLines[d.ScriptPosition++]);
    if (line.What == ScriptLine::Shot) {
      try {
        WriteScreenshot(d, line.ShotPath);
      } catch (const Fault& f) {
        std::cerr << "key script: " << f.what() << "\n";
      }
    } else if (line.What == ScriptLine::Key) {
      if (line.ScanCode >= 0) d.PendingScanCode = line.ScanCode;
      return line.Byte;
    }
  }
  return kKeyEsc;  // the script is used up
}

// The next byte typed into the window; once the window has ended, Esc; else kNoKey.
int NextWindowByte(Display& d) {
  if (!d.TypedBytes.empty()) {
    const int byte = d.TypedBytes.front();
    d.TypedBytes.pop_front();
    if (byte == 0 && !d.TypedBytes.empty()) {
      d.PendingScanCode = d.TypedBytes.front();
      d.TypedBytes.pop_front();
    }
    return byte;
  }
  return WindowEnded(d) ? kKeyEsc : kNoKey;
}

}  // namespace

Display HeadlessDisplay(Surface& s) {
  Display d;
  d.Screen = &s;
  return d;
}

bool OpenWindow(Display& d, Surface& s, std::string& why, int scale, const std::string& title) {
  d.Screen = &s;
#if OX_HAVE_SDL2
  if (d.Window) CloseDisplay(d);
  if (!d.Sdl) d.Sdl = std::make_shared<SdlLibrary>();
  SdlLibrary& sdl = *d.Sdl;
  if (!LoadSdlLibrary(sdl, why)) return false;
  // Signals are the program's to answer (AnswerEndSignalsWithEsc), not SDL's.
  sdl.SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  // A 640x480 picture of 16 colours needs no graphics card: the software renderer on
  // the window's own frame buffer starts fast and starts no threads, where OpenGL
  // (even for the software renderer's frame buffer) starts one per core. The
  // variables SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still choose others.
  sdl.SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  sdl.SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  sdl.SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "0", SDL_HINT_OVERRIDE);
  if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = "no display to open a window on (" + DisplayVariable() + "; " + sdl.GetError() + ")";
    return false;
  }
  const char* chosen = sdl.GetCurrentVideoDriver();
  const std::string driver = chosen ? chosen : "";
  if (ShowsNothing(driver) || (driver == "KMSDRM" && !CanReadAKeyboard())) {
    why = "no display to open a window on (" + DisplayVariable() + "; SDL's video driver \"" + driver + "\" " +
          (driver == "KMSDRM" ? "finds no keyboard to read)" : "shows nothing)");
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (scale <= 0) {
    SDL_Rect usable{0, 0, kSurfaceWidth, kSurfaceHeight};
    if (sdl.GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, kSurfaceWidth, kSurfaceHeight};
    scale = std::max(1, std::min(usable.w / kSurfaceWidth, (usable.h - 32) / kSurfaceHeight));
  }
  d.Window = sdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kSurfaceWidth * scale,
                              kSurfaceHeight * scale, SDL_WINDOW_RESIZABLE);
  if (d.Window) d.Renderer = sdl.CreateRenderer(d.Window, -1, 0);
  if (d.Renderer) {
    sdl.RenderSetLogicalSize(d.Renderer, kSurfaceWidth, kSurfaceHeight);
    sdl.RenderSetIntegerScale(d.Renderer, SDL_TRUE);
    d.Texture = sdl.CreateTexture(d.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kSurfaceWidth,
                                  kSurfaceHeight);
  }
  if (!d.Texture) {
    why = std::string("the window cannot be opened (") + sdl.GetError() + ")";
    CloseDisplay(d);
    return false;
  }
  // Smaller, the integer-scaled picture would be cropped.
  sdl.SetWindowMinimumSize(d.Window, kSurfaceWidth, kSurfaceHeight);
  WatchX11Connection(sdl, d.Window);
  d.Scale = scale;
  d.WindowClosed = false;
  d.ClosedWhileSound = false;
  d.TypedBytes.clear();
  sdl.StartTextInput();
  if (d.Keys != KeySource::Script) d.Keys = KeySource::Window;
  PresentFrame(d);
  return true;
#else
  (void)scale;
  (void)title;
  why = "this build has no SDL2";
  return false;
#endif
}

bool DisplayLost(const Display& d) {
#if OX_HAVE_SDL2
  return d.Sdl && d.Sdl->ConnectionLost;
#else
  (void)d;
  return false;
#endif
}

void CloseDisplay(Display& d) {
#if OX_HAVE_SDL2
  // A window whose X server has gone is not touched again: every call would fail.
  if (d.Window && !DisplayLost(d)) {
    SdlLibrary& sdl = *d.Sdl;
    if (d.Texture) sdl.DestroyTexture(d.Texture);
    if (d.Renderer) sdl.DestroyRenderer(d.Renderer);
    sdl.DestroyWindow(d.Window);
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
  }
  d.Texture = nullptr;
  d.Renderer = nullptr;
  d.Window = nullptr;
#endif
  d.TypedBytes.clear();
  if (d.Keys == KeySource::Window) d.Keys = KeySource::None;
}

void UseKeyScript(Display& d, std::vector<std::string> lines) {
  d.ScriptLines = std::move(lines);
  d.ScriptPosition = 0;
  d.Keys = KeySource::Script;
}

bool LoadKeyScript(Display& d, const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadScriptFile(path, lines)) return false;
  UseKeyScript(d, std::move(lines));
  return true;
}

int PollKey(Display& d) {
  if (d.PendingScanCode >= 0) {
    const int scan = d.PendingScanCode;
    d.PendingScanCode = -1;
    return scan;
  }
#if OX_HAVE_SDL2
  if (d.Window && !DisplayLost(d)) {
    const int64_t now = NowNanos();
    if (now - d.LastPumpAt >= kPumpEveryNanos) {
      PumpWindowEvents(d);
      d.LastPumpAt = now;
    }
    if (now - d.LastPresentAt >= kPresentEveryNanos) {
      if (SurfaceChanged(d))
        PresentFrame(d);
      else
        d.LastPresentAt = now;  // looked again now: next look in 16 ms
    }
  }
#endif
  switch (d.Keys) {
    case KeySource::Script: return EndSignal ? kKeyEsc : NextScriptByte(d);
    case KeySource::None: return kKeyEsc;
    case KeySource::Window: break;
  }
  const int byte = NextWindowByte(d);
  if (byte == kNoKey) PaceEmptyPoll(d);
  return byte;
}

int PollKeyStroke(Display& d) {
  const int byte = PollKey(d);
  if (byte != 0) return byte;
  const int scan = PollKey(d);
  return kExtendedKey + std::max(scan, 0);
}

int WaitKeyStroke(Display& d, int limitPolls, int* waitedPolls) {
  if (waitedPolls) *waitedPolls = 0;
  if (d.Keys != KeySource::Window || d.PendingScanCode >= 0) return PollKeyStroke(d);
#if OX_HAVE_SDL2
  const int64_t start = NowNanos();
  const int64_t until = limitPolls < 0 ? INT64_MAX : start + limitPolls * kEmptyPollNanos;
  int key = kNoKey;
  for (;;) {
    key = NextWindowByte(d);
    if (key != kNoKey) break;
    if (SurfaceChanged(d)) PresentFrame(d);
    const int64_t now = NowNanos();
    if (now >= until) break;
    // Whole milliseconds, rounded up, so that a wait never ends before its time.
    const int64_t left = limitPolls < 0 ? kLongestWaitMilliseconds : (until - now + 999'999) / 1'000'000;
    const int sleep = static_cast<int>(std::min<int64_t>(left, kLongestWaitMilliseconds));
    SDL_Event e;
    if (d.Sdl->WaitEventTimeout(&e, sleep) && !DisplayLost(d)) {
      HandleWindowEvent(d, e);
      PumpWindowEvents(d);  // the text event that follows a key's
    }
  }
  if (waitedPolls) {
    const int64_t polls = (NowNanos() - start) / kEmptyPollNanos;
    *waitedPolls =
        static_cast<int>(limitPolls < 0 ? std::min<int64_t>(polls, INT32_MAX) : std::min<int64_t>(polls, limitPolls));
  }
  if (key == 0) {
    // An extended key: its scan code came with it.
    const int scan = std::max(d.PendingScanCode, 0);
    d.PendingScanCode = -1;
    return kExtendedKey + scan;
  }
  return key;
#else
  (void)limitPolls;
  return PollKeyStroke(d);
#endif
}

void DiscardWaitingKeys(Display& d) {
#if OX_HAVE_SDL2
  if (d.Window && !DisplayLost(d)) PumpWindowEvents(d);
#endif
  d.TypedBytes.clear();
}

void PresentFrame(Display& d) {
#if OX_HAVE_SDL2
  if (!d.Window || !d.Texture || !d.Screen || DisplayLost(d)) return;
  SdlLibrary& sdl = *d.Sdl;
  void* pixels = nullptr;
  int pitch = 0;
  if (sdl.LockTexture(d.Texture, nullptr, &pixels, &pitch) == 0) {
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) {
      auto eight = [](uint8_t six) { return static_cast<uint32_t>((six * 255 + 31) / 63); };
      const PaletteEntry& p = d.Screen->Palette[i];
      colours[i] = 0xFF000000u | (eight(p.Red) << 16) | (eight(p.Green) << 8) | eight(p.Blue);
    }
    for (int y = 0; y < kSurfaceHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
      const uint8_t* src = d.Screen->Pixels.data() + static_cast<size_t>(y) * kSurfaceWidth;
      for (int x = 0; x < kSurfaceWidth; ++x) row[x] = colours[src[x] & 15];
    }
    sdl.UnlockTexture(d.Texture);
  }
  sdl.SetRenderDrawColor(d.Renderer, 0, 0, 0, 255);
  sdl.RenderClear(d.Renderer);
  sdl.RenderCopy(d.Renderer, d.Texture, nullptr, nullptr);
  sdl.RenderPresent(d.Renderer);
  d.LastPresentAt = NowNanos();
  d.ShownPixels = d.Screen->Pixels;
  d.ShownPalette = d.Screen->Palette;
#else
  (void)d;
#endif
}

void WriteScreenshot(const Display& d, const std::string& path) {
  if (!d.Screen) RaiseFault(kFaultFileAccess, "no surface to write to " + path);
  WriteSurfacePng(*d.Screen, path);
}

void AnswerEndSignalsWithEsc() {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = NoteEndSignal;
  ::sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}

bool EndSignalled() { return EndSignal != 0; }

}  // namespace ox
