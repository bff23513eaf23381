/*
 * Puts a counting gate in front of the system calls that change the disk. A Counted call first
 * asks Allowed, which may refuse it or kill the process, then makes the system call and passes the
 * outcome through Done, which notes a full disk in the shared FileFaults. Failures travel as false
 * plus errno, so nothing may disturb errno between the failing call and the caller's look at it.
 * The plain read and write helpers below bypass the gate.
 */
#include "platform/file_calls.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/fault.h"
#include "platform/game_files.h"

namespace ox {
namespace {

// Whether a path names the seam's one file (when it has one).
bool IsOnlyFile(const FileFaults& faults, const std::string& path) {
  if (faults.OnlyFile.empty()) return false;
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
  // name. Only this side is put in capitals: "a/b.dat" matches an OnlyFile of "B.DAT", never one
  // of "b.dat".
  std::string name = path.substr(path.find_last_of('/') + 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name == faults.OnlyFile;
}

// The same for an open file, by the path the system has for it (tests only: nothing
// is looked up while the seam names no file).
bool IsOnlyFile(const FileFaults& faults, int fd) {
  if (faults.OnlyFile.empty() || fd < 0) return false;
  char path[4096];
  // readlink adds no terminating zero, so the string is built from the length n.
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  return n > 0 && IsOnlyFile(faults, std::string(path, static_cast<size_t>(n)));
}

// One changing call: the seam may kill the process before it or make it fail. With a
// file named, only the calls on that file count for the seam.
bool Allowed(FileFaults& faults, bool onTheFile = false) {
  // Calls goes up even for calls on other files, while FileCalls counts those on the named file.
  // With OnlyFile set and FailAt 2, the second call on that file fails, even if it is the fifth
  // overall.
  ++faults.Calls;
  int64_t n = faults.Calls;
  if (!faults.OnlyFile.empty()) {
    if (!onTheFile) return true;
    n = ++faults.FileCalls;
  }
  if (faults.KillAt > 0 && n == faults.KillAt) {
    ::kill(::getpid(), SIGKILL);
    ::_exit(137);  // not reached
  }
  // With FailAt 3 only the third call fails, or the third and all later ones when FailFromThenOn
  // is set. Zero turns the failure off.
  if (faults.FailAt > 0 && (n == faults.FailAt || (faults.FailFromThenOn && n > faults.FailAt))) {
    // No system call ran, so errno is set by hand; Done then treats it like a real failure.
    errno = faults.FailErrno;
    return false;
  }
  return true;
}

// The outcome of a call: a failure for want of room on the disk is noted, since it
// means the phase cannot be finished as it should.
bool Done(FileFaults& faults, bool ok) {
  // errno means something only after a failure, so ok is tested first. DiskFull is set here but
  // never cleared.
  if (!ok && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) faults.DiskFull = true;
  return ok;
}

}  // namespace

int FaultCodeOfErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return kFaultFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kFaultDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return kFaultPermissionDenied;
    default: return kFaultFileAccess;
  }
}

void RaiseFileFault(const std::string& what, const std::string& path, int e) {
  RaiseFault(FaultCodeOfErrno(e), what + " " + path + ": " + std::strerror(e));
}

bool CountedOpen(FileFaults& faults, const std::string& path, int flags, mode_t mode, int& fd) {
  // A refused open must not leave an old descriptor in fd.
  fd = -1;
  // Opening changes nothing unless it may create the file.
  if ((flags & O_CREAT) != 0 && !Allowed(faults, IsOnlyFile(faults, path))) return Done(faults, false);
  // Allowed stands outside the loop, so an open repeated after a signal counts once.
  do {
    fd = ::open(path.empty() ? "." : path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return Done(faults, fd >= 0);
}

bool CountedWriteAt(FileFaults& faults, int fd, const uint8_t* data, size_t count, int64_t offset) {
  if (!Allowed(faults, IsOnlyFile(faults, fd))) return Done(faults, false);
  // Counts as one call, however many pwrite calls it takes.
  return Done(faults, WriteAllAt(fd, data, count, offset));
}

bool CountedTruncate(FileFaults& faults, int fd, int64_t length) {
  if (!Allowed(faults, IsOnlyFile(faults, fd))) return Done(faults, false);
  return Done(faults, ::ftruncate(fd, static_cast<off_t>(length)) == 0);
}

bool CountedSync(FileFaults& faults, int fd) {
  if (!Allowed(faults, IsOnlyFile(faults, fd))) return Done(faults, false);
  return Done(faults, ::fsync(fd) == 0);
}

bool CountedDataSync(FileFaults& faults, int fd) {
  if (!Allowed(faults, IsOnlyFile(faults, fd))) return Done(faults, false);
  return Done(faults, ::fdatasync(fd) == 0);
}

void StartWriting(int fd) {
  // Only a hint: the flush that follows is what counts.
  (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool CountedRename(FileFaults& faults, const std::string& from, const std::string& to) {
  // Either name may be the named file, so moving a temporary file over it counts too, and only
  // once.
  if (!Allowed(faults, IsOnlyFile(faults, from) || IsOnlyFile(faults, to))) return Done(faults, false);
  return Done(faults, ::rename(from.c_str(), to.c_str()) == 0);
}

bool CountedUnlink(FileFaults& faults, const std::string& path) {
  if (!Allowed(faults, IsOnlyFile(faults, path))) return Done(faults, false);
  return Done(faults, ::unlink(path.c_str()) == 0);
}

bool CountedMakeFolder(FileFaults& faults, const std::string& path, mode_t mode) {
  if (!Allowed(faults, IsOnlyFile(faults, path))) return Done(faults, false);
  return Done(faults, ::mkdir(path.c_str(), mode) == 0);
}

bool CountedChangeMode(FileFaults& faults, int fd, mode_t mode) {
  if (!Allowed(faults, IsOnlyFile(faults, fd))) return Done(faults, false);
  return Done(faults, ::fchmod(fd, mode) == 0);
}

bool CountedElsewhere(FileFaults& faults, int fd) {
  // With fd -1 and a file named, the call is let through and FileCalls stays as it was.
  if (!Allowed(faults, IsOnlyFile(faults, fd))) return Done(faults, false);
  return true;
}

void NoteFailedCall(FileFaults& faults, int e) {
  // errno belongs to each thread, so the other thread's error is copied into this one's for Done
  // to read.
  errno = e;
  Done(faults, false);
}

bool SyncFolder(FileFaults& faults, const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = CountedSync(faults, fd);
  // close may change errno, so the result of the flush is kept across it.
  const int e = errno;
  ::close(fd);
  errno = e;
  return ok;
}

bool WriteAllAt(int fd, const uint8_t* data, size_t count, int64_t offset) {
  size_t done = 0;
  while (done < count) {
    // pwrite may take only part: of 10 bytes at offset 100, if 4 go out, the next turn writes 6 at
    // 104.
    const ssize_t n = ::pwrite(fd, data + done, count - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A zero return sets no errno and would otherwise keep the loop turning for ever.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ReadAllAt(int fd, uint8_t* data, size_t count, int64_t offset, size_t& got) {
  got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd, data + got, count - got, static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // End of file is no failure: the caller sees it as got below count.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return true;
}

bool ReadWholeFd(int fd, std::vector<uint8_t>& bytes) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  if (!ReadAllAt(fd, bytes.data(), bytes.size(), 0, got)) return false;
  // The file may have shrunk since fstat; this cuts off the bytes that were never read.
  bytes.resize(got);
  // A file that grew since fstat: read on to its end.
  uint8_t more[4096];
  for (;;) {
    size_t n = 0;
    if (!ReadAllAt(fd, more, sizeof more, static_cast<int64_t>(bytes.size()), n)) return false;
    if (n == 0) break;
    bytes.insert(bytes.end(), more, more + n);
  }
  return true;
}

// Passing one block's result as the seed of the next gives the hash of both blocks joined.
uint64_t HashBytes(const uint8_t* data, size_t count, uint64_t seed) {
  uint64_t h = seed;
  for (size_t i = 0; i < count; ++i) {
    h ^= data[i];
    h *= 1099511628211ull;
  }
  return h;
}

uint64_t HashWords(const uint8_t* data, size_t count) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  // The count goes into the start value because the tail is padded with zeros: the bytes 1 and 1,
  // 0 give the same tail but different hashes.
  uint64_t h = 0x243F6A8885A308D3ull ^ count;
  auto mix = [&](uint64_t w) {
    h ^= w;
    h *= kMultiplier;
    // Multiplying carries bits only upward; the shift brings high bits back down.
    h ^= h >> 29;
  };
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t w = 0;
    // data may not be aligned for a 64-bit read, hence the copy.
    std::memcpy(&w, data + i, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);  // as little-endian
    mix(w);
  }
  // For 11 bytes, one word is mixed above and the last 3 go in at shifts 0, 8 and 16. A count
  // divisible by 8 still mixes a zero tail.
  uint64_t tail = 0;
  for (size_t k = 0; i + k < count; ++k) tail |= static_cast<uint64_t>(data[i + k]) << (8 * k);
  mix(tail);
  return h;
}

std::string FolderPrefix(const std::string& folder) {
  // An empty folder must not become "/", which would turn relative names into names at the root.
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + "/";
}

}  // namespace ox
