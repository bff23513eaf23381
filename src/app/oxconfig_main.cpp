// OXCONFIG: the Config Pad, the game master's editor for ORBITAX.HST.
#include <string>

#include "editor/editor_program.h"

int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return ox::RunOxconfig(tail);
}
