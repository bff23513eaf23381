#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/binfile.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "support/temp_folder.h"

namespace ox {
namespace {

using testing::ReadBytes;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteBytes;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

TEST(PathResolver, FindsLowerCaseFilesThroughAnUpperCaseDosPath) {
  TempFolder t;
  std::filesystem::create_directories(t.File("game/sub"));
  WriteBytes(t.File("game/pdata.hst"), {1, 2, 3});
  WriteBytes(t.File("game/sub/Ship.Hst"), {4});
  // The temporary folder itself is lower case; the whole path is upper-cased the way a
  // DOS command line arrives, with backslashes and a trailing backslash on the folder.
  const std::string dosFolder = Upper(t.Path) + "\\GAME\\";
  EXPECT_EQ(ResolvePath(dosFolder + "PDATA.HST"), t.File("game/pdata.hst"));
  EXPECT_EQ(ResolvePath(dosFolder + "SUB\\SHIP.HST"), t.File("game/sub/Ship.Hst"));
  EXPECT_EQ(ResolvePath(t.Prefix() + "GAME/pdata.HST"), t.File("game/pdata.hst"));
  EXPECT_TRUE(FileExists(dosFolder + "PDATA.HST"));
  EXPECT_FALSE(FileExists(dosFolder + "SUB"));
  EXPECT_TRUE(IsFolder(dosFolder + "SUB"));
}

TEST(PathResolver, NewFilesGetUpperCaseNamesInTheExistingFolder) {
  TempFolder t;
  std::filesystem::create_directories(t.File("game"));
  const std::string dosFolder = Upper(t.Path) + "\\GAME\\";
  EXPECT_EQ(ResolvePath(dosFolder + "orbitax.tmp"), t.File("game/ORBITAX.TMP"));
  WriteFileWord(dosFolder + "orbitax.tmp", 0, 1);
  EXPECT_TRUE(std::filesystem::exists(t.File("game/ORBITAX.TMP")));
}

TEST(PathResolver, AnExactMatchWinsOverOneInAnotherCase) {
  TempFolder t;
  WriteBytes(t.File("mess.tmp"), {1});
  WriteBytes(t.File("MESS.TMP"), {2});
  EXPECT_EQ(ResolvePath(t.Prefix() + "MESS.TMP"), t.File("MESS.TMP"));
  EXPECT_EQ(ResolvePath(t.Prefix() + "mess.tmp"), t.File("mess.tmp"));
}

TEST(BinaryFiles, OpeningCreatesReadsPastTheEndGiveZerosWritesExtend) {
  TempFolder t;
  const std::string f = t.Prefix() + "BDATA.HST";
  EXPECT_EQ(ReadFileBytes(f, 10, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(FileLengthOf(f), 0);  // the open created it empty
  WriteBytes(f, {9, 8, 7});
  EXPECT_EQ(ReadFileBytes(f, 1, 4), (std::vector<uint8_t>{8, 7, 0, 0}));
  WriteFileBytes(f, 6, {5, 5});
  EXPECT_EQ(ReadBytes(f), (std::vector<uint8_t>{9, 8, 7, 0, 0, 0, 5, 5}));
}

TEST(BinaryFiles, WordsAreLittleEndianAndSigned) {
  TempFolder t;
  const std::string f = t.Prefix() + "GEN.HST";
  WriteFileWord(f, 2, -2);
  EXPECT_EQ(ReadBytes(f), (std::vector<uint8_t>{0, 0, 0xFE, 0xFF}));
  EXPECT_EQ(ReadFileWord(f, 2), -2);
  uint8_t b[4];
  PutLong(b, -100000);
  EXPECT_EQ(GetLong(b), -100000);
  EXPECT_EQ(b[0], 0x60);
  EXPECT_EQ(b[3], 0xFF);
}

TEST(BinaryFiles, FailuresRaiseTheirDosCodes) {
  TempFolder t;
  std::filesystem::create_directories(t.File("PDATA.HST"));
  try {
    WriteFileWord(t.Prefix() + "PDATA.HST", 0, 1);
    FAIL() << "writing into a folder must fail";
  } catch (const Fault& f) {
    EXPECT_EQ(f.Code, kFaultFileAccess);
  }
  try {
    ReadWholeFile(t.Prefix() + "NOSUCH.DAT");
    FAIL() << "reading a missing file whole must fail";
  } catch (const Fault& f) {
    EXPECT_EQ(f.Code, kFaultFileNotFound);
  }
  if (std::filesystem::exists("/dev/full")) {
    BinaryFile full = OpenBinary("/dev/full");
    const uint8_t byte = 1;
    try {
      WriteAt(full, 0, &byte, 1);
      FAIL() << "a full disk must fail";
    } catch (const Fault& f) {
      EXPECT_EQ(f.Code, kFaultDiskFull);
    }
  }
}

TEST(BinaryFiles, ReplaceWholeFileLeavesNoTemporaryBehind) {
  TempFolder t;
  ReplaceWholeFile(t.Prefix() + "ORBITAX.HST", {1, 2, 3});
  ReplaceWholeFile(t.Prefix() + "orbitax.hst", {4});
  EXPECT_EQ(ReadBytes(t.File("ORBITAX.HST")), (std::vector<uint8_t>{4}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.Path), {}), 1);
}

TEST(TextFiles, WriteCrLfAndReadEveryLineEnd) {
  TempFolder t;
  const std::string f = t.Prefix() + "HOST.LOG";
  WriteTextLines(f, {"one", "", "three"});
  AppendTextLine(f, "four");
  EXPECT_EQ(ReadText(t.File("HOST.LOG")), "one\r\n\r\nthree\r\nfour\r\n");
  WriteBytes(f, {'a', '\r', 'b', '\n', 'c', '\r', '\n', '\r', 'd'});
  EXPECT_EQ(ReadTextLines(f), (std::vector<std::string>{"a", "b", "c", "", "d"}));
  EXPECT_EQ(ReadFirstLines(f, 2), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(ReadTextLines(t.Prefix() + "MISSING.TXT").empty());
}

TEST(Console, CodePage437IsShownAsUtf8) {
  EXPECT_EQ(Cp437ToUtf8("\xB0\xB1\xB2\xDB"), "\u2591\u2592\u2593\u2588");
  EXPECT_EQ(Cp437ToUtf8("\xAE< FASE 1 >\xAF"), "\u00AB< FASE 1 >\u00BB");
  EXPECT_EQ(Cp437ToUtf8("\x81\xF8\xFF"), "\u00FC\u00B0\u00A0");
  EXPECT_EQ(Cp437ToUtf8("plain\r\n"), "plain\r\n");
}

TEST(Faults, CheckedArithmeticRaisesItsCodes) {
  EXPECT_EQ(CheckedWord(32767), 32767);
  EXPECT_EQ(CheckedWord(-32768), -32768);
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
