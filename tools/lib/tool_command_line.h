// What every tool of the kit does with its command line, and the plain files it is
// given. File names on a tool's command line are ordinary Linux paths: they are read
// and written under exactly the names given, never matched or upper-cased like the
// game's own files. Header only, so that oxpln (built before the add-on) can use it.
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
#include "platform/fault.h"

namespace ox {

// Exit statuses of the tools: 0 done, 1 failed (a file, a bad source), 2 bad usage.
constexpr int kToolDone = 0;
constexpr int kToolFailed = 1;
constexpr int kToolUsage = 2;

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
      std::printf("%s (Orbitax SE) %s\nReleased under the MIT licence (see LICENSE); no warranty.\n", tool,
                  kProgramVersion);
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

[[noreturn]] inline void PlainFileFault(const std::string& what, const std::string& path) {
  const int e = errno;
  RaiseFault(e == ENOENT   ? kFaultFileNotFound
             : e == EACCES ? kFaultPermissionDenied
                           : kFaultFileAccess,
             what + " " + path + ": " + std::strerror(e));
}

inline bool PlainFileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The whole file at exactly this path.
inline std::vector<uint8_t> ReadPlainFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) PlainFileFault("cannot read", path);
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      PlainFileFault("cannot read", path);
    }
    bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  return bytes;
}

// Replaces the file at exactly this path whole: written beside it under a temporary
// name and renamed over it, so a failure leaves the old file (or none) and no stray file.
inline void WritePlainFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) PlainFileFault("cannot write", path);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlink(temporary.c_str());
      PlainFileFault("cannot write", path);
    }
    done += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  if (::close(fd) != 0 || !synced || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    PlainFileFault("cannot write", path);
  }
}

}  // namespace ox
