// GIVE on a real game folder: ships, planets with their starbases and minefields after
// phase 1, and the message the receiving race gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "commands/ownership.h"
#include "core/run_state.h"

namespace ox::testing {
namespace {

using fixture::Bytes;

constexpr int16_t kPlanetX = 2000, kPlanetY = 2100;  // planet 7
constexpr int16_t kSpaceX = 500, kSpaceY = 600;      // deep space: no planet lies below 1000

// Switches on the two commands these tests send, GIVE and AUTOTAX. The tests compare whole records
// byte for byte after phase 1, so a setting that lets another step touch ships or planets would
// show up as a failed comparison.
CommandGame GiveGame() {
  CommandGame game;
  game.Config.Give = 1;
  game.Config.AutoTax = 1;
  game.Config.ExtendedMissions = 0;
  game.Config.HelpFromNatives = 0;
  return game;
}

// Each order field gets its own non-zero value, so a hand-over that forgets to clear one of them
// is caught by the byte comparison. Warp and megacredits are filled for the opposite reason: they
// have to survive.
ShipRecord ShipAt(int id, int owner, int16_t x, int16_t y, int16_t clans) {
  ShipRecord s = ShipOf(id, owner);
  s.X = x;
  s.Y = y;
  s.Colonists = clans;
  s.Mission = 4;
  s.PrimaryEnemy = 6;
  s.TowTarget = 33;
  s.InterceptTarget = 44;
  s.WaypointDx = -12;
  s.WaypointDy = 17;
  s.Warp = 7;
  s.Megacredits = 321;
  return s;
}

// PlanetId is fixed at 7, so the record fits only when it is written with n = 7. The three mined
// amounts differ by one each, which makes a mix-up between minerals visible in the totals.
PlanetRecord PlanetOf(int owner) {
  PlanetRecord p;
  p.Owner = static_cast<int16_t>(owner);
  p.PlanetId = 7;
  SetFieldText(p.FriendlyCode, "qz1");
  p.Mines = 20;
  p.Factories = 30;
  p.MinedTritanium = 1001;
  p.MinedDuranium = 1002;
  p.MinedMolybdenum = 1003;
  p.Colonists = 10000;
  p.ColonistTax = 3;
  p.NativeTax = 4;
  p.ColonistHappiness = 90;
  p.NativeHappiness = 85;
  p.Temperature = 50;
  return p;
}

// Patches one record inside a file: the whole file is read, lengthened with zeros if the record
// would end past it, changed in memory and written back. Bytes outside the record keep their
// values, and a longer file is not cut. The encoder must write no more than size bytes, since
// nothing here checks it.
template <typename Record, typename Encode>
void PutRecord(const std::string& path, int64_t offset, size_t size, const Record& r, Encode encode) {
  std::vector<uint8_t> b = ReadBytes(path);
  if (b.size() < static_cast<size_t>(offset) + size) b.resize(static_cast<size_t>(offset) + size, 0);
  encode(r, b.data() + offset);
  WriteBytes(path, b);
}

// A planet is spread over two files, its record in PDATA.HST and its coordinates in XYPLAN.HST.
// Both are written together, so a ship placed at x, y really is at this planet.
void PutPlanet(const TempFolder& f, int n, const PlanetRecord& p, int16_t x, int16_t y) {
  PutRecord(f.File("PDATA.HST"), PlanetRecordOffset(n), kPlanetRecordSize, p, EncodePlanet);
  PlanetPosition pos;
  pos.X = x;
  pos.Y = y;
  pos.Third = 3;
  PutRecord(f.File("XYPLAN.HST"), PlanetPositionOffset(n), kPlanetPositionSize, pos, EncodePlanetPosition);
}
void PutBase(const TempFolder& f, int n, const BaseRecord& b) {
  PutRecord(f.File("BDATA.HST"), BaseRecordOffset(n), kBaseRecordSize, b, EncodeBase);
}
// Rows are counted from player 1: player 4's row begins at 3 * kTrueHullRowSize. Player 0 would
// give a negative offset. PutHullSpec counts hull types from 1 in the same way.
void PutTrueHull(const TempFolder& f, int player, const TrueHullRow& row) {
  PutRecord(f.File("TRUEHULL.DAT"), int64_t{kTrueHullRowSize} * (player - 1), kTrueHullRowSize, row, EncodeTrueHull);
}
void PutHullSpec(const TempFolder& f, int hull, int16_t t, int16_t d, int16_t m) {
  HullSpec h;
  SetFieldText(h.Name, "TEST HULL");
  h.Tritanium = t;
  h.Duranium = d;
  h.Molybdenum = m;
  PutRecord(f.File("HULLSPEC.DAT"), int64_t{kHullSpecSize} * (hull - 1), kHullSpecSize, h, EncodeHullSpec);
}

// Reads the file anew on each call, so it shows what is on disk after the run. The temporary byte
// vector lives until the end of the return expression, long enough for the decoder to read from
// it.
PlanetRecord PlanetIn(const TempFolder& f, int n) {
  return DecodePlanet(ReadBytes(f.File("PDATA.HST")).data() + PlanetRecordOffset(n));
}
BaseRecord BaseIn(const TempFolder& f, int n) {
  return DecodeBase(ReadBytes(f.File("BDATA.HST")).data() + BaseRecordOffset(n));
}
ShipRecord ShipIn(const TempFolder& f, int n) {
  return DecodeShip(ReadBytes(f.File("SHIP.HST")).data() + ShipRecordOffset(n));
}

// The ship after a hand-over: the new owner and no orders; cargo, warp and name stay.
ShipRecord TakenOver(ShipRecord s, int race) {
  // The fields zeroed below are exactly the order fields that ShipAt fills. A new order field in
  // ShipAt needs a matching reset here if a hand-over clears it.
  s.Owner = static_cast<int16_t>(race);
  s.Mission = s.PrimaryEnemy = s.TowTarget = s.InterceptTarget = 0;
  s.WaypointDx = s.WaypointDy = 0;
  return s;
}

// Each case plays phase 1 on a fresh folder with one GIVE line from player 2. A refusal is written
// as NewOwner 2, meaning the ship stays with its holder.
TEST(GiveShipTest, HandsOverOnlyWhereTheReceivingRaceIsPresent) {
  struct Case {
    std::string Name;
    std::string Line;
    std::vector<ShipRecord> Others;  // beside ship 12 of player 2
    bool AtPlanet;                   // ship 12 at planet 7 (owned by PlanetOwner) or in deep space
    int PlanetOwner;
    int NewOwner;  // of ship 12 after phase 1
  };
  const ShipRecord colonists3 = ShipAt(30, 3, kSpaceX, kSpaceY, 1);
  const Case cases[] = {
      // clang-format off
      {"deep space: a race-3 ship with a clan aboard takes it", "GIVE SHIP 12 TO 3", {colonists3}, false, 0, 3},
      {"TO may be left out", "G S 12 3", {colonists3}, false, 0, 3},
      {"T for TO, commas and a fraction that rounds to the ship", "give s,12.4,t,3", {colonists3}, false, 0, 3},
      {"the first colonist ship is enough, an empty one before it does not count", "GIVE SHIP 12 TO 3",
       {ShipAt(20, 3, kSpaceX, kSpaceY, 0), colonists3}, false, 0, 3},
      {"a race-3 ship without colonists is not enough", "GIVE SHIP 12 TO 3",
       {ShipAt(30, 3, kSpaceX, kSpaceY, 0)}, false, 0, 2},
      {"a race-3 ship one light year away is not there", "GIVE SHIP 12 TO 3",
       {ShipAt(30, 3, kSpaceX + 1, kSpaceY, 5)}, false, 0, 2},
      {"a colonist ship of another race is not the receiving race", "GIVE SHIP 12 TO 3",
       {ShipAt(30, 4, kSpaceX, kSpaceY, 5)}, false, 0, 2},
      {"at a planet of race 3 the planet takes it", "GIVE SHIP 12 TO 3", {}, true, 3, 3},
      {"at a planet of race 5 race 3 cannot take it, colonists or not",
       "GIVE SHIP 12 TO 3",
       {ShipAt(30, 3, kPlanetX, kPlanetY, 9)},
       true,
       5,
       2},
      {"not to the own race", "GIVE SHIP 12 TO 2", {ShipAt(30, 2, kSpaceX, kSpaceY, 9)}, false, 0, 2},
      {"race 12 is no race", "GIVE SHIP 12 TO 12", {ShipAt(30, 3, kSpaceX, kSpaceY, 9)}, false, 0, 2},
      {"a negative ship is none", "GIVE SHIP -12 TO 3", {colonists3}, false, 0, 2},
      {"a huge race number is none", "GIVE SHIP 12 TO 99999999999999999999999", {colonists3}, false, 0, 2},
      {"a race that is not a number is none", "GIVE SHIP 12 TO THREE", {colonists3}, false, 0, 2},
      {"another player's ship cannot be given", "GIVE SHIP 30 TO 3", {colonists3}, false, 0, 2},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    CommandGame game = GiveGame();
    // Ship 12 carries no clans itself, so the only colonists that can decide a case are those
    // aboard the other ships.
    const ShipRecord given = c.AtPlanet ? ShipAt(12, 2, kPlanetX, kPlanetY, 0) : ShipAt(12, 2, kSpaceX, kSpaceY, 0);
    game.Ships = {given};
    for (const ShipRecord& s : c.Others) game.Ships.push_back(s);
    game.Messages = {Commands(2, {c.Line})};
    WriteCommandGame(folder, game);
    WithoutHappyStarbasePlanets(folder);
    // Written after the game files and WithoutHappyStarbasePlanets, so this record is the one
    // phase 1 finds for planet 7. In the deep space cases the planet is unowned and lies away from
    // ship 12.
    PutPlanet(folder, 7, PlanetOf(c.PlanetOwner), kPlanetX, kPlanetY);
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
    // After a refusal the ship must match byte for byte, orders included. Only a real hand-over
    // may clear them.
    const ShipRecord expected = c.NewOwner == 2 ? given : TakenOver(given, c.NewOwner);
    EXPECT_EQ(Bytes(ShipIn(folder, 12)), Bytes(expected));
    // The word at byte 4 of a SHIPXY.HST record holds the owner. It has to follow SHIP.HST,
    // otherwise the two files would disagree on whose ship it is.
    EXPECT_EQ(WordOf(folder.File("SHIPXY.HST"), ShipPositionOffset(12) + 4), c.NewOwner);
    // The receiving ships stay as they were.
    for (const ShipRecord& s : c.Others) EXPECT_EQ(Bytes(ShipIn(folder, s.ShipId)), Bytes(s));
    // Race 3 hears nothing even when it takes the ship, unlike the receiver of a planet.
    EXPECT_TRUE(TextsFor(folder, 3).empty());
  }
}

// Calls GiveObject directly instead of running the program, so the in-memory ship table can be
// checked along with the file. The table must therefore be filled by hand to match the ships on
// disk.
TEST(GiveShipTest, AShipLentToTheHolderStaysWithItsLender) {
  // Ship 12 is with player 2 this turn; REMOTE2.HST says player 1 lent it to him.
  for (const bool lent : {true, false}) {
    SCOPED_TRACE(lent ? "lent by player 1" : "player 2's own");
    TempFolder folder;
    CommandGame game = GiveGame();
    const ShipRecord held = ShipAt(12, 2, kSpaceX, kSpaceY, 0);
    game.Ships = {held, ShipAt(30, 3, kSpaceX, kSpaceY, 4)};
    WriteCommandGame(folder, game);
    WithoutHappyStarbasePlanets(folder);
    // The entry reads ship 12, lender 1, holder 2.
    if (lent) fixture::WriteRemoteTables(folder, {{12, 1, 2}});
    RunState run;
    run.GameFolder = folder.Path + "/";
    run.World.ShipTable[12] = {kSpaceX, kSpaceY, 2, 4};
    run.World.ShipTable[30] = {kSpaceX, kSpaceY, 3, 4};
    GiveObject(run, GiveKind::Ship, 12, 3, 2);
    EXPECT_EQ(Bytes(ShipIn(folder, 12)), Bytes(lent ? held : TakenOver(held, 3)));
    EXPECT_EQ(run.World.ShipTable[12].Owner, lent ? 2 : 3);
    // The table and the file differ on purpose after a hand-over: the table entry is expected to
    // hold mission 1, while the record in SHIP.HST holds Mission 0. A refused gift leaves the
    // table's 4 alone.
    EXPECT_EQ(run.World.ShipTable[12].Mission, lent ? 4 : 1);
  }
}

// Player 2 gives planet 7 with its starbase to race 4. Player 2's hull list O and race
// 4's list R:
//   O: 10 20 30 40 77  0      R: 20 77 40 10  0 ...
// stored:  3  4  5  6  7  9
// 10 is R4 and 40 is R3: they move to those slots; 20 is R1: slot 1; 30 is not in R:
// scrapped; 77 is R2, the slot of the construction order: order cleared and scrapped
// (without an order it moves to slot 2); slot 6 holds no hull type and is left alone.
struct HandOverCase {
  std::string Name;
  // Counted from 1, with 0 for no order. The number is looked up in the receiver's list: order
  // slot 2 meets hull 77 (R2), not the giver's hull 20 (O2), which moves to slot 1 and is kept.
  int16_t OrderSlot;
  std::array<int16_t, 20> HullsAfter;
  // Fractions are dropped once per hull type, after multiplying by the count. For tritanium 153.75
  // and 194.25 add 153 + 194 = 347; rounding down only the sum would give 348, and rounding down
  // per hull would give 5 * 30 = 150 for hull 30.
  int32_t Tritanium, Duranium, Molybdenum;  // mined, after
};

TEST(GivePlanetTest, PlanetAndStarbaseChangeHandsWithTheStoredHulls) {
  // Hull 30 costs 41 T, 35 D, 33 M; hull 77 costs 37 T, 42 D, 21 M; the recycle rate is 75%.
  //   5 x hull 30: 153 T (153.75), 131 D (131.25), 123 M (123.75)
  //   7 x hull 77: 194 T (194.25), 220 D (220.5), 110 M (110.25)
  const HandOverCase cases[] = {
      {"an order for the slot of a kept hull type",
       2,
       {4, 0, 6, 3, 0, 9},
       1001 + 153 + 194,
       1002 + 131 + 220,
       1003 + 123 + 110},
      {"no order", 0, {4, 7, 6, 3, 0, 9}, 1001 + 153, 1002 + 131, 1003 + 123},
  };
  for (const HandOverCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    CommandGame game = GiveGame();
    const ShipRecord receiver = ShipAt(40, 4, kPlanetX, kPlanetY, 2);
    // The ship without colonists has the lower number and comes first, so the search must go on
    // past it to ship 40.
    game.Ships = {ShipAt(35, 4, kPlanetX, kPlanetY, 0), receiver};
    // After the hand-over, player 2's AUTOTAX no longer reaches planet 7, race 4's does.
    game.Messages = {Commands(2, {"GIVE PLANET 7 TO 4", "AUTOTAX HAPPY"}), Commands(4, {"ATX U"})};
    WriteCommandGame(folder, game);
    WithoutHappyStarbasePlanets(folder);
    std::filesystem::copy_file(OX_BINARY_DIR "/data/LANG.PLN", folder.File("LANG.PLN"));
    const PlanetRecord before = PlanetOf(2);
    PutPlanet(folder, 7, before, kPlanetX, kPlanetY);
    BaseRecord base;
    base.BaseId = 7;
    base.Owner = 2;
    base.DefensePosts = 55;
    base.Hulls = {3, 4, 5, 6, 7, 9};
    base.BuildHullSlot = c.OrderSlot;
    base.BuildEngineType = 5;
    base.BuildBeamType = 6;
    base.BuildBeamCount = 3;
    base.BuildTorpedoType = 8;
    base.BuildLauncherCount = 2;
    base.LastWord = 1234;
    PutBase(folder, 7, base);
    TrueHullRow oldRow, newRow;
    oldRow.HullType = {10, 20, 30, 40, 77};
    newRow.HullType = {20, 77, 40, 10};
    PutTrueHull(folder, 2, oldRow);
    PutTrueHull(folder, 4, newRow);
    // Only hulls 30 and 77 need a cost, because they are the only types scrapped in these cases.
    PutHullSpec(folder, 30, 41, 35, 33);
    PutHullSpec(folder, 77, 37, 42, 21);
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

    BaseRecord expectedBase = base;
    expectedBase.Owner = 4;
    expectedBase.Hulls = c.HullsAfter;
    // The last word is reset by any hand-over, with or without a construction order.
    expectedBase.LastWord = 0;
    // A cancelled order loses all six build fields. With slot 0 there is nothing to cancel, and
    // the engine, beam and torpedo values stay in the record as they were.
    if (c.OrderSlot != 0) {
      expectedBase.BuildHullSlot = expectedBase.BuildEngineType = expectedBase.BuildBeamType = 0;
      expectedBase.BuildBeamCount = expectedBase.BuildTorpedoType = expectedBase.BuildLauncherCount = 0;
    }
    EXPECT_EQ(Bytes(BaseIn(folder, 7)), Bytes(expectedBase));

    PlanetRecord expected = before;
    expected.Owner = 4;
    expected.MinedTritanium = c.Tritanium;
    expected.MinedDuranium = c.Duranium;
    expected.MinedMolybdenum = c.Molybdenum;
    // Race 4's AUTOTAX UNHAPPY (target 50): natives 0 - 0 - 0.25 + 5 + 35 = 39.75 / 0.85 = 46.76;
    // colonists 10 - 1 - 0 - 0.1667 + 40 = 48.83 / 0.8 = 61.04.
    expected.NativeTax = 46;
    // Both rates drop their fraction. Had AUTOTAX run before the hand-over, race 4's line would
    // have missed the planet and these rates would not appear.
    expected.ColonistTax = 61;
    EXPECT_EQ(Bytes(PlanetIn(folder, 7)), Bytes(expected));

    const std::vector<uint8_t> names = ReadBytes(folder.File("PLANET.NM"));
    // Names are 20 bytes each, so planet 7 takes bytes 120 to 139. The padding is kept, because
    // the message shows the full field.
    const std::string name = Upper(std::string(names.begin() + 120, names.begin() + 140));
    EXPECT_EQ(TextsFor(folder, 4),
              std::vector<std::string>{"(-pc007)Planet: " + name + "\r\nhas been handed over to us."});
    EXPECT_TRUE(TextsFor(folder, 2).empty());
    // The receiving ships are not changed.
    EXPECT_EQ(Bytes(ShipIn(folder, 40)), Bytes(receiver));
  }
}

TEST(GivePlanetTest, NothingChangesWithoutAReceivingShipOrOwnership) {
  struct Case {
    std::string Name;
    int Player;
    std::string Line;
    std::vector<ShipRecord> Ships;
  };
  const Case cases[] = {
      {"no ship of race 4 at the planet", 2, "GIVE PLANET 7 TO 4", {ShipAt(40, 4, kSpaceX, kSpaceY, 9)}},
      {"race 4's ship there carries no colonists", 2, "GIVE PLANET 7 TO 4", {ShipAt(40, 4, kPlanetX, kPlanetY, 0)}},
      {"not the player's planet", 3, "GIVE PLANET 7 TO 4", {ShipAt(40, 4, kPlanetX, kPlanetY, 9)}},
      {"the own race number", 2, "GIVE PLANET 7 TO 2", {ShipAt(40, 2, kPlanetX, kPlanetY, 9)}},
      {"planet 501 is none", 2, "GIVE PLANET 501 TO 4", {ShipAt(40, 4, kPlanetX, kPlanetY, 9)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    CommandGame game = GiveGame();
    game.Ships = c.Ships;
    game.Messages = {Commands(c.Player, {c.Line})};
    WriteCommandGame(folder, game);
    WithoutHappyStarbasePlanets(folder);
    PutPlanet(folder, 7, PlanetOf(2), kPlanetX, kPlanetY);
    BaseRecord base;
    base.BaseId = 7;
    base.Owner = 2;
    base.Hulls = {1, 2, 3};
    // A non-zero last word proves that a refused gift does not reset it, as a completed one does.
    base.LastWord = 77;
    PutBase(folder, 7, base);
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
    EXPECT_EQ(Bytes(PlanetIn(folder, 7)), Bytes(PlanetOf(2)));
    EXPECT_EQ(Bytes(BaseIn(folder, 7)), Bytes(base));
    EXPECT_TRUE(ReadQueueMessages(folder.Path).empty());  // the command message is withdrawn, nothing else
  }
}

TEST(GivePlanetTest, AFaultLeavesPlanetAndBaseUnwrittenAndIsLogged) {
  TempFolder folder;
  CommandGame game = GiveGame();
  game.Ships = {ShipAt(40, 4, kPlanetX, kPlanetY, 2)};
  game.Messages = {Commands(2, {"GIVE PLANET 7 TO 4"})};
  WriteCommandGame(folder, game);
  WithoutHappyStarbasePlanets(folder);
  // The scrapped hulls' minerals do not fit the planet's tritanium any more.
  PlanetRecord planet = PlanetOf(2);
  // Only 47 below the 32-bit maximum of 2147483647. Scrapping 100 hulls of type 30 yields 100 * 41
  // * 0.75 = 3075 tritanium, so the addition overflows.
  planet.MinedTritanium = 2147483600;
  PutPlanet(folder, 7, planet, kPlanetX, kPlanetY);
  BaseRecord base;
  base.BaseId = 7;
  base.Owner = 2;
  base.Hulls = {100};
  PutBase(folder, 7, base);
  TrueHullRow oldRow, newRow;
  oldRow.HullType = {30};
  // The receiver's list lacks hull 30, which forces the stored hulls to be scrapped and leads to
  // the overflow.
  newRow.HullType = {31};
  PutTrueHull(folder, 2, oldRow);
  PutTrueHull(folder, 4, newRow);
  PutHullSpec(folder, 30, 41, 35, 33);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, kExitErrorsLogged);
  // The fault comes while the minerals are added, so neither record may be half changed: planet
  // and base keep their old owner, and race 4 is told nothing.
  EXPECT_EQ(Bytes(PlanetIn(folder, 7)), Bytes(planet));
  EXPECT_EQ(Bytes(BaseIn(folder, 7)), Bytes(base));
  EXPECT_TRUE(TextsFor(folder, 4).empty());
  const std::vector<std::string> log = FileLines(folder.File("ORBIXERR.LOG"));
  EXPECT_NE(std::find(log.begin(), log.end(), "Error 6 in [GIVE] Planet 7 Player 2 to Player 4"), log.end());
}

TEST(GiveMinefieldTest, OnlyTheOwnersFieldChangesHands) {
  struct Case {
    std::string Name;
    int Player;
    std::string Line;
    int16_t Owner5;  // of minefield 5 after phase 1
  };
  const Case cases[] = {
      {"the owner gives it, wherever it is", 3, "GIVE MINEFIELD 5 TO 6", 6},
      {"M and no TO", 3, "g m 5 6", 6},
      {"not the player's field", 4, "GIVE MINEFIELD 5 TO 6", 3},
      {"race 0 is none", 3, "GIVE MINEFIELD 5 TO 0", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    CommandGame game = GiveGame();
    game.Messages = {Commands(c.Player, {c.Line})};
    WriteCommandGame(folder, game);
    WithoutHappyStarbasePlanets(folder);
    std::vector<uint8_t> mines(12 * 6, 0);
    // Fields 4 and 6 belong to the same player as field 5, so a write to the wrong slot would
    // change a neighbour and be noticed. Units such as 40005 exceed a signed 16-bit word, which
    // would expose a shortened value.
    for (int n = 4; n <= 6; ++n) {
      MinefieldRecord m;
      m.X = static_cast<int16_t>(100 * n + 1);
      m.Y = static_cast<int16_t>(100 * n + 2);
      m.Owner = 3;
      m.Units = 40000 + n;
      m.Kind = 1;
      EncodeMinefield(m, mines.data() + MinefieldRecordOffset(n));
    }
    WriteBytes(folder.File("MINES.HST"), mines);
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
    std::vector<uint8_t> expected = mines;
    // Only the owner word, behind X and Y, may differ. Comparing the whole file also covers the
    // empty slots 1 to 3.
    PutWord(expected.data() + MinefieldRecordOffset(5) + 4, c.Owner5);
    EXPECT_EQ(ReadBytes(folder.File("MINES.HST")), expected);
    EXPECT_TRUE(TextsFor(folder, 6).empty());
  }
}

TEST(GiveCommandTest, AnUnknownObjectIsAnswered) {
  TempFolder folder;
  CommandGame game = GiveGame();
  game.Messages = {Commands(5, {"give fleet 3 to 4"})};
  WriteCommandGame(folder, game);
  WithoutHappyStarbasePlanets(folder);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
  // The line was sent in lower case, but the reply quotes it in upper case. Comparing the whole
  // list also demands that this is the only message.
  EXPECT_EQ(TextsFor(folder, 5), std::vector<std::string>{UnknownReply("GIVE FLEET 3 TO 4")});
}

}  // namespace
}  // namespace ox::testing
