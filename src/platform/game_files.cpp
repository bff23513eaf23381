#include "platform/game_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <new>

#include "platform/fault.h"
#include "platform/file_calls.h"
#include "platform/file_journal.h"

namespace ox {
namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && Upper(a) == Upper(b);
}

std::string WithSlashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// The later of two modification times.
bool Newer(const struct stat& a, const struct stat& b) {
  if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
  return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

// Of several spellings of one name in folder, the newest (the first in byte order on a
// tie); a notice names them all.
std::string NewestSpelling(const std::string& folder, std::vector<std::string> spellings,
                           std::vector<std::string>* notices) {
  std::sort(spellings.begin(), spellings.end());
  std::string best = spellings.front();
  struct stat bestStat {};
  bool haveBest = ::stat((folder + best).c_str(), &bestStat) == 0;
  for (size_t i = 1; i < spellings.size(); ++i) {
    struct stat st {};
    if (::stat((folder + spellings[i]).c_str(), &st) != 0) continue;
    if (!haveBest || Newer(st, bestStat)) {
      best = spellings[i];
      bestStat = st;
      haveBest = true;
    }
  }
  if (notices) {
    std::string list;
    for (const auto& s : spellings) list += (list.empty() ? "" : ", ") + s;
    // The folder by its whole path, as the game master reads it on the screen and in a log.
    const std::string where = !folder.empty() && folder[0] == '/' ? folder : CurrentFolderText() + folder;
    const std::string line =
        "Two spellings of one name in " + where + ": " + list + "; " + best + ", the newest, is used.";
    if (std::find(notices->begin(), notices->end(), line) == notices->end()) notices->push_back(line);
  }
  return best;
}

void ListFolder(FolderIndex& folder) {
  folder.Listed = true;
  folder.Names.clear();
  DIR* d = ::opendir(folder.Native.empty() ? "." : folder.Native.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    folder.Names[Upper(name)].push_back(name);
  }
  ::closedir(d);
}

void AddName(FolderIndex& folder, const std::string& name) {
  auto& spellings = folder.Names[Upper(name)];
  if (std::find(spellings.begin(), spellings.end(), name) == spellings.end()) spellings.push_back(name);
}

void RemoveName(FolderIndex& folder, const std::string& name) {
  auto it = folder.Names.find(Upper(name));
  if (it == folder.Names.end()) return;
  auto& spellings = it->second;
  spellings.erase(std::remove(spellings.begin(), spellings.end(), name), spellings.end());
  if (spellings.empty()) folder.Names.erase(it);
}

void NoteFolderChanged(GameFiles& files, const std::string& folder) {
  if (!files.PhaseOpen) return;
  if (std::find(files.FoldersChanged.begin(), files.FoldersChanged.end(), folder) == files.FoldersChanged.end())
    files.FoldersChanged.push_back(folder);
}

void CloseFd(int& fd);
void Flush(GameFiles& files, GameFileEntry& f);

// Changes are held back: inside a phase that writes behind.
bool Deferring(const GameFiles& files) { return files.WriteBehind && files.PhaseOpen; }

// Forgets what was held back for a file (it is deleted, or put back by the journal).
void DropHeldBack(GameFileEntry& f) {
  f.DirtyFrom = f.DirtyTo = -1;
  f.Pending.clear();
  f.PendingAt = -1;
  f.TruncatePending = false;
}

// The file of id. Its bytes and its folder's names are kept only while the run holds
// the folder's lock, so that nothing else can change them; without the lock (a test,
// a tool on a folder another program may write) every access looks at the disk again.
GameFileEntry& FileOf(GameFiles& files, GameFileId id) {
  if (id < 0 || static_cast<size_t>(id) >= files.Files.size())
    RaiseFault(kFaultFileAccess, "no such game file: " + std::to_string(id));
  GameFileEntry& f = files.Files[static_cast<size_t>(id)];
  if (files.LockFd < 0 && !files.PhaseOpen) {
    CloseFd(f.Fd);
    f.Probed = false;
    f.Loaded = false;
    f.Bytes.clear();
    files.Folders[static_cast<size_t>(f.Folder)].Listed = false;
  }
  return f;
}

std::string PathOf(const GameFiles& files, const GameFileEntry& f) {
  return files.Folders[static_cast<size_t>(f.Folder)].Native + (f.Name.empty() ? f.Key : f.Name);
}

void Probe(GameFiles& files, GameFileEntry& f) {
  if (f.Probed) return;
  FolderIndex& folder = files.Folders[static_cast<size_t>(f.Folder)];
  if (!folder.Listed) ListFolder(folder);
  const std::string remembered = f.Name;  // the spelling of a file deleted in this run
  f.Name.clear();
  f.Length = -1;
  f.IsFolder = false;
  auto it = folder.Names.find(f.Key);
  if (it != folder.Names.end() && !it->second.empty()) {
    f.Name = it->second.size() == 1 ? it->second.front() : NewestSpelling(folder.Native, it->second, &files.Notices);
  } else if (folder.Exists) {
    // A folder that cannot be listed may still be searched by exact name.
    struct stat st {};
    if (::lstat((folder.Native + f.Key).c_str(), &st) == 0) f.Name = f.Key;
  }
  if (f.Name.empty()) f.Name = remembered;
  if (!f.Name.empty()) {
    struct stat st {};
    // A symbolic link counts as the file it points to; a dangling one as a missing file
    // that keeps the link's spelling, so that writing it creates the link's target.
    if (::stat((folder.Native + f.Name).c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        f.IsFolder = true;
      } else {
        f.Length = static_cast<int64_t>(st.st_size);
        f.Mode = st.st_mode & 07777;
      }
    }
  }
  f.Probed = true;
}

[[noreturn]] void RaiseIsFolder(const std::string& what, const std::string& path) {
  RaiseFileFault(what, path, EISDIR);
}

void Load(GameFiles& files, GameFileEntry& f) {
  Probe(files, f);
  if (f.Loaded) return;
  if (!f.Pending.empty()) Flush(files, f);  // what is read from disk must hold it
  if (f.IsFolder) RaiseIsFolder("cannot read", PathOf(files, f));
  f.Bytes.clear();
  if (f.Length >= 0) {
    const std::string path = PathOf(files, f);
    int fd = f.Fd;
    if (fd < 0) {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) RaiseFileFault("cannot open", path, errno);
    }
    const bool ok = ReadWholeFd(fd, f.Bytes);
    const int e = errno;
    if (fd != f.Fd) ::close(fd);
    if (!ok) {
      f.Bytes.clear();
      RaiseFileFault("cannot read", path, e);
    }
    f.Length = static_cast<int64_t>(f.Bytes.size());
  }
  f.Loaded = true;
}

// After a failed write the file may hold part of it: what is on disk is the truth.
void Unload(GameFileEntry& f) {
  f.Loaded = false;
  f.Bytes.clear();
  struct stat st {};
  if (f.Fd >= 0 && ::fstat(f.Fd, &st) == 0) f.Length = static_cast<int64_t>(st.st_size);
}

// Opens the file for writing; a missing one is created, or, while the phase writes
// behind (mayWait), only noted as created: it is made when the phase's changes go out,
// after the journal says it was not there, and whether it can be made is told here.
void OpenOrCreate(GameFiles& files, GameFileEntry& f, bool mayWait) {
  if (f.Fd >= 0) return;
  if (f.CreatePending && mayWait) return;
  Probe(files, f);
  const std::string path = PathOf(files, f);
  if (f.IsFolder) RaiseIsFolder("cannot open", path);
  int fd = -1;
  FolderIndex& folder = files.Folders[static_cast<size_t>(f.Folder)];
  if (f.Length < 0 && mayWait) {
    if (::access(folder.Native.empty() ? "." : folder.Native.c_str(), W_OK | X_OK) != 0)
      RaiseFileFault("cannot create", path, errno);
    if (f.Name.empty()) f.Name = f.Key;
    AddName(folder, f.Name);
    NoteFolderChanged(files, folder.Native);
    f.CreatePending = true;
    f.Length = 0;
    f.Mode = 0644;
    f.Bytes.clear();
    f.Loaded = true;
    return;
  }
  if (f.Length < 0 || f.CreatePending) {
    SyncJournal(files);  // the journal says the file was not there before it is
    if (!CountedOpen(files.Faults, path, O_RDWR | O_CREAT, 0644, fd)) RaiseFileFault("cannot create", path, errno);
    if (f.Name.empty()) f.Name = f.Key;
    AddName(folder, f.Name);
    NoteFolderChanged(files, folder.Native);
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    f.Mode = st.st_mode & 07777;
    if (f.CreatePending) {
      f.CreatePending = false;  // its bytes are in memory, held back
    } else {
      f.Length = known ? static_cast<int64_t>(st.st_size) : 0;
      f.Bytes.clear();
      f.Loaded = f.Length == 0;
    }
  } else if (!CountedOpen(files.Faults, path, O_RDWR, 0, fd)) {
    RaiseFileFault("cannot open", path, errno);
  }
  f.Fd = fd;
}

void OpenForWriting(GameFiles& files, GameFileEntry& f) { OpenOrCreate(files, f, Deferring(files)); }

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void Flush(GameFiles& files, GameFileEntry& f) {
  auto write = [&](const uint8_t* data, size_t count, int64_t at) {
    if (CountedWriteAt(files.Faults, f.Fd, data, count, at)) return;
    const int e = errno;
    files.Faults.Spoiled = true;
    DropHeldBack(f);
    RaiseFileFault("cannot write", PathOf(files, f), e);
  };
  if (f.DirtyFrom < 0 && f.Pending.empty() && !f.TruncatePending && !f.CreatePending) return;
  SyncJournal(files);  // the old bytes are safe in the journal before the new ones go out
  OpenOrCreate(files, f, false);
  if (f.DirtyFrom >= 0) {
    const int64_t from = f.DirtyFrom;
    const int64_t to = std::min<int64_t>(f.DirtyTo, static_cast<int64_t>(f.Bytes.size()));
    f.DirtyFrom = f.DirtyTo = -1;
    if (to > from) write(f.Bytes.data() + from, static_cast<size_t>(to - from), from);
  }
  if (!f.Pending.empty()) {
    const std::vector<uint8_t> pending = std::move(f.Pending);
    const int64_t at = f.PendingAt;
    f.Pending.clear();
    f.PendingAt = -1;
    write(pending.data(), pending.size(), at);
  }
  if (f.TruncatePending) {
    f.TruncatePending = false;
    if (!CountedTruncate(files.Faults, f.Fd, static_cast<int64_t>(f.Bytes.size()))) {
      const int e = errno;
      files.Faults.Spoiled = true;
      RaiseFileFault("cannot write", PathOf(files, f), e);
    }
  }
}

// Room for a file that grows to end bytes. A phase adds a great deal to the message
// texts, a few lines at a time: each time the bytes outgrew their room they were copied
// into fresh memory, and every fresh page costs the system a few microseconds. Room
// that is never written is never given memory, so it is given generously.
void MakeRoom(std::vector<uint8_t>& bytes, size_t end) {
  if (end <= bytes.capacity()) return;
  constexpr size_t kGrowth = size_t{1} << 20;
  bytes.reserve(std::max(end + kGrowth, 2 * bytes.capacity()));
}

// Notes bytes [offset, offset + count) of the file in memory as held back.
void HoldBack(GameFileEntry& f, int64_t offset, size_t count) {
  const int64_t end = offset + static_cast<int64_t>(count);
  f.DirtyFrom = f.DirtyFrom < 0 ? offset : std::min(f.DirtyFrom, offset);
  f.DirtyTo = std::max(f.DirtyTo, end);
}

// The file a replacement is renamed onto: the target of a symbolic link, else the file.
std::string ReplacementTarget(const std::string& path) {
  struct stat lst {};
  if (::lstat(path.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    std::string target = real;
    std::free(real);
    return target;
  }
  // A dangling link: its target, taken from the link's own folder.
  std::vector<char> buf(PATH_MAX + 1);
  const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
  if (n <= 0) return path;
  std::string target(buf.data(), static_cast<size_t>(n));
  if (target[0] == '/') return target;
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
}

std::vector<std::string> SplitLines(const uint8_t* bytes, size_t size, size_t limit) {
  std::vector<std::string> lines;
  std::string cur;
  bool pending = false;
  for (size_t i = 0; i < size && lines.size() < limit; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      pending = false;
      if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
      pending = true;
    }
  }
  if (pending && lines.size() < limit) lines.push_back(cur);
  return lines;
}

size_t CountLineEnds(const uint8_t* bytes, size_t from, size_t to) {
  size_t n = 0;
  for (size_t i = from; i < to; ++i)
    if (bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))) ++n;
  return n;
}

}  // namespace

bool ParseFileFaults(const std::string& setting, FileFaults& faults) {
  const size_t colon = setting.find(':');
  const std::string text = setting.substr(0, colon);
  std::string onlyFile;
  if (colon != std::string::npos) {
    onlyFile = setting.substr(colon + 1);
    if (onlyFile.empty() || onlyFile.find('/') != std::string::npos) return false;
    for (char& c : onlyFile) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  const size_t at = text.find('@');
  if (at == std::string::npos || at == 0 || at + 1 >= text.size()) return false;
  const std::string what = text.substr(0, at);
  const std::string count = text.substr(at + 1);
  if (count.find_first_not_of("0123456789") != std::string::npos || count.size() > 15) return false;
  const int64_t n = std::stoll(count);
  if (n < 1) return false;
  FileFaults f;
  f.Calls = faults.Calls;
  f.OnlyFile = onlyFile;
  if (what == "kill") {
    f.KillAt = n;
  } else {
    f.FailAt = n;
    if (what == "61") {
      f.FailErrno = ENOSPC;
      f.FailFromThenOn = true;
    } else if (what == "53") {
      f.FailErrno = ENOENT;
    } else if (what == "70") {
      f.FailErrno = EACCES;
    } else if (what == "75") {
      f.FailErrno = EIO;
    } else {
      return false;
    }
  }
  faults = f;
  return true;
}

bool FileFaultsFromEnvironment(FileFaults& faults) {
  const char* text = std::getenv("OX_FILE_FAULTS");
  if (!text || !*text) return true;
  return ParseFileFaults(text, faults);
}

GameFiles::GameFiles(const GameFiles& o)
    : Folders(o.Folders), FolderOfPrefix(o.FolderOfPrefix), Faults(o.Faults), WriteBehind(o.WriteBehind) {
  for (FolderIndex& folder : Folders) {
    folder.Listed = false;
    folder.Names.clear();
  }
}

GameFiles& GameFiles::operator=(const GameFiles& o) {
  if (this != &o) {
    GameFiles copy(o);
    *this = std::move(copy);
  }
  return *this;
}

GameFiles::GameFiles(GameFiles&& o) noexcept
    : Folders(std::move(o.Folders)),
      FolderOfPrefix(std::move(o.FolderOfPrefix)),
      Files(std::move(o.Files)),
      FileOfPath(std::move(o.FileOfPath)),
      FileOfKey(std::move(o.FileOfKey)),
      Notices(std::move(o.Notices)),
      Faults(o.Faults),
      WriteBehind(o.WriteBehind),
      LockFolder(o.LockFolder),
      LockFd(o.LockFd),
      PhaseOpen(o.PhaseOpen),
      JournalFd(o.JournalFd),
      JournalEnd(o.JournalEnd),
      JournalHeld(std::move(o.JournalHeld)),
      Flushing(std::move(o.Flushing)),
      FoldersChanged(std::move(o.FoldersChanged)) {
  o.Files.clear();
  o.LockFd = -1;
  o.JournalFd = -1;
  o.LockFolder = -1;
  o.PhaseOpen = false;
}

GameFiles& GameFiles::operator=(GameFiles&& o) noexcept {
  if (this != &o) {
    this->~GameFiles();
    new (this) GameFiles(std::move(o));
  }
  return *this;
}

GameFiles::~GameFiles() {
  if (Flushing) JoinHelperThread(Flushing->Worker);
  for (GameFileEntry& f : Files) CloseFd(f.Fd);
  CloseFd(JournalFd);
  CloseFd(LockFd);  // closing releases the folder's lock
}

std::string ResolveTypedPath(const std::string& typed, std::vector<std::string>* notices) {
  const std::string p = WithSlashes(typed);
  std::vector<std::string> parts;
  for (size_t i = 0; i <= p.size();) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    if (j > i) parts.push_back(p.substr(i, j - i));
    i = j + 1;
  }
  std::string out = !p.empty() && p[0] == '/' ? "/" : "";
  bool matching = true;  // false once a component matches nothing: the rest stays as typed
  for (size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    std::string next = part;
    struct stat st {};
    if (matching && part != "." && part != ".." && ::lstat((out + part).c_str(), &st) != 0) {
      std::vector<std::string> matches;
      if (DIR* d = ::opendir(out.empty() ? "." : out.c_str())) {
        while (dirent* e = ::readdir(d)) {
          const std::string entry = e->d_name;
          if (entry != "." && entry != ".." && SameIgnoringCase(entry, part)) matches.push_back(entry);
        }
        ::closedir(d);
      }
      if (matches.empty())
        matching = false;
      else
        next = matches.size() == 1 ? matches.front() : NewestSpelling(out, matches, notices);
    }
    out += next;
    if (k + 1 < parts.size()) out += '/';
  }
  if (!p.empty() && p.back() == '/' && !out.empty() && out.back() != '/') out += '/';
  return out;
}

namespace {

int FolderOfNative(GameFiles& files, const std::string& native) {
  FolderIndex folder;
  folder.Native = FolderPrefix(native);
  struct stat st {};
  if (::stat(folder.Native.empty() ? "." : folder.Native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    folder.Exists = true;
    folder.Device = st.st_dev;
    folder.Inode = st.st_ino;
    // The same folder under another name (the current folder given by its path, say)
    // is the same index, so that its files are the same files.
    for (size_t i = 0; i < files.Folders.size(); ++i)
      if (files.Folders[i].Exists && files.Folders[i].Device == st.st_dev && files.Folders[i].Inode == st.st_ino)
        return static_cast<int>(i);
  }
  files.Folders.push_back(std::move(folder));
  return static_cast<int>(files.Folders.size() - 1);
}

}  // namespace

int OpenGameFolder(GameFiles& files, const std::string& prefix, const std::string& typed) {
  const int folder = FolderOfNative(files, ResolveTypedPath(typed, &files.Notices));
  files.FolderOfPrefix[prefix] = folder;
  return folder;
}

int FindGameFolder(GameFiles& files, const std::string& prefix) {
  auto it = files.FolderOfPrefix.find(prefix);
  if (it != files.FolderOfPrefix.end()) return it->second;
  const int folder = FolderOfNative(files, ResolveTypedPath(prefix, &files.Notices));
  files.FolderOfPrefix[prefix] = folder;
  return folder;
}

const std::string& GameFolderNative(const GameFiles& files, int folder) {
  return files.Folders.at(static_cast<size_t>(folder)).Native;
}

bool GameFolderExists(const GameFiles& files, int folder) {
  return files.Folders.at(static_cast<size_t>(folder)).Exists;
}

GameFileId FindGameFile(GameFiles& files, const std::string& dosPath) {
  auto known = files.FileOfPath.find(dosPath);
  if (known != files.FileOfPath.end()) return known->second;
  const size_t slash = dosPath.find_last_of("/\\");
  const std::string prefix = slash == std::string::npos ? std::string() : dosPath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? dosPath : dosPath.substr(slash + 1);
  const int folder = FindGameFolder(files, prefix);
  const std::string key = std::to_string(folder) + "/" + Upper(name);
  GameFileId id;
  auto same = files.FileOfKey.find(key);
  if (same != files.FileOfKey.end()) {
    id = same->second;
  } else {
    GameFileEntry f;
    f.Folder = folder;
    f.Key = Upper(name);
    files.Files.push_back(std::move(f));
    id = static_cast<GameFileId>(files.Files.size() - 1);
    files.FileOfKey[key] = id;
  }
  files.FileOfPath[dosPath] = id;
  return id;
}

std::string GameFileNativePath(GameFiles& files, GameFileId id) {
  GameFileEntry& f = FileOf(files, id);
  Probe(files, f);
  return PathOf(files, f);
}

bool GameFileExists(GameFiles& files, GameFileId id) {
  GameFileEntry& f = FileOf(files, id);
  Probe(files, f);
  return f.Length >= 0;
}

int64_t GameFileLength(GameFiles& files, GameFileId id) {
  GameFileEntry& f = FileOf(files, id);
  Probe(files, f);
  return f.Length;
}

void NameNewGameFile(GameFiles& files, GameFileId id, const std::string& spelling) {
  GameFileEntry& f = FileOf(files, id);
  Probe(files, f);
  if (f.Length >= 0 || f.IsFolder || Upper(spelling) != f.Key || spelling.find('/') != std::string::npos) return;
  f.Name = spelling;
}

void CheckGameFileWritable(GameFiles& files, GameFileId id) {
  GameFileEntry& f = FileOf(files, id);
  Probe(files, f);
  const std::string path = PathOf(files, f);
  if (f.IsFolder) RaiseIsFolder("cannot write", path);
  if (f.Length >= 0 && !f.CreatePending && ::access(path.c_str(), W_OK) != 0)
    RaiseFileFault("cannot write", path, errno);
}

void ReadGameBytes(GameFiles& files, GameFileId id, int64_t offset, uint8_t* data, size_t count) {
  GameFileEntry& f = FileOf(files, id);
  if (count == 0) return;
  // The common case: bytes the file in memory holds.
  if (f.Probed && f.Loaded && offset >= 0 && static_cast<uint64_t>(offset) + count <= f.Bytes.size()) {
    std::memcpy(data, f.Bytes.data() + offset, count);
    return;
  }
  std::memset(data, 0, count);
  if (offset < 0) RaiseFault(kFaultFileAccess, "negative offset in " + GameFileNativePath(files, id));
  Load(files, f);
  const auto size = static_cast<int64_t>(f.Bytes.size());
  if (offset >= size) return;
  const size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), size - offset));
  std::memcpy(data, f.Bytes.data() + offset, n);
}

const std::vector<uint8_t>& GameFileBytes(GameFiles& files, GameFileId id) {
  GameFileEntry& f = FileOf(files, id);
  Load(files, f);
  return f.Bytes;
}

void WriteGameBytes(GameFiles& files, GameFileId id, int64_t offset, const uint8_t* data, size_t count) {
  GameFileEntry& f = FileOf(files, id);
  if (offset < 0) RaiseFault(kFaultFileAccess, "negative offset in " + GameFileNativePath(files, id));
  // The game's files are small (under a megabyte for the largest game): a write far past
  // the end comes from a damaged index, and its gap would be held in memory.
  if (static_cast<uint64_t>(offset) + count > kLargestGameFile)
    RaiseFault(kFaultFileAccess, GameFileNativePath(files, id) + ": a write at byte " + std::to_string(offset) +
                                     " would make the file larger than any game file (" +
                                     std::to_string(kLargestGameFile >> 20) + " MiB)");
  // Bytes written just past the end of a file that is not in memory (the message texts
  // after phase 1) are added to it as a log's lines are: it is not read for them.
  Probe(files, f);
  if (!f.Loaded && !f.IsFolder && f.Length >= 0 && offset == f.Length) {
    AppendGameBytes(files, id, data, count);
    return;
  }
  Load(files, f);
  if (f.Length >= 0 && static_cast<uint64_t>(offset) + count <= f.Bytes.size() &&
      (count == 0 || std::memcmp(f.Bytes.data() + offset, data, count) == 0)) {
    OpenForWriting(files, f);
    return;
  }
  JournalBeforeChange(files, id, offset);
  OpenForWriting(files, f);
  if (Deferring(files)) {
    HoldBack(f, offset, count);
  } else if (!CountedWriteAt(files.Faults, f.Fd, data, count, offset)) {
    const int e = errno;
    Unload(f);
    RaiseFileFault("cannot write", PathOf(files, f), e);
  }
  const size_t end = static_cast<size_t>(offset) + count;
  MakeRoom(f.Bytes, end);
  if (f.Bytes.size() < end) f.Bytes.resize(end, 0);
  if (count > 0) std::memcpy(f.Bytes.data() + offset, data, count);
  f.Length = static_cast<int64_t>(f.Bytes.size());
  f.Changed = true;
}

void AppendGameBytes(GameFiles& files, GameFileId id, const uint8_t* data, size_t count) {
  GameFileEntry& f = FileOf(files, id);
  Probe(files, f);
  JournalBeforeChange(files, id, std::max<int64_t>(f.Length, 0));
  OpenForWriting(files, f);
  const int64_t offset = f.Length;
  if (Deferring(files)) {
    if (f.Loaded) {
      HoldBack(f, offset, count);
    } else {
      if (f.Pending.empty()) f.PendingAt = offset;
      f.Pending.insert(f.Pending.end(), data, data + count);
    }
  } else if (!CountedWriteAt(files.Faults, f.Fd, data, count, offset)) {
    const int e = errno;
    Unload(f);
    RaiseFileFault("cannot write", PathOf(files, f), e);
  }
  if (f.Loaded) {
    MakeRoom(f.Bytes, f.Bytes.size() + count);
    f.Bytes.insert(f.Bytes.end(), data, data + count);
  }
  f.Length = offset + static_cast<int64_t>(count);
  f.Changed = true;
}

namespace {

// A replacement inside a phase: the file rewritten in place, as the journal holds its
// old bytes. A change that fails is undone at once from the bytes in memory.
void ReplaceInPlace(GameFiles& files, GameFileId id, GameFileEntry& f, const std::string& path,
                    const std::vector<uint8_t>& bytes) {
  const bool existed = f.Length >= 0;
  if (existed && ::access(path.c_str(), W_OK) != 0) RaiseFileFault("cannot replace", path, errno);
  std::vector<uint8_t> old;
  if (existed) {
    Load(files, f);
    old = f.Bytes;
  }
  JournalBeforeChange(files, id, -1);
  OpenForWriting(files, f);
  const auto length = static_cast<int64_t>(bytes.size());
  if (Deferring(files)) {
    if (f.Length > length) f.TruncatePending = true;
    f.Bytes = bytes;
    f.Loaded = true;
    f.Length = length;
    f.Changed = true;
    HoldBack(f, 0, bytes.size());
    return;
  }
  SyncJournal(files);
  const bool ok = CountedWriteAt(files.Faults, f.Fd, bytes.data(), bytes.size(), 0) &&
                  (f.Length <= length || CountedTruncate(files.Faults, f.Fd, length));
  if (!ok) {
    const int e = errno;
    bool back = false;
    if (existed) {
      back = CountedWriteAt(files.Faults, f.Fd, old.data(), old.size(), 0) &&
             CountedTruncate(files.Faults, f.Fd, static_cast<int64_t>(old.size()));
    } else {
      back = CountedUnlink(files.Faults, path) || errno == ENOENT;
      if (back) {
        CloseFd(f.Fd);
        RemoveName(files.Folders[static_cast<size_t>(f.Folder)], f.Name);
        f.Length = -1;
      }
    }
    if (!back) files.Faults.Spoiled = true;
    Unload(f);
    if (!existed && back) f.Loaded = true;
    RaiseFileFault("cannot write", path, e);
  }
  f.Bytes = bytes;
  f.Loaded = true;
  f.Length = length;
  f.Changed = true;
}

}  // namespace

void ReplaceGameFile(GameFiles& files, GameFileId id, const std::vector<uint8_t>& bytes) {
  GameFileEntry& f = FileOf(files, id);
  Probe(files, f);
  const std::string path = PathOf(files, f);
  if (f.IsFolder) RaiseIsFolder("cannot replace", path);
  Flush(files, f);  // what was held back goes first: the file on disk is what is compared
  // The same bytes again: nothing to change (a file that cannot be written still says so).
  if (f.Length == static_cast<int64_t>(bytes.size())) {
    Load(files, f);
    if (f.Bytes == bytes) {
      if (::access(path.c_str(), W_OK) != 0) RaiseFileFault("cannot replace", path, errno);
      return;
    }
  }
  if (files.PhaseOpen) {
    ReplaceInPlace(files, id, f, path, bytes);
    return;
  }
  JournalBeforeChange(files, id, -1);
  const std::string target = ReplacementTarget(path);
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string temp = dir + "." + target.substr(dir.size()) + ".oxnew";
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  // A file the game master made read-only stays as it is, as writing it in place would.
  if (existed && ::access(target.c_str(), W_OK) != 0) RaiseFileFault("cannot replace", target, errno);
  ::unlink(temp.c_str());  // a temporary file left by a run that was killed
  int fd = -1;
  auto fail = [&](const std::string& what, const std::string& on) {
    const int e = errno;
    CloseFd(fd);
    ::unlink(temp.c_str());
    RaiseFileFault(what, on, e);
  };
  // Faults name the file as the game master knows it, never the temporary name.
  if (!CountedOpen(files.Faults, temp, O_WRONLY | O_CREAT | O_EXCL, 0644, fd)) fail("cannot write", target);
  if (!CountedWriteAt(files.Faults, fd, bytes.data(), bytes.size(), 0)) fail("cannot write", target);
  if (existed) {
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid))
      if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only the owner's group could not be kept (not root): the bits below still are.
      }
    if ((now.st_mode & 07777) != (old.st_mode & 07777) && !CountedChangeMode(files.Faults, fd, old.st_mode & 07777))
      fail("cannot keep the permissions of", target);
  }
  // (Outside a phase: inside one the file is rewritten in place.) The new bytes are on
  // disk before the name moves.
  if (!CountedSync(files.Faults, fd)) fail("cannot write", target);
  if (::close(fd) != 0) {
    fd = -1;
    fail("cannot write", target);
  }
  fd = -1;
  if (!CountedRename(files.Faults, temp, target)) fail("cannot replace", target);
  SyncFolder(files.Faults, dir);
  CloseFd(f.Fd);  // the old file is gone: the next change opens the new one
  FolderIndex& folder = files.Folders[static_cast<size_t>(f.Folder)];
  if (f.Name.empty()) f.Name = f.Key;
  AddName(folder, f.Name);
  f.Bytes = bytes;
  f.Loaded = true;
  f.Length = static_cast<int64_t>(bytes.size());
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) f.Mode = st.st_mode & 07777;
  f.Changed = true;
}

void DeleteGameFile(GameFiles& files, GameFileId id) {
  GameFileEntry& f = FileOf(files, id);
  Probe(files, f);
  const std::string path = PathOf(files, f);
  if (f.IsFolder) RaiseIsFolder("cannot delete", path);
  if (f.Length < 0) return;
  JournalBeforeChange(files, id, -1);
  SyncJournal(files);
  if (!CountedUnlink(files.Faults, path) && errno != ENOENT) RaiseFileFault("cannot delete", path, errno);
  DropHeldBack(f);
  CloseFd(f.Fd);
  f.CreatePending = false;
  FolderIndex& folder = files.Folders[static_cast<size_t>(f.Folder)];
  RemoveName(folder, f.Name);
  NoteFolderChanged(files, folder.Native);
  // The name keeps its spelling for a file created again under it; another spelling of
  // the name stays hidden for the rest of the run: one name is one file.
  f.Length = -1;
  f.Bytes.clear();
  f.Loaded = true;
  f.Changed = true;
}

std::vector<std::string> ReadGameTextLines(GameFiles& files, GameFileId id) {
  const std::vector<uint8_t>& bytes = GameFileBytes(files, id);
  return SplitLines(bytes.data(), bytes.size(), static_cast<size_t>(-1));
}

std::vector<std::string> ReadGameFirstLines(GameFiles& files, GameFileId id, size_t count) {
  constexpr size_t kMostBytes = 1024 * 1024;
  GameFileEntry& f = FileOf(files, id);
  Probe(files, f);
  if (f.Loaded || f.Length < 0 || f.IsFolder) {
    const std::vector<uint8_t>& bytes = GameFileBytes(files, id);
    return SplitLines(bytes.data(), std::min(bytes.size(), kMostBytes), count);
  }
  // Only the head of a file that is not in memory (a log grown without end), a chunk
  // at a time (each twice the last) until it holds the lines.
  Flush(files, f);
  size_t chunk = 4096;
  const std::string path = PathOf(files, f);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseFileFault("cannot open", path, errno);
  std::vector<uint8_t> head;
  size_t lineEnds = 0;
  for (;;) {
    const size_t from = head.size();
    if (lineEnds >= count || from >= kMostBytes) break;
    head.resize(from + chunk);
    size_t got = 0;
    if (!ReadAllAt(fd, head.data() + from, chunk, static_cast<int64_t>(from), got)) {
      const int e = errno;
      ::close(fd);
      RaiseFileFault("cannot read", path, e);
    }
    head.resize(from + got);
    if (got == 0) break;
    lineEnds += CountLineEnds(head.data(), from, head.size());
    chunk *= 2;
  }
  ::close(fd);
  return SplitLines(head.data(), std::min(head.size(), kMostBytes), count);
}

void WriteGameTextLines(GameFiles& files, GameFileId id, const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  for (const auto& l : lines) {
    bytes.insert(bytes.end(), l.begin(), l.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  ReplaceGameFile(files, id, bytes);
}

void AppendGameTextLine(GameFiles& files, GameFileId id, const std::string& line) {
  std::vector<uint8_t> bytes(line.begin(), line.end());
  bytes.push_back('\r');
  bytes.push_back('\n');
  AppendGameBytes(files, id, bytes.data(), bytes.size());
}

int16_t ReadGameWord(GameFiles& files, GameFileId id, int64_t offset) {
  uint8_t w[2];
  ReadGameBytes(files, id, offset, w, 2);
  return static_cast<int16_t>(w[0] | (w[1] << 8));
}

void WriteGameWord(GameFiles& files, GameFileId id, int64_t offset, int16_t value) {
  const auto u = static_cast<uint16_t>(value);
  const uint8_t w[2] = {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8)};
  WriteGameBytes(files, id, offset, w, 2);
}

std::string CurrentFolderText() {
  std::vector<char> buf(PATH_MAX + 1);
  if (!::getcwd(buf.data(), buf.size())) return {};
  std::string s = buf.data();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

void FlushGameFiles(GameFiles& files) {
  for (GameFileEntry& f : files.Files) Flush(files, f);
}

bool GameFilesKept(const GameFiles& files) { return files.LockFd >= 0 || files.PhaseOpen; }

void RemoveLeftoverReplacements(GameFiles& files, int folder) {
  FolderIndex& index = files.Folders.at(static_cast<size_t>(folder));
  ListFolder(index);
  const std::string suffix = ".oxnew";
  std::vector<std::string> leftovers;
  for (const auto& [key, spellings] : index.Names)
    for (const std::string& name : spellings)
      if (name.size() > suffix.size() + 1 && name[0] == '.' &&
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        leftovers.push_back(name);
  for (const std::string& name : leftovers) {
    ::unlink((index.Native + name).c_str());
    RemoveName(index, name);
  }
}

void ForgetGameFiles(GameFiles& files) {
  for (GameFileEntry& f : files.Files) {
    CloseFd(f.Fd);
    GameFileEntry fresh;
    fresh.Folder = f.Folder;
    fresh.Key = std::move(f.Key);
    f = std::move(fresh);
  }
  for (FolderIndex& folder : files.Folders) {
    folder.Listed = false;
    folder.Names.clear();
  }
  files.FoldersChanged.clear();
}

}  // namespace ox
