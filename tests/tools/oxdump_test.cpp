// oxdump on small game folders written by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/run_support.h"
#include "core/records.h"
#include "formats/config_block.h"
#include "platform/binfile.h"
#include "support/temp_folder.h"

namespace ox::testing {
namespace {

// Each test builds a temporary game folder byte by byte, runs the real oxdump program on it and
// checks its exit status and the text it printed. Files come either from the project's own
// encoders, such as EncodePlanet and EncodeConfig, or from the two Write helpers below, which can
// also produce inconsistent data. Output is split into lines by OutputLines, and HasLine and
// LineStartingWith search those lines. Damage in a file is expected as an indented note in square
// brackets with status 0, while a missing folder gives 1 and bad usage 2.
std::string Oxdump() { return std::string(OX_BINARY_DIR) + "/oxdump"; }

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 0x7F can be.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Blank lines in the middle are kept, but a newline at the very end adds no empty last line:
// "a\n\nb\n" gives "a", "" and "b". Text after the last newline still counts as a line.
std::vector<std::string> OutputLines(const std::string& output) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < output.size()) {
    size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    lines.push_back(output.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The whole line must match, including indentation and column padding, so a change of column width
// in oxdump makes these checks fail.
bool HasLine(const std::string& output, const std::string& line) {
  const auto lines = OutputLines(output);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Gives the first match, or an empty string when there is none. Callers rely on that: a search
// inside a missing row fails as well.
std::string LineStartingWith(const std::string& output, const std::string& start) {
  for (const std::string& l : OutputLines(output))
    if (l.rfind(start, 0) == 0) return l;
  return {};
}

// RACE.NM with the short name "Race p" for every player p.
void WriteRaceNames(const TempFolder& game) {
  // Blanks pad every name to its full width. The short names start at offset 330 and take 20 bytes
  // each, so player 11 has bytes 530 to 549.
  std::vector<uint8_t> names(682, ' ');
  for (int p = 1; p <= 11; ++p) {
    const std::string shortName = "Race " + std::to_string(p);
    std::copy(shortName.begin(), shortName.end(), names.begin() + 330 + 20 * (p - 1));
  }
  WriteBytes(game.File("RACE.NM"), names);
}

// One 8-byte entry of MESSPNT.TMP: recipient in 2 bytes, position in 4, length in 2. Position
// counts from 1, so the first text in MESS.TMP is at 1, not 0.
struct IndexEntry {
  int16_t Recipient;
  int32_t Position;
  int16_t Length;
};

// Writes both queue files. The count is passed apart from the entries so that a test can make the
// two disagree; nothing here checks positions or lengths either.
void WriteQueue(const TempFolder& game, int16_t count, const std::vector<IndexEntry>& entries,
                const std::string& decodedTexts) {
  // The count takes the first 2 bytes, so entry k starts at 2 + 8k, with its position at 4 + 8k
  // and its length at 8 + 8k.
  std::vector<uint8_t> index(2 + 8 * entries.size());
  PutWord(index.data(), count);
  for (size_t k = 0; k < entries.size(); ++k) {
    PutWord(index.data() + 2 + 8 * k, entries[k].Recipient);
    PutLong(index.data() + 4 + 8 * k, entries[k].Position);
    PutWord(index.data() + 8 + 8 * k, entries[k].Length);
  }
  WriteBytes(game.File("MESSPNT.TMP"), index);
  std::vector<uint8_t> stored;
  // MESS.TMP holds each character with 13 added, wrapping at 256: '(' (0x28) is stored as 0x35.
  // The tests can therefore give their texts in readable form.
  for (char c : decodedTexts) stored.push_back(static_cast<uint8_t>(static_cast<unsigned char>(c) + 13));
  WriteBytes(game.File("MESS.TMP"), stored);
}

TEST(OxdumpTest, MessagesAreShownAsThePlayersReadThemAndDamageIsNoted) {
  TempFolder game;
  WriteRaceNames(game);
  // The text mixes CR LF pairs with single CRs. Either one ends a line, the empty line between two
  // pairs is kept, and the closing CR adds no line of its own.
  const std::string first = "(-a0002)<<< Test >>>\r\n\r\nLine \xAF two\rlast\r";
  const std::string second = "(-r2000)GIVE PLANET 7 TO 4";
  const std::string third = "bad \x1B[2J";
  const std::string fourth = "cut";  // of 20 bytes the index names
  const auto size = [](const std::string& t) { return static_cast<int16_t>(t.size()); };
  // Positions follow from the lengths before them: 40, 26 and 8 bytes put the later texts at 41,
  // 67 and 75. The whole file is 77 bytes, so only 3 of the 20 bytes claimed for the fourth text
  // exist.
  const int32_t p2 = 1 + size(first), p3 = p2 + size(second), p4 = p3 + size(third);
  const std::string all = first + second + third + fourth;
  // The count says 8 but six entries follow. The last two are damaged on purpose: position 200
  // lies past byte 77, and a length of -3 can name no text.
  WriteQueue(
      game, 8,
      {{2, 1, size(first)}, {50, p2, size(second)}, {3, p3, size(third)}, {11, p4, 20}, {5, 200, 10}, {6, 1, -3}}, all);
  // The folder named in upper case, as a DOS game master writes it.
  const ProgramResult r = RunProgram(Oxdump(), Quote(Upper(game.Path)));
  ASSERT_EQ(r.Status, 0) << r.Output;
  const std::string n = std::to_string(all.size());
  const std::string rule(40, '=');
  // Bytes outside ASCII and control codes are expected as the UTF-8 form of their code page 437
  // glyphs: 0xAF becomes the double angle quote C2 BB, and 0x1B the left arrow E2 86 90.
  const std::vector<std::string> expected = {
      "8 messages queued; MESS.TMP holds " + n + " bytes",
      "  [the count names 8 messages, but MESSPNT.TMP holds only 6 entries]",
      rule,
      "Message 1 to player 2 (Race 2), position 1, " + std::to_string(first.size()) + " bytes",
      "  (-a0002)<<< Test >>>",
      "  ",
      "  Line \xC2\xBB two",
      "  last",
      rule,
      "Message 2 withdrawn (recipient 50), position " + std::to_string(p2) + ", 26 bytes",
      "  (-r2000)GIVE PLANET 7 TO 4",
      rule,
      "Message 3 to player 3 (Race 3), position " + std::to_string(p3) + ", 8 bytes",
      "  bad \xE2\x86\x90[2J",
      rule,
      "Message 4 to player 11 (Race 11), position " + std::to_string(p4) + ", 20 bytes",
      "  cut",
      "  [the text runs past the end of MESS.TMP: only 3 of 20 bytes are there]",
      rule,
      "Message 5 to player 5 (Race 5), position 200, 10 bytes",
      "  [the text lies past the end of MESS.TMP (" + n + " bytes)]",
      rule,
      "Message 6 to player 6 (Race 6), position 1, -3 bytes",
      "  [negative length: no text]",
      rule,
  };
  const auto lines = OutputLines(r.Output);
  // Whatever is printed before the queue heading is ignored, but from there to the end every line
  // must match, so an extra trailing line fails the test too.
  const auto start = std::find(lines.begin(), lines.end(), expected.front());
  ASSERT_NE(start, lines.end()) << r.Output;
  EXPECT_EQ(std::vector<std::string>(start, lines.end()), expected);
  // A player's control characters never reach the terminal.
  EXPECT_EQ(r.Output.find('\x1B'), std::string::npos);
}

TEST(OxdumpTest, ANegativeCountAndAMissingTextFileAreNoted) {
  TempFolder game;
  WriteQueue(game, -2, {{1, 1, 4}}, "abcd");
  // WriteQueue always writes both files, so the text file has to be removed afterwards.
  std::filesystem::remove(game.File("MESS.TMP"));
  ProgramResult r = RunProgram(Oxdump(), Quote(game.Path) + " messages");
  EXPECT_EQ(r.Status, 0);
  EXPECT_TRUE(HasLine(r.Output, "  [MESS.TMP is not in the folder: the texts cannot be shown]")) << r.Output;
  EXPECT_TRUE(HasLine(r.Output, "  [the message count -2 is negative; the index is damaged]")) << r.Output;

  // One byte is too short for the 2-byte count, which is a different case from a count that is
  // present but wrong.
  WriteBytes(game.File("MESSPNT.TMP"), {7});
  r = RunProgram(Oxdump(), Quote(game.Path));
  EXPECT_EQ(r.Status, 0);
  EXPECT_TRUE(HasLine(r.Output, "  [MESSPNT.TMP holds no message count (1 bytes)]")) << r.Output;
}

TEST(OxdumpTest, AnEmptyFolderIsReportedFileByFileAndStaysEmpty) {
  TempFolder game;
  const ProgramResult r = RunProgram(Oxdump(), Quote(game.Path) + " all");
  EXPECT_EQ(r.Status, 0) << r.Output;
  for (const char* note :
       {"  [PDATA.HST is not in the folder]", "  [SHIP.HST is not in the folder]", "  [BDATA.HST is not in the folder]",
        "  [MINES.HST is not in the folder]", "  [ORBITAX.HST is not in the folder]",
        "  [MESSPNT.TMP is not in the folder: no messages are queued]"})
    EXPECT_TRUE(HasLine(r.Output, note)) << note << "\n" << r.Output;
  // Guards against a reader that creates a file it could not find.
  EXPECT_TRUE(std::filesystem::is_empty(game.Path));
}

TEST(OxdumpTest, AMissingFolderFailsAndBadUsageSaysSo) {
  TempFolder game;
  ProgramResult r = RunProgram(Oxdump(), Quote(game.File("NOWHERE")));
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Output, "oxdump: " + game.File("NOWHERE") + ": no such folder\n");
  // One valid word does not rescue the command: the unknown one makes the whole run a usage error.
  r = RunProgram(Oxdump(), Quote(game.Path) + " planets starships");
  EXPECT_EQ(r.Status, 2);
  EXPECT_NE(r.Output.find("oxdump: unknown what: starships"), std::string::npos) << r.Output;
  r = RunProgram(Oxdump(), "");
  EXPECT_EQ(r.Status, 2);
}

// One occupied record among empty ones in each universe file, with a different value
// in every field that the dump shows.
TEST(OxdumpTest, RecordsShowOnlyOccupiedSlotsWithTheirFields) {
  TempFolder game;
  // Room for nine 85-byte records after a 2-byte head. All bytes are zero except those of record
  // 8, so the other slots have owner 0 and must not be listed.
  std::vector<uint8_t> planets(2 + 85 * 9, 0);
  PlanetRecord p;
  p.Owner = 3;
  p.PlanetId = 8;
  p.FriendlyCode = {'a', 'B', '7'};
  p.Mines = 11;
  p.Factories = 22;
  p.DefensePosts = 33;
  p.MinedNeutronium = 44;
  p.MinedTritanium = 55;
  p.MinedDuranium = 66;
  p.MinedMolybdenum = 77;
  p.Colonists = 1234;
  p.Supplies = 88;
  p.Megacredits = 99999;
  p.NativeRace = 5;
  p.NativeClans = 4321;
  EncodePlanet(p, planets.data() + PlanetRecordOffset(8));
  WriteBytes(game.File("PDATA.HST"), planets);
  // Coordinates are in a file of their own, 6 bytes per planet, so the planet row checked below
  // has to join two files by planet number.
  std::vector<uint8_t> positions(6 * 9, 0);
  EncodePlanetPosition({1111, 2222, 0}, positions.data() + PlanetPositionOffset(8));
  WriteBytes(game.File("XYPLAN.HST"), positions);

  // 2 + 12 * 107 + 50 = 1336 bytes: twelve whole records and part of a thirteenth, which must be
  // noted and not decoded.
  std::vector<uint8_t> ships(2 + 107 * 12 + 50, 0);  // ends inside record 13
  ShipRecord s;
  s.ShipId = 12;
  s.Owner = 4;
  SetFieldText(s.Name,
               "Star\x1B"
               "Hopper");
  s.X = 1500;
  s.Y = 1600;
  s.Mission = 25;
  s.TorpedoLaunchers = 3;
  s.TorpedoType = 6;
  s.Ammunition = 17;
  EncodeShip(s, ships.data() + ShipRecordOffset(12));
  WriteBytes(game.File("SHIP.HST"), ships);

  std::vector<uint8_t> bases(2 + 156 * 8, 0);
  BaseRecord b;
  b.Owner = 3;
  b.DefensePosts = 150;
  b.Fighters = 42;
  EncodeBase(b, bases.data() + BaseRecordOffset(8));
  WriteBytes(game.File("BDATA.HST"), bases);

  std::vector<uint8_t> mines(12 * 5, 0);
  // This file has no leading count; field 5 is the last of five 12-byte records. Its 401 units
  // give the radius 20 in the row checked below, the square root (about 20.02) cut to a whole
  // number.
  EncodeMinefield({2000, 2100, 6, 401, 1}, mines.data() + MinefieldRecordOffset(5));
  WriteBytes(game.File("MINES.HST"), mines);

  const ProgramResult r = RunProgram(Oxdump(), Quote(game.Path) + " planets ships bases minefields");
  ASSERT_EQ(r.Status, 0) << r.Output;
  const std::string planet = LineStartingWith(r.Output, "  8    3 1111 2222");
  EXPECT_NE(planet, "") << r.Output;
  // The blanks around each number matter: without them "11" would also be found inside the
  // coordinate 1111.
  for (const char* field : {" aB7 ", " 1234 ", " 11 ", " 22 ", " 33 ", " 44 ", " 55 ", " 66 ", " 77 ", " 88 ",
                            " 99999 ", "race 5, 4321 clans"})
    EXPECT_NE(planet.find(field), std::string::npos) << field << " in " << planet;
  EXPECT_TRUE(HasLine(r.Output, "  [1 owned planets]"));

  const std::string ship = LineStartingWith(r.Output, " 12    4 1500 1600  Star\xE2\x86\x90Hopper");
  EXPECT_NE(ship, "") << r.Output;
  EXPECT_NE(ship.find("17 torpedoes type 6 (3 tubes)"), std::string::npos) << ship;
  EXPECT_NE(ship.find("   25 "), std::string::npos) << ship;
  EXPECT_TRUE(HasLine(r.Output, "  [SHIP.HST ends inside record 13 (1336 bytes); the rest is not shown]"));
  EXPECT_TRUE(HasLine(r.Output, "  [1 ships]"));

  // Base 8: no PLANET.NM, so its name column stays blank before the defense posts.
  const std::string base = LineStartingWith(r.Output, "  8    3" + std::string(24, ' ') + "150");
  // A missing row leaves base empty, so this one check covers both the row and its fighter count.
  EXPECT_NE(base.find(" 42 "), std::string::npos) << r.Output;
  EXPECT_TRUE(HasLine(r.Output, "  [1 starbases]"));

  EXPECT_TRUE(HasLine(r.Output, "  5    6 2000 2100        401      20  web")) << r.Output;
  EXPECT_EQ(r.Output.find("\n  1    0"), std::string::npos);  // empty slots are not shown
}

TEST(OxdumpTest, ConfigShowsEveryFieldAndWhatAShortFileLacks) {
  TempFolder game;
  ConfigBlock c = NewConfig();
  c.TransferMCsMax = 4321;
  c.Detonate = 7;
  c.AntiScan = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  std::vector<uint8_t> bytes = EncodeConfig(c);
  // The cut leaves Detonate as stored but takes AutoTax away, so one field on each side of it can
  // be checked.
  bytes.resize(200);  // ends after Detonate
  WriteBytes(game.File("ORBITAX.HST"), bytes);
  const ProgramResult r = RunProgram(Oxdump(), Quote(game.Path) + " config");
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_TRUE(HasLine(r.Output, "ConfigVersion             \"2.00.148\""));
  EXPECT_TRUE(HasLine(r.Output, "TransferMCsMax            4321"));
  EXPECT_TRUE(HasLine(r.Output, "Detonate                  7"));
  ConfigBlock filled = c;
  // The expected AutoTax comes from the same function and length the add-on uses, so the test
  // follows a changed fill-in rule without a number of its own.
  FillMissingFields(filled, 200);
  EXPECT_TRUE(HasLine(r.Output, "AutoTax                   " + std::to_string(filled.AutoTax) +
                                    "   [not in the file: the value the add-on fills in]"))
      << r.Output;
  EXPECT_NE(LineStartingWith(r.Output, "AntiScan                  (1..11)"), "");
  EXPECT_TRUE(HasLine(r.Output, "  [ORBITAX.HST has 200 bytes; the block has 282]"));
  // Counts lines that start in the first column, leaving out notes, rules and the folder line. A
  // field added to the dump, or any new unindented heading, changes this total.
  size_t fields = 0;
  for (const std::string& l : OutputLines(r.Output))
    if (!l.empty() && l[0] != ' ' && l[0] != '=' && l.rfind("Game folder", 0) != 0) ++fields;
  EXPECT_EQ(fields, 1u + 62u);  // the version text and the 62 named fields
}

// The folder and its files as the add-on finds them: a folder typed in capitals is the
// lower-case one when no folder of that spelling exists, a file in another case is
// found, and of two spellings of one file the newer is shown, with a note naming both.
// Nothing is written or created.
TEST(OxdumpTest, FilesAreFoundAsTheAddOnFindsThem) {
  TempFolder work;
  const std::string game = work.File("game");
  std::filesystem::create_directory(game);
  ConfigBlock older = NewConfig(), newer = NewConfig();
  older.TransferMCsMax = 1111;
  newer.TransferMCsMax = 2222;
  WriteBytes(game + "/ORBITAX.HST", EncodeConfig(older));
  WriteBytes(game + "/orbitax.hst", EncodeConfig(newer));
  // Two files written in quick succession could carry the same time, so the upper-case one is set
  // back an hour to make the lower-case one clearly newer.
  std::filesystem::last_write_time(game + "/ORBITAX.HST",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  // A count of zero with no entries is a valid empty queue, so this file needs no MESS.TMP beside
  // it.
  const std::vector<uint8_t> index = {0, 0};
  WriteBytes(game + "/messpnt.tmp", index);
  const ProgramResult r = RunProgram(Oxdump(), Quote(work.File("GAME")) + " config messages");
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_TRUE(HasLine(r.Output, "Game folder: " + game)) << r.Output;
  EXPECT_TRUE(HasLine(r.Output, "TransferMCsMax            2222")) << r.Output;
  EXPECT_TRUE(HasLine(r.Output, "  [Two spellings of one name in " + game +
                                    "/: ORBITAX.HST, orbitax.hst; orbitax.hst, the newest, is used.]"))
      << r.Output;
  EXPECT_EQ(r.Output.find("MESSPNT.TMP is not in the folder"), std::string::npos) << r.Output;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(game)) names.push_back(e.path().filename().string());
  // Directory order is unspecified, hence the sort; it goes by byte value, which puts capitals
  // before small letters.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ORBITAX.HST", "messpnt.tmp", "orbitax.hst"}));
}

}  // namespace
}  // namespace ox::testing
