#include "platform/file_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "platform/fault.h"
#include "platform/binfile.h"
#include "platform/file_calls.h"

namespace ox {
namespace {

// The journal: the eight bytes "OXJOURN2", then records, each
//   size (32 bits, the whole record) | kind (8) | mode (32) | length (64) |
//   name length (16) | name | payload | check sum (64, HashWords of all before it)
// with the payload: the original bytes (Copy), the check sum of what the file became
// (After, HashWords too), nothing (Absent, Length, Complete). A record that does not
// check out ends the journal: it is the torn tail of a record being written when the
// run stopped, and the change it was to protect had not been made. A journal of the
// first form ("OXJOURNL", left by an older build) is read the same way, its check sums
// FNV-1a (HashBytes).
constexpr char kMagic[8] = {'O', 'X', 'J', 'O', 'U', 'R', 'N', '2'};
constexpr char kFirstMagic[8] = {'O', 'X', 'J', 'O', 'U', 'R', 'N', 'L'};

uint64_t Checksum(bool firstForm, const uint8_t* data, size_t count) {
  return firstForm ? HashBytes(data, count) : HashWords(data, count);
}
constexpr const char* kJournalName = "JOURNAL";
// Zero bytes written after the first records and flushed with them: the records that
// follow (the phase's end above all) overwrite them in place, so that their flush has
// no new length or block to record and is a plain write to the disk. Zeros end the
// records (a record of size 0 does not check out).
constexpr size_t kJournalRoom = 4096;
constexpr const char* kUndoName = "UNDO";

enum RecordKind : uint8_t {
  kAbsent = 1,    // the file did not exist
  kLength = 2,    // the file had `length` bytes, and the phase only added bytes after them
  kCopy = 3,      // the file's bytes
  kAfter = 4,     // what the file became: its length (-1: gone) and the check sum
  kComplete = 5,  // the phase finished
};

// The bytes of a record besides its name and payload.
constexpr size_t kRecordFixed = 4 + 1 + 4 + 8 + 2 + 8;

struct Record {
  uint8_t Kind = 0;
  uint32_t Mode = 0;
  int64_t Length = 0;
  std::string Name;  // in the journal's folder; absolute for a file elsewhere
  std::vector<uint8_t> Payload;
  // A copy's bytes where they are in memory, encoded from there at once (before any
  // change of the phase can touch them) instead of copied into Payload first.
  const uint8_t* Bytes = nullptr;
  size_t ByteCount = 0;
};

void Put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

uint64_t Get(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

void Encode(const Record& r, std::vector<uint8_t>& out) {
  const size_t start = out.size();
  const uint8_t* payload = r.Bytes != nullptr ? r.Bytes : r.Payload.data();
  const size_t payloadSize = r.Bytes != nullptr ? r.ByteCount : r.Payload.size();
  const size_t size = kRecordFixed + r.Name.size() + payloadSize;
  Put(out, size, 4);
  out.push_back(r.Kind);
  Put(out, r.Mode, 4);
  Put(out, static_cast<uint64_t>(r.Length), 8);
  Put(out, r.Name.size(), 2);
  out.insert(out.end(), r.Name.begin(), r.Name.end());
  out.insert(out.end(), payload, payload + payloadSize);
  Put(out, HashWords(out.data() + start, out.size() - start), 8);
}

// The records of a journal; firstForm tells which check sums it holds.
std::vector<Record> Decode(const std::vector<uint8_t>& bytes, bool* firstForm = nullptr) {
  std::vector<Record> records;
  if (bytes.size() < sizeof kMagic) return records;
  const bool first = std::memcmp(bytes.data(), kFirstMagic, sizeof kFirstMagic) == 0;
  if (!first && std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return records;
  if (firstForm) *firstForm = first;
  size_t at = sizeof kMagic;
  while (bytes.size() - at >= kRecordFixed) {
    const uint8_t* p = bytes.data() + at;
    const auto size = static_cast<size_t>(Get(p, 4));
    if (size < kRecordFixed || size > bytes.size() - at) break;
    if (Get(p + size - 8, 8) != Checksum(first, p, size - 8)) break;
    Record r;
    r.Kind = p[4];
    r.Mode = static_cast<uint32_t>(Get(p + 5, 4));
    r.Length = static_cast<int64_t>(Get(p + 9, 8));
    const auto nameLength = static_cast<size_t>(Get(p + 17, 2));
    if (kRecordFixed + nameLength > size) break;
    r.Name.assign(reinterpret_cast<const char*>(p + 19), nameLength);
    r.Payload.assign(p + 19 + nameLength, p + size - 8);
    records.push_back(std::move(r));
    at += size;
  }
  return records;
}

void RequireLock(const GameFiles& files) {
  if (files.LockFolder < 0 || files.LockFd < 0) RaiseFault(kFaultFileAccess, "the game folder is not locked");
}

std::string JournalPath(const GameFiles& files, const char* name) { return JournalFolder(files) + name; }

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Where the record's file is: its name in the journal's folder, or an absolute path.
std::string RecordPath(const GameFiles& files, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  return GameFolderNative(files, files.LockFolder) + name;
}

// The name a file is journaled under.
std::string JournalNameOf(const GameFiles& files, const GameFileEntry& f) {
  const std::string name = f.Name.empty() ? f.Key : f.Name;
  if (f.Folder == files.LockFolder) return name;
  const std::string& native = GameFolderNative(files, f.Folder);
  if (char* real = ::realpath(native.empty() ? "." : native.c_str(), nullptr)) {
    std::string absolute = FolderPrefix(real) + name;
    std::free(real);
    return absolute;
  }
  return native + name;
}

void EnsureJournal(GameFiles& files) {
  if (files.JournalFd >= 0) return;
  const std::string path = JournalPath(files, kJournalName);
  int fd = -1;
  if (!CountedOpen(files.Faults, path, O_WRONLY | O_CREAT | O_EXCL, 0644, fd)) {
    if (errno == EEXIST)
      RaiseFault(kFaultFileAccess, "an unfinished phase's journal is still in " + JournalFolder(files));
    RaiseFileFault("cannot create", path, errno);
  }
  // Flushed with the first records (WriteRecords).
  const auto* magic = reinterpret_cast<const uint8_t*>(kMagic);
  if (!CountedWriteAt(files.Faults, fd, magic, sizeof kMagic, 0)) {
    const int e = errno;
    ::close(fd);
    ::unlink(path.c_str());
    RaiseFileFault("cannot write", path, e);
  }
  files.JournalFd = fd;
  files.JournalEnd = sizeof kMagic;
}

// Waits for the journal's background flush (WriteRecordsBeside) and raises its failure.
void FinishJournalFlush(GameFiles& files) {
  if (!files.Flushing) return;
  const std::unique_ptr<JournalFlush> flush = std::move(files.Flushing);
  JoinHelperThread(flush->Worker);
  if (flush->Errno != 0) {
    NoteFailedCall(files.Faults, flush->Errno);
    RaiseFileFault("cannot write", JournalPath(files, kJournalName), flush->Errno);
  }
}

// The background work: the records written and flushed, then (folder not empty) the
// journal's folder flushed. refused holds the errno value the seam gave each of the
// three calls (0: none).
void FlushJournalBeside(JournalFlush& flush, int fd, const std::string& folder, const int refused[3]) {
  if (refused[0] != 0 || !WriteAllAt(fd, flush.Bytes.data(), flush.Bytes.size(), flush.At)) {
    flush.Errno = refused[0] != 0 ? refused[0] : errno;
    return;
  }
  if (refused[1] != 0 || ::fdatasync(fd) != 0) {
    flush.Errno = refused[1] != 0 ? refused[1] : errno;
    return;
  }
  if (folder.empty()) return;
  if (refused[2] != 0) {
    flush.Errno = refused[2];
    return;
  }
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    flush.Errno = errno;
    return;
  }
  if (::fsync(dir) != 0) flush.Errno = errno;
  ::close(dir);
}

// Appends encoded records and flushes them: only then may the changes they protect be made.
void WriteRecordBytes(GameFiles& files, const std::vector<uint8_t>& bytes) {
  FinishJournalFlush(files);
  if (bytes.empty()) return;
  EnsureJournal(files);
  const bool first = files.JournalEnd == static_cast<int64_t>(sizeof kMagic);
  std::vector<uint8_t> withRoom;
  if (first) {
    withRoom.reserve(bytes.size() + kJournalRoom);
    withRoom.assign(bytes.begin(), bytes.end());
    withRoom.resize(bytes.size() + kJournalRoom, 0);
  }
  const std::vector<uint8_t>& out = first ? withRoom : bytes;
  // The first records also make the journal's own name last: a journal lost with a
  // power cut would leave nothing to restore from.
  if (!CountedWriteAt(files.Faults, files.JournalFd, out.data(), out.size(), files.JournalEnd) ||
      !CountedDataSync(files.Faults, files.JournalFd) || (first && !SyncFolder(files.Faults, JournalFolder(files))))
    RaiseFileFault("cannot write", JournalPath(files, kJournalName), errno);
  files.JournalEnd += static_cast<int64_t>(bytes.size());
}

// Records of a phase that writes behind, written to the journal and flushed on a thread
// of their own while the phase goes on: none of the phase's changes reaches a file
// before SyncJournal has waited for that flush (the first change to go out calls it).
void WriteRecordsBeside(GameFiles& files, std::vector<uint8_t> bytes) {
  FinishJournalFlush(files);
  if (!files.JournalHeld.empty()) {  // records held before these go first
    bytes.insert(bytes.begin(), files.JournalHeld.begin(), files.JournalHeld.end());
    files.JournalHeld.clear();
  }
  if (bytes.empty()) return;
  EnsureJournal(files);
  const bool first = files.JournalEnd == static_cast<int64_t>(sizeof kMagic);
  const size_t recorded = bytes.size();
  if (first) bytes.resize(recorded + kJournalRoom, 0);
  const int fd = files.JournalFd;
  // The write and the flushes are counted here, in their order, so that the seam sees
  // the same calls whatever the thread's timing; a refused call ends the calls there.
  int refused[3] = {0, 0, 0};
  if (!CountedElsewhere(files.Faults, fd)) refused[0] = errno;
  if (refused[0] == 0 && !CountedElsewhere(files.Faults, fd)) refused[1] = errno;
  if (refused[0] == 0 && refused[1] == 0 && first && !CountedElsewhere(files.Faults)) refused[2] = errno;
  const std::string folder = first ? JournalFolder(files) : std::string();
  files.Flushing = std::make_unique<JournalFlush>();
  JournalFlush& flush = *files.Flushing;
  flush.Bytes = std::move(bytes);
  flush.At = files.JournalEnd;
  files.JournalEnd += static_cast<int64_t>(recorded);
  if (!StartHelperThread(flush.Worker,
                         [&flush, fd, folder, refused] { FlushJournalBeside(flush, fd, folder, refused); }))
    FlushJournalBeside(flush, fd, folder, refused);  // no thread to be had: flushed here
}

// Records to the journal: held while the phase writes behind, else written and flushed.
void WriteRecords(GameFiles& files, const std::vector<Record>& records) {
  if (records.empty()) return;
  std::vector<uint8_t> bytes;
  for (const Record& r : records) Encode(r, bytes);
  if (files.WriteBehind) {
    files.JournalHeld.insert(files.JournalHeld.end(), bytes.begin(), bytes.end());
    return;
  }
  WriteRecordBytes(files, bytes);
}

// The record a file needs before a change at firstTouched; false when it has enough.
bool RecordFor(GameFiles& files, GameFileId id, int64_t firstTouched, Record& r) {
  GameFileEntry& f = files.Files[static_cast<size_t>(id)];
  GameFileExists(files, id);     // probes the file
  if (f.IsFolder) return false;  // a folder of the name: no change to it can be made
  if (f.Journal == kAbsent || f.Journal == kCopy) return false;
  if (f.Journal == kLength && firstTouched >= f.JournalLength) return false;
  if (f.Journal == 0) {
    f.JournalName = JournalNameOf(files, f);
    f.JournalLength = f.Length;
  }
  r.Name = f.JournalName;
  r.Mode = f.Mode;
  r.Length = f.JournalLength;
  if (f.JournalLength < 0) {
    r.Kind = kAbsent;
  } else if (firstTouched >= f.JournalLength) {
    r.Kind = kLength;
  } else {
    // The bytes before the phase: the file's first JournalLength bytes, which nothing
    // in the phase has touched yet.
    const std::vector<uint8_t>& bytes = GameFileBytes(files, id);
    r.Kind = kCopy;
    r.Bytes = bytes.data();
    r.ByteCount = static_cast<size_t>(std::min<int64_t>(f.JournalLength, static_cast<int64_t>(bytes.size())));
  }
  return true;
}

void Journaled(GameFiles& files, GameFileId id, const Record& r) {
  files.Files[static_cast<size_t>(id)].Journal = r.Kind;
}

// The check sum of a file from byte `from` on (only that part is read); false when the
// file does not exist.
bool HashOfFile(const std::string& path, int64_t from, int64_t& length, uint64_t& hash, bool firstForm) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok) {
    length = static_cast<int64_t>(st.st_size);
    const int64_t start = std::clamp<int64_t>(from, 0, length);
    std::vector<uint8_t> bytes(static_cast<size_t>(length - start));
    size_t got = 0;
    ok = ReadAllAt(fd, bytes.data(), bytes.size(), start, got) && got == bytes.size();
    hash = Checksum(firstForm, bytes.data(), bytes.size());
  }
  ::close(fd);
  return ok;
}

// The record of each file that restoring uses: the first one, or a copy that came
// after a length (a log that was later rewritten).
std::vector<Record> EffectiveRecords(const std::vector<Record>& records) {
  std::vector<Record> out;
  std::map<std::string, size_t> at;
  for (const Record& r : records) {
    if (r.Kind != kAbsent && r.Kind != kLength && r.Kind != kCopy) continue;
    auto it = at.find(r.Name);
    if (it == at.end()) {
      at[r.Name] = out.size();
      out.push_back(r);
    } else if (out[it->second].Kind == kLength && r.Kind == kCopy) {
      out[it->second] = r;
    }
  }
  return out;
}

// Puts every file back as the records say it was. Each file is written in place (a full
// disk still has room for bytes that were there before); doing it again is harmless, so
// a run stopped half-way through restoring simply restores again.
std::vector<std::string> PutBack(GameFiles& files, const std::vector<Record>& records) {
  std::vector<std::string> restored;
  std::vector<std::string> folders;
  for (const Record& r : EffectiveRecords(records)) {
    const std::string path = RecordPath(files, r.Name);
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    if (r.Kind == kAbsent) {
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
      if (!CountedUnlink(files.Faults, path) && errno != ENOENT) RaiseFileFault("cannot delete", path, errno);
      restored.push_back(path);
      continue;
    }
    int fd = -1;
    const int flags = r.Kind == kCopy ? O_WRONLY | O_CREAT : O_WRONLY;
    if (!CountedOpen(files.Faults, path, flags, static_cast<mode_t>(r.Mode & 07777), fd)) {
      if (r.Kind == kLength && errno == ENOENT) continue;
      RaiseFileFault("cannot restore", path, errno);
    }
    bool ok = true;
    if (r.Kind == kCopy) ok = CountedWriteAt(files.Faults, fd, r.Payload.data(), r.Payload.size(), 0);
    ok = ok && CountedTruncate(files.Faults, fd, r.Length);
    struct stat st {};
    if (ok && ::fstat(fd, &st) == 0 && (st.st_mode & 07777) != (r.Mode & 07777))
      ok = CountedChangeMode(files.Faults, fd, static_cast<mode_t>(r.Mode & 07777));
    ok = ok && CountedSync(files.Faults, fd);
    const int e = errno;
    ::close(fd);
    if (!ok) RaiseFileFault("cannot restore", path, e);
    restored.push_back(path);
  }
  for (const std::string& folder : folders) SyncFolder(files.Faults, folder);
  return restored;
}

// Restores from the journal file `name` and removes it.
JournalOutcome RestoreFrom(GameFiles& files, const char* name, const std::vector<Record>& records) {
  JournalOutcome outcome;
  outcome.Found = true;
  outcome.Files = PutBack(files, records);
  const std::string path = JournalPath(files, name);
  if (!CountedUnlink(files.Faults, path) && errno != ENOENT) RaiseFileFault("cannot delete", path, errno);
  SyncFolder(files.Faults, JournalFolder(files));
  ForgetGameFiles(files);
  return outcome;
}

// The flushes that complete a phase: the changed files (Id >= 0) and the folders whose
// entries changed (Id < 0).
struct PhaseFlush {
  GameFileId Id = -1;
  std::string Folder;
  int Fd = -1;
  bool Own = false;  // the file's own descriptor, which stays open
  bool Made = true;  // false: not made, as a flush before it was refused
  int Refused = 0;   // the errno value the open or the seam gave it
  int Errno = 0;     // the flush's own failure
};

void RunFlush(PhaseFlush& flush) {
  if (!flush.Made || flush.Refused != 0 || flush.Fd < 0) return;
  if ((flush.Id < 0 ? ::fsync(flush.Fd) : ::fdatasync(flush.Fd)) != 0) flush.Errno = errno;
}

// Flushes every file the phase changed and every folder whose entries changed, all at
// the same time. The seam counts the flushes here, in order, before any of them starts;
// the first refused one stops the rest, as a failed flush would. A file that cannot be
// flushed raises its fault; a folder's failure is only the loss of a name's durability
// the journal still covers, as before. The calling thread does `meanwhile` while the
// helpers wait for the disk, then helps with the flushes left.
void FlushAll(GameFiles& files, const std::function<void()>& meanwhile) {
  std::vector<PhaseFlush> flushes;
  bool stopped = false;
  for (size_t i = 0; i < files.Files.size(); ++i) {
    GameFileEntry& f = files.Files[i];
    if (!f.Changed || f.Length < 0) continue;
    PhaseFlush flush;
    flush.Id = static_cast<GameFileId>(i);
    flush.Fd = f.Fd;
    flush.Own = f.Fd >= 0;
    flush.Made = !stopped;
    if (flush.Made) {
      if (flush.Fd < 0) flush.Fd = ::open(GameFileNativePath(files, flush.Id).c_str(), O_RDONLY | O_CLOEXEC);
      if (flush.Fd < 0) {
        flush.Refused = errno != 0 ? errno : EIO;
      } else {
        StartWriting(flush.Fd);
        if (!CountedElsewhere(files.Faults)) flush.Refused = errno;
      }
      stopped = flush.Refused != 0;
    }
    flushes.push_back(std::move(flush));
  }
  if (!stopped)
    for (const std::string& folder : files.FoldersChanged) {
      PhaseFlush flush;
      flush.Folder = folder;
      flush.Fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (flush.Fd >= 0 && !CountedElsewhere(files.Faults)) flush.Refused = errno;
      flushes.push_back(std::move(flush));
    }
  std::atomic<size_t> next{0};
  auto work = [&flushes, &next] {
    for (size_t k = next++; k < flushes.size(); k = next++) RunFlush(flushes[k]);
  };
  constexpr size_t kMostThreads = 8;
  std::vector<std::unique_ptr<HelperThread>> helpers;
  for (size_t w = 0; w < std::min(flushes.size(), kMostThreads); ++w) {
    helpers.push_back(std::make_unique<HelperThread>());
    // Fewer threads when no more can be had: the rest of the flushes are made by those there are.
    if (!StartHelperThread(*helpers.back(), work)) break;
  }
  try {
    meanwhile();
  } catch (...) {
    for (const std::unique_ptr<HelperThread>& t : helpers) JoinHelperThread(*t);
    throw;
  }
  work();
  for (const std::unique_ptr<HelperThread>& t : helpers) JoinHelperThread(*t);
  const PhaseFlush* failed = nullptr;
  for (const PhaseFlush& flush : flushes) {
    if (flush.Fd >= 0 && !flush.Own) ::close(flush.Fd);
    if (failed == nullptr && flush.Id >= 0 && (flush.Refused != 0 || flush.Errno != 0)) failed = &flush;
  }
  if (failed == nullptr) return;
  if (failed->Errno != 0) NoteFailedCall(files.Faults, failed->Errno);
  RaiseFileFault("cannot flush", GameFileNativePath(files, failed->Id),
                 failed->Refused != 0 ? failed->Refused : failed->Errno);
}

// 2. What each file became, so that an undo can tell whether it changed since; then the
// mark that the phase is complete.
std::vector<uint8_t> AfterRecords(GameFiles& files) {
  std::vector<Record> after;
  for (size_t i = 0; i < files.Files.size(); ++i) {
    GameFileEntry& f = files.Files[i];
    if (f.Journal == 0) continue;
    Record r;
    r.Kind = kAfter;
    r.Name = f.JournalName;
    r.Length = -1;
    uint64_t hash = 0;
    const int64_t from = f.Journal == kLength ? f.JournalLength : 0;
    if (f.Length >= 0) {
      if (f.Loaded) {
        const size_t start = static_cast<size_t>(std::clamp<int64_t>(from, 0, static_cast<int64_t>(f.Bytes.size())));
        hash = HashWords(f.Bytes.data() + start, f.Bytes.size() - start);
        r.Length = static_cast<int64_t>(f.Bytes.size());
      } else if (!HashOfFile(RecordPath(files, f.JournalName), from, r.Length, hash, false)) {
        r.Length = -1;
      }
    }
    Put(r.Payload, hash, 8);
    after.push_back(std::move(r));
  }
  Record done;
  done.Kind = kComplete;
  after.push_back(done);
  std::vector<uint8_t> bytes;
  for (const Record& r : after) Encode(r, bytes);
  return bytes;
}

void ClosePhase(GameFiles& files) {
  if (files.Flushing) {
    // The phase ends here whatever the flush gave: a failure has been raised already or
    // the phase is given up.
    JoinHelperThread(files.Flushing->Worker);
    files.Flushing.reset();
  }
  if (files.JournalFd >= 0) ::close(files.JournalFd);
  files.JournalFd = -1;
  files.JournalEnd = 0;
  files.JournalHeld.clear();
  files.PhaseOpen = false;
  for (GameFileEntry& f : files.Files) {
    f.Journal = 0;
    f.JournalLength = -1;
    f.JournalName.clear();
    f.Changed = false;
  }
  files.FoldersChanged.clear();
}

}  // namespace

std::string JournalFolder(const GameFiles& files) {
  if (files.LockFolder < 0) return {};
  return GameFolderNative(files, files.LockFolder) + ".orbitax/";
}

JournalOutcome RestoreUnfinishedPhase(GameFiles& files) {
  RequireLock(files);
  const std::string path = JournalPath(files, kJournalName);
  if (!Exists(path)) return {};
  const std::vector<Record> records = Decode(ReadPlainFile(path));
  if (!records.empty() && records.back().Kind == kComplete) {
    // The phase had finished; only the step to the undo level was missing.
    if (!CountedRename(files.Faults, path, JournalPath(files, kUndoName))) RaiseFileFault("cannot rename", path, errno);
    SyncFolder(files.Faults, JournalFolder(files));
    return {};
  }
  return RestoreFrom(files, kJournalName, records);
}

void SyncJournal(GameFiles& files) {
  FinishJournalFlush(files);
  if (files.JournalHeld.empty()) return;
  std::vector<uint8_t> held;
  held.swap(files.JournalHeld);
  WriteRecordBytes(files, held);
}

void BeginPhase(GameFiles& files) {
  RequireLock(files);
  if (Exists(JournalPath(files, kJournalName)))
    RaiseFault(kFaultFileAccess, "an unfinished phase's journal is still in " + JournalFolder(files));
  ClosePhase(files);
  files.PhaseOpen = true;
}

void JournalBeforeChange(GameFiles& files, GameFileId id, int64_t firstTouched) {
  if (!files.PhaseOpen) return;
  // Most changes are to a file already kept whole (or kept as absent, or a log that
  // grows): nothing more to record.
  const GameFileEntry& f = files.Files[static_cast<size_t>(id)];
  if (f.Probed &&
      (f.Journal == kAbsent || f.Journal == kCopy || (f.Journal == kLength && firstTouched >= f.JournalLength)))
    return;
  Record r;
  if (!RecordFor(files, id, firstTouched, r)) return;
  WriteRecords(files, {r});
  Journaled(files, id, r);
}

void JournalAhead(GameFiles& files, const std::vector<GameFileId>& copies, const std::vector<GameFileId>& appends) {
  if (!files.PhaseOpen) return;
  std::vector<Record> records;
  std::vector<GameFileId> of;
  auto add = [&](GameFileId id, bool appendOnly) {
    if (std::find(of.begin(), of.end(), id) != of.end()) return;
    Record r;
    // A copy: the whole file may change. A length: only lines are added to it.
    if (!RecordFor(files, id, appendOnly ? std::max<int64_t>(GameFileLength(files, id), 0) : -1, r)) return;
    records.push_back(std::move(r));
    of.push_back(id);
  };
  for (GameFileId id : copies) add(id, false);
  for (GameFileId id : appends) add(id, true);
  if (files.WriteBehind) {
    // Flushed while the phase works, instead of before its first change goes out.
    std::vector<uint8_t> bytes;
    size_t total = kJournalRoom;  // room for the zeros the first records are written with
    for (const Record& r : records)
      total += kRecordFixed + r.Name.size() + (r.Bytes != nullptr ? r.ByteCount : r.Payload.size());
    bytes.reserve(total);
    for (const Record& r : records) Encode(r, bytes);
    WriteRecordsBeside(files, std::move(bytes));
  } else {
    WriteRecords(files, records);
  }
  for (size_t i = 0; i < of.size(); ++i) Journaled(files, of[i], records[i]);
}

void CompletePhase(GameFiles& files) {
  RequireLock(files);
  if (!files.PhaseOpen) return;
  // 0. What the phase held back goes to the files (its journal records first).
  FlushGameFiles(files);
  SyncJournal(files);
  if (files.JournalFd < 0) {  // the phase changed nothing
    ClosePhase(files);
    return;
  }
  // 1. Everything the phase wrote is on disk before the journal lets go of it: every
  //    changed file, and every folder whose entries changed, is flushed at once, each
  //    on a thread of its own, so that their waits overlap (FlushAll).
  //    While the disk works, the records of what each file became are made (2.).
  std::vector<uint8_t> afterBytes;
  FlushAll(files, [&files, &afterBytes] { afterBytes = AfterRecords(files); });
  WriteRecordBytes(files, afterBytes);  // the commit point: never held
  // 3. The flushed Complete record is the moment the phase is done; the rename makes the
  //    journal the undo level (a run that finds a complete JOURNAL renames it itself).
  const std::string path = JournalPath(files, kJournalName);
  if (!CountedRename(files.Faults, path, JournalPath(files, kUndoName))) RaiseFileFault("cannot rename", path, errno);
  ClosePhase(files);
}

JournalOutcome AbandonPhase(GameFiles& files) {
  RequireLock(files);
  if (!files.PhaseOpen) return {};
  const bool journaled = files.JournalFd >= 0;
  ClosePhase(files);
  if (!journaled) {
    ForgetGameFiles(files);  // what was held back is dropped; the files were not touched
    return {};
  }
  const std::string path = JournalPath(files, kJournalName);
  return RestoreFrom(files, kJournalName, Decode(ReadPlainFile(path)));
}

JournalOutcome UndoLastPhase(GameFiles& files, bool force) {
  RequireLock(files);
  if (files.PhaseOpen || Exists(JournalPath(files, kJournalName)))
    RaiseFault(kFaultFileAccess, "an unfinished phase's journal is still in " + JournalFolder(files));
  const std::string path = JournalPath(files, kUndoName);
  if (!Exists(path)) return {};
  bool firstForm = false;
  const std::vector<Record> records = Decode(ReadPlainFile(path), &firstForm);
  JournalOutcome outcome;
  outcome.Found = true;
  if (records.empty() || records.back().Kind != kComplete)
    RaiseFault(kFaultFileAccess, "the undo level in " + JournalFolder(files) + " is damaged");
  std::map<std::string, int64_t> checkedFrom;
  for (const Record& r : EffectiveRecords(records)) checkedFrom[r.Name] = r.Kind == kLength ? r.Length : 0;
  for (const Record& r : records) {
    if (r.Kind != kAfter || r.Payload.size() != 8) continue;
    const std::string file = RecordPath(files, r.Name);
    int64_t length = -1;
    uint64_t hash = 0;
    const bool exists = HashOfFile(file, checkedFrom[r.Name], length, hash, firstForm);
    const bool same = r.Length < 0 ? !Exists(file) : exists && length == r.Length && hash == Get(r.Payload.data(), 8);
    if (!same) outcome.ChangedSince.push_back(file);
  }
  if (!outcome.ChangedSince.empty() && !force) return outcome;
  JournalOutcome undone = RestoreFrom(files, kUndoName, records);
  outcome.Files = undone.Files;
  return outcome;
}

}  // namespace ox
