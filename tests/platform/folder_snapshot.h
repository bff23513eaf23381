// What a game folder holds, for comparing two folders: every visible entry's name,
// bytes and permission bits (the hidden .orbitax folder and temporaries are left out).
#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace ox::testing {

struct Entry {
  std::vector<uint8_t> Bytes;
  unsigned Mode = 0;
  bool operator==(const Entry&) const = default;
};
using FolderContents = std::map<std::string, Entry>;

inline FolderContents TakeSnapshot(const std::string& folder) {
  FolderContents s;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    struct stat st {};
    ::stat(e.path().c_str(), &st);
    s[name] = Entry{ReadBytes(e.path().string()), static_cast<unsigned>(st.st_mode & 07777)};
  }
  return s;
}

inline std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline void CopyFolder(const std::string& from, const std::string& to) {
  std::filesystem::remove_all(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

// Sets a file's modification time to seconds ago.
inline void SetAge(const std::string& path, int secondsAgo) {
  struct timeval now {};
  ::gettimeofday(&now, nullptr);
  struct timeval times[2] = {now, now};
  times[0].tv_sec -= secondsAgo;
  times[1].tv_sec -= secondsAgo;
  ::utimes(path.c_str(), times);
}

// A file that cannot be opened for writing, by anyone (root too): the immutable flag
// where the file system has it, else the permission bits. Cleared again on destruction.
struct ReadOnlyFile {
  std::string Path;
  bool Immutable = false;
  explicit ReadOnlyFile(const std::string& path) : Path(path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      Immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) ::close(fd);
    if (!Immutable) ::chmod(path.c_str(), 0444);
  }
  ~ReadOnlyFile() {
    if (!Immutable) return;
    const int fd = ::open(Path.c_str(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
  }
  // Whether writing really is refused here (not so for root without the immutable flag).
  bool Effective() const { return Immutable || ::geteuid() != 0; }
};

}  // namespace ox::testing
