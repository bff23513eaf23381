// ORBITAX: the host add-on. One run is one phase of the turn.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "core/log.h"
#include "driver/driver.h"
#include "formats/config_block.h"
#include "formats/text.h"

namespace {

// The switches of the command line, in any case.
bool IsSwitch(const std::string& a) {
  const std::string upper = ox::UpperText(a);
  return upper == "/H" || upper == "/?" || upper == "/STEP";
}

int BadUsage(const std::string& why) {
  std::fprintf(stderr, "orbitax: %s\nTry 'orbitax --help'.\n", why.c_str());
  return ox::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed output pipe (the host's hook piping into a pager, say) must not end a run
  // half-way through the game files: writes to it simply fail.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> folders;
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--version") {
      std::printf("orbitax (Orbitax SE) %s\n%s\nReleased under the MIT licence (see LICENSE); no warranty.\n",
                  ox::kProgramVersion, ox::kBannerText);
      return ox::kExitClean;
    }
    if (a == "--help" || a == "-h") {
      tail = "--help";
      folders.clear();
      break;
    }
    // Options are the DOS switches, --help (-h), --version and --undo; a path never
    // starts with "-".
    if (!a.empty() && a[0] == '-' && a != "--undo") return BadUsage("unknown option '" + a + "'");
    if (!IsSwitch(a) && a != "--undo") folders.push_back(a);
    if (i > 1) tail += ' ';
    tail += a;
  }
  if (folders.size() > 1) return BadUsage("one game folder at most, not " + std::to_string(folders.size()));
  return ox::RunOrbitax(tail);
}
