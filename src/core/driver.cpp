/*
 * Takes the whole command tail, unsplit, as the game folder.
 */
#include "core/driver.h"

namespace ox {

CommandLine ParseCommandLine(const std::string& tail) {
  CommandLine c;
  c.GameFolder = tail;
  return c;
}

int RunOrbitax(const std::string&) { return 0; }

}  // namespace ox
