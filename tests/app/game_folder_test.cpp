// The built orbitax on real game folders: a phase killed or out of disk at any write
// leaves the folder so that the next run gives the uninterrupted run's files; one run
// per folder; names kept; reading creates nothing; --undo.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/run_support.h"
#include "platform/file_journal.h"
#include "platform/folder_lock.h"
#include "platform/folder_snapshot.h"
#include "platform/game_files.h"
#include "support/temp_folder.h"

namespace ox::testing {
namespace {

// A small game whose phase 1 has commands to carry out, with the English texts.
void WriteSmallGame(const std::string& dir) {
  GameSpec g;
  g.Seed = 23;
  g.Planets = 30;
  g.Ships = 24;
  g.Minefields = 6;
  g.ActivePlayers = {1, 2, 5};
  WriteGameFolder(dir, g);
  WriteBytes(dir + "/LANG.PLN", ReadBytes(std::string(OX_BINARY_DIR) + "/data/LANG.PLN"));
}

// The same game with command receipts on and a game master's command file, which phase 1
// carries out and then renames.
void WriteSmallGameWithGameMaster(const std::string& dir) {
  WriteSmallGame(dir);
  const std::string settings = "CommandReceipts = 1\r\nGameMasterCommands = GMCMD.TXT\r\n";
  WriteBytes(dir + "/ORBITAX.INI", std::vector<uint8_t>(settings.begin(), settings.end()));
  const std::string commands = "1: RACENAME SHORT Lords\r\n5: CONFIG\r\n2: NOSUCH THING\r\n";
  WriteBytes(dir + "/GMCMD.TXT", std::vector<uint8_t>(commands.begin(), commands.end()));
}

// The game files of a folder; the two logs hold the clock's time, so they are left out.
std::map<std::string, std::vector<uint8_t>> GameFilesOf(const std::string& dir) {
  auto files = Snapshot(dir);
  files.erase("HOST.LOG");
  files.erase("ORBIXERR.LOG");
  return files;
}

// A run with the fault seam set; the status, or -1 when the seam killed it.
ProgramResult RunWith(const std::string& dir, const std::string& faults) {
  const std::string cmd = "OX_FILE_FAULTS=" + faults + " ORBITAX_SEED=7 " + Quote(Orbitax()) + " " + Quote(dir) +
                          " </dev/null >/dev/null 2>&1";
  const int st = std::system(cmd.c_str());
  ProgramResult r;
  r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The folder before phase `phase` and after it, run without interruption.
struct PhaseReference {
  TempFolder Root;
  std::string Before, After;
  PhaseReference(int phase, void (*writeGame)(const std::string&))
      : Before(Root.File("before")), After(Root.File("after")) {
    writeGame(Before);
    for (int p = 1; p < phase; ++p) EXPECT_LE(RunOrbitaxOn(Before).Status, kExitErrorsLogged);
    CopyFolder(Before, After);
    EXPECT_LE(RunOrbitaxOn(After).Status, kExitErrorsLogged);
  }
};

// Kill the run at its n-th changing system call, for every n, then run again: the files
// are those of the uninterrupted run. The same with the disk full from the n-th call on.
void CheckEveryWrite(int phase, const std::string& fault, void (*writeGame)(const std::string&) = WriteSmallGame) {
  PhaseReference ref(phase, writeGame);
  const auto expected = GameFilesOf(ref.After);
  int interrupted = 0;
  for (int n = 1; n < 2000; ++n) {
    const std::string dir = ref.Root.File("run");
    CopyFolder(ref.Before, dir);
    const ProgramResult r = RunWith(dir, fault + "@" + std::to_string(n));
    if (r.Status == kExitClean || r.Status == kExitErrorsLogged) {
      EXPECT_TRUE(GameFilesOf(dir) == expected) << "phase " << phase << ", nothing hit at call " << n;
      break;
    }
    ++interrupted;
    // Killed (the shell reports the signal as 128 + 9), or stopped by the full disk.
    ASSERT_EQ(r.Status, fault == "kill" ? 128 + 9 : kExitStopped) << "call " << n;
    // The next run first puts back an unfinished phase (done here the same way, to see
    // the folder between): then the folder is as before the phase, or, when the run
    // was stopped after its phase was complete, as after it.
    {
      GameFiles files;
      ASSERT_EQ(LockGameFolder(files, dir + "/", 5), FolderLock::Taken);
      RestoreUnfinishedPhase(files);
    }
    const auto now = GameFilesOf(dir);
    if (now == expected) continue;
    ASSERT_TRUE(now == GameFilesOf(ref.Before)) << "phase " << phase << ", " << fault << " at call " << n;
    const ProgramResult again = RunOrbitaxOn(dir);
    ASSERT_LE(again.Status, kExitErrorsLogged) << "phase " << phase << ", " << fault << " at call " << n;
    ASSERT_TRUE(GameFilesOf(dir) == expected) << "phase " << phase << ", " << fault << " at call " << n;
  }
  EXPECT_GT(interrupted, 10) << "phase " << phase;
}

TEST(InterruptedPhases, AKillAtEveryWriteGivesTheUninterruptedRunAfterTheNextRun) {
  for (int phase = 1; phase <= 3; ++phase) CheckEveryWrite(phase, "kill");
}

TEST(InterruptedPhases, AFullDiskAtEveryWriteGivesTheUninterruptedRunAfterTheNextRun) {
  for (int phase = 1; phase <= 3; ++phase) CheckEveryWrite(phase, "61");
}

// The game master's command file is renamed once its lines ran: a phase given up puts it
// back under its own name, so that the next run carries its lines out once.
TEST(InterruptedPhases, TheGameMastersCommandsRunOnceWhateverWriteIsInterrupted) {
  {
    PhaseReference ref(1, WriteSmallGameWithGameMaster);
    ASSERT_FALSE(std::filesystem::exists(ref.After + "/GMCMD.TXT"));
    ASSERT_TRUE(std::filesystem::exists(ref.After + "/GMCMD.TXT.DONE" + std::to_string(GameSpec{}.Turn)));
  }
  CheckEveryWrite(1, "kill", WriteSmallGameWithGameMaster);
  CheckEveryWrite(1, "61", WriteSmallGameWithGameMaster);
}

TEST(OneRunPerFolder, ARunFindingTheFolderHeldWaitsThenLeavesItAlone) {
  TempFolder t;
  WriteSmallGame(t.Path);
  const auto before = Snapshot(t.Path);
  GameFiles holder;
  ASSERT_EQ(LockGameFolder(holder, t.Prefix(), 0), FolderLock::Taken);
  const auto start = std::chrono::steady_clock::now();
  const ProgramResult r = RunOrbitaxOn(t.Path);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_EQ(r.Status, kExitBusy) << r.Output;
  EXPECT_NE(r.Output.find("another run (process " + std::to_string(::getpid()) + ") holds the folder"),
            std::string::npos)
      << r.Output;
  EXPECT_EQ(Snapshot(t.Path), before);
}

TEST(OneRunPerFolder, TwoRunsStartedTogetherGiveTwoPhasesOneAfterTheOther) {
  TempFolder together, oneByOne;
  WriteSmallGame(together.Path);
  CopyFolder(together.Path, oneByOne.Path);
  EXPECT_LE(RunOrbitaxOn(oneByOne.Path).Status, kExitErrorsLogged);
  EXPECT_LE(RunOrbitaxOn(oneByOne.Path).Status, kExitErrorsLogged);
  ProgramResult a, b;
  std::thread first([&] { a = RunOrbitaxOn(together.Path); });
  std::thread second([&] { b = RunOrbitaxOn(together.Path); });
  first.join();
  second.join();
  EXPECT_LE(a.Status, kExitErrorsLogged) << a.Output;
  EXPECT_LE(b.Status, kExitErrorsLogged) << b.Output;
  EXPECT_EQ(GameFilesOf(together.Path), GameFilesOf(oneByOne.Path));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(GameFolderNames, ALowerCaseFolderKeepsItsNamesThroughAWholeTurn) {
  TempFolder upper, lower;
  WriteSmallGame(upper.Path);
  const std::string dir = lower.File("game");
  std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] : Snapshot(upper.Path)) WriteBytes(dir + "/" + Lower(name), bytes);
  for (int phase = 1; phase <= 3; ++phase) {
    EXPECT_LE(RunOrbitaxOn(upper.Path).Status, kExitErrorsLogged);
    // The host's hooks pass the folder upper-cased, DOS-style.
    std::string dos = dir;
    for (char& c : dos) c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_LE(RunProgram(Orbitax(), Quote(dos + "\\")).Status, kExitErrorsLogged);
  }
  const auto original = Snapshot(upper.Path);
  // The same bytes as in the upper-case game, file for file; every name that was there
  // before stays lower case, and no second spelling appears.
  const auto after = Snapshot(dir);
  for (const auto& [name, bytes] : original) {
    if (name == "HOST.LOG" || name == "ORBIXERR.LOG") continue;
    // A file of the generated game keeps its lower-case name; one the add-on made has
    // the upper-case name; never both.
    const bool inBoth = after.count(Lower(name)) && after.count(name) && Lower(name) != name;
    EXPECT_FALSE(inBoth) << name << " in two spellings";
    const std::string spelled = after.count(Lower(name)) ? Lower(name) : name;
    ASSERT_TRUE(after.count(spelled)) << name;
    EXPECT_EQ(after.at(spelled), bytes) << name;
  }
  for (const char* name : {"ship.hst", "pdata.hst", "messpnt.tmp", "mess.tmp", "host.log", "grey.hst"})
    EXPECT_TRUE(after.count(name)) << name;
  EXPECT_EQ(after.size(), original.size());
}

TEST(GameFolderNames, ThePathAsTypedIsTheGameEvenBesideAnotherSpelling) {
  TempFolder t;
  WriteSmallGame(t.File("game"));
  WriteSmallGame(t.File("GAME"));
  const auto other = Snapshot(t.File("GAME"));
  EXPECT_LE(RunOrbitaxOn(t.File("game")).Status, kExitErrorsLogged);
  EXPECT_EQ(Snapshot(t.File("GAME")), other);
  EXPECT_TRUE(std::filesystem::exists(t.File("game/ORBITAX.TMP")));
}

TEST(GameFolderNames, AReadOnlyHostFileIsOnlyRead) {
  TempFolder t;
  WriteSmallGame(t.Path);
  std::vector<std::unique_ptr<ReadOnlyFile>> guards;
  for (const char* name : {"GEN.HST", "XYPLAN.HST", "NEXTTURN.HST", "HCONFIG.HST", "HULLSPEC.DAT", "PLANET.NM"})
    guards.push_back(std::make_unique<ReadOnlyFile>(t.File(name)));
  if (!guards.front()->Effective()) GTEST_SKIP() << "no way to make a file read-only for root here";
  const ProgramResult r = RunOrbitaxOn(t.Path);
  EXPECT_LE(r.Status, kExitErrorsLogged) << r.Output;
  EXPECT_EQ(r.Output.find("Error 70"), std::string::npos) << r.Output;
  EXPECT_EQ(ReadText(t.File("ORBIXERR.LOG")).find("Error 70"), std::string::npos);
}

TEST(GameFolderNames, AFolderHoldingOnlyHostLogGetsNoEmptyDataFiles) {
  TempFolder t;
  WriteGameFolder(t.File("full"), GameSpec{});
  WriteBytes(t.File("HOST.LOG"), ReadBytes(t.File("full/HOST.LOG")));
  std::filesystem::remove_all(t.File("full"));
  RunOrbitaxOn(t.Path);
  for (const char* name : {"PDATA.HST", "SHIP.HST", "SHIPXY.HST", "BDATA.HST", "MINES.HST", "XYPLAN.HST", "GEN.HST",
                           "HCONFIG.HST", "NEXTTURN.HST", "LANG.PLN", "RACE.NM", "PLANET.NM", "HULLSPEC.DAT",
                           "ENGSPEC.DAT", "BEAMSPEC.DAT", "TORPSPEC.DAT", "TRUEHULL.DAT", "MESS.TMP", "FRIDAY.HST"})
    EXPECT_FALSE(std::filesystem::exists(t.File(name))) << name << " was created by reading it";
}

TEST(Undo, TheLastPhaseIsTakenBackByteForByteOnce) {
  TempFolder t;
  WriteSmallGame(t.Path);
  EXPECT_LE(RunOrbitaxOn(t.Path).Status, kExitErrorsLogged);
  const auto beforePhase2 = Snapshot(t.Path);
  EXPECT_LE(RunOrbitaxOn(t.Path).Status, kExitErrorsLogged);
  ASSERT_NE(Snapshot(t.Path), beforePhase2);
  const ProgramResult r = RunOrbitaxOn(t.Path, "--undo");
  EXPECT_EQ(r.Status, kExitClean) << r.Output;
  EXPECT_EQ(Snapshot(t.Path), beforePhase2);                       // the logs too
  EXPECT_EQ(RunOrbitaxOn(t.Path, "--undo").Status, kExitRefused);  // one level only
  // After the host ran (a file changed since), the undo is refused and changes nothing.
  EXPECT_LE(RunOrbitaxOn(t.Path).Status, kExitErrorsLogged);
  std::vector<uint8_t> log = ReadBytes(t.File("HOST.LOG"));
  log.push_back('\n');
  WriteBytes(t.File("HOST.LOG"), log);
  const auto changed = Snapshot(t.Path);
  const ProgramResult refused = RunOrbitaxOn(t.Path, "--undo");
  EXPECT_EQ(refused.Status, kExitRefused);
  EXPECT_NE(refused.Output.find("HOST.LOG"), std::string::npos) << refused.Output;
  EXPECT_EQ(Snapshot(t.Path), changed);
}

}  // namespace
}  // namespace ox::testing
