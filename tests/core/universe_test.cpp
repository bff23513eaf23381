/*
 * Checks how the game files of a turn are read into run.World and which repairs are written back
 * to those files. A test puts records into a temporary folder, makes a RunState for it with RunIn,
 * runs a loader or the universe pass, and then looks at both the tables in memory and the bytes on
 * disk. Settings such as Phase, MaxShips, HostKind and Allies have to be set before the call,
 * because they decide what it does. Several tests also compare file lengths or whole files, so
 * that a read that creates a file or a write that touches too much is noticed.
 */
#include "core/host_config.h"
#include "core/universe.h"

#include <gtest/gtest.h>

#include "core/fixture.h"
#include "core/records.h"
#include "core/run_state.h"
#include "support/console_capture.h"

namespace ox {
namespace {

using namespace fixture;

const std::string kMark = "\xE2\x96\x92";  // code 177 as the console shows it (U+2592)

// Runs the universe pass and returns what it printed.
std::string UniversePass(RunState& run) {
  // The capture has to exist before the pass starts, or the marks would go to the real console and
  // Text() would miss them.
  testing::ConsoleCapture console;
  RunUniversePass(run);
  return console.Text();
}

TEST(LoadGeneral, PlayersAndTurn) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // Player 1 is at byte 46 and player 11 at byte 66. The values repeat 0, 1, -1, so negative words
  // must come through unchanged. The neighbours at 44 and 68 hold 5, a value outside that pattern,
  // so a table read one word too early or too late fails.
  for (int p = 1; p <= 11; ++p) PutWordAt(folder.File("GEN.HST"), 46 + 2 * (p - 1), static_cast<int16_t>(p % 3 - 1));
  PutWordAt(folder.File("GEN.HST"), 44, 5);  // just before player 1
  PutWordAt(folder.File("GEN.HST"), 68, 5);  // just after player 11
  PutWordAt(folder.File("GEN.HST"), 448, 37);
  LoadGeneral(run);
  for (int p = 1; p <= 11; ++p) EXPECT_EQ(run.World.PlayerActive[p], p % 3 - 1) << p;
  EXPECT_EQ(run.World.TurnNumber, 37);
}

TEST(LoadHostConfig, First338Bytes) {
  TempFolder folder;
  RunState run = RunIn(folder);
  std::vector<uint8_t> hconfig(400);
  // The step 13 is odd, so 256 bytes in a row all differ and a copy that is shifted by a byte
  // cannot match. Bytes 146 and 147, for instance, are 107 and 120.
  for (size_t i = 0; i < hconfig.size(); ++i) hconfig[i] = static_cast<uint8_t>(i * 13 + 1);
  WriteBytes(folder.File("HCONFIG.HST"), hconfig);
  LoadHostConfig(run);
  EXPECT_FALSE(run.World.ShortHostConfig);
  EXPECT_TRUE(std::equal(run.World.HostConfig.begin(), run.World.HostConfig.end(), hconfig.begin()));
  EXPECT_EQ(HostConfigWord(run, 146), GetWord(hconfig.data() + 146));
}

TEST(LoadHostConfig, ShortBelow337Bytes) {
  struct Case {
    size_t Length;
    bool Short;
  };
  // The limit is one byte below the full 338: a file of 337 bytes still counts as complete, one of
  // 336 does not. An empty file is short as well.
  for (const Case c : {Case{336, true}, Case{337, false}, Case{338, false}, Case{0, true}}) {
    TempFolder folder;
    RunState run = RunIn(folder);
    WriteBytes(folder.File("HCONFIG.HST"), std::vector<uint8_t>(c.Length, 0x11));
    LoadHostConfig(run);
    EXPECT_EQ(run.World.ShortHostConfig, c.Short) << c.Length;
    // For the empty file c.Length - 1 would wrap round to a huge index, so the last byte is only
    // looked at when there is one.
    if (c.Length >= 2) {
      EXPECT_EQ(run.World.HostConfig[c.Length - 1], 0x11);
    }
    if (c.Length < 338) {
      EXPECT_EQ(run.World.HostConfig[337], 0);  // past the end: zeros
    }
  }
}

TEST(LoadHostConfig, MissingFileIsShortAndNotCreated) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // A value left from before shows that loading clears the buffer even when there is no file to
  // read.
  run.World.HostConfig[10] = 9;
  LoadHostConfig(run);
  EXPECT_TRUE(run.World.ShortHostConfig);
  EXPECT_EQ(run.World.HostConfig[10], 0);
  EXPECT_FALSE(Exists(folder.File("HCONFIG.HST")));
}

TEST(LoadPlayerRaces, FridayUnderHostSrace) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // Slots 2, 3 and 4 hold the unusable values 0, 12 and -1 and fall back to their own numbers.
  // Duplicates are allowed: slots 1 and 6 both hold 6 and both keep it.
  const int16_t friday[11] = {6, 0, 12, -1, 3, 6, 11, 1, 9, 10, 2};
  for (int p = 1; p <= 11; ++p) PutWordAt(folder.File("FRIDAY.HST"), 2 * (p - 1), friday[p - 1]);
  run.Host.HostKind = kHostSrace;
  LoadPlayerRaces(run);
  const int16_t expected[11] = {6, 2, 3, 4, 3, 6, 11, 1, 9, 10, 2};  // <= 0 or > 11 becomes p
  for (int p = 1; p <= 11; ++p) EXPECT_EQ(run.World.PlayerRace[p], expected[p - 1]) << p;
}

TEST(LoadPlayerRaces, SlotIsRaceOtherwise) {
  TempFolder folder;
  for (int16_t kind : {kHostPlain, kHost999}) {
    RunState run = RunIn(folder);
    // The file names race 6 for slot 1, yet race 1 is expected below: under these host kinds
    // FRIDAY.HST has no influence.
    PutWordAt(folder.File("FRIDAY.HST"), 0, 6);
    run.Host.HostKind = kind;
    LoadPlayerRaces(run);
    for (int p = 1; p <= 11; ++p) EXPECT_EQ(run.World.PlayerRace[p], p);
  }
  TempFolder empty;
  RunState run = RunIn(empty);
  run.Host.HostKind = kHostSrace;  // no FRIDAY.HST
  LoadPlayerRaces(run);
  for (int p = 1; p <= 11; ++p) EXPECT_EQ(run.World.PlayerRace[p], p);
  EXPECT_FALSE(Exists(empty.File("FRIDAY.HST")));
}

// ---------------------------------------------------------------------------
// The universe pass.
// ---------------------------------------------------------------------------

TEST(UniversePass, FillsTheTables) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // Planets 1 and 500 are the two ends of the table, so a loop that starts late or stops early
  // loses one of them.
  PutPlanetPosition(folder, 1, {1010, 1020, 99});
  PutPlanetPosition(folder, 500, {2990, 2980, 98});
  PlanetRecord p;
  p.Owner = 4;
  p.PlanetId = 1;
  PutPlanet(folder, 1, p);
  p.Owner = 0;
  p.PlanetId = 500;
  PutPlanet(folder, 500, p);
  PutMinefield(folder, 2, {1500, 1510, 3, 2500, 1});
  BaseRecord b;
  b.Owner = 7;
  PutBase(folder, 5, b);
  ShipRecord s = MakeShip(3, 2, 1234, 2345, "abc");
  s.Mission = 9;
  PutShip(folder, 3, s);
  // The coordinates are not zero, so an entry copied despite owner 0 would show up as 111 in
  // ShipTable[4].X.
  PutShip(folder, 4, MakeShip(4, 0, 111, 222, "xyz"));  // empty slot

  UniversePass(run);
  const Universe& w = run.World;
  EXPECT_EQ(w.PlanetTable[1].X, 1010);
  EXPECT_EQ(w.PlanetTable[1].Y, 1020);
  EXPECT_EQ(w.PlanetTable[1].Owner, 4);  // the owner from PDATA replaces the third XYPLAN word
  EXPECT_EQ(w.PlanetTable[500].X, 2990);
  EXPECT_EQ(w.PlanetTable[500].Owner, 0);
  EXPECT_EQ(w.Minefields[2].X, 1500);
  EXPECT_EQ(w.Minefields[2].Owner, 3);
  EXPECT_EQ(w.Minefields[2].Units, 2500);
  EXPECT_EQ(w.Minefields[2].Kind, 1);
  EXPECT_EQ(w.BaseOwner[5], 7);
  EXPECT_EQ(w.BaseOwner[4], 0);
  EXPECT_EQ(w.ShipTable[3].X, 1234);
  EXPECT_EQ(w.ShipTable[3].Y, 2345);
  EXPECT_EQ(w.ShipTable[3].Owner, 2);
  EXPECT_EQ(w.ShipTable[3].Mission, 9);
  EXPECT_EQ(w.ShipTable[4].X, 0);  // owner 0: no entry
  EXPECT_EQ(w.ShipTable[4].Owner, 0);
}

TEST(UniversePass, ShipSlotsUpToMaxShips) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // Slot 999 is the last one the raised limit admits. Slot 600 lies beyond the first limit of 500
  // and within the second, so the same file gives an empty entry first and owner 10 afterwards.
  PutShip(folder, 999, MakeShip(999, 11, 7, 8, "   "));
  PutShip(folder, 600, MakeShip(600, 10, 5, 6, "   "));
  UniversePass(run);  // MaxShips 500
  EXPECT_EQ(run.World.ShipTable[600].Owner, 0);
  run.MaxShips = 999;
  UniversePass(run);
  EXPECT_EQ(run.World.ShipTable[600].Owner, 10);
  EXPECT_EQ(run.World.ShipTable[999].Owner, 11);
  EXPECT_EQ(run.World.ShipTable[999].Y, 8);
}

TEST(UniversePass, ProgressMarks) {
  TempFolder folder;
  RunState run = RunIn(folder);
  std::string out = UniversePass(run);
  EXPECT_EQ(Occurrences(out, kMark), 33);
  // One mark is three bytes in UTF-8, so 33 marks make 99 bytes. The count alone would not notice
  // extra characters between or after them.
  EXPECT_EQ(out.size(), 33 * kMark.size());  // nothing else, and no line end
  run.MaxShips = 999;
  out = UniversePass(run);
  EXPECT_EQ(Occurrences(out, kMark), 66);
  EXPECT_EQ(out.size(), 66 * kMark.size());
}

TEST(UniversePass, MinedMineralRepair) {
  TempFolder folder;
  RunState run = RunIn(folder);
  WriteBytes(folder.File("PDATA.HST"), {0x34, 0x12});
  PlanetRecord bad;
  bad.Owner = 2;
  // Negative and positive amounts are mixed in one record: -1 and -300000 become 0, while 7 and
  // the 777 megacredits must survive the rewrite. The -5 stays although this record is written.
  bad.MinedNeutronium = -5;
  bad.MinedTritanium = -1;
  bad.MinedDuranium = 7;
  bad.MinedMolybdenum = -300000;
  bad.Megacredits = 777;
  PutPlanet(folder, 1, bad);
  PlanetRecord good;
  good.Owner = 3;
  good.MinedNeutronium = -9;  // neutronium alone is never repaired
  good.MinedTritanium = 4;
  PutPlanet(folder, 2, good);

  for (const int16_t phase : std::initializer_list<int16_t>{2, 3, 1}) {  // in every phase
    run.Phase = phase;
    UniversePass(run);
    // The record is read back from the file, since the repair has to reach the disk and not just
    // the tables in memory.
    const PlanetRecord after = GetPlanet(folder, 1);
    EXPECT_EQ(after.MinedNeutronium, -5);
    EXPECT_EQ(after.MinedTritanium, 0);
    EXPECT_EQ(after.MinedDuranium, 7);
    EXPECT_EQ(after.MinedMolybdenum, 0);
    EXPECT_EQ(after.Megacredits, 777);
    EXPECT_EQ(GetPlanet(folder, 2).MinedNeutronium, -9);
    // Only the changed record was written: the file did not grow to 500 records,
    // and its first two bytes stay.
    EXPECT_EQ(Length(folder.File("PDATA.HST")), 2 + 2 * 85);
    EXPECT_EQ(BytesAt(folder.File("PDATA.HST"), 0, 2), (std::vector<uint8_t>{0x34, 0x12}));
  }
}

// After equals Code where the pass must leave the code alone. Both need three characters, because
// the byte comparison below indexes After directly.
struct RotationCase {
  const char* Code;
  const char* After;
};

void PutCodes(const TempFolder& folder, const std::vector<RotationCase>& cases) {
  for (size_t k = 0; k < cases.size(); ++k) {
    // Case k goes into slot k + 1, as ship slots count from 1. The owner stays within 1..11 for
    // any number of cases: k = 10 gives 11, k = 11 gives 1 again. An owner of 0 would make the
    // slot empty.
    const int id = static_cast<int>(k) + 1;
    ShipRecord s = MakeShip(id, 1 + static_cast<int>(k % 11), 100 + id, 200 + id, cases[k].Code);
    SetFieldText(s.Name, "SHIP " + std::to_string(id));
    PutShip(folder, id, s);
  }
}

TEST(UniversePass, AllianceCodesRotateInPhaseOneWithAlliesOff) {
  // A code that starts with capital FF or EE has its last character moved to the front: EE7
  // becomes 7EE. The result 3FF no longer starts with a pair, and 1FF shows that such a code is
  // left as it is, so a second pass would not turn it further.
  const std::vector<RotationCase> cases = {
      {"FF3", "3FF"}, {"EE7", "7EE"}, {"ff3", "ff3"},
      {"eE1", "eE1"}, {"FE1", "FE1"}, {"FFF", "FFF"},  // rotating FFF gives FFF
      {"FF ", " FF"},                                  // trailing blank removed for the test, the code itself rotates
      {"F F", "F F"}, {"1FF", "1FF"}, {"EEa", "aEE"},
  };
  TempFolder folder;
  RunState run = RunIn(folder);
  PutCodes(folder, cases);
  const std::vector<uint8_t> before = ReadBytes(folder.File("SHIP.HST"));
  run.Phase = 1;
  run.Config.Allies = 0;
  UniversePass(run);
  for (size_t k = 0; k < cases.size(); ++k) {
    const ShipRecord s = GetShip(folder, static_cast<int>(k) + 1);
    EXPECT_EQ(FieldText(s.FriendlyCode), cases[k].After) << cases[k].Code;
    EXPECT_EQ(FieldText(s.Name).substr(0, 5), "SHIP ");
  }
  // Nothing but the friendly codes changed, and no slot was added.
  std::vector<uint8_t> expected = before;
  // The expected file is the old one with just the code bytes replaced. The code sits at byte 4 of
  // a ship record, so for slot 1 the bytes 4 to 6 after ShipOffset(1) become '3', 'F', 'F'.
  for (size_t k = 0; k < cases.size(); ++k)
    for (int i = 0; i < 3; ++i)
      expected[static_cast<size_t>(ShipOffset(static_cast<int>(k) + 1) + 4 + i)] =
          static_cast<uint8_t>(cases[k].After[i]);
  EXPECT_EQ(ReadBytes(folder.File("SHIP.HST")), expected);
  EXPECT_FALSE(Exists(folder.File("SHIPXY.HST")));  // only SHIP.HST is written
}

TEST(UniversePass, AllianceCodesStayWithAlliesOnOrInLaterPhases) {
  struct Case {
    int16_t Phase;
    int16_t Allies;
  };
  // Allies of -1 counts as on, like 1: the codes rotate only for exactly 0, and then only in phase
  // 1.
  for (const Case c : {Case{1, 1}, Case{1, -1}, Case{2, 0}, Case{3, 0}}) {
    TempFolder folder;
    RunState run = RunIn(folder);
    PutCodes(folder, {{"FF3", "FF3"}, {"EE7", "EE7"}});
    const std::vector<uint8_t> before = ReadBytes(folder.File("SHIP.HST"));
    run.Phase = c.Phase;
    run.Config.Allies = c.Allies;
    UniversePass(run);
    EXPECT_EQ(ReadBytes(folder.File("SHIP.HST")), before) << "phase " << c.Phase << " allies " << c.Allies;
  }
}

TEST(UniversePass, MissingFilesLoadAnEmptyUniverse) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // A stale owner must be gone after the pass, although there is no base file to overwrite it.
  run.World.BaseOwner[3] = 4;
  UniversePass(run);
  EXPECT_EQ(run.World.BaseOwner[3], 0);
  EXPECT_EQ(run.World.PlanetTable[1].Owner, 0);
  // Reading creates nothing: the folder stays as it was.
  EXPECT_EQ(Length(folder.File("SHIP.HST")), -1);
  EXPECT_EQ(Length(folder.File("PDATA.HST")), -1);
}

// ---------------------------------------------------------------------------
// BaseSelfRepair.
// ---------------------------------------------------------------------------

TEST(BaseSelfRepair, RaceSixBasesRepairTenPoints) {
  TempFolder folder;
  RunState run = RunIn(folder);
  for (int p = 1; p <= 11; ++p) run.World.PlayerRace[p] = static_cast<int16_t>(p);
  run.World.PlayerRace[3] = 6;  // slot 3 plays race 6
  struct Case {
    int Base;
    int16_t Owner;
    int16_t Damage;
    int16_t After;
  };
  // Damage drops by 10 and stops at 0: 25 becomes 15, 4 becomes 0. What counts is the race the
  // owner plays, not his slot: base 1 of slot 3 is repaired, base 4 of slot 6 is not.
  const Case cases[] = {
      {1, 3, 25, 15}, {2, 3, 4, 0},    // not below 0
      {3, 3, 10, 0},  {4, 6, 30, 30},  // slot 6 plays race 1 (set below)
      {5, 2, 30, 30},                  // race 2
      {6, 3, -5, -5},                  // no damage: untouched
  };
  for (const Case& c : cases) {
    BaseRecord b;
    b.BaseId = static_cast<int16_t>(c.Base);
    b.Owner = c.Owner;
    b.Damage = c.Damage;
    b.Fighters = 17;
    PutBase(folder, c.Base, b);
    // The owner table is filled by hand because no universe pass runs here; it has to agree with
    // the records just written.
    run.World.BaseOwner[c.Base] = c.Owner;
  }
  run.World.PlayerRace[6] = 1;
  run.World.BaseOwner[9] = 3;    // a base in the table whose record is past the end (damage 0)
  run.World.BaseOwner[10] = 12;  // an owner outside 1..11
  // Taken before the repair: writing record 9 or 10 would lengthen the file, which ends after base
  // 6.
  const int64_t length = Length(folder.File("BDATA.HST"));
  BaseSelfRepair(run);
  for (const Case& c : cases) {
    EXPECT_EQ(GetBase(folder, c.Base).Damage, c.After) << c.Base;
    EXPECT_EQ(GetBase(folder, c.Base).Fighters, 17) << c.Base;
  }
  EXPECT_EQ(Length(folder.File("BDATA.HST")), length);  // record 9 was not written
}

}  // namespace
}  // namespace ox
