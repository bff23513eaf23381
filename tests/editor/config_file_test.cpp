#include "editor/config_file.h"

#include <gtest/gtest.h>

#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "platform/fault.h"
#include "platform/folder_lock.h"
#include "platform/folder_snapshot.h"
#include "platform/game_files.h"

#include <unistd.h>

namespace ox {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// A file image of the given length from a block with the version text v.
std::vector<uint8_t> FileImage(ConfigBlock c, const std::string& v, size_t length) {
  SetConfigVersion(c, v);
  std::vector<uint8_t> bytes = EncodeConfig(c);
  bytes.resize(length, 0);
  return bytes;
}

ConfigBlock Loaded(const std::vector<uint8_t>& image) {
  std::vector<uint8_t> first(kConfigBytes, 0);
  std::copy_n(image.begin(), std::min(image.size(), first.size()), first.begin());
  return ConfigFromFileBytes(first.data(), static_cast<int64_t>(image.size()));
}

// Every field at a value of its own, none equal to a default.
ConfigBlock Asymmetric() {
  ConfigBlock c;
  for (int offset = 8; offset < kConfigBytes; offset += 2) ConfigWordAt(c, offset) = static_cast<int16_t>(offset + 3);
  c.HyperjumpMax = 420;
  c.LowScanRange = 77;
  return c;
}

TEST(EditorConfigLoad, OldVersionsGetAbsoluteSwitches) {
  ConfigBlock c = Asymmetric();
  c.Extern = -1;
  c.AlternativeScore = -1;
  c.ExtendedMissionsStartAt = -20;  // offset 46: not a switch, left as it is
  c.Drill = -1;                     // offset 194: beyond the nineteen words
  const ConfigBlock old = Loaded(FileImage(c, "1.99.991", 282));
  EXPECT_EQ(old.Extern, 1);
  EXPECT_EQ(old.AlternativeScore, 1);
  EXPECT_EQ(old.ExtendedMissionsStartAt, -20);
  EXPECT_EQ(old.Drill, -1);
  const ConfigBlock kept = Loaded(FileImage(c, "1.99.992", 282));
  EXPECT_EQ(kept.Extern, -1);
  EXPECT_EQ(kept.AlternativeScore, -1);
}

TEST(EditorConfigLoad, OldSwitchWithoutAPositiveValueBecomesTheLargest) {
  // -32768 has no absolute value in 16 bits: like the add-on, the editor reads it as
  // 32767, so that such a file still opens.
  ConfigBlock c = Asymmetric();
  c.Give = -32768;
  EXPECT_EQ(Loaded(FileImage(c, "1.99.900", 282)).Give, 32767);
  EXPECT_EQ(Loaded(FileImage(c, "2.00.148", 282)).Give, -32768);
}

TEST(EditorConfigLoad, ShortFilesTakeDefaultsFieldByField) {
  const ConfigBlock fresh = NewConfig();
  const ConfigBlock c = Asymmetric();
  const ConfigBlock short196 = Loaded(FileImage(c, "2.00.100", 196));
  EXPECT_EQ(short196.Drill, c.Drill);
  for (int offset = 196; offset < kConfigBytes; offset += 2)
    EXPECT_EQ(ConfigWordAt(short196, offset), ConfigWordAt(fresh, offset)) << offset;
  const ConfigBlock short278 = Loaded(FileImage(c, "2.00.100", 278));
  EXPECT_EQ(short278.Allies, c.Allies);
  EXPECT_EQ(short278.SingleAllianceGame, 0);
  EXPECT_EQ(short278.AllowDumpWholeBase, 1);
  // An odd length: the field cut in half takes its default too.
  const ConfigBlock short279 = Loaded(FileImage(c, "2.00.100", 279));
  EXPECT_EQ(short279.SingleAllianceGame, 0);
}

TEST(EditorConfigLoad, BaseMineSwitchesSplitFromBaseLayMines) {
  ConfigBlock c = Asymmetric();
  c.BaseLayMines = 1;
  const ConfigBlock split = Loaded(FileImage(c, "2.00.100", 200));
  EXPECT_EQ(split.BaseScoopMines, 1);
  EXPECT_EQ(split.BaseSweepMines, 1);
  EXPECT_EQ(split.BaseLayMinesIn, 1);
  const ConfigBlock whole = Loaded(FileImage(c, "2.00.100", 204));
  EXPECT_EQ(whole.BaseScoopMines, c.BaseScoopMines);
  EXPECT_EQ(whole.BaseSweepMines, 0);  // the file ends inside it: default
  c.BaseLayMines = 0;
  const ConfigBlock off = Loaded(FileImage(c, "2.00.100", 200));
  EXPECT_EQ(off.BaseScoopMines, 0);
  EXPECT_EQ(off.BaseLayMinesIn, 0);
}

TEST(EditorConfigLoad, RangeRepairs) {
  struct Case {
    int16_t Hyperjump, HyperjumpLoaded, LowScan, LowScanLoaded;
  };
  const Case cases[] = {{349, 349, 10, 30}, {501, 501, 400, 400}, {348, 500, 29, 30}, {502, 500, 30, 30}};
  for (const Case& k : cases) {
    ConfigBlock c = Asymmetric();
    c.HyperjumpMax = k.Hyperjump;
    c.LowScanRange = k.LowScan;
    const ConfigBlock l = Loaded(FileImage(c, "2.00.148", 282));
    EXPECT_EQ(l.HyperjumpMax, k.HyperjumpLoaded) << k.Hyperjump;
    EXPECT_EQ(l.LowScanRange, k.LowScanLoaded) << k.LowScan;
  }
}

TEST(EditorConfigFile, TitlesStampAndSaveThatNeverShortens) {
  TempFolder game;
  EditorState st;
  st.GameFolder = game.Path + "/";
  LoadEditorConfig(st);
  EXPECT_EQ(st.TitleText, "Second Edition Config Pad    [orbitax.hst not found]");
  EXPECT_EQ(EncodeConfig(st.Config), EncodeConfig(NewConfig()));

  // A longer file of an older version: the title names the version as stored, the
  // save writes the new version and keeps the bytes after 281.
  std::vector<uint8_t> image = FileImage(Asymmetric(), "2.00.100", 282);
  for (int i = 0; i < 18; ++i) image.push_back(static_cast<uint8_t>(0xA0 + i));
  WriteBytes(game / "orbitax.hst", image);
  LoadEditorConfig(st);
  EXPECT_EQ(st.TitleText, "Second Edition Config Pad    [orbitax.hst version 2.00.100 found]");
  StampConfig(st.Config);
  SaveEditorConfig(st);
  std::vector<uint8_t> expected = image;
  std::copy_n("2.00.148", 8, expected.begin());
  EXPECT_EQ(ReadBytes(game / "orbitax.hst"), expected);
}

TEST(EditorConfigFile, UnreadableFileRaises) {
  TempFolder game;
  std::filesystem::create_directory(game / "ORBITAX.HST");
  EditorState st;
  st.GameFolder = game.Path + "/";
  // A folder where the file should be: loading gives the defaults, saving fails loudly.
  LoadEditorConfig(st);
  EXPECT_THROW(SaveEditorConfig(st), Fault);
}

// What Ok saves goes through a temporary file and a rename: the files keep their
// permissions and their links, no temporary is left, and a failure names the file as
// the game master knows it.
TEST(EditorConfigSave, ReplacesWholeFilesKeepingPermissionsAndLinks) {
  TempFolder work;
  GameFiles files;
  const std::string game = work / "game";
  std::filesystem::create_directories(game);
  std::filesystem::create_directories(work / "shared");
  WriteBytes(work / "shared/ORBITAX.HST", FileImage(NewConfig(), "2.00.100", 282));
  std::filesystem::create_symlink("../shared/ORBITAX.HST", game + "/ORBITAX.HST");
  test::WriteText(game + "/MISSION.INI", "my notes\r\n");
  using std::filesystem::perms;
  std::filesystem::permissions(game + "/MISSION.INI",
                               perms::owner_read | perms::owner_write | perms::group_read | perms::group_write);
  ConfigBlock c = NewConfig();
  c.Give = 0;
  EXPECT_TRUE(SaveConfiguration(files, game + "/", c).empty());
  EXPECT_TRUE(std::filesystem::is_symlink(game + "/ORBITAX.HST"));
  EXPECT_EQ(ReadBytes(work / "shared/ORBITAX.HST"), test::SavedBytes(c));
  EXPECT_EQ(std::filesystem::status(game + "/MISSION.INI").permissions() & perms::all,
            perms::owner_read | perms::owner_write | perms::group_read | perms::group_write);
  for (const auto& e : std::filesystem::directory_iterator(game))
    EXPECT_EQ(e.path().string().find(".new"), std::string::npos) << e.path();
}

TEST(EditorConfigSave, FailuresNameTheFilesAsGiven) {
  TempFolder work;
  GameFiles files;
  // A folder that went away while the editor was open: named as typed, not in capitals.
  ConfigBlock c = NewConfig();
  std::vector<SaveProblem> problems = SaveConfiguration(files, work / "Spring_Cup/", c);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].File, "MISSION.INI");
  EXPECT_NE(problems[0].Reason.find(work / "Spring_Cup/MISSION.INI"), std::string::npos) << problems[0].Reason;
  EXPECT_EQ(problems[1].File, "ORBITAX.HST");
  EXPECT_NE(problems[1].Reason.find(work / "Spring_Cup/ORBITAX.HST"), std::string::npos) << problems[1].Reason;
  // The copy to MISSION.OLD fails: the reason names MISSION.OLD, never its temporary.
  std::filesystem::create_directories(work / "game/MISSION.OLD");
  test::WriteText(work / "game/MISSION.INI", "old list\r\n");
  problems = SaveConfiguration(files, work / "game/", c);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].Reason.find("MISSION.OLD:"), std::string::npos) << problems[0].Reason;
  EXPECT_EQ(problems[0].Reason.find(".new"), std::string::npos) << problems[0].Reason;
  EXPECT_EQ(ReadBytes(work / "game/ORBITAX.HST"), test::SavedBytes(c));
}

TEST(EditorConfigSave, ReadOnlyFilesAreKept) {
  TempFolder work;
  GameFiles files;
  const std::vector<uint8_t> image = FileImage(NewConfig(), "2.00.100", 282);
  WriteBytes(work / "ORBITAX.HST", image);
  test::WriteText(work / "MISSION.INI", "kept\r\n");
  // Read-only for root too where the file system has the immutable flag.
  const testing::ReadOnlyFile hst(work / "ORBITAX.HST");
  const testing::ReadOnlyFile ini(work / "MISSION.INI");
  if (!hst.Effective() || !ini.Effective()) GTEST_SKIP() << "no way to make a file read-only for root here";
  ConfigBlock c = NewConfig();
  const std::vector<SaveProblem> problems = SaveConfiguration(files, work.Path + "/", c);
  ASSERT_EQ(problems.size(), 2u);
  // The system's reason: the permission bits, or the immutable flag.
  EXPECT_TRUE(problems[0].Reason.find("Permission denied") != std::string::npos ||
              problems[0].Reason.find("Operation not permitted") != std::string::npos)
      << problems[0].Reason;
  EXPECT_EQ(ReadBytes(work / "ORBITAX.HST"), image);
  EXPECT_EQ(test::ReadBytes(work / "MISSION.INI"), std::vector<uint8_t>({'k', 'e', 'p', 't', '\r', '\n'}));
  EXPECT_FALSE(test::Exists(work / "MISSION.OLD"));
}

}  // namespace
}  // namespace ox

namespace ox {
namespace {

// While a run of the add-on holds the game folder, Ok waits a few seconds and then
// saves nothing, saying who holds it.
TEST(EditorConfigSave, AFolderHeldByARunIsLeftAlone) {
  test::TempFolder t;
  GameFiles run, files;
  ASSERT_EQ(LockGameFolder(run, t.Path + "/", 0), FolderLock::Taken);
  ConfigBlock c = NewConfig();
  const std::vector<SaveProblem> problems = SaveConfiguration(files, t.Path + "/", c);
  ASSERT_EQ(problems.size(), 2u);
  for (const SaveProblem& p : problems)
    EXPECT_NE(p.Reason.find("another run (process " + std::to_string(::getpid()) + ") holds the game folder"),
              std::string::npos)
        << p.Reason;
  EXPECT_FALSE(test::Exists(t / "ORBITAX.HST"));
  EXPECT_FALSE(test::Exists(t / "MISSION.INI"));
  UnlockGameFolder(run);
  EXPECT_TRUE(SaveConfiguration(files, t.Path + "/", c).empty());
  EXPECT_TRUE(test::Exists(t / "ORBITAX.HST"));
}

}  // namespace
}  // namespace ox
