// Laying, scooping and sweeping minefields on small hand-built games.
#include <gtest/gtest.h>

#include "missions/mine_laying.h"
#include "missions/mine_sweeping.h"
#include "missions/mission_fixture.h"
#include "missions/report_texts.h"
#include "support/console_capture.h"

namespace ox {
namespace {

using namespace mission_fixture;

TEST(MineCodesTest, DropCountAndIdentity) {
  struct Drop {
    // MD0 allows at most 100 and a digit ten times itself, both limited by what is there. H takes
    // half and Q a quarter, rounded down, so 41 gives 20. Lower case, a blank or another letter
    // leaves the count as it is.
    const char* Code;
    int Count, Result;
  } const drops[] = {{"MD0", 150, 100}, {"MD0", 40, 40}, {"MD3", 50, 30}, {"MD9", 200, 90}, {"MDH", 41, 20},
                     {"MDQ", 40, 10},   {"MDH", 0, 0},   {"md3", 50, 50}, {"MD ", 50, 50},  {"MDX", 7, 7}};
  for (const Drop& d : drops) EXPECT_EQ(MineDropCount(d.Code, d.Count), d.Result) << d.Code << " " << d.Count;
  // Digits 1 to 9 name that race, and A and B continue with 10 and 11. C would be 12, past the
  // last race, so like 0, a blank or lower case it falls back to the owner passed in, here 6.
  struct Id {
    const char* Code;
    int Result;
  } const ids[] = {{"MI1", 1}, {"MI9", 9}, {"MIA", 10}, {"MIB", 11}, {"MIC", 6}, {"MI0", 6}, {"mi3", 6}, {"MI ", 6}};
  for (const Id& i : ids) EXPECT_EQ(MineIdentity(i.Code, 6), i.Result) << i.Code;
}

ConfigBlock MineConfig() {
  ConfigBlock c = NewConfig();
  c.ExtendedMissions = 1;
  c.MultiMinefields = 1;
  return c;
}

// Ship 8 sits at the centre of the fields that the cases below start with. A torpedo gives type x
// type mine units, so 40 of type 5 make 1000.
ShipRecord Layer(int owner, const std::string& code, int type, int ammunition) {
  ShipRecord s = MakeShip(8, owner, 2000, 2100, code);
  s.TorpedoType = static_cast<int16_t>(type);
  s.TorpedoLaunchers = 3;
  s.Ammunition = static_cast<int16_t>(ammunition);
  SetFieldText(s.Name, "Mole");
  return s;
}

// N is the number of torpedoes asked for, with 0 meaning all of them. A Field of 0 means that
// nothing may be laid, and the expected unit, kind and owner values are then not looked at.
struct LayCase {
  const char* What;
  ShipRecord Ship;
  int N, T, Web;
  MinefieldRecord Existing;  // field 1 before
  int Field, Units, Kind, FieldOwner, Ammunition;
  bool Reported;
};

TEST(LayMinefieldTest, Cases) {
  const MinefieldRecord none{};
  const MinefieldRecord own2{2000, 2100, 2, 22000, 0};
  const MinefieldRecord foreign{2000, 2100, 3, 400, 0};
  // MD3 would allow 30 but only 12 are aboard: 12 x 25 = 300. Player 9 gets 10 x 16 x 4 = 640. The
  // field of 22000 has room for 500 more, so 20 of the 40 torpedoes are used. Code N opens field 2
  // although the owner's own field lies on the same spot.
  const LayCase cases[] = {
      {"MDH with n 0 lays all", Layer(2, "MDH", 5, 40), 0, 0, 0, none, 1, 1000, 0, 2, 0, true},
      {"MD3 more than the ammunition", Layer(2, "MD3", 5, 12), 50, 0, 0, none, 1, 300, 0, 2, 0, true},
      {"robots lay four times", Layer(9, "abc", 4, 10), 10, 0, 0, none, 1, 640, 0, 9, 0, true},
      {"web by race 5 is normal", Layer(5, "abc", 2, 10), 0, 0, 1, none, 1, 40, 0, 5, 0, true},
      {"into the largest field", Layer(2, "abc", 5, 40), 40, 0, 0, own2, 1, 22500, 0, 2, 20, true},
      {"N makes a new field", Layer(2, "Nab", 5, 4), 0, 0, 0, own2, 2, 100, 0, 2, 0, true},
      {"named field of another owner", Layer(2, "abc", 5, 4), 0, 21, 0, foreign, 0, 0, 0, 0, 4, false},
      {"mines of race 4", Layer(2, "abc", 5, 4), 0, 4, 0, none, 1, 100, 0, 4, 0, true},
      {"a negative count lays nothing", Layer(2, "abc", 5, 12), -5, 0, 0, none, 0, 0, 0, 0, 12, false},
      {"a negative count under MDH lays nothing", Layer(2, "MDH", 5, 12), -7, 0, 0, none, 0, 0, 0, 0, 12, false},
      {"a negative count under MD0 lays nothing", Layer(2, "MD0", 5, 12), -1, 0, 0, own2, 0, 0, 0, 0, 12, false},
      {"no launchers",
       [] {
         ShipRecord s = Layer(2, "abc", 5, 4);
         s.TorpedoLaunchers = 0;
         return s;
       }(),
       0, 0, 0, none, 0, 0, 0, 0, 4, false},
  };
  for (const LayCase& c : cases) {
    TempFolder folder;
    WriteMissionGame(folder, MineConfig(), {{152, 1}, {168, 150}});
    PlaceShip(folder, c.Ship);
    // Slot 1 is written even when Existing is blank, so MINES.HST has a record there to compare
    // with afterwards.
    PutMinefield(folder, 1, c.Existing);
    RunState run = LoadMissionRun(folder);
    run.CurrentShip = c.Ship;
    LayMinefield(run, 8, c.N, c.T, c.Web, false);
    EXPECT_EQ(GetShip(folder, 8).Ammunition, c.Ammunition) << c.What;
    EXPECT_EQ(run.ErrorCount, 0) << c.What;
    const std::vector<std::string> reports = QueuedFor(folder, c.Ship.Owner);
    EXPECT_EQ(reports.size(), c.Reported ? 1u : 0u) << c.What;
    if (c.Field == 0) {
      // When nothing is laid, the slot must still hold the exact bytes of the record it started
      // with. The remaining checks need a report, so they are skipped.
      EXPECT_EQ(BytesAt(folder.File("MINES.HST"), MinesOffset(1), 12), [&] {
        std::vector<uint8_t> b(12);
        EncodeMinefield(c.Existing, b.data());
        return b;
      }()) << c.What;
      continue;
    }
    const MinefieldRecord f = GetMinefield(folder, c.Field);
    EXPECT_EQ(f.Units, c.Units) << c.What;
    EXPECT_EQ(f.Owner, c.FieldOwner) << c.What;
    EXPECT_EQ(f.Kind, c.Kind) << c.What;
    // The field is kept both in MINES.HST and in the loaded world, and laying has to update the
    // two alike.
    EXPECT_EQ(run.World.Minefields[static_cast<size_t>(c.Field)].Units, c.Units) << c.What;
    ASSERT_FALSE(reports.empty());
    // The id is padded to four digits; the three fixed zeros fit field numbers below 10.
    EXPECT_EQ(reports[0].substr(0, 8), "(-m000" + std::to_string(c.Field) + ")") << c.What;
    // The size notice belongs to the row that reaches 22500, a radius of 150 squared. The identity
    // line appears when the field's owner is not the layer's, as in the race 4 row.
    const bool full = reports[0].find("largest size allowed.") != std::string::npos;
    EXPECT_EQ(full, c.Units == 22500) << c.What;
    const bool identity = reports[0].find("Identity of the mines: ") != std::string::npos;
    EXPECT_EQ(identity, c.FieldOwner != c.Ship.Owner) << c.What;
  }
}

TEST(LayMinefieldTest, IdentityAndFullFieldReport) {
  TempFolder folder;
  WriteMissionGame(folder, MineConfig(), {{168, 150}});
  const ShipRecord ship = Layer(2, "abc", 5, 40);
  PlaceShip(folder, ship);
  // The centre is 10 away from the ship, so the report shows that mines added to a field leave its
  // position alone. Passing 4 as T makes them mines of race 4, which lets them join this field.
  PutMinefield(folder, 3, {2010, 2100, 4, 22000, 0});
  RunState run = LoadMissionRun(folder);
  run.CurrentShip = ship;
  LayMinefield(run, 8, 40, 4, 0, false);
  std::string adjective = RaceName(run, 4, 3);
  // The cast to unsigned char keeps toupper defined for characters above 127, which may be
  // negative as plain char.
  for (char& ch : adjective) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const std::vector<std::string> reports = QueuedFor(folder, 2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0],
            "(-m0003)Starship: Mole                \r\nWe have laid normal mines\r\n"
            "into the field at ( 2010 , 2100 ).\r\n 500 mine units were added.\r\n"
            "Minefield ID# 3\r\nnow holds 22500 units,\r\nradius 150 light years.\r\n"
            "Identity of the mines: " +
                adjective + "\r\nThe field has reached the\r\nlargest size allowed.");
  EXPECT_EQ(GetShip(folder, 8).Ammunition, 20);
}

TEST(LayMinefieldTest, AllSlotsFull) {
  TempFolder folder;
  WriteMissionGame(folder, MineConfig(), {{168, 150}});
  const ShipRecord ship = Layer(2, "abc", 5, 40);
  PlaceShip(folder, ship);
  // The fields are far from the ship and belong to player 3, so the mines can neither join one nor
  // find a free slot.
  for (int k = 1; k <= 500; ++k) PutMinefield(folder, k, {0, 0, 3, 9, 0});
  RunState run = LoadMissionRun(folder);
  run.CurrentShip = ship;
  // Taken after loading, so a difference later can come only from the laying itself. Ammunition
  // and queue must stay untouched too, leaving the screen warning as the one trace.
  const std::vector<uint8_t> mines = ReadBytes(folder.File("MINES.HST"));
  testing::ConsoleCapture console;
  LayMinefield(run, 8, 0, 0, 0, false);
  const std::string screen = console.Text();
  EXPECT_NE(screen.find("   WARNING: ALL 500 MINEFIELD SLOTS ARE FULL!!!"), std::string::npos);
  EXPECT_EQ(ReadBytes(folder.File("MINES.HST")), mines);
  EXPECT_EQ(GetShip(folder, 8).Ammunition, 40);
  EXPECT_TRUE(QueuedFor(folder, 2).empty());
}

// Scooping: 5 beams of type 6 and 4 units per beam give 720; type-4 torpedoes, 80 free.
ShipRecord Scooper(int owner) {
  ShipRecord s = MakeShip(9, owner, 500, 500, "abc");
  s.HullType = 1;
  s.BeamType = 6;
  s.BeamCount = 5;
  s.TorpedoType = 4;
  s.TorpedoLaunchers = 2;
  s.Ammunition = 20;
  SetFieldText(s.Name, "Scoop");
  return s;
}

// The hull is written at offset 0 of HULLSPEC.DAT, the place of hull 1, which Scooper uses.
// fields[0] goes into minefield slot 1, and so on. Everything is on disk before the load; the ship
// is then made current by hand.
RunState ScoopGame(const TempFolder& folder, const ShipRecord& ship, const std::vector<MinefieldRecord>& fields,
                   const std::string& hullCargo = "100") {
  WriteMissionGame(folder, MineConfig(), {{182, 200}, {190, 7}, {192, 0}, {194, 4}, {196, 3}, {206, 5}, {208, 5}});
  HullSpec hull;
  hull.Cargo = static_cast<int16_t>(std::stoi(hullCargo));
  std::vector<uint8_t> b(kHullSpecSize);
  EncodeHullSpec(hull, b.data());
  PutBytes(folder.File("HULLSPEC.DAT"), 0, b);
  PlaceShip(folder, ship);
  for (size_t k = 0; k < fields.size(); ++k) PutMinefield(folder, static_cast<int>(k + 1), fields[k]);
  RunState run = LoadMissionRun(folder);
  run.CurrentShip = ship;
  return run;
}

TEST(ScoopAndSweepTest, ScoopOwnField) {
  struct Case {
    int Owner, I, Left, Torpedoes;
    const char* Scooped;
  } const cases[] = {{2, 100, 2280, 65, " 720"}, {9, 100, 2280, 31, " 720"}, {2, 0, 3000, 20, " 0"}};
  for (const Case& c : cases) {
    TempFolder folder;
    RunState run = ScoopGame(folder, Scooper(c.Owner), {{500, 510, static_cast<int16_t>(c.Owner), 3000, 0}});
    ScoopAndSweep(run, 9, c.I, 0, 0, false);
    EXPECT_EQ(GetMinefield(folder, 1).Units, c.Left) << c.Owner;
    EXPECT_EQ(GetShip(folder, 9).Ammunition, c.Torpedoes) << c.Owner;
    const std::vector<std::string> reports = QueuedFor(folder, c.Owner);
    ASSERT_EQ(reports.size(), 1u);
    // The 3000 units in the text are the size before scooping, not the 2280 left afterwards.
    EXPECT_EQ(reports[0], std::string("(-m0001)<<< Minefield Report >>>\r\n\r\nFrom: Scoop               \r\n"
                                      "Our minefield at ( 500 , 510 )\r\nIt holds 3000 units.\r\nMinefield ID# 1\r\n"
                                      "We are inside it.\r\nWe have scooped") +
                              c.Scooped + " mine units.\r\nWe have built\r\n " + std::to_string(c.Torpedoes - 20) +
                              " torpedoes.");
  }
}

TEST(ScoopAndSweepTest, SweepForeignFields) {
  TempFolder folder;
  ShipRecord ship = Scooper(2);
  RunState run = ScoopGame(folder, ship,
                           {{500, 530, 3, 100, 0},   // 30 away, radius 10, reach 5: 15 short
                            {500, 512, 4, 400, 0},   // radius 20, inside
                            {500, 600, 5, 25, 1}});  // web, 100 away, radius 5: 90 short
  // No allies, since the mines of an ally would be left alone.
  run.World.AllianceBits[2] = 0;
  ScoopAndSweep(run, 9, 0, 0, 1, false);
  const std::vector<std::string> reports = QueuedFor(folder, 2);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_NE(reports[0].find("Beams out of range by 15 light years."), std::string::npos) << reports[0];
  // Out of range the field is reported but keeps its units. The shortfall is distance less radius
  // less reach, here 30 - 10 - 5, with the radius being the square root of the units.
  EXPECT_EQ(GetMinefield(folder, 1).Units, 100);
  // 6 * 6 * 5 * 4 = 720 is more than the field: it is swept away and its slot freed.
  EXPECT_NE(reports[1].find("We are firing beam weapons at\r\nrandom, wide setting to clear mines.\r\n"
                            " 400 mine units have been swept.\r\n 0 mine units remain."),
            std::string::npos)
      << reports[1];
  // Owner 0 marks the slot as free, on disk and in the loaded world alike.
  EXPECT_EQ(GetMinefield(folder, 2).Owner, 0);
  EXPECT_EQ(run.World.Minefields[2].Owner, 0);
  EXPECT_NE(reports[2].find("Beams out of range by 90 light years."), std::string::npos) << reports[2];
  // Swept mines are destroyed, not turned into torpedoes.
  EXPECT_EQ(GetShip(folder, 9).Ammunition, 20);
}

// The ships of one pass of missions share their report pieces: each ship's reports
// read as they do when it looks up its own, whoever owns the ship and the fields.
TEST(ScoopAndSweepTest, ActorsOfOnePassShareTheirReportPieces) {
  const std::vector<MinefieldRecord> fields = {
      {500, 530, 3, 100, 0}, {500, 512, 4, 400, 0}, {500, 600, 5, 25, 1}, {500, 505, 11, 900, 0}};
  // Both variants start from a folder and run of their own and differ only in whether the calls
  // share one MineReportPieces.
  auto reportsOf = [&](bool shared) {
    TempFolder folder;
    RunState run = ScoopGame(folder, Scooper(2), fields);
    run.World.AllianceBits[2] = 0;
    MineReportPieces pieces;
    // Player 2 comes back after 3 and 4, so pieces left over from another owner would show in its
    // second set of reports. Fields 1 and 2 also change from foreign to own along the way.
    const int owners[] = {2, 3, 4, 2};
    for (const int owner : owners) {
      // Changing the owner of the current ship is enough to stand for another actor; the stored
      // ship still belongs to player 2.
      run.CurrentShip.Owner = static_cast<int16_t>(owner);
      if (shared) {
        ScoopAndSweep(run, 9, 10, 0, 0, false, pieces);
      } else {
        ScoopAndSweep(run, 9, 10, 0, 0, false);
      }
    }
    std::vector<std::string> all;
    // Reports are gathered by recipient, which gives both variants the same order for the
    // comparison.
    for (const int owner : {2, 3, 4})
      for (const std::string& report : QueuedFor(folder, owner)) all.push_back(report);
    return all;
  };
  const std::vector<std::string> apart = reportsOf(false);
  // Guards against two empty lists comparing equal.
  ASSERT_GE(apart.size(), 8u);
  EXPECT_EQ(reportsOf(true), apart);
}

TEST(ScoopAndSweepTest, AlliesNswAndColonyFighters) {
  {
    TempFolder folder;
    RunState run = ScoopGame(folder, Scooper(2), {{500, 505, 4, 400, 0}});
    // Bit 3 is race 4. The ship is inside the field and could clear its 400 units, but it sends
    // its report and leaves them.
    run.World.AllianceBits[2] = 1 << 3;  // race 4 is an ally
    ScoopAndSweep(run, 9, 0, 0, 1, false);
    EXPECT_EQ(GetMinefield(folder, 1).Units, 400);
    EXPECT_EQ(QueuedFor(folder, 2).size(), 1u);
  }
  {
    TempFolder folder;
    ShipRecord ship = Scooper(2);
    SetFieldText(ship.FriendlyCode, "NSW");
    RunState run = ScoopGame(folder, ship, {{500, 505, 4, 400, 0}});
    // Both calls work on the same run and differ only in the fifth argument. The first must leave
    // the field whole, because the second is expected to clear it with a sweep of up to 720 units.
    ScoopAndSweep(run, 9, 0, 0, 0, false);  // the scoop mission does not sweep
    EXPECT_EQ(GetMinefield(folder, 1).Units, 400);
    ScoopAndSweep(run, 9, 0, 0, 1, false);  // the sweep mission does
    EXPECT_EQ(GetMinefield(folder, 1).Owner, 0);
  }
  {
    // A colony carrier without beams, 60 away from a web field fighters may not sweep.
    TempFolder folder;
    ShipRecord ship = Scooper(11);
    // With beams and launchers gone, the fighter bays are all the ship could sweep with. The race
    // of player 11 is set below as well.
    ship.BeamCount = 0;
    ship.FighterBays = 4;
    ship.TorpedoLaunchers = 0;
    ship.TorpedoType = 0;
    RunState run = ScoopGame(folder, ship, {{500, 560, 4, 100, 1}});
    run.World.PlayerRace[11] = 11;
    ScoopAndSweep(run, 9, 0, 0, 1, false);
    const std::vector<std::string> reports = QueuedFor(folder, 11);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("We cannot sweep it: no beams,\r\nand no fighters within reach."), std::string::npos);
    EXPECT_EQ(GetMinefield(folder, 1).Units, 100);
  }
}

TEST(ScoopAndSweepTest, BaseSweepsOncePerRun) {
  TempFolder folder;
  RunState run = ScoopGame(folder, Scooper(2), {});
  // The position comes from the loaded planet table, so the field can be centred on the base.
  const PlanetEntry p = run.World.PlanetTable[3];
  PlanetRecord planet = GetPlanet(folder, 3);
  planet.Owner = 2;
  planet.DefensePosts = 50;  // beams of type 5
  PutPlanet(folder, 3, planet);
  BaseRecord base;
  base.Owner = 2;
  // The beams take type 5 from the planet's posts and not the base's tech of 2, which would sweep
  // only 2 x 2 x 5 x 4 = 80.
  base.DefensePosts = 25;  // sqrt((25 + 50) / 3) = 5 beams
  base.BeamTech = 2;
  PutBase(folder, 3, base);
  PutMinefield(folder, 1, {p.X, p.Y, 4, 1000, 0});
  // The game is already loaded, so the field has to be entered in the world by hand next to the
  // file.
  run.World.Minefields[1] = {p.X, p.Y, 4, 1000, 0};
  // The last argument makes the actor a base, and 3 is then a planet id.
  ScoopAndSweep(run, 3, 0, 0, 1, true);
  // 5 * 5 * 5 * 4 = 500 swept.
  EXPECT_EQ(GetMinefield(folder, 1).Units, 500);
  EXPECT_TRUE(run.Once.BaseSwept[3]);
  const std::vector<std::string> reports = QueuedFor(folder, 2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Base is firing beam weapons at\r\nrandom, wide setting to clear mines.\r\n"
                            " 500 mine units have been swept."),
            std::string::npos)
      << reports[0];
  // The 500 units left are within reach of another full sweep, so an unchanged count shows that
  // the BaseSwept mark stopped it.
  ScoopAndSweep(run, 3, 0, 0, 1, true);
  EXPECT_EQ(GetMinefield(folder, 1).Units, 500);
}

}  // namespace
}  // namespace ox
