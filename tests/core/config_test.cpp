/*
 * Checks how the configuration is loaded from ORBITAX.HST and how a change to it is reported to
 * the players. The loading tests build a file byte by byte, run LoadConfig, then compare the
 * settings in memory, the file as it stands afterwards and the lines of HOST.LOG. The change tests
 * put an older configuration into OLDORBIX.HST, run CheckConfigChange and read the message queue
 * back. Expected values are stated by byte offset, independently of the code under test. A
 * repeated run within one test takes a new RunState on the same game folder, because the run state
 * carries settings and a record of reports sent.
 */
#include "core/config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/run_state.h"
#include "core/text_fixture.h"
#include "formats/config_block.h"
#include "platform/binfile.h"

namespace ox {
namespace {

using fixture::CurrentFolderIs;
using fixture::DecodeMessageQueue;
using fixture::QueuedMessage;
using fixture::ReadBytes;
using fixture::ReadLines;
using fixture::TempFolder;
using fixture::WriteBytes;

// The value of every word when no file exists (offsets 8..280), written out from the
// table of fields rather than taken from the code.
int16_t NewValue(int off) {
  if (off == 16 || off == 20 || off == 22 || off == 24 || off == 26 || off == 28) return 1;
  if (off == 36) return 5000;
  if (off >= 38 && off <= 44) return 1;
  if (off == 46) return 20;
  // Three tables of 11 words, 22 bytes apiece, start at 48, 70 and 92. The remainder is 0 at
  // exactly those offsets, the first word of each table; offset 72, for example, gives 24 % 22 = 2
  // and so 200.
  if (off >= 48 && off < 114) return ((off - 48) % 22 == 0) ? 0 : 200;  // race 1 pays no refit fee
  // From 114 to 193 the values come in five runs of eight words: 3, 0, 2, 5, 0. The zero runs at
  // 130 and 178 have no line here and reach the last return.
  if (off >= 114 && off < 130) return 3;
  if (off >= 146 && off < 162) return 2;
  if (off >= 162 && off < 178) return 5;
  if (off == 206) return 500;
  if (off == 218) return 100;
  if (off >= 224 && off < 246) return 10;
  if (off == 246) return 1;
  // The words at 248, 274 and 278 lie between the ranges of ones and are 0 through the last
  // return.
  if (off >= 250 && off <= 272) return 1;
  if (off == 276 || off == 280) return 1;
  return 0;
}
// From offset 194 on a field missing from a short file takes its new value.
int16_t MissingValue(int off) { return NewValue(off); }

// Builds a whole block first and then cuts it to length, so a length may end anywhere, even
// between the two bytes of a word. A length above 282 pads with zeros. A version shorter than
// eight characters leaves zero bytes behind it, and characters past the eighth are dropped.
std::vector<uint8_t> ConfigFile(const std::string& version, const std::function<int16_t(int)>& word, size_t length) {
  std::vector<uint8_t> bytes(kConfigBytes, 0);
  for (size_t i = 0; i < 8 && i < version.size(); ++i) bytes[i] = static_cast<uint8_t>(version[i]);
  for (int off = 8; off < kConfigBytes; off += 2) PutWord(bytes.data() + off, word(off));
  bytes.resize(length);
  return bytes;
}

// Offsets are even, so the result is odd and never 0, and at no offset does it equal NewValue. A
// kept word can therefore be told from one that was filled in: offset 218 stores 655, while its
// new value is 100.
int16_t Stored(int off) { return static_cast<int16_t>(3 * off + 1); }  // a different value in every word

// Reads two bytes without a bounds check, so off + 2 must not exceed the size. The loops over
// whole files come after an ASSERT on the size for this reason.
int16_t WordOf(const std::vector<uint8_t>& bytes, int off) { return GetWord(bytes.data() + off); }

// Gives each test an empty game folder and a different current folder, so a file written to the
// wrong one is missed by the checks. The order of the members matters: cwd is built from
// here.Path, so here must be declared before it, and it is destroyed before that folder is.
class ConfigTest : public ::testing::Test {
 protected:
  TempFolder game;
  TempFolder here;
  CurrentFolderIs cwd{here.Path};
  RunState run;
  void SetUp() override { fixture::UseGameFolder(run, game); }
  std::string ConfigPath() const { return game.File("ORBITAX.HST"); }
  std::vector<std::string> HostLog() const { return ReadLines(game.File("HOST.LOG")); }
};

// --- loading ORBITAX.HST ---

TEST_F(ConfigTest, MissingFileIsCreatedWithTheNewValues) {
  LoadConfig(run, kProgramVersion);
  const std::vector<uint8_t> file = ReadBytes(ConfigPath());
  ASSERT_EQ(file.size(), 282u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "2.00.148");
  for (int off = 8; off < kConfigBytes; off += 2) EXPECT_EQ(WordOf(file, off), NewValue(off)) << "offset " << off;
  // The settings in memory and the file just created must agree byte for byte, version text
  // included.
  EXPECT_EQ(EncodeConfig(run.Config), file);
  EXPECT_EQ(HostLog(), std::vector<std::string>{"ORBITAX.HST not found ! Loading standard values..."});
}

TEST_F(ConfigTest, ShortOlderFileIsCompletedAndStamped) {
  // 196 bytes end just after the word at 194, so that is the last stored value to survive and 196
  // the first to be filled in.
  WriteBytes(ConfigPath(), ConfigFile("2.00.100", Stored, 196));
  LoadConfig(run, kProgramVersion);
  const std::vector<uint8_t> file = ReadBytes(ConfigPath());
  ASSERT_EQ(file.size(), 282u);
  EXPECT_EQ(ConfigVersionText(run.Config), "2.00.148");
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "2.00.148");
  for (int off = 8; off <= 194; off += 2) EXPECT_EQ(WordOf(file, off), Stored(off)) << "offset " << off;
  for (int off = 196; off < kConfigBytes; off += 2) EXPECT_EQ(WordOf(file, off), MissingValue(off)) << "offset " << off;
  // The last whole word, 3 * 194 + 1 = 583, also has to reach its named field, not just the file.
  EXPECT_EQ(run.Config.Drill, Stored(194));
  EXPECT_EQ(HostLog(),
            (std::vector<std::string>{"Reading ORBITAX.HST file... ", "Old ORBITAX.HST found ! Updating..."}));
}

TEST_F(ConfigTest, FileEndingInsideAFieldLosesThatField) {
  // 220 bytes include both bytes of the word at 218, giving 655; the field at 220 is the first one
  // missing.
  WriteBytes(ConfigPath(), ConfigFile("2.00.148", Stored, 220));  // LowScanRange (218..219) is whole
  LoadConfig(run, kProgramVersion);
  EXPECT_EQ(run.Config.LowScanRange, Stored(218));
  EXPECT_EQ(run.Config.ShareAllied, MissingValue(220));
  WriteBytes(ConfigPath(), ConfigFile("2.00.148", Stored, 219));  // its second byte is missing
  // A new state, so that the 655 read by the first load cannot pass for a result of the second.
  // With 219 bytes half a word is left at 218, which counts as missing and gives 100, while 216
  // still gives 649.
  RunState again;
  fixture::UseGameFolder(again, game);
  LoadConfig(again, kProgramVersion);
  EXPECT_EQ(again.Config.LowScanRange, 100);
  EXPECT_EQ(again.Config.RandomScan, Stored(216));
}

// In a file of version 1.99.900 negative words from 8 to 44 turn into their positive value: -1
// becomes 1 and -5000 becomes 5000. Since 32768 does not fit in 16 bits, -32768 becomes 32767.
// Words from 46 on keep their sign.
TEST_F(ConfigTest, SwitchesOfOldVersionsBecomePositive) {
  auto word = [](int off) -> int16_t {
    switch (off) {
      case 8: return -32768;  // no positive counterpart in 16 bits
      case 26: return -1;     // Extern
      case 36: return -5000;  // TransferMCsMax
      case 44: return -1;     // AlternativeScore, the last word repaired
      case 46: return -20;    // ExtendedMissionsStartAt is left as it is
      case 48: return -7;     // a refit fee, not repaired either
      default: return Stored(off);
    }
  };
  WriteBytes(ConfigPath(), ConfigFile("1.99.900", word, 282));
  LoadConfig(run, kProgramVersion);
  EXPECT_EQ(run.Config.Extern, 1);
  EXPECT_EQ(run.Config.Autodestruct, 32767);
  EXPECT_EQ(run.Config.TransferMCsMax, 5000);
  EXPECT_EQ(run.Config.AlternativeScore, 1);
  EXPECT_EQ(run.Config.ExtendedMissionsStartAt, -20);
  EXPECT_EQ(run.Config.RefitEngineFee[0], -7);
  // The repaired value is also written back to the file, not merely held in memory.
  EXPECT_EQ(WordOf(ReadBytes(ConfigPath()), 26), 1);

  // From 1.99.992 on the stored values are taken as they are.
  WriteBytes(ConfigPath(), ConfigFile("1.99.992", word, 282));
  // The same words under version 1.99.992 pin the limit: this version itself is already exempt
  // from the repair.
  RunState later;
  fixture::UseGameFolder(later, game);
  LoadConfig(later, kProgramVersion);
  EXPECT_EQ(later.Config.Extern, -1);
  EXPECT_EQ(later.Config.Autodestruct, -32768);
}

// In a file too short to hold the whole word at 202, the scoop, sweep and lay-in switches follow
// the word at 18: exactly 1 turns them on, while 0 and 2 leave them off. At 203 bytes the word at
// 202 is still incomplete, so the rule applies; at 204 it is whole and its 7 is taken. The case
// with -1 fixes the order of steps: the sign repair has to come before the comparison with 1, or
// the three switches would end as 0.
TEST_F(ConfigTest, BaseMineLayingStoodForTheOtherBaseCommandsInFilesBefore204Bytes) {
  const struct {
    size_t length;
    const char* version;
    int16_t baseLayMines;
    int16_t scoop, sweep, layIn;
  } cases[] = {
      {202, "2.00.100", 1, 1, 1, 1},  {203, "2.00.100", 1, 1, 1, 1},
      {202, "1.99.900", -1, 1, 1, 1},  // repaired to 1 first
      {202, "2.00.100", 0, 0, 0, 0},  {202, "2.00.100", 2, 0, 0, 0},
      {204, "2.00.100", 1, 7, 0, 0},  // scoop is stored; sweep and lay-in are missing
      {282, "2.00.100", 1, 7, 8, 9},
  };
  for (const auto& c : cases) {
    // The 7, 8 and 9 are distinct and differ from both 0 and 1, so a result shows whether a switch
    // was read from its own offset or derived from the word at 18.
    auto word = [&](int off) -> int16_t {
      switch (off) {
        case 18: return c.baseLayMines;
        case 202: return 7;
        case 204: return 8;
        case 274: return 9;
        default: return 0;
      }
    };
    WriteBytes(ConfigPath(), ConfigFile(c.version, word, c.length));
    RunState fresh;
    fixture::UseGameFolder(fresh, game);
    LoadConfig(fresh, kProgramVersion);
    EXPECT_EQ(fresh.Config.BaseScoopMines, c.scoop) << c.length << " " << c.baseLayMines;
    EXPECT_EQ(fresh.Config.BaseSweepMines, c.sweep) << c.length << " " << c.baseLayMines;
    EXPECT_EQ(fresh.Config.BaseLayMinesIn, c.layIn) << c.length << " " << c.baseLayMines;
  }
}

// A stored version below 2.00.148 is replaced, and eight zero bytes count as older too. The same
// version and the later 2.01.000 stay as they are, so a file from a newer program is not stamped
// back.
TEST_F(ConfigTest, VersionStampOnlyReplacesOlderVersions) {
  const struct {
    std::string stored;
    bool updated;
  } cases[] = {
      {"2.00.100", true}, {"1.99.992", true}, {std::string(8, '\0'), true}, {"2.00.148", false}, {"2.01.000", false},
  };
  for (const auto& c : cases) {
    // The log is removed for each case so that the line count below covers this load alone.
    std::filesystem::remove(game.File("HOST.LOG"));
    std::vector<uint8_t> bytes = ConfigFile(c.stored, Stored, 282);
    bytes.resize(300, 0xA5);  // bytes after the block are not ours and stay
    WriteBytes(ConfigPath(), bytes);
    RunState fresh;
    fixture::UseGameFolder(fresh, game);
    LoadConfig(fresh, kProgramVersion);
    const std::vector<uint8_t> file = ReadBytes(ConfigPath());
    ASSERT_EQ(file.size(), 300u);
    EXPECT_EQ(file[299], 0xA5);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 8), c.updated ? std::string("2.00.148") : c.stored);
    const auto log = HostLog();
    // The first line reports the reading of the file; the update line follows as the second one
    // only when the stamp was replaced.
    const bool logged = log.size() == 2 && log[1] == "Old ORBITAX.HST found ! Updating...";
    EXPECT_EQ(logged, c.updated) << c.stored;
    EXPECT_EQ(log.size(), c.updated ? 2u : 1u) << c.stored;
  }
}

// --- the change check and the configuration report ---

const char* const kAdjectives[] = {"Alpha", "Beta",  "Gamma", "Delta", "Epsilon", "Zeta",
                                   "Eta",   "Theta", "Iota",  "Kappa", "Lambda"};

// Race numbers start at 1 and the array at 0. The name is filled to 12 characters, the width of
// the race column: Adj(2) is "Beta" and eight blanks.
std::string Adj(int race) {
  std::string a = kAdjectives[race - 1];
  return a + std::string(12 - a.size(), ' ');
}

// The text must not be longer than width: the subtraction is unsigned and would wrap to a huge
// count.
std::string Pad(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

// Starts from the new values, with players 2 and 5 active and race names on disk for the report
// tables. The base SetUp has to run first, as it ties run to the game folder.
class ConfigChangeTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    std::vector<std::string> adjectives(std::begin(kAdjectives), std::end(kAdjectives));
    fixture::WriteRaceNames(game, std::vector<std::string>(11, "Long name"), std::vector<std::string>(11, "Short"),
                            adjectives);
    run.Config = NewConfig();
    // PlayerActive is indexed by the player number itself, whereas the per-race tables of the
    // configuration start at 0: race 2 is PlayerActive[2] but RefitEngineFee[1].
    run.World.PlayerActive[2] = 1;
    run.World.PlayerActive[5] = 1;
  }
  void WriteOld(const ConfigBlock& old) { WriteBytes(game.File("OLDORBIX.HST"), EncodeConfig(old)); }
  std::vector<QueuedMessage> Queue() const { return DecodeMessageQueue(game); }
};

TEST_F(ConfigChangeTest, WithoutAnOldCopyNothingIsSentAndTheCopyIsMade) {
  // Makes the settings differ from the new values, so the empty queue shows that a missing old
  // copy is not compared with those.
  run.Config.Give = 0;
  CheckConfigChange(run);
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(ReadBytes(game.File("OLDORBIX.HST")), EncodeConfig(run.Config));
}

TEST_F(ConfigChangeTest, OnlyChangesThatConcernTheActivePlayersCount) {
  const struct {
    const char* what;
    std::function<void(ConfigBlock&)> change;
    bool noticed;
  } cases[] = {
      {"nothing", [](ConfigBlock&) {}, false},
      {"version text", [](ConfigBlock& c) { SetConfigVersion(c, "1.00.000"); }, false},
      {"Autodestruct", [](ConfigBlock& c) { c.Autodestruct = 1; }, true},
      {"ExtendedMissionsStartAt", [](ConfigBlock& c) { c.ExtendedMissionsStartAt = 30; }, true},
      {"refit fee of active race 5", [](ConfigBlock& c) { c.RefitEngineFee[4] = 10; }, true},
      {"tube fee of active race 2", [](ConfigBlock& c) { c.RefitTubeFee[1] = 10; }, true},
      {"refit fee of inactive race 4", [](ConfigBlock& c) { c.RefitEngineFee[3] = 10; }, false},
      {"beam fee of inactive race 11", [](ConfigBlock& c) { c.RefitBeamFee[10] = 10; }, false},
      {"anti-scan of active race 2", [](ConfigBlock& c) { c.AntiScan[1] = 50; }, true},
      {"anti-scan of inactive race 3", [](ConfigBlock& c) { c.AntiScan[2] = 50; }, false},
      {"fighter cost of active race 2", [](ConfigBlock& c) { c.FighterMegacredits[1] = 9; }, true},
      {"fighter cost of active race 5", [](ConfigBlock& c) { c.FighterDuranium[4] = 9; }, true},
      {"fighter cost of inactive race 8", [](ConfigBlock& c) { c.FighterSupplies[7] = 9; }, false},
      {"TransferTorpedoes", [](ConfigBlock& c) { c.TransferTorpedoes = 0; }, true},
      {"TransferCrew", [](ConfigBlock& c) { c.TransferCrew = 0; }, true},
      {"BeamUpMultiple", [](ConfigBlock& c) { c.BeamUpMultiple = 0; }, true},
      {"Drill", [](ConfigBlock& c) { c.Drill = 1; }, true},
      {"ShareScanned", [](ConfigBlock& c) { c.ShareScanned = 1; }, true},
      {"Racename", [](ConfigBlock& c) { c.Racename = 0; }, true},
      {"SweepMines", [](ConfigBlock& c) { c.SweepMines = 0; }, true},
      {"BaseLayMinesIn", [](ConfigBlock& c) { c.BaseLayMinesIn = 1; }, true},
      {"AllowDumpWholeBase", [](ConfigBlock& c) { c.AllowDumpWholeBase = 0; }, true},
  };
  // Each change is made to the old copy while the current settings stay the same, so the same
  // expected bytes serve for the copy after every case.
  for (const auto& c : cases) {
    std::filesystem::remove(game.File("MESSPNT.TMP"));
    std::filesystem::remove(game.File("MESS.TMP"));
    ConfigBlock old = run.Config;
    c.change(old);
    WriteOld(old);
    // A run sends a player the report once, so a reused state would yield just the two notices
    // from the second noticed case on.
    RunState fresh;
    fixture::UseGameFolder(fresh, game);
    fresh.Config = run.Config;
    fresh.World.PlayerActive = run.World.PlayerActive;
    CheckConfigChange(fresh);
    // Two active players get one notice and seven report messages each: 2 * (1 + 7) = 16.
    EXPECT_EQ(Queue().size(), c.noticed ? 16u : 0u) << c.what;
    // The copy is brought up to date even when nobody was told, as after a change of the version
    // text or of an inactive race's fee.
    EXPECT_EQ(ReadBytes(game.File("OLDORBIX.HST")), EncodeConfig(run.Config)) << c.what;
  }
}

// Unlike LoadConfig, the comparison does not fill a short file with new values. Had it done so,
// the old copy would equal the current settings and nothing would be sent; read as zeros, the
// cut-off words differ and both players get their eight messages.
TEST_F(ConfigChangeTest, ShortOldCopyReadsAsZeros) {
  std::vector<uint8_t> old = EncodeConfig(run.Config);
  old.resize(100);
  WriteBytes(game.File("OLDORBIX.HST"), old);
  CheckConfigChange(run);
  EXPECT_EQ(Queue().size(), 16u);
  EXPECT_EQ(ReadBytes(game.File("OLDORBIX.HST")).size(), 282u);
}

TEST_F(ConfigChangeTest, ChangeSendsTheNoticeAndTheReportToEachActivePlayer) {
  ConfigBlock& c = run.Config;
  c.RemoteShipControl = 1;
  // A switch need not be 1 to count as on: 2 is printed as YES below, while the -1 on the next
  // line is printed as NO.
  c.NativesJoinColonists = 2;
  c.AlliancesMessage = -1;  // not a working switch: shown as NO
  c.HelpFromNatives = 1;
  c.ExplorationMaps = 1;
  c.SingleAllianceGame = 1;
  c.ShareAllied = 1;
  c.LowScanRange = 85;
  c.TransferMCsMax = 4321;
  c.HyperjumpMax = 350;
  c.Fix = 0;
  c.RefitEngineFee[1] = 150;
  c.RefitBeamFee[1] = 75;
  c.RefitTubeFee[1] = 1000;
  c.FighterTritanium[1] = 12;
  c.FighterDuranium[1] = 1;
  c.FighterMolybdenum[1] = 4;
  c.FighterSupplies[1] = 10;
  c.FighterMegacredits[1] = 250;
  c.AntiScan[4] = 25;
  c.AntiScan[10] = -3;
  ConfigBlock old = NewConfig();
  WriteOld(old);

  CheckConfigChange(run);
  const std::vector<QueuedMessage> q = Queue();
  ASSERT_EQ(q.size(), 16u);
  // The queue is ordered by player: entries 0 to 7 go to player 2 and 8 to 15 to player 5, with
  // the notice first and the seven report messages after it.
  for (size_t i = 0; i < 16; ++i) {
    const int player = i < 8 ? 2 : 5;
    EXPECT_EQ(q[i].Recipient, player) << i;
    // The tag with the recipient's number is eight characters long, which is why substr(8) is used
    // to compare texts across players.
    EXPECT_EQ(q[i].Text.substr(0, 8), player == 2 ? "(-g0002)" : "(-g0005)") << i;
    EXPECT_EQ(static_cast<size_t>(q[i].Length), q[i].Text.size());
  }
  EXPECT_EQ(q[0].Text, "(-g0002)<< Orbitax SE >>\r\rOrbitax SE configuration has\r\nbeen changed from last turn.");
  EXPECT_EQ(q[8].Text, "(-g0005)<< Orbitax SE >>\r\rOrbitax SE configuration has\r\nbeen changed from last turn.");
  for (size_t i : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u, 15u})
    EXPECT_EQ(q[i].Text.substr(8, 25), "<< Orbitax SE Config >>\r\r") << i;
  // Both players get the same report.
  for (size_t i = 1; i < 8; ++i) EXPECT_EQ(q[i].Text.substr(8), q[i + 8].Text.substr(8)) << i;

  const std::string head = "(-g0002)<< Orbitax SE Config >>\r\r";
  const std::string dashes = std::string(39, '-') + "\r\r";
  // Kept as a string of its own because a hex escape takes in every hex digit that follows:
  // written in one literal, "\x1CDump" would read the D as part of the escape. Both characters
  // count towards the 32 of Pad.
  const std::string sub = " \x1C";
  const std::string yes = "YES", no = "NO";

  std::string refit = head + "                   Refit Fee Rate\r\nRaces           Engine   Beam   Tube\r\n" + dashes;
  // Each number is right-aligned in 7 characters and followed by " %", so 0, 150 and 1000 end in
  // the same column. Table rows end in a bare CR, headings in CR LF.
  refit += Adj(1) + "      0 %      0 %      0 %\r";
  refit += Adj(2) + "    150 %     75 %   1000 %\r";
  for (int r = 3; r <= 11; ++r) refit += Adj(r) + "    200 %    200 %    200 %\r";
  EXPECT_EQ(q[1].Text, refit);

  std::string fighters = head + "       Cost of each fighter\r\nRaces           Tri  Dur  Mol  Sup  MCs\r\n" + dashes;
  // The first number column is 6 characters wide and the other four are 5, which keeps 12 and 250
  // in line with the single digits.
  fighters += Adj(1) + "     3    0    2    5    0\r";
  fighters += Adj(2) + "    12    1    4   10  250\r";
  for (int r = 3; r <= 11; ++r) fighters += Adj(r) + "     3    0    2    5    0\r";
  EXPECT_EQ(q[2].Text, fighters);

  // Labels fill 32 characters before YES or NO. Rows are separated by CR and the last has none,
  // unlike the tables, whose last row ends in one.
  const std::string services =
      head + Pad("Remote Ship Control:", 32) + yes + "\r" + Pad("Multi-minefields:", 32) + no + "\r" +
      Pad("Natives Join Colonists:", 32) + yes + "\r" + Pad("Alliances message:", 32) + no + "\r" +
      Pad("Build Queque message:", 32) + yes + "\r" + Pad("Starfleet Summary message:", 32) + yes + "\r" +
      Pad("Receive help from natives:", 32) + yes + "\r" + Pad("Alternative score system:", 32) + yes + "\r" +
      Pad("Exploration maps:", 32) + yes + "\r" + Pad("Single-alliance game:", 32) + yes + "\r" +
      Pad(sub + "Random Scan:", 32) + no + "\r" + Pad(sub + "Share Allied:", 32) + yes + "\r" +
      Pad(sub + "Share Scanned:", 32) + no + "\r" + Pad(sub + "Low Scan Range:", 32) + " 85 lys";
  EXPECT_EQ(q[3].Text, services);

  const std::string commands =
      head + Pad("Bases can transfer money:", 32) + no + "\r" + Pad(sub + "Transfer MCs up to max:", 31) + " 4321\r" +
      Pad("Allow dumping whole starbase:", 32) + yes + "\r" + "Command Processor Commands      \r\n" +
      Pad(sub + "Racename:", 32) + yes + "\r" + Pad(sub + "Dump:", 32) + no + "\r" + Pad(sub + "AutoTax:", 32) + no +
      "\r" + Pad(sub + "Detonate:", 32) + no + "\r" + Pad(sub + "Fix:", 32) + no + "\r" + Pad(sub + "Give:", 32) + yes +
      "\r" + Pad(sub + "Message/Rumor:", 32) + yes + "\r" + Pad(sub + "Refit:", 32) + yes + "\r" +
      Pad(sub + "Waypoint:", 32) + no + "\r" + Pad(sub + "Extern:", 32) + yes;
  EXPECT_EQ(q[4].Text, commands);

  const std::string bases = q[5].Text;
  // The leading CR ties the match to the start of a row, and the two rows must follow each other
  // directly.
  EXPECT_NE(bases.find("\r" + Pad("Extended Missions Start At:", 31) + " 20\r" + Pad("Extended missions:", 32) + yes),
            std::string::npos);
  // 32 characters of label and 3 for "NO" with its CR.
  EXPECT_EQ(bases.substr(head.size(), 32 + 3), Pad(sub + "Base Lay Mines:", 32) + no + "\r");
  // One CR, 32 characters of label and 3 for "YES" make 36; the match at the very end also shows
  // that no CR follows the last row.
  EXPECT_EQ(bases.substr(bases.size() - 36), "\r" + Pad(sub + "Build torpedoes:", 32) + yes);

  const std::string missions = q[6].Text;
  EXPECT_NE(missions.find("\r" + Pad("   \x1CHyperjump up to max:", 31) + " 350 lys\r"), std::string::npos);
  EXPECT_EQ(missions.substr(missions.size() - 36), "\r" + Pad(sub + "Transfer crew:", 32) + yes);
  // Two CRs belong to the heading and twelve separate the rows, so the section has 13 rows.
  EXPECT_EQ(std::count(missions.begin(), missions.end(), '\r'), 2 + 12);

  std::string antiScan = head + "Races           Anti-scan\r\n" + dashes;
  for (int r = 1; r <= 11; ++r) antiScan += Adj(r) + "     " + (r == 5 ? " 25" : r == 11 ? "-3" : " 10") + " %\r";
  EXPECT_EQ(q[7].Text, antiScan);

  // The copy now holds the new configuration: the next run reports nothing.
  RunState next;
  // A new state, so that an unchanged queue is owed to the updated copy and not to the record of
  // reports already sent.
  fixture::UseGameFolder(next, game);
  next.Config = run.Config;
  next.World.PlayerActive = run.World.PlayerActive;
  CheckConfigChange(next);
  EXPECT_EQ(Queue().size(), 16u);
}

// The second request adds nothing, leaving 7 messages. The change then brings player 2 the notice
// and the report, 8 messages, and player 5 the notice alone, since the report already went out in
// this run.
TEST_F(ConfigChangeTest, ReportGoesOncePerPlayerAndRun) {
  SendConfigReport(run, 5);  // as if player 5 had asked with CONFIG
  SendConfigReport(run, 5);
  ASSERT_EQ(Queue().size(), 7u);
  run.Config.Waypoint = 1;
  WriteOld(NewConfig());
  CheckConfigChange(run);
  const std::vector<QueuedMessage> q = Queue();
  ASSERT_EQ(q.size(), 7u + 8u + 1u);
  for (size_t i = 7; i < 15; ++i) EXPECT_EQ(q[i].Recipient, 2);
  EXPECT_EQ(q[15].Recipient, 5);  // the notice only
  EXPECT_NE(q[15].Text.find("been changed from last turn."), std::string::npos);
}

TEST_F(ConfigChangeTest, EachPlayersReportShowsTheGameAsItStandsThen) {
  // Reports asked for one after another in one run: what changed in between (a new race
  // name, a switch) shows in the later ones, and only there.
  auto reportOf = [&](int player) {
    // Each call needs a player not asked before, as a repeated request sends nothing. The queue
    // keeps growing, so the texts are picked by recipient, and the tag is cut off to make them
    // comparable. Players 1, 3 and 4 are not active here and still get what they ask for.
    SendConfigReport(run, player);
    std::vector<std::string> texts;
    for (const QueuedMessage& m : Queue())
      if (m.Recipient == player) texts.push_back(m.Text.substr(8));
    return texts;
  };
  const std::vector<std::string> first = reportOf(1);
  ASSERT_EQ(first.size(), 7u);
  EXPECT_EQ(reportOf(2), first);
  SetRaceName(run, 4, 3, "Omicron");
  const std::vector<std::string> renamed = reportOf(3);
  ASSERT_EQ(renamed.size(), 7u);
  // No notice precedes these texts, so indices are one lower than in the queue test above: 0, 1
  // and 6 are the refit, fighter and anti-scan tables, the ones that list races.
  for (size_t i : {0u, 1u, 6u}) {
    EXPECT_EQ(renamed[i].find(Adj(4)), std::string::npos) << i;
    EXPECT_NE(renamed[i].find(Pad("OMICRON", 12)), std::string::npos) << i;
  }
  for (size_t i = 2; i < 6; ++i) EXPECT_EQ(renamed[i], first[i]) << i;
  run.Config.Waypoint = 1;
  const std::vector<std::string> switched = reportOf(4);
  ASSERT_EQ(switched.size(), 7u);
  // Index 3 is the section with the command switches, where Waypoint is shown; the loop at the end
  // checks that the other six stay as they were.
  EXPECT_NE(switched[3], renamed[3]);
  EXPECT_NE(switched[3].find(Pad(" \x1CWaypoint:", 32) + "YES"), std::string::npos);
  for (size_t i : {0u, 1u, 2u, 4u, 5u, 6u}) EXPECT_EQ(switched[i], renamed[i]) << i;
}

}  // namespace
}  // namespace ox
