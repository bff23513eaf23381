/*
 * Reads and replaces whole files through POSIX calls; a failed call becomes a fault built from its
 * errno, which is why errno is saved before any clean-up.
 */
#include "platform/binfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_calls.h"

namespace ox {

bool PlainFileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<uint8_t> ReadPlainFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseFileFault("cannot read", path, errno);
  std::vector<uint8_t> bytes;
  const bool ok = ReadWholeFd(fd, bytes);
  const int e = errno;
  ::close(fd);
  if (!ok) RaiseFileFault("cannot read", path, e);
  return bytes;
}

void WritePlainFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // In the target's own folder, because rename cannot cross file systems.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  auto fail = [&](int fd) {
    const int e = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    RaiseFileFault("cannot write", path, e);
  };
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail(-1);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so a full disk is reported rather than a stale reason.
      if (n == 0) errno = ENOSPC;
      fail(fd);
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so that after a crash the name does not lead to unwritten data.
  if (::fsync(fd) != 0) fail(fd);
  // A failed close is not repeated, hence -1.
  if (::close(fd) != 0) fail(-1);
  if (::rename(temporary.c_str(), path.c_str()) != 0) fail(-1);
}

}  // namespace ox
