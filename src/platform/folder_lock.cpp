/*
 * Makes a run the sole holder of a game folder by taking a non-blocking flock on a lock file and
 * retrying until a deadline. The descriptor stored in GameFiles is the lock itself, so it stays
 * open for as long as the folder is held. A GameFiles holds one folder at a time: locking another
 * releases the first.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/fault.h"
#include "platform/file_calls.h"
#include "platform/file_journal.h"

namespace ox {
namespace {

// The process that holds the lock, from the system's table of locks (the lock file
// itself stays empty, so that it never differs between two runs).
std::string HolderOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  std::ifstream locks("/proc/locks");
  std::string line;
  // The colon and the space delimit the number: inode 678 gives ":678 ", which is not found in
  // "fd:01:5678 ".
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  while (std::getline(locks, line)) {
    // "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"
    std::istringstream in(line);
    std::string number, kind, mode, access, pid, where;
    in >> number >> kind >> mode >> access >> pid >> where;
    if (kind == "FLOCK" && (where + " ").find(inode) != std::string::npos) return pid;
  }
  return {};
}

}  // namespace

FolderLock LockGameFolder(GameFiles& files, const std::string& prefix, double waitSeconds, std::string* holder) {
  const int folder = FindGameFolder(files, prefix);
  const std::string& native = GameFolderNative(files, folder);
  if (!GameFolderExists(files, folder)) RaiseFileFault("cannot lock", native.empty() ? "." : native, ENOENT);
  if (files.LockFd >= 0 && files.LockFolder == folder) return FolderLock::Taken;
  UnlockGameFolder(files);
  const std::string hidden = native + ".orbitax";
  struct stat st {};
  // EEXIST is accepted because another run may create the folder between the stat and this call.
  if (::stat(hidden.c_str(), &st) != 0 && !CountedMakeFolder(files.Faults, hidden, 0755) && errno != EEXIST)
    RaiseFileFault("cannot lock", hidden, errno);
  const std::string path = hidden + "/LOCK";
  int fd = -1;
  if (!CountedOpen(files.Faults, path, O_RDWR | O_CREAT, 0644, fd)) RaiseFileFault("cannot lock", path, errno);
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      const int e = errno;
      ::close(fd);
      RaiseFileFault("cannot lock", path, e);
    }
    // Tested only after a failed try, so a wait of 0 still tries once.
    if (std::chrono::steady_clock::now() >= until) {
      // Must come before the close, as HolderOf calls fstat on fd.
      if (holder) *holder = HolderOf(fd);
      ::close(fd);
      return FolderLock::Busy;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  files.LockFolder = folder;
  files.LockFd = fd;
  // Only under the lock: a temporary file found earlier could belong to a replacement still
  // running.
  RemoveLeftoverReplacements(files, folder);
  return FolderLock::Taken;
}

void UnlockGameFolder(GameFiles& files) {
  // With LockFd at -1 and no phase open, FileOf discards cached bytes and looks at the disk again.
  if (files.LockFd >= 0) ::close(files.LockFd);
  files.LockFd = -1;
  files.LockFolder = -1;
}

}  // namespace ox
