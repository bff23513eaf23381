// The game-file layer on real folders: names kept, nothing created by reading, the
// bytes of every operation exactly those of opening, transferring and closing.
#include "platform/game_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/binfile.h"
#include "platform/fault.h"
#include "platform/folder_snapshot.h"
#include "support/temp_folder.h"

namespace ox {
namespace {

using testing::FolderContents;
using testing::Names;
using testing::ReadBytes;
using testing::ReadOnlyFile;
using testing::SetAge;
using testing::TakeSnapshot;
using testing::TempFolder;
using testing::WriteBytes;

std::string Upper(std::string s) {
  // std::toupper needs a value in the range of unsigned char, so the sign is removed first.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The game folder as the add-on names it: upper case, backslashes, a trailing backslash.
std::string DosPrefix(const std::string& folder) {
  // A folder /tmp/ab becomes \TMP\AB\, which as it stands names nothing on a case-sensitive disk;
  // the layer has to find the real folder from it.
  std::string p = Upper(folder);
  for (char& c : p)
    if (c == '/') c = '\\';
  return p + "\\";
}

std::vector<uint8_t> Read(GameFiles& files, const std::string& path, int64_t offset, size_t count) {
  // The result has count bytes even where the file is shorter or missing, so callers compare the
  // zeros of the tail too.
  std::vector<uint8_t> v(count);
  ReadGameBytes(files, FindGameFile(files, path), offset, v.data(), count);
  return v;
}

void Write(GameFiles& files, const std::string& path, int64_t offset, const std::vector<uint8_t>& bytes) {
  // The path is looked up again for each write, so a run of writes also checks that one path keeps
  // leading to one file.
  WriteGameBytes(files, FindGameFile(files, path), offset, bytes.data(), bytes.size());
}

TEST(GameFileNames, ThePathAsTypedComesFirst) {
  TempFolder t;
  std::filesystem::create_directories(t.File("game"));
  std::filesystem::create_directories(t.File("GAME"));
  WriteBytes(t.File("game/PDATA.HST"), {1});
  WriteBytes(t.File("GAME/PDATA.HST"), {2});
  SetAge(t.File("game"), 100);  // GAME is the newer folder
  struct Case {
    // Typed is the folder as the user gives it, Byte the content that tells which folder was read,
    // and Notice whether the choice has to be reported.
    std::string Typed;
    uint8_t Byte;
    bool Notice;
  };
  // game and GAME exist as typed and are taken without a word, even the older one. Game matches
  // neither exactly, so the newer GAME is chosen and a notice must name both candidates.
  for (const Case& c : {Case{"game", 1, false}, Case{"GAME", 2, false}, Case{"Game", 2, true}}) {
    GameFiles files;
    // The DOS prefix is the same in all three cases; only the typed path given to OpenGameFolder
    // decides which folder it stands for.
    const std::string prefix = DosPrefix(t.Path) + "GAME\\";
    OpenGameFolder(files, prefix, t.Prefix() + c.Typed);
    EXPECT_EQ(Read(files, prefix + "PDATA.HST", 0, 1), std::vector<uint8_t>{c.Byte}) << c.Typed;
    EXPECT_EQ(files.Notices.size(), c.Notice ? 1u : 0u) << c.Typed;
    if (c.Notice) {
      EXPECT_NE(files.Notices[0].find("game"), std::string::npos) << files.Notices[0];
      EXPECT_NE(files.Notices[0].find("GAME"), std::string::npos) << files.Notices[0];
    }
  }
  // A component that matches nothing stays as typed, and so does everything after it.
  EXPECT_EQ(ResolveTypedPath(t.Prefix() + "none/Sub\\x.hst"), t.Prefix() + "none/Sub/x.hst");
  // Only the components that do not exist as typed are matched without regard to case.
  EXPECT_EQ(ResolveTypedPath(t.Path + "/gAmE/pdata.hst"), t.Path + "/GAME/PDATA.HST");
  // The older folder wins here because it exists exactly as typed; age counts only between inexact
  // matches.
  EXPECT_EQ(ResolveTypedPath(t.Path + "\\game\\PDATA.HST"), t.Path + "/game/PDATA.HST");
}

TEST(GameFileNames, ALowerCaseFolderKeepsEveryNameThroughAWholeRun) {
  TempFolder t;
  const std::string dir = t.File("game");
  std::filesystem::create_directories(dir);
  // Thirty equal bytes in each file make it plain afterwards which contents were cut, replaced or
  // begun anew.
  for (const char* name : {"ship.hst", "messpnt.tmp", "host.log", "orbitax.tmp", "remote.hst"})
    WriteBytes(dir + "/" + name, std::vector<uint8_t>(30, 7));
  GameFiles files;
  const std::string prefix = DosPrefix(dir);
  // From here on the upper-case prefix stands for dir, and the steps below use nothing but DOS
  // names.
  OpenGameFolder(files, prefix, dir);
  Write(files, prefix + "SHIP.HST", 5, {1, 2, 3});                                // rewritten in place
  ReplaceGameFile(files, FindGameFile(files, prefix + "MESSPNT.TMP"), {0, 0});    // replaced whole
  AppendGameTextLine(files, FindGameFile(files, prefix + "HOST.LOG"), "a line");  // appended
  DeleteGameFile(files, FindGameFile(files, prefix + "ORBITAX.TMP"));             // deleted ...
  WriteGameWord(files, FindGameFile(files, prefix + "ORBITAX.TMP"), 0, 2);        // ... and created again
  ReplaceGameFile(files, FindGameFile(files, prefix + "REMOTE.HST"), {9});        // replaced whole
  WriteGameWord(files, FindGameFile(files, prefix + "Xyplan1.dat"), 0, 1);        // a new file
  // Names sorts by byte value, so the upper-case name comes first. The deleted file comes back as
  // orbitax.tmp: its spelling outlives the deletion. Only the name that never existed is
  // upper-cased.
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"XYPLAN1.DAT", "host.log", "messpnt.tmp", "orbitax.tmp", "remote.hst",
                                                  "ship.hst"}));
  // Two bytes and not thirty: the write after the deletion starts from an empty file.
  EXPECT_EQ(ReadBytes(dir + "/orbitax.tmp"), (std::vector<uint8_t>{2, 0}));
  EXPECT_EQ(ReadBytes(dir + "/messpnt.tmp"), (std::vector<uint8_t>{0, 0}));
  // A notice is for a choice between spellings, and here each name had only one.
  EXPECT_TRUE(files.Notices.empty());
}

TEST(GameFileNames, OfTwoSpellingsTheNewestIsUsedAndNamed) {
  struct Case {
    int LowerAge, UpperAge;
    std::string Used, Left;
  };
  // The ages are in seconds, so 0 is the newer file. The two cases swap them, which rules out a
  // fixed preference for either case.
  for (const Case& c : {Case{100, 0, "MESSPNT.TMP", "messpnt.tmp"}, Case{0, 100, "messpnt.tmp", "MESSPNT.TMP"}}) {
    TempFolder t;
    WriteBytes(t.File("messpnt.tmp"), {1, 1});
    WriteBytes(t.File("MESSPNT.TMP"), {2, 2});
    SetAge(t.File("messpnt.tmp"), c.LowerAge);
    SetAge(t.File("MESSPNT.TMP"), c.UpperAge);
    const std::vector<uint8_t> usedBefore = ReadBytes(t.File(c.Used));
    const std::vector<uint8_t> leftBefore = ReadBytes(t.File(c.Left));
    GameFiles files;
    // The path asks for the upper-case name both times. Unlike a typed folder, an exact match does
    // not win here; the newer file does.
    const GameFileId id = FindGameFile(files, t.Prefix() + "MESSPNT.TMP");
    EXPECT_EQ(GameFileBytes(files, id), usedBefore);
    WriteGameWord(files, id, 0, 5);
    EXPECT_EQ(ReadBytes(t.File(c.Used)), (std::vector<uint8_t>{5, 0}));
    EXPECT_EQ(ReadBytes(t.File(c.Left)), leftBefore);  // never merged, never touched
    // One notice for the name, although the id has served a read and a write by now.
    ASSERT_EQ(files.Notices.size(), 1u);
    // The candidates are listed in the same order in both cases, whichever of them is used.
    EXPECT_NE(files.Notices[0].find("MESSPNT.TMP, messpnt.tmp"), std::string::npos) << files.Notices[0];
    EXPECT_NE(files.Notices[0].find(c.Used + ", the newest"), std::string::npos) << files.Notices[0];
  }
}

TEST(GameFileNames, ReadingNeverCreatesAFile) {
  TempFolder t;
  GameFiles files;
  const std::string prefix = DosPrefix(t.Path);
  OpenGameFolder(files, prefix, t.Path);
  // The offset lies past the end of a file that does not exist; the answer is zeros and no fault.
  EXPECT_EQ(Read(files, prefix + "LANG.PLN", 100, 6), std::vector<uint8_t>(6, 0));
  EXPECT_EQ(Read(files, "RACE.NM", 0, 4), std::vector<uint8_t>(4, 0));  // the current folder
  EXPECT_TRUE(ReadGameTextLines(files, FindGameFile(files, prefix + "HOST.LOG")).empty());
  EXPECT_TRUE(ReadGameFirstLines(files, FindGameFile(files, prefix + "HOST.LOG"), 3).empty());
  // The answers for a missing file are false, a length of -1 and a word of 0. The length is what
  // tells it from an empty file, since the word would be 0 for both.
  EXPECT_FALSE(GameFileExists(files, FindGameFile(files, prefix + "GEN.HST")));
  EXPECT_EQ(GameFileLength(files, FindGameFile(files, prefix + "GEN.HST")), -1);
  EXPECT_EQ(ReadGameWord(files, FindGameFile(files, prefix + "ORBITAX.TMP"), 0), 0);
  EXPECT_TRUE(Names(t.Path).empty());
  // The name without a folder was looked up in the current folder, so the check for a created file
  // has to be made there and not in t.
  EXPECT_FALSE(std::filesystem::exists("RACE.NM"));
  // A zero-length write is a write: the file appears, as opening it for writing made it.
  WriteGameBytes(files, FindGameFile(files, prefix + "LANG.PLN"), 0, nullptr, 0);
  // The missing file gets its name in upper case, as with any other first write.
  EXPECT_EQ(Names(t.Path), std::vector<std::string>{"LANG.PLN"});
}

TEST(GameFileNames, OneFileHoweverThePathSpellsIt) {
  TempFolder t;
  std::filesystem::create_directories(t.File("game"));
  GameFiles files;
  // The file does not exist yet, so equal ids can only come from the path itself and not from the
  // file behind it.
  const GameFileId a = FindGameFile(files, t.Prefix() + "game/SHIP.HST");
  // Differs by a "./" component and by case; the next path differs by its backslashes and its
  // upper-case folders as well.
  const GameFileId b = FindGameFile(files, t.Prefix() + "game/./ship.hst");
  const GameFileId c = FindGameFile(files, DosPrefix(t.Path) + "GAME\\Ship.Hst");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  WriteGameWord(files, a, 0, 300);
  // Written through one id and read through another: had the spellings led to separate state, the
  // 300 could be missed here.
  EXPECT_EQ(ReadGameWord(files, c, 0), 300);
  EXPECT_EQ(Names(t.File("game")), std::vector<std::string>{"SHIP.HST"});
}

// Each operation as opening the file at exactly its path (creating it when missing),
// transferring the bytes and closing it again leaves it.
void OpenWriteClose(const std::string& path, int64_t offset, const std::vector<uint8_t>& bytes, int flags = 0) {
  // The 0644 counts only when the file is created, and the umask still applies. Since the
  // snapshots compare permission bits, the layer has to create its files with the same result.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | flags, 0644);
  // A fatal assertion returns from this helper only; the calling test goes on to its comparison.
  ASSERT_GE(fd, 0) << path;
  // A negative offset stands for the end of the file, which is how the append step uses it.
  if (offset < 0) offset = ::lseek(fd, 0, SEEK_END);
  // A pwrite beyond the end leaves a gap that reads as zeros, the result the layer has to match.
  EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size())) << path;
  ::close(fd);
}
void OpenWriteWord(const std::string& path, int64_t offset, int16_t value) {
  // PutWord is the encoder of the game's words, low byte first, so -2 goes out as FE FF.
  uint8_t w[2];
  PutWord(w, value);
  OpenWriteClose(path, offset, {w[0], w[1]});
}
std::vector<uint8_t> CrLfLines(const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  for (const std::string& l : lines) {
    // An empty line adds only its CR LF: x, an empty line and y make 8 bytes.
    bytes.insert(bytes.end(), l.begin(), l.end());
    bytes.insert(bytes.end(), {'\r', '\n'});
  }
  return bytes;
}
void WriteBesideAndRename(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The new file lies in the same folder, so the rename stays within one file system and swaps the
  // whole content in one step.
  WriteBytes(path + ".new", bytes);
  ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0) << path;
}

// The same operations opening, transferring and closing on one folder and through the
// layer on a twin: after every operation the two folders hold the same bytes.
TEST(GameFileWrites, EveryOperationLeavesTheBytesOfOpenTransferClose) {
  // Both folders start with the same files; old is changed by plain system calls and layer through
  // GameFiles.
  TempFolder old, layer;
  for (const TempFolder* t : {&old, &layer}) {
    WriteBytes(t->File("SHIP.HST"), std::vector<uint8_t>(300, 0x5A));
    WriteBytes(t->File("MESS.TMP"), {1, 2, 3});
    WriteBytes(t->File("HOST.LOG"), {'a', '\r', '\n'});
  }
  // One GameFiles serves all steps, so anything it remembers from one step must still be right in
  // the next.
  GameFiles files;
  struct Step {
    const char* What;
    // Both functions take a folder prefix and do the same operation, one on each twin.
    std::function<void(const std::string&)> Old;
    std::function<void(const std::string&)> Layer;
  };
  // Declared before the steps because their lambdas hold it, like files, by reference.
  const std::vector<uint8_t> record = {9, 8, 7, 6, 5};
  const std::vector<Step> steps = {
      {"a record in the middle", [&](const std::string& d) { OpenWriteClose(d + "SHIP.HST", 110, record); },
       [&](const std::string& d) { Write(files, d + "SHIP.HST", 110, record); }},
      {"past the end, leaving a gap", [&](const std::string& d) { OpenWriteClose(d + "MESS.TMP", 10, record); },
       [&](const std::string& d) { Write(files, d + "MESS.TMP", 10, record); }},
      {"a word into a missing file", [&](const std::string& d) { OpenWriteWord(d + "ORBITAX.TMP", 0, -2); },
       [&](const std::string& d) { WriteGameWord(files, FindGameFile(files, d + "ORBITAX.TMP"), 0, -2); }},
      {"a word at the start", [&](const std::string& d) { OpenWriteWord(d + "ORBITAX.TMP", 0, 3); },
       [&](const std::string& d) { WriteGameWord(files, FindGameFile(files, d + "ORBITAX.TMP"), 0, 3); }},
      {"a line appended", [&](const std::string& d) { OpenWriteClose(d + "HOST.LOG", -1, CrLfLines({"phase 1"})); },
       [&](const std::string& d) { AppendGameTextLine(files, FindGameFile(files, d + "HOST.LOG"), "phase 1"); }},
      {"lines written whole",
       [&](const std::string& d) {
         // O_TRUNC drops any former content, since lines written whole are the entire file.
         OpenWriteClose(d + "ORBIXERR.LOG", 0, CrLfLines({"x", "", "y"}), O_TRUNC);
       },
       [&](const std::string& d) {
         WriteGameTextLines(files, FindGameFile(files, d + "ORBIXERR.LOG"), {"x", "", "y"});
       }},
      {"a file replaced", [&](const std::string& d) { WriteBesideAndRename(d + "MESS.TMP", {4}); },
       [&](const std::string& d) { ReplaceGameFile(files, FindGameFile(files, d + "MESS.TMP"), {4}); }},
      {"then written again", [&](const std::string& d) { OpenWriteClose(d + "MESS.TMP", 1, record); },
       [&](const std::string& d) { Write(files, d + "MESS.TMP", 1, record); }},
      {"a file deleted", [&](const std::string& d) { ::unlink((d + "SHIP.HST").c_str()); },
       [&](const std::string& d) { DeleteGameFile(files, FindGameFile(files, d + "SHIP.HST")); }},
      {"and created by a write", [&](const std::string& d) { OpenWriteClose(d + "SHIP.HST", 2, record); },
       [&](const std::string& d) { Write(files, d + "SHIP.HST", 2, record); }},
  };
  // The order matters, as later steps build on earlier ones. MESS.TMP grows from 3 to 15 bytes, is
  // replaced by the single byte 4, and the write at offset 1 then makes it 4, 9, 8, 7, 6, 5.
  for (const Step& s : steps) {
    s.Old(old.Prefix());
    s.Layer(layer.Prefix());
    // Compares names and permission bits besides the bytes, after each step, so What names the
    // first step that differs.
    EXPECT_EQ(TakeSnapshot(layer.Path), TakeSnapshot(old.Path)) << s.What;
    // What the layer serves from memory is what is on disk.
    for (const auto& [name, entry] : TakeSnapshot(layer.Path))
      EXPECT_EQ(GameFileBytes(files, FindGameFile(files, layer.Prefix() + name)), entry.Bytes) << s.What << name;
  }
}

TEST(GameFileWrites, AReplacementKeepsPermissionBitsAndSymbolicLinks) {
  TempFolder t;
  std::filesystem::create_directories(t.File("game"));
  std::filesystem::create_directories(t.File("shared"));
  // The modes 0640 and 0604 are set because neither is the common 0644 of a new file; a
  // replacement that forgot to copy the bits would show.
  WriteBytes(t.File("game/OXEXPMAP.HST"), {1, 2, 3});
  ::chmod(t.File("game/OXEXPMAP.HST").c_str(), 0640);
  WriteBytes(t.File("shared/remote.dat"), {4, 5});
  ::chmod(t.File("shared/remote.dat").c_str(), 0604);
  // The target is relative to the folder of the link, game, and not to the current folder.
  std::filesystem::create_symlink("../shared/remote.dat", t.File("game/REMOTE2.HST"));
  GameFiles files;
  const std::string d = t.Prefix() + "game/";
  ReplaceGameFile(files, FindGameFile(files, d + "OXEXPMAP.HST"), {7});
  // A rename onto the link's own name would turn the link into a regular file and leave remote.dat
  // as it was, so the replacement has to happen at the target.
  ReplaceGameFile(files, FindGameFile(files, d + "REMOTE2.HST"), {8, 8, 8});
  Write(files, d + "REMOTE2.HST", 1, {9});  // a write after the replacement goes to the new file
  struct stat st {};
  ASSERT_EQ(::stat(t.File("game/OXEXPMAP.HST").c_str(), &st), 0);
  // The mask takes away the file type, which st_mode holds in its higher bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes(t.File("game/OXEXPMAP.HST")), std::vector<uint8_t>{7});
  EXPECT_TRUE(std::filesystem::is_symlink(t.File("game/REMOTE2.HST")));
  // The replacement gave 8, 8, 8 and the write at offset 1 set the middle byte; a write to the
  // file from before the rename would be lost.
  EXPECT_EQ(ReadBytes(t.File("shared/remote.dat")), (std::vector<uint8_t>{8, 9, 8}));
  ASSERT_EQ(::stat(t.File("shared/remote.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  // No temporary file is left in either folder.
  EXPECT_EQ(Names(t.File("game")), (std::vector<std::string>{"OXEXPMAP.HST", "REMOTE2.HST"}));
  // Checked as well because the file behind the link is replaced here, so a temporary could be
  // left in this folder.
  EXPECT_EQ(Names(t.File("shared")), std::vector<std::string>{"remote.dat"});
}

TEST(GameFileWrites, AReadOnlyFileIsReadAndOnlyAWriteIsRefused) {
  TempFolder t;
  WriteBytes(t.File("GEN.HST"), {1, 2, 3, 4});
  // Declared after t and so destroyed before it: an immutable flag is cleared before the temporary
  // folder goes.
  ReadOnlyFile guard(t.File("GEN.HST"));
  if (!guard.Effective()) GTEST_SKIP() << "no way to make a file read-only for root here";
  GameFiles files;
  const GameFileId gen = FindGameFile(files, t.Prefix() + "GEN.HST");
  // Three bytes are left from offset 1, and the other two are zeros.
  EXPECT_EQ(Read(files, t.Prefix() + "GEN.HST", 1, 5), (std::vector<uint8_t>{2, 3, 4, 0, 0}));
  // None of the four bytes is a line end, so they make one line.
  EXPECT_EQ(ReadGameTextLines(files, gen).size(), 1u);
  try {
    WriteGameWord(files, gen, 0, 1);
    ADD_FAILURE() << "a read-only file was written";
  } catch (const Fault& f) {
    // The immutable flag and the permission bits refuse the opening with different error numbers,
    // EPERM and EACCES; both have to end in this one code.
    EXPECT_EQ(f.Code, kFaultPermissionDenied);
    EXPECT_NE(std::string(f.what()).find("GEN.HST: "), std::string::npos) << f.what();
  }
  EXPECT_EQ(ReadBytes(t.File("GEN.HST")), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(GameFileWrites, AFailedWriteRaisesItsCodeWithTheReasonAndMemoryFollowsTheDisk) {
  struct Case {
    // Seam is the setting that makes the first change fail, Code the fault it must raise, and
    // Reason the system's text that follows the file name in the message.
    const char* Seam;
    int Code;
    const char* Reason;
  };
  for (const Case& c :
       {Case{"61@1", kFaultDiskFull, "No space left on device"},
        Case{"70@1", kFaultPermissionDenied, "Permission denied"}, Case{"75@1", kFaultFileAccess, "Input/output error"},
        Case{"53@1", kFaultFileNotFound, "No such file or directory"}}) {
    TempFolder t;
    WriteBytes(t.File("SHIP.HST"), {1, 2, 3});
    GameFiles files;
    const GameFileId ship = FindGameFile(files, t.Prefix() + "SHIP.HST");
    ASSERT_TRUE(ParseFileFaults(c.Seam, files.Faults));
    try {
      WriteGameWord(files, ship, 1, 0x0909);
      ADD_FAILURE() << c.Seam;
    } catch (const Fault& f) {
      EXPECT_EQ(f.Code, c.Code) << c.Seam;
      EXPECT_NE(std::string(f.what()).find(std::string("SHIP.HST: ") + c.Reason), std::string::npos) << f.what();
    }
    // Compares the layer's view with the disk and not with fixed bytes: after a failure the layer
    // may not go on serving the word it failed to write.
    EXPECT_EQ(GameFileBytes(files, ship), ReadBytes(t.File("SHIP.HST"))) << c.Seam;
    // DiskFull is set by the disk-full case and by none of the other three.
    EXPECT_EQ(files.Faults.DiskFull, c.Code == kFaultDiskFull) << c.Seam;
    files.Faults = FileFaults{};  // room on the disk again: the next write goes through
    WriteGameWord(files, ship, 1, 0x0909);
    // Both bytes of the word are 9, and at offset 1 they replace the 2 and the 3.
    EXPECT_EQ(ReadBytes(t.File("SHIP.HST")), (std::vector<uint8_t>{1, 9, 9})) << c.Seam;
  }
}

// A replacement that fails at any of its system calls leaves the old file whole and no
// temporary file behind.
TEST(GameFileWrites, AReplacementThatFailsAnywhereLeavesTheOldFile) {
  // There is no upper limit: n moves the failure one call further each round, until the
  // replacement needs fewer than n calls and goes through.
  for (int64_t n = 1;; ++n) {
    TempFolder t;
    WriteBytes(t.File("MESSPNT.TMP"), {1, 2, 3});
    GameFiles files;
    const GameFileId id = FindGameFile(files, t.Prefix() + "MESSPNT.TMP");
    files.Faults.FailAt = n;
    files.Faults.FailErrno = ENOSPC;
    // Later calls fail as well, as on a disk that stays full, and still the temporary has to be
    // gone.
    files.Faults.FailFromThenOn = true;
    try {
      ReplaceGameFile(files, id, {4, 5});
    } catch (const Fault& f) {
      EXPECT_EQ(f.Code, kFaultDiskFull);
      // The old bytes must be whole for each n, so the file may not be touched before the step
      // that puts the new one in place.
      EXPECT_EQ(ReadBytes(t.File("MESSPNT.TMP")), (std::vector<uint8_t>{1, 2, 3})) << n;
      EXPECT_EQ(Names(t.Path), std::vector<std::string>{"MESSPNT.TMP"}) << n;
      continue;
    }
    EXPECT_GT(n, 2);  // it made at least a creation, a write and a rename
    EXPECT_EQ(ReadBytes(t.File("MESSPNT.TMP")), (std::vector<uint8_t>{4, 5}));
    // Reached only when nothing was raised; the handler above goes on to the next n instead.
    break;
  }
}

// The seam may name a file: then only the changes to that file count.
TEST(GameFileWrites, TheSeamCanMakeTheThirdWriteToOneFileFail) {
  TempFolder t;
  WriteBytes(t.File("ship.hst"), std::vector<uint8_t>(8, 0));
  WriteBytes(t.File("GEN.HST"), std::vector<uint8_t>(8, 0));
  GameFiles files;
  const GameFileId ship = FindGameFile(files, t.Prefix() + "SHIP.HST");
  const GameFileId gen = FindGameFile(files, t.Prefix() + "GEN.HST");
  // The name is given as it is spelled on disk, while the ids were asked for in upper case.
  ASSERT_TRUE(ParseFileFaults("61@3:ship.hst", files.Faults));
  // Puts 1 to 4 at offsets 0, 2, 4 and 6. If these four writes counted, the failure would come
  // here and not at ship.hst.
  for (int16_t k = 0; k < 4; ++k) WriteGameWord(files, gen, 2 * k, static_cast<int16_t>(k + 1));
  WriteGameWord(files, ship, 0, 1);
  WriteGameWord(files, gen, 0, 9);
  WriteGameWord(files, ship, 2, 2);
  try {
    WriteGameWord(files, ship, 4, 3);
    ADD_FAILURE() << "the third write to SHIP.HST must fail";
  } catch (const Fault& f) {
    EXPECT_EQ(f.Code, kFaultDiskFull);
  }
  // The first two words arrived and the third, at offset 4, left its zeros untouched.
  EXPECT_EQ(ReadBytes(t.File("ship.hst")), (std::vector<uint8_t>{1, 0, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ReadBytes(t.File("GEN.HST")), (std::vector<uint8_t>{9, 0, 2, 0, 3, 0, 4, 0}));
}

TEST(GameFileWrites, TheFaultSeamReadsItsSettings) {
  struct Case {
    // The form is kill@n or code@n, with an optional colon and file name. Counts start at 1, so
    // kill@0 is refused, and so are an unknown code, an empty name and a name with a slash.
    const char* Text;
    bool Ok;
    int64_t KillAt, FailAt;
    int Errno;
    // Only a full disk lasts from the nth change onwards; the other codes fail a single one.
    bool Onwards;
  };
  // clang-format off
  const Case cases[] = {
      {"kill@7",   true,  7, 0, 0,      false},
      {"61@3",     true,  0, 3, ENOSPC, true},
      {"70@12",    true,  0, 12, EACCES, false},
      {"53@1",     true,  0, 1, ENOENT, false},
      {"75@2",     true,  0, 2, EIO,    false},
      {"kill@0",   false, 0, 0, 0,      false},
      {"62@1",     false, 0, 0, 0,      false},
      {"kill",     false, 0, 0, 0,      false},
      {"kill@x",   false, 0, 0, 0,      false},
      {"@5",       false, 0, 0, 0,      false},
      {"61@3:SHIP.HST", true, 0, 3, ENOSPC, true},
      {"kill@2:mess.tmp", true, 2, 0, 0,  false},
      {"61@3:",    false, 0, 0, 0,      false},
      {"61@3:a/b", false, 0, 0, 0,      false},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A fresh value for each text, so the zeros expected for a refused text show that it set none
    // of these fields.
    FileFaults f;
    EXPECT_EQ(ParseFileFaults(c.Text, f), c.Ok) << c.Text;
    EXPECT_EQ(f.KillAt, c.KillAt) << c.Text;
    EXPECT_EQ(f.FailAt, c.FailAt) << c.Text;
    EXPECT_EQ(f.FailErrno, c.Errno) << c.Text;
    EXPECT_EQ(f.FailFromThenOn, c.Onwards) << c.Text;
  }
  ::setenv("OX_FILE_FAULTS", "kill@4", 1);
  FileFaults f;
  EXPECT_TRUE(FileFaultsFromEnvironment(f));
  EXPECT_EQ(f.KillAt, 4);
  ::setenv("OX_FILE_FAULTS", "sometimes", 1);
  // A text that cannot be read is reported as false and not taken for no setting.
  EXPECT_FALSE(FileFaultsFromEnvironment(f));
  ::unsetenv("OX_FILE_FAULTS");
  FileFaults none;
  // Without the variable the call succeeds and sets no fault, which is the normal case. Removing
  // it also matters for later tests, since the environment belongs to the whole process.
  EXPECT_TRUE(FileFaultsFromEnvironment(none));
  EXPECT_EQ(none.KillAt + none.FailAt, 0);
}

}  // namespace
}  // namespace ox
