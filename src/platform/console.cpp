/*
 * Turns code page 437 text into what the screen shows and sends it to one of two places. Printed
 * text is converted to UTF-8, has its line ends unified and then reaches Write, which appends it
 * to the installed sink or else writes it to the current stream. Colours and clearing take the
 * same way out, but only when ConsoleEscapesWanted agrees. Stream and sink are shared by the whole
 * process.
 */
#include "platform/console.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ox {
namespace {

// Code page 437, codes 128 to 255, as Unicode code points.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// ANSI colour numbers of the 16 text-mode colours (DOS order: blue is 1, red is 4).
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The console's stream: the one device state of the console.
FILE* gStream = stdout;
ConsoleSink* gSink = nullptr;  // the test's screen, when one is installed

// The single way out for text and escapes; an installed sink takes precedence over whichever
// stream ConsoleUse chose.
void Write(std::string_view s) {
  if (gSink != nullptr) {
    gSink->Text.append(s);
    return;
  }
  std::fwrite(s.data(), 1, s.size(), gStream);
}

// tcgetpgrp gives -1 when fd is not the controlling terminal, which matches no process group, so
// the answer is then false too.
bool ForegroundTerminal(int fd) { return ::isatty(fd) == 1 && ::tcgetpgrp(fd) == ::getpgrp(); }

// Line ends as the screen takes them: CR LF and a lone CR become one line feed.
std::string ScreenLineEnds(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r') {
      out += s[i];
      continue;
    }
    out += '\n';
    // The LF of a pair is skipped, so CR LF gives one line feed, while CR CR gives two.
    if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
  }
  return out;
}

}  // namespace

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (unsigned char c : cp437) {
    if (c < 128) {
      out += static_cast<char>(c);
      continue;
    }
    const char16_t u = kCp437High[c - 128];
    // Below 0x800 two bytes are enough: code 128 is 0x00C7 and becomes C3 87. The rest of the
    // table needs three: code 219 is 0x2588 and becomes E2 96 88.
    if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

bool StdoutIsTerminal() { return ForegroundTerminal(STDOUT_FILENO); }
bool StdinIsTerminal() { return ForegroundTerminal(STDIN_FILENO); }

bool ConsoleEscapesWanted() {
  // Escapes only for a terminal, never for a sink.
  if (gSink != nullptr || !ForegroundTerminal(::fileno(gStream))) return false;
  // Set but empty counts as not set.
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour && *noColour) return false;
  const char* term = std::getenv("TERM");
  return term && *term && std::strcmp(term, "dumb") != 0;
}

void ConsoleUse(ConsoleStream stream) {
  FILE* next = stream == ConsoleStream::Diagnostics ? stderr : stdout;
  if (next == gStream) return;
  std::fflush(gStream);
  gStream = next;
}

// The caller can hand the returned sink back later to restore it, so sinks can be nested.
ConsoleSink* ConsoleToSink(ConsoleSink* sink) {
  ConsoleSink* before = gSink;
  gSink = sink;
  return before;
}

void ConsoleClear() {
  if (ConsoleEscapesWanted()) Write("\x1b[2J\x1b[H");
}

void ConsoleColour(int foreground, int background) {
  if (!ConsoleEscapesWanted()) return;
  const int fg = foreground & 15;
  const int bg = background & 7;
  // The leading 0 resets the attributes, or the bold of an earlier bright colour would stay on.
  // Foreground 12 on background 1 gives 0;1;31;44: 12 is bold plus colour 4, which is ANSI 1, and
  // DOS 1 is ANSI 4.
  const std::string esc = "\x1b[0;" + std::string(fg >= 8 ? "1;" : "") + std::to_string(30 + kAnsiOfDos[fg & 7]) + ";" +
                          std::to_string(40 + kAnsiOfDos[bg]) + "m";
  Write(esc);
}

void ConsolePrint(std::string_view cp437) { Write(ScreenLineEnds(Cp437ToUtf8(cp437))); }

void ConsolePrintLine(std::string_view cp437) {
  ConsolePrint(cp437);
  if (ConsoleEscapesWanted()) Write("\x1b[K");  // the line's background ends here
  Write("\n");
}

void ConsoleFlush() {
  if (gSink != nullptr) return;
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace ox
