#include "platform/folder_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/fault.h"
#include "platform/file_calls.h"
#include "platform/file_journal.h"

namespace ox {
namespace {

// The temporary files of replacements (".NAME.oxnew") that a killed run left behind.
void RemoveLeftoverTemporaries(const std::string& folder) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return;
  const std::string suffix = ".oxnew";
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() > suffix.size() + 1 && name[0] == '.' &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      ::unlink((folder + name).c_str());
  }
  ::closedir(d);
}

std::string HolderOf(int fd) {
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  std::string text = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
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
    if (std::chrono::steady_clock::now() >= until) {
      if (holder) *holder = HolderOf(fd);
      ::close(fd);
      return FolderLock::Busy;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The holder's process number, for the message of a run that finds the folder busy.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (!CountedTruncate(files.Faults, fd, 0) ||
      !CountedWriteAt(files.Faults, fd, reinterpret_cast<const uint8_t*>(pid.data()), pid.size(), 0)) {
    const int e = errno;
    ::close(fd);
    RaiseFileFault("cannot lock", path, e);
  }
  files.LockFolder = folder;
  files.LockFd = fd;
  RemoveLeftoverTemporaries(native);
  return FolderLock::Taken;
}

void UnlockGameFolder(GameFiles& files) {
  if (files.LockFd >= 0) ::close(files.LockFd);
  files.LockFd = -1;
  files.LockFolder = -1;
}

}  // namespace ox
