#include "platform/keys.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/console.h"
#include "platform/interrupt.h"

namespace ox {
namespace {

// Switches the terminal to raw single-key input for the life of the object.
struct RawTerminal {
  termios Saved{};
  bool Active = false;
  RawTerminal() {
    if (::tcgetattr(STDIN_FILENO, &Saved) != 0) return;
    termios raw = Saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    Active = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  }
  ~RawTerminal() {
    if (Active) ::tcsetattr(STDIN_FILENO, TCSANOW, &Saved);
  }
};

int ReadByte() {
  unsigned char c;
  for (;;) {
    // A stop asked for (before or while waiting): no key; the run stops at its next boundary.
    if (StopSignal() != 0) return kNoKey;
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n == 0) return kNoKey;
    if (errno != EINTR) return kNoKey;
  }
}

}  // namespace

bool KeyWaitPossible() { return StdinIsTerminal(); }

void WaitKeyOrSeconds(int seconds) {
  ConsoleFlush();
  if (!StdinIsTerminal() || StopSignal() != 0) return;
  RawTerminal raw;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (::poll(&p, 1, seconds * 1000) > 0) {
    // Drain what the key sent (an arrow sends several bytes).
    char buf[16];
    (void)!::read(STDIN_FILENO, buf, sizeof buf);
  }
}

int ReadKey() {
  ConsoleFlush();
  if (!StdinIsTerminal()) {
    // Answers from a pipe or a file come one to a line as often as not ("Y", LF, "A",
    // LF): a line end (LF or CR LF) after an answer is no key of its own, while a line
    // end on an empty line is Enter. A CR that ends no line is Enter as on the keyboard.
    static bool afterAnswer = false;
    static int pushedBack = kNoKey;
    for (;;) {
      int c = pushedBack != kNoKey ? pushedBack : ReadByte();
      pushedBack = kNoKey;
      bool lineEnd = c == '\n';
      if (c == '\r') {
        const int next = ReadByte();
        if (next == '\n')
          lineEnd = true;
        else
          pushedBack = next;
      }
      if (lineEnd) {
        if (afterAnswer) {
          afterAnswer = false;
          continue;
        }
        return '\r';
      }
      afterAnswer = c != kNoKey;
      return c;
    }
  }
  static int pendingScan = -1;
  if (pendingScan >= 0) {
    int s = pendingScan;
    pendingScan = -1;
    return s;
  }
  RawTerminal raw;
  int c = ReadByte();
  if (c == '\n') return '\r';  // Enter
  if (c == 27) {
    // An escape sequence is an extended key; a lone Esc stays 27.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 30) > 0) {
      char seq[8] = {};
      ssize_t n = ::read(STDIN_FILENO, seq, sizeof seq);
      if (n >= 2 && seq[0] == '[') {
        switch (seq[1]) {
          case 'A': pendingScan = 72; return 0;
          case 'B': pendingScan = 80; return 0;
          case 'C': pendingScan = 77; return 0;
          case 'D': pendingScan = 75; return 0;
          case 'H': pendingScan = 71; return 0;
          case 'F': pendingScan = 79; return 0;
          case '3': pendingScan = 83; return 0;
          default: break;
        }
      }
    }
  }
  return c;
}

}  // namespace ox
