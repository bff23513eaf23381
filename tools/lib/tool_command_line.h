// What every tool of the kit does with its command line, and the plain files it is
// given. File names on a tool's command line are ordinary Linux paths: they are read
// and written under exactly the names given (platform/binfile.h), never matched or
// upper-cased like the game's own files. Header only, so that oxpln (built before the
// add-on) can use it.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/config_block.h"
#include "platform/binfile.h"
#include "platform/fault.h"

namespace ox {

// Exit statuses of the tools: 0 done, 1 failed (a file, a bad source), 2 bad usage.
constexpr int kToolDone = 0;
constexpr int kToolFailed = 1;
constexpr int kToolUsage = 2;

// What --version prints on standard output: the tool, the version and the licence.
inline void PrintToolVersion(const char* tool) {
  std::printf("%s (Orbitax SE) %s\nReleased under the MIT licence (see LICENSE); no warranty.\n", tool,
              kProgramVersion);
}

// --help prints usage on standard output, --version the version; both mean "end now
// with status 0". Looked for anywhere on the command line.
inline bool AnswerHelpOrVersion(int argc, char** argv, const char* tool, const char* usage) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      return true;
    }
    if (a == "--version") {
      PrintToolVersion(tool);
      return true;
    }
  }
  return false;
}

// Bad usage: the reason and the usage on standard error; the status to exit with.
inline int ToolUsageError(const char* tool, const std::string& why, const char* usage) {
  if (!why.empty()) std::fprintf(stderr, "%s: %s\n", tool, why.c_str());
  std::fputs(usage, stderr);
  return kToolUsage;
}

}  // namespace ox
