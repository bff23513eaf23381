/*
 * Tests game-file access by DOS-style names, plain files, text lines, code page 437 and checked
 * arithmetic. The file tests work on a real temporary folder: FindGameFile turns a path into an
 * id, the read and write calls take that id together with the same GameFiles, and the result is
 * compared with the bytes and names on disk. A failure arrives as a Fault, told apart by its Code.
 */
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/binfile.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "platform/game_files.h"
#include "support/temp_folder.h"

namespace ox {
namespace {

using testing::ReadBytes;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteBytes;

std::string Upper(std::string s) {
  // The cast matters: std::toupper is undefined for a negative value other than EOF, which a char
  // above 127 can be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The game-file layer's names for a DOS-style path: the folder is upper-cased, with
// backslashes and a trailing backslash, the way a DOS command line arrives.
std::string NativeOf(GameFiles& files, const std::string& dosPath) {
  return GameFileNativePath(files, FindGameFile(files, dosPath));
}

TEST(PathResolver, FindsLowerCaseFilesThroughAnUpperCaseDosPath) {
  TempFolder t;
  std::filesystem::create_directories(t.File("game/sub"));
  WriteBytes(t.File("game/pdata.hst"), {1, 2, 3});
  // The mixed case shows that the name found is the one on disk, not one folded to either case.
  WriteBytes(t.File("game/sub/Ship.Hst"), {4});
  // The temporary folder itself is lower case; the whole path is upper-cased the way a
  // DOS command line arrives, with backslashes and a trailing backslash on the folder.
  const std::string dosFolder = Upper(t.Path) + "\\GAME\\";
  GameFiles files;
  EXPECT_EQ(NativeOf(files, dosFolder + "PDATA.HST"), t.File("game/pdata.hst"));
  EXPECT_EQ(NativeOf(files, dosFolder + "SUB\\SHIP.HST"), t.File("game/sub/Ship.Hst"));
  // Each component is matched by itself, so real, upper and mixed case may stand in one path.
  EXPECT_EQ(NativeOf(files, t.Prefix() + "GAME/pdata.HST"), t.File("game/pdata.hst"));
  EXPECT_TRUE(GamePathExists(files, dosFolder + "PDATA.HST"));
  // A folder does not count as an existing game path; GameFolderExists is the question to ask for
  // it.
  EXPECT_FALSE(GamePathExists(files, dosFolder + "SUB"));
  EXPECT_TRUE(GameFolderExists(files, FindGameFolder(files, dosFolder + "SUB")));
}

TEST(PathResolver, NewFilesGetUpperCaseNamesInTheExistingFolder) {
  TempFolder t;
  std::filesystem::create_directories(t.File("game"));
  const std::string dosFolder = Upper(t.Path) + "\\GAME\\";
  GameFiles files;
  // With no file there is no spelling to keep, so the name is upper-cased while the existing
  // folder stays lower case.
  EXPECT_EQ(NativeOf(files, dosFolder + "orbitax.tmp"), t.File("game/ORBITAX.TMP"));
  WriteGameWord(files, FindGameFile(files, dosFolder + "orbitax.tmp"), 0, 1);
  EXPECT_TRUE(std::filesystem::exists(t.File("game/ORBITAX.TMP")));
}

TEST(BinaryFiles, ReadsPastTheEndGiveZerosWritesExtend) {
  TempFolder t;
  const std::string f = t.Prefix() + "BDATA.HST";
  GameFiles files;
  const GameFileId id = FindGameFile(files, f);
  // The 0xEE filling proves that the read writes zeros itself and does not leave the buffer as it
  // was.
  std::vector<uint8_t> got(4, 0xEE);
  ReadGameBytes(files, id, 10, got.data(), got.size());
  EXPECT_EQ(got, (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(GameFileLength(files, id), -1);  // reading created nothing
  // The file appears outside the layer after the layer found it missing; the same id must see it
  // on the next read.
  WriteBytes(f, {9, 8, 7});
  ReadGameBytes(files, id, 1, got.data(), got.size());
  EXPECT_EQ(got, (std::vector<uint8_t>{8, 7, 0, 0}));
  const std::vector<uint8_t> two = {5, 5};
  // Offset 6 in a file of 3 bytes: bytes 3 to 5 become zeros and the length 8.
  WriteGameBytes(files, id, 6, two.data(), two.size());
  EXPECT_EQ(ReadBytes(f), (std::vector<uint8_t>{9, 8, 7, 0, 0, 0, 5, 5}));
}

TEST(BinaryFiles, WordsAreLittleEndianAndSigned) {
  TempFolder t;
  const std::string f = t.Prefix() + "GEN.HST";
  GameFiles files;
  WriteGameWord(files, FindGameFile(files, f), 2, -2);
  // -2 is 0xFFFE, low byte first; the word at offset 2 leaves two zero bytes before it.
  EXPECT_EQ(ReadBytes(f), (std::vector<uint8_t>{0, 0, 0xFE, 0xFF}));
  EXPECT_EQ(ReadGameWord(files, FindGameFile(files, f), 2), -2);
  uint8_t b[4];
  PutLong(b, -100000);
  EXPECT_EQ(GetLong(b), -100000);
  // -100000 is 0xFFFE7960, so the lowest byte comes first and the sign is in the last.
  EXPECT_EQ(b[0], 0x60);
  EXPECT_EQ(b[3], 0xFF);
}

TEST(BinaryFiles, FailuresRaiseTheirDosCodes) {
  TempFolder t;
  // A folder with the file's name makes writing fail even for root, which permission bits would
  // not.
  std::filesystem::create_directories(t.File("PDATA.HST"));
  GameFiles files;
  try {
    WriteGameWord(files, FindGameFile(files, t.Prefix() + "PDATA.HST"), 0, 1);
    FAIL() << "writing into a folder must fail";
  } catch (const Fault& f) {
    EXPECT_EQ(f.Code, kFaultFileAccess);
  }
  try {
    ReadPlainFile(t.Prefix() + "NOSUCH.DAT");
    FAIL() << "reading a missing plain file whole must fail";
  } catch (const Fault& f) {
    EXPECT_EQ(f.Code, kFaultFileNotFound);
  }
  // A full disk, through the layer's fault seam.
  ASSERT_TRUE(ParseFileFaults("61@1", files.Faults));
  try {
    WriteGameWord(files, FindGameFile(files, t.Prefix() + "GEN.HST"), 0, 1);
    FAIL() << "a full disk must fail";
  } catch (const Fault& f) {
    EXPECT_EQ(f.Code, kFaultDiskFull);
  }
}

TEST(BinaryFiles, ReplaceWholeFileLeavesNoTemporaryBehind) {
  TempFolder t;
  GameFiles files;
  ReplaceGameFile(files, FindGameFile(files, t.Prefix() + "ORBITAX.HST"), {1, 2, 3});
  ReplaceGameFile(files, FindGameFile(files, t.Prefix() + "orbitax.hst"), {4});
  EXPECT_EQ(ReadBytes(t.File("ORBITAX.HST")), (std::vector<uint8_t>{4}));
  // A temporary left behind, or a second file for the other spelling, would make this 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.Path), {}), 1);
  // A plain file (a path a user gave a tool) the same way, under exactly its name.
  WritePlainFile(t.Prefix() + "lang.pln", {1, 2});
  WritePlainFile(t.Prefix() + "lang.pln", {3});
  EXPECT_EQ(ReadPlainFile(t.Prefix() + "lang.pln"), (std::vector<uint8_t>{3}));
  EXPECT_TRUE(PlainFileExists(t.Prefix() + "lang.pln"));
  EXPECT_FALSE(PlainFileExists(t.Prefix() + "LANG.PLN"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.Path), {}), 2);
}

TEST(TextFiles, WriteCrLfAndReadEveryLineEnd) {
  TempFolder t;
  const std::string f = t.Prefix() + "HOST.LOG";
  GameFiles files;
  const GameFileId id = FindGameFile(files, f);
  WriteGameTextLines(files, id, {"one", "", "three"});
  AppendGameTextLine(files, id, "four");
  EXPECT_EQ(ReadText(t.File("HOST.LOG")), "one\r\n\r\nthree\r\nfour\r\n");
  // CR, LF and CR LF each end one line; the CR after the CR LF gives the empty line, and the last
  // line needs no end.
  WriteBytes(f, {'a', '\r', 'b', '\n', 'c', '\r', '\n', '\r', 'd'});
  EXPECT_EQ(ReadGameTextLines(files, id), (std::vector<std::string>{"a", "b", "c", "", "d"}));
  EXPECT_EQ(ReadGameFirstLines(files, id, 2), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(ReadGameTextLines(files, FindGameFile(files, t.Prefix() + "MISSING.TXT")).empty());
}

TEST(Console, CodePage437IsShownAsUtf8) {
  EXPECT_EQ(Cp437ToUtf8("\xB0\xB1\xB2\xDB"), "\u2591\u2592\u2593\u2588");
  EXPECT_EQ(Cp437ToUtf8("\xAE< FASE 1 >\xAF"), "\u00AB< FASE 1 >\u00BB");
  EXPECT_EQ(Cp437ToUtf8("\x81\xF8\xFF"), "\u00FC\u00B0\u00A0");
  // CR and LF stay control characters, although code page 437 also has glyphs for them.
  EXPECT_EQ(Cp437ToUtf8("plain\r\n"), "plain\r\n");
}

TEST(Faults, CheckedArithmeticRaisesItsCodes) {
  EXPECT_EQ(CheckedWord(32767), 32767);
  EXPECT_EQ(CheckedWord(-32768), -32768);
  // The first value beyond each end of a signed 16-bit word, and one far outside.
  for (long long v : {32768LL, -32769LL, 100000LL}) {
    try {
      CheckedWord(v);
      ADD_FAILURE() << v << " must not fit";
    } catch (const Fault& f) {
      EXPECT_EQ(f.Code, kFaultOverflow);
    }
  }
  try {
    CheckedDiv(5, 0);
    ADD_FAILURE();
  } catch (const Fault& f) {
    EXPECT_EQ(f.Code, kFaultDivisionByZero);
  }
  try {
    CheckIndex(501, 1, 500);
    ADD_FAILURE();
  } catch (const Fault& f) {
    EXPECT_EQ(f.Code, kFaultIndexRange);
  }
}

}  // namespace
}  // namespace ox
