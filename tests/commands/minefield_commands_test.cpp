// DETONATE and the starbase mine commands on small game folders: the ships hit and
// their reports, ring detonations, the damage caps by race, the base owner's laying,
// scooping and sweeping, and a failed write of the detonated field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "commands/minefield_commands.h"
#include "core/fixture.h"
#include "core/universe.h"
#include "platform/clock.h"
#include "support/run_loader.h"

namespace ox::testing {
namespace {

using fixture::GetBase;
using fixture::GetMinefield;
using fixture::GetShip;
using fixture::GetShipPosition;
using fixture::PutBase;
using fixture::PutMinefield;
using fixture::PutPlanet;
using fixture::PutPlanetPosition;
using fixture::PutWordAt;

// Hulls with known masses and tech levels (HULLSPEC.DAT is read from the game folder,
// where the add-on runs).
enum Hull { kFeather = 1, kMass100 = 2, kMass100HighTech = 3, kHeavy = 4, kNoHull = 0 };
constexpr int kTechWord = 334;  // hull tech level below which damage limits the warp

void WriteHulls(const TempFolder& folder) {
  std::vector<uint8_t> bytes = ReadBytes(folder.File("HULLSPEC.DAT"));
  struct HullData {
    int Hull;
    int16_t Mass, Tech;
  } const hulls[] = {{kFeather, 1, 2}, {kMass100, 100, 3}, {kMass100HighTech, 100, 7}, {kHeavy, 10001, 1}};
  for (const HullData& s : hulls) {
    HullSpec h = DecodeHullSpec(bytes.data() + kHullSpecSize * (s.Hull - 1));
    h.Mass = s.Mass;
    h.TechLevel = s.Tech;
    EncodeHullSpec(h, bytes.data() + kHullSpecSize * (s.Hull - 1));
  }
  WriteBytes(folder.File("HULLSPEC.DAT"), bytes);
}

ShipRecord ShipAt(int id, int owner, int x, int y, int hull, int damage = 0, int warp = 9) {
  ShipRecord s = ShipOf(id, owner);
  s.X = static_cast<int16_t>(x);
  s.Y = static_cast<int16_t>(y);
  s.HullType = static_cast<int16_t>(hull);
  s.Damage = static_cast<int16_t>(damage);
  s.Warp = static_cast<int16_t>(warp);
  return s;
}

CommandGame MineGame() {
  CommandGame game;
  game.Config.Detonate = 1;
  game.Config.BaseLayMines = 1;
  game.Config.BaseLayMinesIn = 1;
  game.Config.BaseScoopMines = 1;
  game.Config.BaseSweepMines = 1;
  return game;
}

// Writes the game with the player texts, the hulls, planet 3 at (505, 505) and the
// other planets far away from the fields near (500, 500).
void WriteMineGame(const TempFolder& folder, const CommandGame& game) {
  WriteCommandGame(folder, game);
  std::filesystem::copy_file(OX_BINARY_DIR "/data/LANG.PLN", folder.File("LANG.PLN"),
                             std::filesystem::copy_options::overwrite_existing);
  WriteHulls(folder);
  for (int n = 1; n <= 10; ++n) PutPlanetPosition(folder, n, {static_cast<int16_t>(2000 + 50 * n), 2000, 0});
  PutPlanetPosition(folder, 3, {505, 505, 0});
  PutWordAt(folder.File("HCONFIG.HST"), kTechWord, 5);
}

// The hits of a run of the add-on, in the order the ships draw them (ORBITAX_SEED=7,
// and every detonation seeds afresh).
int NthHit(int n, int mass, uint64_t seed = 7) {
  RandomSource r = RandomSourceFromSeed(seed);
  double u = 0;
  for (int i = 0; i < n; ++i) u = NextUniform(r);
  return static_cast<int>((10000 / mass) * (2.0 * u));
}

// A phase 1 run of the game folder, loaded the way the add-on loads it.
RunState LoadRun(const TempFolder& folder) { return LoadedRun(fixture::GameFolderOf(folder), 1); }

std::string Name(const std::string& n) { return Padded(n, 20); }

// A minefield as "x y owner units kind", so that a difference shows field by field.
std::string Field(const MinefieldRecord& f) {
  return std::to_string(f.X) + " " + std::to_string(f.Y) + " " + std::to_string(f.Owner) + " " +
         std::to_string(f.Units) + " " + std::to_string(f.Kind);
}

TEST(DetonateTest, WholeFieldHitsShipsInRangeAndReportsThem) {
  TempFolder folder;
  CommandGame game = MineGame();
  game.Ships = {
      ShipAt(1, 4, 510, 500, kMass100, 5),   // 10 ly in: hit
      ShipAt(2, 3, 500, 520, kFeather),      // on the edge, the detonator's own: destroyed
      ShipAt(3, 5, 500, 521, kFeather),      // 21 ly: outside
      ShipAt(4, 6, 505, 505, kFeather),      // at planet 3
      ShipAt(5, 7, 500, 500, kHeavy, 7, 8),  // too heavy for a hit
  };
  game.Messages = {Commands(3, {"DETONATE 12"})};
  WriteMineGame(folder, game);
  PutMinefield(folder, 12, {500, 500, 3, 400, 0});
  PutMinefield(folder, 13, {500, 500, 4, 900, 0});
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

  // Ship 1 draws first, ship 2 second; ship 5 draws a hit of 0.
  const int hit = NthHit(1, 100);
  ASSERT_GE(hit, 1);
  const int damage = std::min(5 + hit, 100);
  const ShipRecord one = GetShip(folder, 1);
  EXPECT_EQ(one.Damage, damage);
  EXPECT_EQ(one.Warp, damage > 10 ? std::min(9, 9 - (damage - 10) / 10) : 9);  // tech 3 is below 5
  EXPECT_EQ(one.Owner, 4);

  const ShipRecord two = GetShip(folder, 2);
  EXPECT_EQ(two.Owner, 0);
  EXPECT_EQ(two.ShipId, 2);
  EXPECT_EQ(FieldText(two.Name), std::string(20, ' '));
  EXPECT_EQ(two.Damage, 0);
  EXPECT_EQ(GetShipPosition(folder, 2).Owner, 0);

  for (int id : {3, 4}) EXPECT_EQ(GetShip(folder, id).Damage, 0) << id;
  EXPECT_EQ(GetShip(folder, 5).Damage, 7);
  EXPECT_EQ(GetShip(folder, 5).Warp, 8);

  EXPECT_EQ(Field(GetMinefield(folder, 12)), Field(MinefieldRecord{}));
  EXPECT_EQ(Field(GetMinefield(folder, 13)), Field(MinefieldRecord{500, 500, 4, 900, 0}));

  const std::string owner = "<<< Mine Detonation >>>\r\n\r\nExploding mines have hit our ship\r\n";
  const std::string detonator = "<<< Mine Detonation >>>\r\n\r\nOur exploding mines have hit:\r\n\r\n";
  EXPECT_EQ(TextsFor(folder, 4),
            (std::vector<std::string>{"(-d0001)" + owner + Name("SHIP 1") +
                                      "\r\nPosition: ( 510, 500)\r\nDamage level: " + std::to_string(damage)}));
  EXPECT_EQ(TextsFor(folder, 3),
            (std::vector<std::string>{
                "(-d0001)" + detonator + Name("SHIP 1") +
                    "\r\nPosition: ( 510, 500)\r\nDamage level: " + std::to_string(damage) + " %",
                "(-d0002)" + owner + Name("SHIP 2") + "\r\nPosition: ( 500, 520)\r\nDamage level: 100"}));
  for (int p : {5, 6, 7}) EXPECT_TRUE(TextsFor(folder, p).empty()) << p;
}

TEST(DetonateTest, RingsFieldsAndNumbersAsTyped) {
  // Ships of player 4 on a line east of the centre of field 12 (400 units, radius 20),
  // of a hull of mass 1: every ship in the zone takes damage, most of them to the end.
  const int distances[] = {0, 10, 14, 15, 20, 21};
  struct Case {
    std::string Line;
    int Player;
    int32_t UnitsLeft;     // of field 12; -1: the field stays as it was
    std::vector<int> Hit;  // by distance
  };
  const Case cases[] = {
      {"DETONATE 12", 3, 0, {0, 10, 14, 15, 20}},
      {"DTN 12 5", 3, 225, {15, 20}},
      {"DETONATE 12,5", 3, 225, {15, 20}},
      {"DETONATE 12.4 5.4", 3, 225, {15, 20}},
      {"DETONATE 12 19", 3, 1, {10, 14, 15, 20}},
      {"DETONATE 12 20", 3, 0, {0, 10, 14, 15, 20}},
      {"DETONATE 12 25", 3, 0, {0, 10, 14, 15, 20}},
      {"DETONATE 12 -3", 3, 0, {0, 10, 14, 15, 20}},
      {"DETONATE 12 ABC", 3, 0, {0, 10, 14, 15, 20}},
      {"DETONATE 12 99999999999999999999999", 3, 0, {0, 10, 14, 15, 20}},
      {"DETONATE 12", 5, -1, {}},  // not his field
      {"DETONATE 13", 3, -1, {}},  // web field 13 is left alone (checked below)
      {"DETONATE 512", 3, -1, {}},
      {"DETONATE -12", 3, -1, {}},
      {"DETONATE", 3, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    TempFolder folder;
    CommandGame game = MineGame();
    for (int i = 0; i < 6; ++i) game.Ships.push_back(ShipAt(i + 1, 4, 500 + distances[i], 500, kFeather));
    game.Messages = {Commands(c.Player, {c.Line})};
    WriteMineGame(folder, game);
    const MinefieldRecord field{500, 500, 3, 400, 0};
    PutMinefield(folder, 12, field);
    PutMinefield(folder, 13, {500, 500, 3, 400, 1});
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
    MinefieldRecord expected = field;
    if (c.UnitsLeft == 0) expected = MinefieldRecord{};
    if (c.UnitsLeft > 0) expected.Units = c.UnitsLeft;
    EXPECT_EQ(Field(GetMinefield(folder, 12)), Field(expected));
    EXPECT_EQ(Field(GetMinefield(folder, 13)), Field(MinefieldRecord{500, 500, 3, 400, 1}));
    for (int i = 0; i < 6; ++i) {
      const bool hit = std::find(c.Hit.begin(), c.Hit.end(), distances[i]) != c.Hit.end();
      const ShipRecord after = GetShip(folder, i + 1);  // damaged, or destroyed
      EXPECT_EQ(after.Damage > 0 || after.Owner == 0, hit) << "ship " << distances[i] << " ly out";
    }
    EXPECT_EQ(TextsFor(folder, 4).size(), c.Hit.size());
  }
}

TEST(DetonateTest, DamageCapsWarpAndDestructionByRace) {
  const int hit = NthHit(1, 100);
  ASSERT_GE(hit, 20);
  ASSERT_LE(hit, 60);
  struct Case {
    std::string What;
    int Detonator;  // race = player under HOST
    int Hull, Damage, Warp;
    int Owner, DamageAfter, WarpAfter;  // owner 0: destroyed
    size_t Reports;                     // to the ship's owner
  };
  const Case cases[] = {
      {"low tech: the warp drops", 3, kMass100, 5, 9, 4, 5 + hit, std::min(9, 9 - (5 + hit - 10) / 10), 1},
      {"high tech: the warp stays", 3, kMass100HighTech, 5, 9, 4, 5 + hit, 9, 1},
      {"a slow ship stays slow", 3, kMass100, 5, 1, 4, 5 + hit, 1, 1},
      {"race 3: destroyed at 100", 3, kMass100, 100 - hit, 9, 0, 0, 0, 1},
      {"race 3: capped at 100 and destroyed", 3, kMass100, 120 - hit, 9, 0, 0, 0, 1},
      {"race 2: up to 149 survives, never below warp 0", 2, kMass100, 130 - hit, 9, 4, 130, 0, 1},
      {"race 2: capped at 150 and destroyed", 2, kMass100, 140, 9, 0, 0, 0, 1},
      {"too heavy: untouched", 3, kHeavy, 95, 9, 4, 95, 9, 0},
      {"no hull: untouched", 3, kNoHull, 95, 9, 4, 95, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    CommandGame game = MineGame();
    game.Ships = {ShipAt(9, 4, 490, 495, c.Hull, c.Damage, c.Warp)};
    game.Messages = {Commands(c.Detonator, {"DETONATE 7"})};
    WriteMineGame(folder, game);
    PutMinefield(folder, 7, {500, 500, static_cast<int16_t>(c.Detonator), 400, 0});
    const ProgramResult result = RunPhaseOneOn(folder);
    ASSERT_EQ(result.Status, 0);
    const ShipRecord s = GetShip(folder, 9);
    EXPECT_EQ(s.Owner, c.Owner);
    EXPECT_EQ(s.Damage, c.DamageAfter);
    EXPECT_EQ(s.Warp, c.WarpAfter);
    const std::vector<std::string> reports = TextsFor(folder, 4);
    ASSERT_EQ(reports.size(), c.Reports);
    if (c.Reports > 0) {
      const int shown = c.Owner == 0 ? std::min(c.Damage + hit, c.Detonator == 2 ? 150 : 100) : c.DamageAfter;
      EXPECT_TRUE(reports[0].ends_with("Damage level: " + std::to_string(shown))) << reports[0];
    }
    for (const std::string& line : FileLines(folder.File("ORBIXERR.LOG")))
      EXPECT_FALSE(line.starts_with("Error ")) << line;
  }
}

TEST(DetonateTest, EveryDetonationRollsFromItsSeed) {
  // In-process over many seeds: a hull of mass 100 takes 0..199 before the caps; a
  // detonator of race 2 destroys it from 150 on.
  TempFolder folder;
  CommandGame game = MineGame();
  WriteMineGame(folder, game);
  fixture::InFolder inside(folder.Path);
  int survived = 0, destroyed = 0, highest = -1;
  for (uint64_t seed = 1; seed <= 120; ++seed) {
    SCOPED_TRACE(seed);
    ::setenv("ORBITAX_SEED", std::to_string(seed).c_str(), 1);
    const ShipRecord before = ShipAt(1, 4, 500, 500, kMass100, 0, 0);
    fixture::PutShip(folder, 1, before);
    PutMinefield(folder, 12, {500, 500, 2, 400, 0});
    RunState run = LoadRun(folder);
    DetonateMinefield(run, 12, 0, 2);
    const int hit = NthHit(1, 100, seed);
    ASSERT_LE(hit, 199);
    highest = std::max(highest, hit);
    const ShipRecord after = GetShip(folder, 1);
    if (hit >= 150) {
      EXPECT_EQ(after.Owner, 0);
      EXPECT_EQ(run.World.ShipTable[1].Owner, 0);
      ++destroyed;
    } else {
      EXPECT_EQ(after.Damage, hit);
      EXPECT_EQ(run.World.ShipTable[1].Owner, 4);
      ++survived;
    }
    EXPECT_EQ(Field(run.World.Minefields[12]), Field(MinefieldRecord{}));
  }
  ::unsetenv("ORBITAX_SEED");
  EXPECT_GT(survived, 0);
  EXPECT_GT(destroyed, 0);
  EXPECT_GE(highest, 180);
}

TEST(DetonateTest, AFailedFieldWriteIsLoggedAndTheFieldKeepsItsState) {
  TempFolder folder;
  CommandGame game = MineGame();
  game.Ships = {ShipAt(1, 4, 517, 500, kMass100, 0, 0)};  // in the ring of 15..20
  WriteMineGame(folder, game);
  PutMinefield(folder, 12, {500, 500, 3, 400, 0});
  fixture::InFolder inside(folder.Path);
  ::setenv("ORBITAX_SEED", "7", 1);
  RunState run = LoadRun(folder);
  // MINES.HST can no longer be opened.
  std::filesystem::remove(folder.File("MINES.HST"));
  std::filesystem::create_directory(folder.File("MINES.HST"));
  DetonateMinefield(run, 12, 5, 3);
  ::unsetenv("ORBITAX_SEED");
  EXPECT_EQ(run.ErrorCount, 1);
  EXPECT_EQ(Field(run.World.Minefields[12]), Field(MinefieldRecord{500, 500, 3, 400, 0}));
  EXPECT_EQ(GetShip(folder, 1).Damage, NthHit(1, 100));  // the ship hit stays written
  const std::vector<std::string> log = FileLines(folder.File("ORBIXERR.LOG"));
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(log.back().starts_with("Error ")) << log.back();
  EXPECT_TRUE(log.back().ends_with(" in [DETONATE] Minefield 12")) << log.back();
}

// ---------------------------------------------------------------------------
// The starbase mine commands.
// ---------------------------------------------------------------------------

constexpr int kBasePlanet = 3;

// Planet 3 (at 505, 505) with a starbase of owner: 5 torpedoes of type 10 (worth 500
// mine units), beams of type 5 and 7 beams (planet defense 50, base defense 100),
// torpedo tech 2.
void PutStarbase(const TempFolder& folder, int owner, const std::string& code = "abc") {
  PlanetRecord p;
  p.Owner = static_cast<int16_t>(owner);
  p.PlanetId = kBasePlanet;
  SetFieldText(p.FriendlyCode, code);
  p.DefensePosts = 50;
  PutPlanet(folder, kBasePlanet, p);
  BaseRecord b;
  b.BaseId = kBasePlanet;
  b.Owner = static_cast<int16_t>(owner);
  b.DefensePosts = 100;
  b.BeamTech = 1;
  b.TorpedoTech = 2;
  b.Torpedoes[9] = 5;
  PutBase(folder, kBasePlanet, b);
}

void MineHostWords(const TempFolder& folder) {
  const std::string hconfig = folder.File("HCONFIG.HST");
  PutWordAt(hconfig, 152, 1);    // web mines
  PutWordAt(hconfig, 168, 150);  // largest radius
  PutWordAt(hconfig, 182, 100);  // scan range
  PutWordAt(hconfig, 190, 20);   // per fighter
  PutWordAt(hconfig, 194, 4);    // per beam, normal
  PutWordAt(hconfig, 196, 4);    // per beam, web
  PutWordAt(hconfig, 206, 50);   // sweep range, normal
  PutWordAt(hconfig, 208, 50);   // sweep range, web
}

TEST(BaseMineCommandTest, LayingByTheBaseOwner) {
  const MinefieldRecord none{};
  const MinefieldRecord own5{505, 505, 3, 900, 0};
  const MinefieldRecord web6{505, 505, 7, 400, 1};
  struct Case {
    std::string Line;
    int BaseOwner, Player;
    int Field;              // where mines went; 0: none laid
    MinefieldRecord After;  // that field afterwards
    int16_t TorpedoesLeft;  // of type 10
  };
  const Case cases[] = {
      {"BASELAY 3 2", 3, 3, 5, {505, 505, 3, 1100, 0}, 3},  // joins the own field there
      {"BASELAY 3", 3, 3, 5, {505, 505, 3, 1400, 0}, 0},
      {"BASELAY 3 99999", 3, 3, 5, {505, 505, 3, 1400, 0}, 0},
      {"BASELAY 3 -4", 3, 3, 0, none, 5},  // a negative count lays nothing
      {"BASELAYIN 3 -4 5", 3, 3, 0, none, 5},
      {"BASELAY 3 2 4", 3, 3, 1, {505, 505, 4, 200, 0}, 3},  // race 4's mines: a new field
      {"BASELAY 3 2 25", 3, 3, 5, {505, 505, 3, 1100, 0}, 3},
      {"BASELAYIN 3 2 5", 3, 3, 5, {505, 505, 3, 1100, 0}, 3},
      {"BASELAYIN 3 2 1", 3, 3, 0, none, 5},  // an empty slot is no field to lay into
      // Without a usable field number the mines go where BASELAY puts them.
      {"BASELAYIN 3 2", 3, 3, 5, {505, 505, 3, 1100, 0}, 3},
      {"BASELAYIN 3 2 0", 3, 3, 5, {505, 505, 3, 1100, 0}, 3},
      {"BASELAYIN 3 2 501", 3, 3, 5, {505, 505, 3, 1100, 0}, 3},
      {"BASELAYIN 3", 3, 3, 5, {505, 505, 3, 1400, 0}, 0},
      {"BASELAYWEB 3 1", 7, 7, 6, {505, 505, 7, 500, 1}, 4},
      {"BASELAYWEB 3 1", 3, 3, 5, {505, 505, 3, 1000, 0}, 4},  // race 3 lays normal mines
      {"BASELAYWEBIN 3 1 6", 7, 7, 6, {505, 505, 7, 500, 1}, 4},
      {"BASELAYWEBIN 3 1", 7, 7, 6, {505, 505, 7, 500, 1}, 4},
      {"BASELAYWEBIN 3 1 777", 7, 7, 6, {505, 505, 7, 500, 1}, 4},
      {"BASELAYIN 3 1 6", 7, 7, 0, none, 5},  // a web field takes no normal mines
      {"BASELAY 3 2", 3, 4, 0, none, 5},      // not his base
      {"BASELAY 3 2", 0, 3, 0, none, 5},      // no base
      {"BASELAY 503 2", 3, 3, 0, none, 5},
      {"BASELAY 0 2", 3, 3, 0, none, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line + " by " + std::to_string(c.Player));
    TempFolder folder;
    CommandGame game = MineGame();
    game.Messages = {Commands(c.Player, {c.Line})};
    WriteMineGame(folder, game);
    MineHostWords(folder);
    PutStarbase(folder, c.BaseOwner);
    PutMinefield(folder, 5, own5);
    PutMinefield(folder, 6, web6);
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
    EXPECT_EQ(GetBase(folder, kBasePlanet).Torpedoes[9], c.TorpedoesLeft);
    for (int k = 1; k <= 7; ++k) {
      MinefieldRecord expected = k == 5 ? own5 : none;
      if (k == 6) expected = web6;
      if (k == c.Field) expected = c.After;
      EXPECT_EQ(Field(GetMinefield(folder, k)), Field(expected)) << "field " << k;
    }
    const std::vector<std::string> reports = TextsFor(folder, c.BaseOwner);
    EXPECT_EQ(reports.size(), c.Field > 0 ? 1u : 0u);
    if (c.Field > 0 && !reports.empty()) {
      EXPECT_TRUE(reports[0].starts_with("(-m000" + std::to_string(c.Field) + ")")) << reports[0];
    }
  }
}

TEST(BaseMineCommandTest, ScoopingAndSweepingOncePerRun) {
  // The base's beams clear b*b*c*4 = 5*5*7*4 = 700 units a field; torpedo tech 2 makes
  // 700 / 4 = 175 torpedoes of type 2 from its own field.
  struct Case {
    std::vector<std::string> Lines;
    int Player;
    int32_t OwnAfter, ForeignAfter;  // units of field 1 (own) and 2 (of player 4)
    int16_t TypeTwoTorpedoes;
  };
  const Case cases[] = {
      {{"BASESCOOP 3"}, 3, 300, 300, 175},
      {{"BASESCOOP 3", "BASESWEEP 3"}, 3, 300, 300, 175},  // the sweep comes too late
      {{"BASESCOOP 3 10"}, 3, 960, 300, 10},               // ten torpedoes of 4 units
      {{"BASESCOOP 3 0 1"}, 3, 300, 1000, 175},            // field 1 only
      {{"BASESWEEP 3"}, 3, 1000, 300, 0},
      {{"BASESWEEP 3 5"}, 3, 1000, 1000, 0},  // only race 5's fields
      {{"BASESWEEP 3 4 2"}, 3, 1000, 300, 0},
      {{"BASESCOOP 3", "BASESWEEP 3"}, 4, 1000, 1000, 0},  // not his base
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Lines.back() + " by " + std::to_string(c.Player));
    TempFolder folder;
    CommandGame game = MineGame();
    game.Messages = {Commands(c.Player, c.Lines)};
    WriteMineGame(folder, game);
    MineHostWords(folder);
    PutStarbase(folder, 3);
    PutMinefield(folder, 1, {505, 505, 3, 1000, 0});
    PutMinefield(folder, 2, {515, 505, 4, 1000, 0});
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
    EXPECT_EQ(GetMinefield(folder, 1).Units, c.OwnAfter);
    EXPECT_EQ(GetMinefield(folder, 2).Units, c.ForeignAfter);
    EXPECT_EQ(GetBase(folder, kBasePlanet).Torpedoes[1], c.TypeTwoTorpedoes);
    EXPECT_EQ(GetBase(folder, kBasePlanet).Torpedoes[9], 5);
  }
}

}  // namespace
}  // namespace ox::testing
