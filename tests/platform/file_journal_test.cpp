// Phases all or nothing, the undo level and one run per folder, on real folders and
// with real processes killed at every write.
#include "platform/file_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "platform/fault.h"
#include "platform/folder_lock.h"
#include "platform/folder_snapshot.h"
#include "platform/game_files.h"
#include "support/temp_folder.h"

namespace ox {
namespace {

using testing::CopyFolder;
using testing::FolderContents;
using testing::Names;
using testing::ReadBytes;
using testing::TakeSnapshot;
using testing::TempFolder;
using testing::WriteBytes;

// A folder before a phase: lower-case names, a file with its own permission bits,
// a log, a file the phase deletes and one it rewrites whole.
void WriteFixture(const std::string& dir) {
  std::filesystem::create_directories(dir);
  std::vector<uint8_t> ship(2 + 107 * 10);
  for (size_t i = 0; i < ship.size(); ++i) ship[i] = static_cast<uint8_t>(i * 7);
  WriteBytes(dir + "/ship.hst", ship);
  WriteBytes(dir + "/messpnt.tmp", {3, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  WriteBytes(dir + "/MESS.TMP", std::vector<uint8_t>(40, 'm'));
  WriteBytes(dir + "/HOST.LOG", {'h', 'o', 's', 't', '\r', '\n'});
  WriteBytes(dir + "/REMOTE.HST", std::vector<uint8_t>(20, 1));
  WriteBytes(dir + "/EMPTY.DAT", {});
  ::chmod((dir + "/ship.hst").c_str(), 0640);
}

// What a phase does to the folder: records rewritten, texts appended, files replaced,
// created and deleted, a log rewritten after it was appended to.
void RunPhase(GameFiles& files, const std::string& prefix) {
  BeginPhase(files);
  const GameFileId ship = FindGameFile(files, prefix + "SHIP.HST");
  const GameFileId index = FindGameFile(files, prefix + "MESSPNT.TMP");
  JournalAhead(files, {ship, index}, {FindGameFile(files, prefix + "MESS.TMP")});
  const std::vector<uint8_t> record(107, 0x42);
  WriteGameBytes(files, ship, 2 + 107 * 3, record.data(), record.size());
  WriteGameBytes(files, ship, 2 + 107 * 12, record.data(), record.size());  // past the end
  const GameFileId log = FindGameFile(files, prefix + "HOST.LOG");
  for (int i = 0; i < 3; ++i) AppendGameTextLine(files, log, "progress " + std::to_string(i));
  const GameFileId texts = FindGameFile(files, prefix + "MESS.TMP");
  const std::vector<uint8_t> text(25, 'n');
  WriteGameBytes(files, texts, 40, text.data(), text.size());  // a message appended
  ReplaceGameFile(files, index, {1, 0, 9, 9, 9, 9, 9, 9, 9, 9});
  WriteGameWord(files, FindGameFile(files, prefix + "ORBITAX.TMP"), 0, 1);
  DeleteGameFile(files, FindGameFile(files, prefix + "REMOTE.HST"));
  DeleteGameFile(files, FindGameFile(files, prefix + "EMPTY.DAT"));
  WriteGameTextLines(files, FindGameFile(files, prefix + "ORBIXERR.LOG"), {"%%% log", "======"});
  WriteGameWord(files, log, 0, 0x4848);  // the log rewritten at its start after the appends
  CompletePhase(files);
}

struct Outcome {
  bool Killed = false;
  int Status = 0;
};

// Runs the phase in a child process with the given seam; the child exits 0 when the
// phase completed.
Outcome RunPhaseInChild(const std::string& dir, const FileFaults& faults, bool writeBehind = false) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int status = 3;
    try {
      GameFiles files;
      const std::string prefix = dir + "/";
      OpenGameFolder(files, prefix, dir);
      if (LockGameFolder(files, prefix, 5) != FolderLock::Taken) ::_exit(4);
      files.Faults = faults;
      files.WriteBehind = writeBehind;
      RunPhase(files, prefix);
      status = 0;
    } catch (const Fault&) {
      status = 2;
    }
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Outcome o;
  o.Killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  o.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

// The next run: restores an unfinished phase; true when something was put back.
bool NextRunRestores(const std::string& dir) {
  GameFiles files;
  OpenGameFolder(files, dir + "/", dir);
  EXPECT_EQ(LockGameFolder(files, dir + "/", 5), FolderLock::Taken);
  return RestoreUnfinishedPhase(files).Found;
}

struct Reference {
  TempFolder Root;
  FolderContents Before, After;
  int64_t Calls = 0;
  explicit Reference(bool writeBehind = false) {
    WriteFixture(Root.File("before"));
    Before = TakeSnapshot(Root.File("before"));
    CopyFolder(Root.File("before"), Root.File("after"));
    GameFiles files;
    const std::string prefix = Root.File("after") + "/";
    OpenGameFolder(files, prefix, Root.File("after"));
    EXPECT_EQ(LockGameFolder(files, prefix, 5), FolderLock::Taken);
    const int64_t atStart = files.Faults.Calls;
    files.WriteBehind = writeBehind;
    RunPhase(files, prefix);
    Calls = files.Faults.Calls - atStart;
    After = TakeSnapshot(Root.File("after"));
  }
};

TEST(PhaseJournal, AKillAtEveryWriteLeavesTheFolderBeforeOrAfterThePhase) {
  Reference ref;
  ASSERT_GT(ref.Calls, 20);
  int restored = 0;
  for (int64_t n = 1; n <= ref.Calls + 1; ++n) {
    const std::string dir = ref.Root.File("run");
    CopyFolder(ref.Root.File("before"), dir);
    FileFaults faults;
    faults.KillAt = n;  // counted from the lock on
    const Outcome o = RunPhaseInChild(dir, faults);
    ASSERT_TRUE(o.Killed || o.Status == 0) << n << " status " << o.Status;
    if (NextRunRestores(dir)) ++restored;
    const FolderContents now = TakeSnapshot(dir);
    ASSERT_TRUE(now == ref.Before || now == ref.After) << "killed at call " << n;
    if (now == ref.Before) {
      ASSERT_EQ(RunPhaseInChild(dir, FileFaults{}).Status, 0);
      EXPECT_EQ(TakeSnapshot(dir), ref.After) << "killed at call " << n << ", then run again";
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/.orbitax/JOURNAL")) << n;
  }
  EXPECT_GT(restored, 10);
}

TEST(PhaseJournal, AKillWhileRestoringRestoresAgain) {
  Reference ref;
  const std::string dir = ref.Root.File("run");
  CopyFolder(ref.Root.File("before"), dir);
  FileFaults kill;
  kill.KillAt = ref.Calls - 6;  // late in the phase: most files are changed
  ASSERT_TRUE(RunPhaseInChild(dir, kill).Killed);
  const std::string interrupted = ref.Root.File("interrupted");
  CopyFolder(dir, interrupted);
  for (int64_t n = 1;; ++n) {
    CopyFolder(interrupted, dir);
    const pid_t pid = ::fork();
    if (pid == 0) {
      GameFiles files;
      OpenGameFolder(files, dir + "/", dir);
      if (LockGameFolder(files, dir + "/", 5) != FolderLock::Taken) ::_exit(4);
      files.Faults = FileFaults{};
      files.Faults.KillAt = n;
      RestoreUnfinishedPhase(files);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    NextRunRestores(dir);
    EXPECT_EQ(TakeSnapshot(dir), ref.Before) << "restore killed at call " << n;
    if (WIFEXITED(status)) break;
    ASSERT_LT(n, 200);
  }
}

TEST(PhaseJournal, AFullDiskAtEveryWriteLeavesTheFolderBeforeOrAfterThePhase) {
  Reference ref;
  for (int64_t n = 1; n <= ref.Calls + 1; ++n) {
    const std::string dir = ref.Root.File("run");
    CopyFolder(ref.Root.File("before"), dir);
    bool faulted = false;
    {
      GameFiles files;
      const std::string prefix = dir + "/";
      OpenGameFolder(files, prefix, dir);
      ASSERT_EQ(LockGameFolder(files, prefix, 5), FolderLock::Taken);
      files.Faults.FailAt = files.Faults.Calls + n;
      files.Faults.FailErrno = ENOSPC;
      files.Faults.FailFromThenOn = true;
      try {
        RunPhase(files, prefix);
      } catch (const Fault& f) {
        EXPECT_EQ(f.Code, kFaultDiskFull) << n;
        faulted = true;
      }
    }  // the run ends; the game master makes room on the disk
    NextRunRestores(dir);
    const FolderContents now = TakeSnapshot(dir);
    ASSERT_TRUE(now == ref.Before || now == ref.After) << "disk full from call " << n;
    // A phase that failed only while letting go of its journal is complete all the same.
    if (!faulted) {
      EXPECT_EQ(now, ref.After) << n;
    }
  }
}

// A phase that holds its changes back until it completes: the same folder after it,
// far fewer changing calls, and a kill or a full disk at any of them still leaves the
// folder before or after the phase.
TEST(PhaseJournal, APhaseWritingBehindIsAllOrNothingAtEveryWrite) {
  const Reference through;
  const Reference behind(true);
  EXPECT_EQ(behind.After, through.After);
  EXPECT_LT(behind.Calls, through.Calls);
  for (const bool kill : {true, false}) {
    for (int64_t n = 1; n <= behind.Calls + 1; ++n) {
      const std::string dir = behind.Root.File("run");
      CopyFolder(behind.Root.File("before"), dir);
      FileFaults faults;
      if (kill) {
        faults.KillAt = n;
      } else {
        faults.FailAt = n;
        faults.FailErrno = ENOSPC;
        faults.FailFromThenOn = true;
      }
      const Outcome o = RunPhaseInChild(dir, faults, true);
      ASSERT_TRUE(o.Killed || o.Status == 0 || (!kill && o.Status == 2)) << n << " status " << o.Status;
      NextRunRestores(dir);
      const FolderContents now = TakeSnapshot(dir);
      ASSERT_TRUE(now == behind.Before || now == behind.After) << (kill ? "killed" : "disk full") << " at call " << n;
      if (o.Status == 0 && !o.Killed) {
        EXPECT_EQ(now, behind.After) << n;
      }
    }
  }
}

TEST(PhaseJournal, AnAbandonedPhaseIsPutBackAtOnce) {
  Reference ref;
  const std::string dir = ref.Root.File("run");
  CopyFolder(ref.Root.File("before"), dir);
  GameFiles files;
  const std::string prefix = dir + "/";
  OpenGameFolder(files, prefix, dir);
  ASSERT_EQ(LockGameFolder(files, prefix, 5), FolderLock::Taken);
  BeginPhase(files);
  const GameFileId ship = FindGameFile(files, prefix + "SHIP.HST");
  WriteGameWord(files, ship, 0, 1234);
  AppendGameTextLine(files, FindGameFile(files, prefix + "HOST.LOG"), "half a phase");
  DeleteGameFile(files, FindGameFile(files, prefix + "REMOTE.HST"));
  const JournalOutcome o = AbandonPhase(files);
  EXPECT_TRUE(o.Found);
  EXPECT_EQ(o.Files.size(), 3u);
  EXPECT_EQ(TakeSnapshot(dir), ref.Before);
  EXPECT_NE(ReadGameWord(files, ship, 0), 1234);  // what the layer serves follows the disk
}

TEST(PhaseJournal, UndoGivesBackTheBytesFromBeforeThePhaseOnce) {
  Reference ref;
  const std::string dir = ref.Root.File("after");
  GameFiles files;
  OpenGameFolder(files, dir + "/", dir);
  ASSERT_EQ(LockGameFolder(files, dir + "/", 5), FolderLock::Taken);
  EXPECT_FALSE(RestoreUnfinishedPhase(files).Found);  // a completed phase is not restored
  const JournalOutcome o = UndoLastPhase(files, false);
  EXPECT_TRUE(o.Found);
  EXPECT_TRUE(o.ChangedSince.empty());
  EXPECT_EQ(TakeSnapshot(dir), ref.Before);
  EXPECT_FALSE(UndoLastPhase(files, false).Found);  // one level only
}

TEST(PhaseJournal, UndoRefusesWhenAFileChangedSinceThePhase) {
  Reference ref;
  const std::string dir = ref.Root.File("after");
  std::vector<uint8_t> log = ReadBytes(dir + "/HOST.LOG");
  log.push_back('!');  // the host wrote to its log since
  WriteBytes(dir + "/HOST.LOG", log);
  const FolderContents changed = TakeSnapshot(dir);
  GameFiles files;
  OpenGameFolder(files, dir + "/", dir);
  ASSERT_EQ(LockGameFolder(files, dir + "/", 5), FolderLock::Taken);
  JournalOutcome o = UndoLastPhase(files, false);
  EXPECT_TRUE(o.Found);
  ASSERT_EQ(o.ChangedSince.size(), 1u);
  EXPECT_NE(o.ChangedSince[0].find("HOST.LOG"), std::string::npos);
  EXPECT_EQ(TakeSnapshot(dir), changed);
  o = UndoLastPhase(files, true);
  EXPECT_EQ(TakeSnapshot(dir), ref.Before);
}

TEST(PhaseJournal, ChangesOutsideAPhaseAreNotJournaledAndNeedNoLock) {
  TempFolder t;
  GameFiles files;
  WriteGameWord(files, FindGameFile(files, t.Prefix() + "ORBITAX.HST"), 0, 1);
  ReplaceGameFile(files, FindGameFile(files, t.Prefix() + "MISSION.INI"), {'x'});
  EXPECT_EQ(Names(t.Path), (std::vector<std::string>{"MISSION.INI", "ORBITAX.HST"}));
  EXPECT_THROW(BeginPhase(files), Fault);  // a phase needs the folder's lock
}

// A child that takes the lock and holds it until told to go (or is killed).
struct LockHolder {
  pid_t Pid = -1;
  int Go[2] = {-1, -1};
  explicit LockHolder(const std::string& dir) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(Go), 0);
    Pid = ::fork();
    if (Pid == 0) {
      GameFiles files;
      const bool taken = LockGameFolder(files, dir + "/", 1) == FolderLock::Taken;
      char c = taken ? 'y' : 'n';
      if (::write(ready[1], &c, 1) != 1) ::_exit(5);
      if (::read(Go[0], &c, 1) < 0) ::_exit(5);
      ::_exit(0);
    }
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    ::close(ready[0]);
    ::close(ready[1]);
  }
  void Release() {
    const char c = 'g';
    EXPECT_EQ(::write(Go[1], &c, 1), 1);
    Wait();
  }
  void Kill() {
    ::kill(Pid, SIGKILL);
    Wait();
  }
  void Wait() {
    int status = 0;
    ::waitpid(Pid, &status, 0);
    ::close(Go[0]);
    ::close(Go[1]);
  }
};

TEST(FolderLocks, ASecondRunWaitsThenIsRefusedAndADeadRunNeverBlocks) {
  TempFolder t;
  for (bool killed : {false, true}) {
    LockHolder holder(t.Path);
    GameFiles files;
    std::string heldBy;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LockGameFolder(files, t.Prefix(), 0.3, &heldBy), FolderLock::Busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(heldBy, std::to_string(holder.Pid));
    EXPECT_THROW(BeginPhase(files), Fault);
    if (killed)
      holder.Kill();
    else
      holder.Release();
    EXPECT_EQ(LockGameFolder(files, t.Prefix(), 0), FolderLock::Taken) << (killed ? "killed" : "released");
  }
  // The lock lives in the hidden folder: the game's own names are untouched.
  EXPECT_EQ(Names(t.Path), std::vector<std::string>{".orbitax"});
}

TEST(FolderLocks, TakingTheLockClearsTemporariesOfAKilledReplacement) {
  TempFolder t;
  WriteBytes(t.File(".MESSPNT.TMP.oxnew"), {1});
  WriteBytes(t.File("MESSPNT.TMP"), {2});
  GameFiles files;
  EXPECT_EQ(LockGameFolder(files, t.Prefix(), 0), FolderLock::Taken);
  EXPECT_EQ(Names(t.Path), (std::vector<std::string>{".orbitax", "MESSPNT.TMP"}));
}

TEST(FolderLocks, AMissingFolderCannotBeLocked) {
  TempFolder t;
  GameFiles files;
  try {
    LockGameFolder(files, t.Prefix() + "nowhere/", 0);
    ADD_FAILURE() << "locked a missing folder";
  } catch (const Fault& f) {
    EXPECT_EQ(f.Code, kFaultFileNotFound);
  }
  EXPECT_EQ(Names(t.Path), std::vector<std::string>{});
}

}  // namespace
}  // namespace ox
