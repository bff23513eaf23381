// The game-file layer: every file of a game goes through one GameFiles, owned by the
// run (never shared between runs, never process-wide).
//
// - A folder is resolved once: the path exactly as typed first; only a component that
//   does not exist as typed is matched without regard to case. Its names are listed
//   once into a case-folded index that the run's own creates and deletes keep current.
// - Each file is opened once; its bytes are read into memory once and reads are served
//   from there. Every write goes through to the file at once, so the bytes on disk after
//   each operation, and what a fault leaves, are what opening the file, transferring
//   the bytes and closing it again would leave.
// - Reading never creates: a missing file reads as zeros (or no lines) and appears only
//   when something is written into it. A new file gets the upper-case name; an existing
//   one keeps its exact spelling whenever it is written, replaced or created again.
//   Where one name exists in two spellings, the newer file is used and a notice says so.
// - A whole file is replaced through a temporary file in the same folder, renamed over
//   the old name in one step: the spelling, the permission bits and a symbolic link
//   (written through to its target) are kept.
// - Files that are only read are opened read-only.
// - Inside a phase (file_journal.h) the first change to each file is preceded by a copy
//   of its original bytes in the folder's journal.
//
// Paths are written the way the add-on writes them: a folder prefix (a DOS-style
// GameFolder with backslashes, or a Linux path, or nothing for the current folder)
// followed by the file's name. Failures raise a Fault with the DOS code (53 not found,
// 61 disk full, 70 permission denied, 75 file access error) and the system's reason.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/helper_thread.h"

namespace ox {

// The fault seam: every call that changes something on disk (a write, a truncation,
// a creation, a rename, a deletion, a flush) is counted. A test makes the FailAt-th
// call fail with FailErrno (and every later one with FailFromThenOn: a disk that is full
// stays full), or kills the process with SIGKILL just before the KillAt-th call.
struct FileFaults {
  int64_t Calls = 0;
  int64_t FailAt = 0;
  int FailErrno = 0;
  bool FailFromThenOn = false;
  int64_t KillAt = 0;
  // With a file named (its name in upper case, "SHIP.HST"), FailAt and KillAt count only
  // the changing calls on a file of that name: FileCalls of them so far.
  std::string OnlyFile;
  int64_t FileCalls = 0;
  // Set when a change failed for want of room on the disk (real or injected): the run
  // cannot finish its phase as it should and gives it up.
  bool DiskFull = false;
  // Set when a file changed in place inside a phase could not be put back after a
  // failed change: only the journal can mend it, so the run gives the phase up.
  bool Spoiled = false;
};

// "kill@N" (killed at the N-th changing call), "61@N" (the disk is full from the N-th
// call on), "53@N", "70@N" or "75@N" (the N-th call fails with that fault); each may end
// in ":NAME" to count only the calls on the file of that name ("61@3:SHIP.HST": the
// third change to SHIP.HST finds the disk full). False for anything else.
bool ParseFileFaults(const std::string& text, FileFaults& faults);
// The seam as the environment variable OX_FILE_FAULTS sets it, for tests of the built
// programs; no faults when it is unset. False when it is set but not understood.
bool FileFaultsFromEnvironment(FileFaults& faults);

struct FolderIndex {
  std::string Native;  // as the system names it: "" (the current folder) or ending in '/'
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  bool Listed = false;
  // Upper-case name -> the spellings on disk (more than one: two spellings of one file).
  std::unordered_map<std::string, std::vector<std::string>> Names;
};

struct GameFileEntry {
  int Folder = -1;
  std::string Key;   // the upper-case name
  std::string Name;  // the name on disk; empty while the file does not exist
  bool Probed = false;
  bool IsFolder = false;  // the name is taken by a folder
  int64_t Length = -1;    // -1 while the file does not exist
  mode_t Mode = 0;
  bool Loaded = false;  // Bytes hold the whole file
  std::vector<uint8_t> Bytes;
  int Fd = -1;  // open for writing, from the first change on
  // The phase's journal: what is kept of the file's state before the phase.
  int Journal = 0;             // 0 nothing yet, else the kind of record (file_journal.cpp)
  int64_t JournalLength = -1;  // the length before the phase (-1: it did not exist)
  std::string JournalName;     // the name the record was kept under
  bool Changed = false;        // written in this phase: flushed when the phase completes
  // Changes held back inside a phase (GameFiles::WriteBehind): the bytes [DirtyFrom,
  // DirtyTo) of Bytes, or, for a file that is not in memory (a log), Pending to go at
  // PendingAt.
  int64_t DirtyFrom = -1;
  int64_t DirtyTo = -1;
  std::vector<uint8_t> Pending;
  int64_t PendingAt = -1;
  bool TruncatePending = false;  // the file is cut to Bytes' length when the changes go out
  bool CreatePending = false;    // a new file of the phase: created when the changes go out
};

// The write and flush of records of the journal (and the flush of the journal's folder
// after its first records, which makes its name last), done on a thread of its own while
// the phase works (file_journal.cpp): no change of the phase reaches a file before it
// has finished.
struct JournalFlush {
  HelperThread Worker;
  std::vector<uint8_t> Bytes;  // the records, written at At
  int64_t At = 0;
  int Errno = 0;  // the flush's failure, 0 when it succeeded
};

struct GameFiles {
  std::vector<FolderIndex> Folders;
  std::unordered_map<std::string, int> FolderOfPrefix;  // prefix as the callers write it
  std::vector<GameFileEntry> Files;
  std::unordered_map<std::string, int> FileOfPath;  // path as the callers write it
  std::unordered_map<std::string, int> FileOfKey;   // folder number + '/' + upper-case name
  // Things the game master should hear about (two spellings of one file, a journal
  // restored): the driver shows them on the screen and writes them to HOST.LOG.
  std::vector<std::string> Notices;
  FileFaults Faults;
  // Inside a phase, changes go to memory only and reach the files in one write each
  // when the phase completes (or when a whole-file operation needs them there): the
  // journal puts the folder back whatever happens before that, so nothing can see the
  // files in between. Opening a file for writing still happens at the first change, so
  // a file that cannot be written says so there. A write that fails when the changes
  // go out spoils the phase, which is given up.
  bool WriteBehind = false;
  // The folder's lock (folder_lock.h) and the phase's journal (file_journal.h).
  int LockFolder = -1;
  int LockFd = -1;
  bool PhaseOpen = false;
  int JournalFd = -1;
  int64_t JournalEnd = 0;
  // Records of a phase that writes behind, not in the journal yet: they go there (and
  // are flushed) before any change reaches a file.
  std::vector<uint8_t> JournalHeld;
  std::unique_ptr<JournalFlush> Flushing;   // while the journal is flushed beside the phase
  std::vector<std::string> FoldersChanged;  // folders whose entries changed in the phase

  GameFiles() = default;
  // A copy is a fresh view of the same folders: the registered folders and the seam,
  // nothing read, nothing open, no lock and no phase (a run copied for another try
  // reads the files anew).
  GameFiles(const GameFiles& o);
  GameFiles& operator=(const GameFiles& o);
  GameFiles(GameFiles&& o) noexcept;
  GameFiles& operator=(GameFiles&& o) noexcept;
  ~GameFiles();
};

using GameFileId = int;

// Resolves a path as the user typed it: every component exactly as typed where it
// exists, else the one entry of its folder that matches without regard to case (the
// newest when several do; notices get a line about it); a component that matches
// nothing, and everything after it, stays as typed. Backslashes count as slashes.
std::string ResolveTypedPath(const std::string& typed, std::vector<std::string>* notices = nullptr);

// Registers the folder the user typed under the prefix by which the program names its
// files (GameFolder, say, which is upper case): later paths that begin with that prefix
// are looked up in the folder resolved from what was typed. Returns the folder's index.
int OpenGameFolder(GameFiles& files, const std::string& prefix, const std::string& typed);
// The folder of a prefix (resolved from the prefix itself when it was not registered).
int FindGameFolder(GameFiles& files, const std::string& prefix);
// The folder's path as the system names it ("" or ending in '/').
const std::string& GameFolderNative(const GameFiles& files, int folder);
bool GameFolderExists(const GameFiles& files, int folder);

// The file of a path; the same id for the same file however the path spells it.
GameFileId FindGameFile(GameFiles& files, const std::string& dosPath);
// The file's path as the system names it (the name it will get when it does not exist).
std::string GameFileNativePath(GameFiles& files, GameFileId id);

bool GameFileExists(GameFiles& files, GameFileId id);     // a file, not a folder
int64_t GameFileLength(GameFiles& files, GameFileId id);  // -1 when missing

// The name a missing file gets when it is created: the same name in another spelling
// ("mission.old" for MISSION.OLD beside a lower-case "mission.ini"). Nothing for a file
// that exists (it keeps its own spelling) or for a name that is not the file's.
void NameNewGameFile(GameFiles& files, GameFileId id, const std::string& spelling);
// Raises the fault that changing the file would meet (70 for a read-only file, 75 for a
// folder in its place) when it exists and cannot be written; nothing for a missing
// file. A replacement needs only the folder's permission: a caller that changes more
// than one file checks each first, so that a refusal leaves all of them as they were.
void CheckGameFileWritable(GameFiles& files, GameFileId id);

// Reads count bytes at offset; bytes past the end, or of a missing file, read as zeros.
void ReadGameBytes(GameFiles& files, GameFileId id, int64_t offset, uint8_t* data, size_t count);
// The whole file (empty when missing). Valid until the next call into the layer.
const std::vector<uint8_t>& GameFileBytes(GameFiles& files, GameFileId id);
// The largest a game file may grow by a write (the whole file is held in memory).
inline constexpr uint64_t kLargestGameFile = uint64_t{256} << 20;
// Writes count bytes at offset, creating the file when it is missing; a write past
// the end extends it, the gap reading zeros; one that would make the file larger than
// kLargestGameFile raises the file access fault and changes nothing. Bytes the file already holds are not
// written again (the file is still opened for writing, so that one that cannot be
// written says so as before).
void WriteGameBytes(GameFiles& files, GameFileId id, int64_t offset, const uint8_t* data, size_t count);
// Appends at the end, creating the file when it is missing. A file that is only
// appended to (a log) is never read into memory.
void AppendGameBytes(GameFiles& files, GameFileId id, const uint8_t* data, size_t count);
// Replaces the whole file (see above); creates it when it is missing. The same bytes
// again change nothing. Inside a phase the journal already holds the old bytes, so the
// file is rewritten in place (its name, mode, owner and links all stay); a failure puts
// the old bytes back, and where even that fails the phase is spoiled (FileFaults).
void ReplaceGameFile(GameFiles& files, GameFileId id, const std::vector<uint8_t>& bytes);
// Deletes the file; nothing when it is missing.
void DeleteGameFile(GameFiles& files, GameFileId id);

// Text files: lines end in CR LF when written; CR LF, a lone CR or a lone LF when read.
std::vector<std::string> ReadGameTextLines(GameFiles& files, GameFileId id);
// The first count lines, from at most the first MiB of the file.
std::vector<std::string> ReadGameFirstLines(GameFiles& files, GameFileId id, size_t count);
// Replaces the whole file with the lines.
void WriteGameTextLines(GameFiles& files, GameFileId id, const std::vector<std::string>& lines);
void AppendGameTextLine(GameFiles& files, GameFileId id, const std::string& line);

// Little-endian words of a file, for the one-word files (ORBITAX.TMP).
int16_t ReadGameWord(GameFiles& files, GameFileId id, int64_t offset);
void WriteGameWord(GameFiles& files, GameFileId id, int64_t offset, int16_t value);

// The same by path, for a single access (FindGameFile is one hash lookup once known).
inline std::vector<uint8_t> ReadGamePath(GameFiles& files, const std::string& path, int64_t offset, size_t count) {
  std::vector<uint8_t> v(count);
  ReadGameBytes(files, FindGameFile(files, path), offset, v.data(), count);
  return v;
}
inline void WriteGamePath(GameFiles& files, const std::string& path, int64_t offset,
                          const std::vector<uint8_t>& bytes) {
  WriteGameBytes(files, FindGameFile(files, path), offset, bytes.data(), bytes.size());
}
inline bool GamePathExists(GameFiles& files, const std::string& path) {
  return GameFileExists(files, FindGameFile(files, path));
}

// The current folder as the system names it, ending in a slash (for messages).
std::string CurrentFolderText();

// Writes what the phase held back (WriteBehind) to the files, one write per file.
void FlushGameFiles(GameFiles& files);

// True while the layer may keep what it read (the folder is locked or a phase is open):
// callers may then keep what they derived from the files for the rest of the run.
bool GameFilesKept(const GameFiles& files);

// Forgets everything read and listed (the files are closed, folders listed again when
// next used); the lock, the registered folders and the seam stay. Used after the
// journal has put files back behind the layer's back.
void ForgetGameFiles(GameFiles& files);
// Lists a folder afresh (its index is kept while the run holds its lock) and deletes the
// temporary files of replacements (".NAME.oxnew") that a killed run left in it.
void RemoveLeftoverReplacements(GameFiles& files, int folder);

}  // namespace ox
