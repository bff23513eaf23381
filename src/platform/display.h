// Showing the drawing surface and reading the keys the window library polls.
//
// A Display is a plain struct the caller owns: the surface it shows, whether a real
// window is open, and where keys come from. Keys come from one of three sources:
//   - the window (SDL2, loaded when the window opens): keys typed into it, translated
//     to the PC BIOS convention;
//   - a key script (tests, headless runs): one key per line, see key_script.h;
//   - none: every key read answers Esc, so that a headless run without a script
//     ends instead of waiting for ever.
// With a key script the window, if open, only shows the surface.
//
// PollKey follows the BIOS convention: an ordinary key is one byte; an extended key
// (arrows, Home, End, Del, Alt+letter) is a zero byte, and its scan code is delivered
// by the next poll. A script line is a key that arrives when it is polled, one per
// poll; nothing of the script counts as "already waiting", so DiscardWaitingKeys never
// eats script lines. When the script is used up, every further poll answers Esc.
//
// Ending from outside: once the window is closed (the window manager's close), the
// window or its X server goes away, or the program is asked to end (SIGTERM, SIGHUP,
// SIGINT, after AnswerEndSignalsWithEsc), every key read answers Esc, whatever the
// source; keys typed before still come first.
//
// Time: an empty poll of the window stands for kEmptyPollMicroseconds, the unit the
// line editor counts its blink in. PollKey paces empty polls to that rate (sleeping a
// millisecond at a time); WaitKeyStroke sleeps until a key comes or its time is up,
// waking at most every kLongestWaitMilliseconds to look for the ways out above, so
// that a waiting program costs next to nothing. Script and none polls never wait.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/keys.h"  // kNoKey
#include "platform/surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace ox {

struct SdlLibrary;

// Bytes of the BIOS key convention.
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
// Scan codes (the byte after the zero byte of an extended key).
constexpr int kScanHome = 71;
constexpr int kScanUp = 72;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;
constexpr int kScanEnd = 79;
constexpr int kScanDown = 80;
constexpr int kScanDel = 83;
// PollKeyStroke's form of an extended key: kExtendedKey + scan code.
constexpr int kExtendedKey = 0x100;

// The time an empty poll of the window stands for.
constexpr int kEmptyPollMicroseconds = 100;
// WaitKeyStroke without a time limit.
constexpr int kWaitWithoutLimit = -1;
// The longest sleep of a wait before it looks for a close request or a signal: the
// half period of the line editor's cursor blink (2500 polls).
constexpr int kLongestWaitMilliseconds = 250;

enum class KeySource { None, Window, Script };

struct Display {
  Surface* Screen = nullptr;
  KeySource Keys = KeySource::None;

  // The window (all null when headless) and the library that shows it.
  std::shared_ptr<SdlLibrary> Sdl;
  SDL_Window* Window = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  int Scale = 1;              // integer scale of the window
  bool WindowClosed = false;  // the user closed the window: keys answer Esc
  // The window was closed while its X connection was still sound: an X error that comes
  // afterwards (from the requests of the window's last moments) is no loss of the window.
  bool ClosedWhileSound = false;
  std::deque<int> TypedBytes;  // keys typed into the window, not yet polled
  bool SkipNextText = false;   // the text event of an Alt+letter is not a key

  // The key script.
  std::vector<std::string> ScriptLines;
  size_t ScriptPosition = 0;  // the next line to read

  // The scan code of an extended key whose zero byte was delivered: the next poll
  // returns it, whatever the source.
  int PendingScanCode = -1;

  // Pacing of window polls, in nanoseconds of the monotonic clock.
  int PollPauseMicroseconds = 100;
  int64_t NextPollAt = 0;
  int64_t LastPresentAt = 0;
  int64_t LastPumpAt = 0;
  // What the window shows: polling presents the surface again only when it differs.
  std::vector<uint8_t> ShownPixels;
  std::array<PaletteEntry, 16> ShownPalette{};
};

// A display without a window, showing s; keys from no source until a script is set.
Display HeadlessDisplay(Surface& s);

// Opens the SDL window showing s, 640x480 times scale (scale 0: the largest integer
// scale that fits the desktop, at least 1); keys come from the window. Returns false,
// with the reason in why, and leaves d headless when the window cannot be opened or
// would show nothing: no SDL2 in this build or on the system, no display to open it
// on, or a video driver that draws nowhere (SDL's "offscreen", "dummy" and "evdev",
// or "KMSDRM" without a keyboard to read). The window can be resized down to
// 640x480; the picture keeps integer scaling.
bool OpenWindow(Display& d, Surface& s, std::string& why, int scale = 0, const std::string& title = "OXCONFIG");

// Whether the window went away under the program: its X server reported an error or
// the connection to it was lost. The window is then left alone (not even closed).
bool DisplayLost(const Display& d);
// The window went away under the program (its X server reported an error on it, or
// the connection broke) before anyone asked it to close.
inline bool WindowLost(const Display& d) { return DisplayLost(d) && !d.ClosedWhileSound; }

// Closes the window if one is open (the program's "return to text mode"). The display
// stays usable headless; a set key script stays in use.
void CloseDisplay(Display& d);

// Keys from now on come from the script's lines (see key_script.h), from the first.
void UseKeyScript(Display& d, std::vector<std::string> lines);
// The same from a file (a native path, read as lines). Returns false when the file
// cannot be read; the key source is then unchanged.
bool LoadKeyScript(Display& d, const std::string& path);

// One poll: kNoKey (-1) when no key has arrived, else the next BIOS byte.
int PollKey(Display& d);
// One poll that returns a whole key: kNoKey, an ordinary byte (1 to 255), or
// kExtendedKey + scan code for an extended key (both bytes taken at once).
int PollKeyStroke(Display& d);
// Waits for a whole key (the form of PollKeyStroke) for at most limitPolls empty
// polls' time (kWaitWithoutLimit: until one comes); kNoKey when the time is up. When
// waitedPolls is given it receives how many empty polls the wait stood for before it
// returned (the time slept, in kEmptyPollMicroseconds, never more than limitPolls).
// A script or no source answers at once, having waited no poll.
int WaitKeyStroke(Display& d, int limitPolls, int* waitedPolls = nullptr);

// From now on SIGTERM, SIGHUP and SIGINT no longer end the program at once: they are
// noted, and every key read answers Esc (see above), so that the program ends the way
// Esc ends it and never between the bytes of a file it writes.
void AnswerEndSignalsWithEsc();
// Whether one of those signals has arrived.
bool EndSignalled();
// Drops the keys typed into the window and not yet polled. Script lines are never
// dropped, nor the scan code of an extended key whose zero byte was delivered.
void DiscardWaitingKeys(Display& d);

// Shows the surface in the window now (nothing when headless).
void PresentFrame(Display& d);

// Writes the shown surface as a PNG (see png_writer.h); raises a Fault on failure.
void WriteScreenshot(const Display& d, const std::string& path);

}  // namespace ox
