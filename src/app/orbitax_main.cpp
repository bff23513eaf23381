// ORBITAX: the host add-on. One run is one phase of the turn.
#include <csignal>
#include <string>

#include "driver/driver.h"

int main(int argc, char** argv) {
  // A closed output pipe (the host's hook piping into a pager, say) must not end a run
  // half-way through the game files: writes to it simply fail.
  std::signal(SIGPIPE, SIG_IGN);
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return ox::RunOrbitax(tail);
}
