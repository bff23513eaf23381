// What the harnesses share: a scratch game folder that lives as long as the fuzzer
// process, its files put back before every input, the input read as a few control
// bytes and a rest, keys for step-by-step mode, and the checks that end a run as a
// finding (libFuzzer reports the abort with the input that caused it).
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace ox::fuzz {

// The progress lines and banners of an in-process run go to /dev/null; libFuzzer and
// the sanitizers report on standard error, which stays.
inline void SilenceStdout() {
  std::fflush(stdout);
  const int devNull = ::open("/dev/null", O_WRONLY);
  if (devNull >= 0) {
    ::dup2(devNull, STDOUT_FILENO);
    ::close(devNull);
  }
}

// A fresh folder in memory (/dev/shm, else the temporary folder), removed again when
// the process ends normally (a crashing input leaves it for a look, and so does every
// run with OX_FUZZ_KEEP set: the folder is named on standard error). The folder's name
// carries the process id: a process that ended without its exit handlers (libFuzzer's
// -fork children are often stopped that way) has its folders removed by the next one.
inline void RemoveFoldersOfEndedProcesses(const std::filesystem::path& base) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("oxfuzz-", 0) != 0) continue;
    const size_t pidEnd = name.rfind('-');
    const size_t pidStart = name.rfind('-', pidEnd - 1);
    if (pidEnd == std::string::npos || pidStart == std::string::npos || pidStart + 1 >= pidEnd) continue;
    const pid_t pid = static_cast<pid_t>(std::atol(name.substr(pidStart + 1, pidEnd - pidStart - 1).c_str()));
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path(), ec);
  }
}

inline std::string MakeScratchFolder(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  const bool keep = std::getenv("OX_FUZZ_KEEP") != nullptr;
  if (!keep) RemoveFoldersOfEndedProcesses(base);
  std::string tmpl = (base / ("oxfuzz-" + name + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
  if (keep) {
    std::fprintf(stderr, "oxfuzz: scratch folder %s\n", tmpl.c_str());
    return tmpl;
  }
  static std::vector<std::string> made;
  if (made.empty())
    std::atexit([] {
      std::error_code ignored;
      for (const std::string& f : made) std::filesystem::remove_all(f, ignored);
    });
  made.push_back(tmpl);
  return tmpl;
}

inline std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file's length (-1 when missing) and its first bytes, for files that a broken index
// may have grown far (QueueMessage writes where the index points, zeros in between).
inline int64_t FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}
inline std::vector<uint8_t> FileHead(const std::string& path, size_t limit) {
  std::vector<uint8_t> head(limit);
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(limit));
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

inline void PutFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
inline void PutFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  PutFile(path, bytes.data(), bytes.size());
}

inline bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Every file of a folder with its bytes: taken once after the folder is set up, put
// back before each input, so that no input sees what an earlier one wrote.
using Snapshot = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

inline std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
  }
  return names;
}

inline Snapshot TakeSnapshot(const std::string& folder) {
  Snapshot s;
  for (const std::string& name : FolderEntries(folder)) s.emplace_back(name, FileBytes(folder + "/" + name));
  return s;
}

inline void RestoreSnapshot(const std::string& folder, const Snapshot& s) {
  for (const std::string& name : FolderEntries(folder)) {
    bool kept = false;
    for (const auto& file : s) kept = kept || file.first == name;
    if (!kept) {
      std::error_code ignored;
      std::filesystem::remove_all(folder + "/" + name, ignored);
    }
  }
  for (const auto& [name, bytes] : s) PutFile(folder + "/" + name, bytes);
}

// The keys the game master presses in step-by-step mode: standard input becomes a
// file holding them, and its end answers every further question.
inline void FeedKeys(const std::string& folder, const std::vector<uint8_t>& keys) {
  const std::string path = folder + "/.keys";
  PutFile(path, keys);
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) std::abort();
  ::dup2(fd, STDIN_FILENO);
  ::close(fd);
  ::unlink(path.c_str());
}

// The input as a few control bytes in front (zero once it runs out) and the rest.
struct Input {
  const uint8_t* Data;
  size_t Size;
  size_t At = 0;
};
inline uint8_t TakeByte(Input& in) { return in.At < in.Size ? in.Data[in.At++] : 0; }
inline uint16_t TakeWord(Input& in) {
  const uint16_t low = TakeByte(in);
  return static_cast<uint16_t>(low | (TakeByte(in) << 8));
}
inline int32_t TakeLong(Input& in) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(TakeByte(in)) << (8 * i);
  return static_cast<int32_t>(v);
}
inline std::vector<uint8_t> TakeBytes(Input& in, size_t count) {
  std::vector<uint8_t> out;
  while (count-- > 0 && in.At < in.Size) out.push_back(in.Data[in.At++]);
  return out;
}
inline std::vector<uint8_t> TakeRest(Input& in) { return TakeBytes(in, in.Size - in.At); }

// Text lines ending CR LF, with no other control character in them.
inline bool OnlyWholeLines(const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t c = bytes[i];
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    if (c == '\n' && i > 0 && bytes[i - 1] == '\r') continue;
    if (c < 32) return false;
  }
  return true;
}

// A broken promise of the code under test: reported like a crash.
inline void Expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "==oxfuzz== check failed: %s\n", what);
  std::abort();
}

// With OX_FUZZ_SHOW_ERRORS set, the error log of each input goes to standard error:
// for looking through what a corpus makes the add-on log.
inline void ShowErrorLog(const std::string& folder) {
  if (std::getenv("OX_FUZZ_SHOW_ERRORS") == nullptr) return;
  const std::vector<uint8_t> log = FileBytes(folder + "/ORBIXERR.LOG");
  if (!log.empty()) std::fwrite(log.data(), 1, log.size(), stderr);
}

}  // namespace ox::fuzz
