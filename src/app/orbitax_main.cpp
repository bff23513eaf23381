// ORBITAX: the host add-on. One run is one phase of the turn.
#include <string>

#include "core/driver.h"

int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return ox::RunOrbitax(tail);
}
