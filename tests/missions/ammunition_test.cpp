// Building torpedoes and fighters in space on small hand-built games: how many are
// built and who pays, the planet that may pay, the ship's equipment deciding what is
// built, the host cargo orders shrunk afterwards, the report, and the zero-cost fault.
#include "missions/ammunition.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "missions/cargo_fixture.h"
#include "missions/dispatcher.h"
#include "support/console_capture.h"

namespace ox {
namespace {

using namespace cargo;

// Planet and ship are put at the same position, which is what lets the planet pay; one case moves
// the ship away to break that. The ship's number comes back in the expected report and error
// texts.
constexpr int kPlanet = 7;
constexpr int kShip = 12;
constexpr int kHull = 20;  // cargo 100
constexpr int kX = 1000, kY = 2000;

// A torpedo ship of type-3 torpedoes (cost 8), every other field its own value.
ShipRecord TorpedoShip(int owner) {
  // The stock is chosen so that the hull sets the limit: 40 of each mineral would do for 40
  // torpedoes and 500 megacredits for 62, but 100 cargo / 3 per torpedo gives 33.
  ShipRecord s = MakeShip(kShip, owner, kX, kY, "abc");
  s.Warp = 6;
  s.EngineType = 4;
  s.HullType = kHull;
  s.BeamType = 2;
  s.BeamCount = 1;
  s.TorpedoLaunchers = 2;
  s.TorpedoType = 3;
  s.Mission = 20;
  s.Damage = 5;
  s.Crew = 88;
  SetFieldText(s.Name, "Cargo Hauler One");
  s.Neutronium = 61;
  s.Tritanium = 40;
  s.Duranium = 40;
  s.Molybdenum = 40;
  s.Megacredits = 500;
  s.InterceptTarget = 3;
  return s;
}

// Bays and no launchers, so this ship builds fighters. The used cargo is 10 fighters + 30
// colonists + 3 * 10 minerals = 70; the 61 neutronium does not count.
ShipRecord Carrier(int owner, const std::string& code) {
  ShipRecord s = TorpedoShip(owner);
  SetFieldText(s.FriendlyCode, code);
  s.TorpedoLaunchers = 0;
  s.TorpedoType = 0;
  s.FighterBays = 6;
  s.Ammunition = 10;
  s.Colonists = 30;
  s.Tritanium = s.Duranium = s.Molybdenum = 10;  // 70 of 100 used: room for 30
  return s;
}

// A planet rich enough that the ship's room sets the limit. Cases that need a shortage lower
// single fields of the returned record, as noSupplies does.
PlanetRecord Planet(int owner, const std::string& code) {
  PlanetRecord p;
  p.Owner = static_cast<int16_t>(owner);
  p.PlanetId = kPlanet;
  SetFieldText(p.FriendlyCode, code);
  p.Mines = 12;
  p.Factories = 40;
  p.Colonists = 900;
  FillStock(p);  // the ground minerals, not yet mined: no build pays with these
  p.NativeClans = 4321;
  return p;
}

// Ships and Planets hold the bytes of the two files as they were before the build, the baseline
// that the results are compared with.
struct AmmunitionGame {
  TempFolder Folder;
  std::vector<uint8_t> Ships, Planets;
};

void WriteAmmunitionGame(AmmunitionGame& g, const ShipRecord& ship, const PlanetRecord& planet) {
  WriteEmptyGame(g.Folder);
  PutHull(g.Folder, kHull, Hull(100, 250, 300));
  // The same type and price as in TorpedoShip and kTorpedoCost; the three have to change together.
  PutTorpedoCost(g.Folder, 3, 8);
  PutPlanetAt(g.Folder, kPlanet, kX, kY, planet, "Vega Prime");
  PutShipAt(g.Folder, kShip, ship);
  // Read back last, so that the baseline already holds the ship and the planet put there above.
  g.Ships = ReadBytes(g.Folder.File("SHIP.HST"));
  g.Planets = ReadBytes(g.Folder.File("PDATA.HST"));
}

// kNobody goes with the cases that build nothing: neither record may change.
enum Payer { kNobody, kTheShip, kThePlanet };
using Cost = UnitCost;
// The order is tritanium, duranium, molybdenum, supplies, megacredits. Megacredits take no room,
// so a torpedo fills 3 units of cargo.
constexpr Cost kTorpedoCost{1, 1, 1, 0, 8};
// 3 + 2 + 5 = 10 units of cargo for a fighter, so a carrier with room for 30 takes 3.
constexpr Cost kHostFighterCost{3, 0, 2, 5, 0};

// Each case builds in a fresh game and then compares both files byte for byte with the baseline in
// which one record is replaced. A change to any other record, or to a field the case does not
// expect to change, therefore fails too.
TEST(BuildAmmunitionTest, HowManyAndWhoPays) {
  struct Case {
    const char* What;
    ShipRecord Ship;
    PlanetRecord Planet;
    int BuildType, Gather;
    // The cost handed to the build. Torpedo cases leave it empty and still pay kTorpedoCost: their
    // price comes from the game's files.
    Cost Passed;
    int I;
    int Built;
    Payer PaidBy;
    // The cost the payer is expected to bear for one unit, which differs from Passed for
    // torpedoes.
    Cost Unit;
    const char* CodeAfter;
  };
  // Paid by the planet, torpedoes need free room: (100 - 30) / 3 = 23.
  ShipRecord small = TorpedoShip(3);  // 30 of 100 used: room for 23 torpedoes
  small.Tritanium = small.Duranium = small.Molybdenum = 10;
  // 100 megacredits / 8 = 12 torpedoes, fewer than the 33 the hull allows.
  ShipRecord poor = TorpedoShip(3);
  poor.Megacredits = 100;
  ShipRecord elsewhere = TorpedoShip(3);
  elsewhere.X = kX + 5;
  ShipRecord untyped = TorpedoShip(3);
  untyped.TorpedoType = 0;
  ShipRecord badType = TorpedoShip(3);
  badType.TorpedoType = 11;
  ShipRecord bare = TorpedoShip(3);
  bare.TorpedoLaunchers = 0;
  // Launchers win over bays, even when the build type asks for fighters. With no fighters and no
  // colonists aboard, the 30 minerals leave room for 70 / 3 = 23 torpedoes.
  ShipRecord both = Carrier(3, "abc");
  both.TorpedoLaunchers = 1;
  both.TorpedoType = 3;
  both.Ammunition = 0;
  both.Colonists = 0;
  // One short of the 5 supplies a fighter takes, so nothing is built and the code LMF must stay as
  // it is.
  PlanetRecord noSupplies = Planet(10, "zzz");
  noSupplies.Supplies = 4;
  // The smallest mined stock decides: 7 duranium for 7 torpedoes, though the room would allow 23.
  PlanetRecord littleMined = Planet(3, "abc");  // plenty in the ground, little mined
  littleMined.MinedTritanium = 9;
  littleMined.MinedDuranium = 7;
  littleMined.MinedMolybdenum = 8;
  // 5 mined molybdenum / 2 per fighter = 2, below the 3 that the room allows.
  PlanetRecord noMolybdenum = Planet(9, "abc");
  noMolybdenum.MinedMolybdenum = 5;
  const Case cases[] = {
      // clang-format off
      {"torpedoes from the cargo: 100 / 3", TorpedoShip(3), Planet(3, "abc"), 1, 0, {}, 0, 33, kTheShip, kTorpedoCost, "abc"},
      {"torpedoes from the cargo, at most I", TorpedoShip(3), Planet(3, "abc"), 1, 0, {}, 10, 10, kTheShip, kTorpedoCost, "abc"},
      {"torpedoes from the cargo, the megacredits limit", poor, Planet(3, "abc"), 1, 0, {}, 0, 12, kTheShip, kTorpedoCost, "abc"},
      {"torpedoes from the own planet", small, Planet(3, "xyz"), 1, 1, {}, 0, 23, kThePlanet, kTorpedoCost, "abc"},
      {"a foreign planet with the code pays", small, Planet(5, "abc"), 1, 1, {}, 0, 23, kThePlanet, kTorpedoCost, "abc"},
      {"a foreign planet with another code: the cargo pays", TorpedoShip(3), Planet(5, "xyz"), 1, 1, {}, 0, 33, kTheShip,
       kTorpedoCost, "abc"},
      {"no planet at the position: the cargo pays", elsewhere, Planet(3, "abc"), 1, 1, {}, 0, 33, kTheShip, kTorpedoCost, "abc"},
      {"no torpedo type", untyped, Planet(3, "abc"), 1, 0, {}, 0, 0, kNobody, {}, "abc"},
      {"a torpedo type beyond 10", badType, Planet(3, "abc"), 1, 0, {}, 0, 0, kNobody, {}, "abc"},
      {"neither launchers nor bays", bare, Planet(3, "abc"), 1, 0, {}, 0, 0, kNobody, {}, "abc"},
      {"torpedoes from the planet: its mined duranium limits", small, littleMined, 1, 1, {}, 0, 7, kThePlanet, kTorpedoCost,
       "abc"},
      {"race-9 fighters from the planet: its mined molybdenum limits", Carrier(9, "abc"), noMolybdenum, 0, 1,
       kHostFighterCost, 0, 2, kThePlanet, kHostFighterCost, "abc"},
      {"race-9 fighters from the planet: 30 / 10", Carrier(9, "abc"), Planet(9, "abc"), 0, 1, kHostFighterCost, 0, 3,
       kThePlanet, kHostFighterCost, "abc"},
      {"fighters, at most I", Carrier(9, "abc"), Planet(9, "abc"), 0, 1, kHostFighterCost, 2, 2, kThePlanet,
       kHostFighterCost, "abc"},
      {"configured fighter cost with megacredits", Carrier(4, "abc"), Planet(4, "abc"), 0, 1, {2, 1, 1, 1, 150}, 0, 6,
       kThePlanet, {2, 1, 1, 1, 150}, "abc"},
      {"race-10 carrier: LMF becomes FML", Carrier(10, "LMF"), Planet(10, "zzz"), 0, 1, kHostFighterCost, 0, 3, kThePlanet,
       kHostFighterCost, "FML"},
      {"race-10 carrier building nothing keeps LMF", Carrier(10, "LMF"), noSupplies, 0, 1, kHostFighterCost, 0, 0, kNobody, {},
       "LMF"},
      {"another race's LMF stays", Carrier(9, "LMF"), Planet(9, "zzz"), 0, 1, kHostFighterCost, 0, 3, kThePlanet,
       kHostFighterCost, "LMF"},
      {"launchers and bays: torpedoes at the torpedo cost", both, Planet(3, "abc"), 0, 1, kHostFighterCost, 0, 23,
       kThePlanet, kTorpedoCost, "abc"},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    AmmunitionGame g;
    WriteAmmunitionGame(g, c.Ship, c.Planet);
    RunState run = LoadRun(g.Folder, kShip);

    BuildAmmunition(run, c.BuildType, kShip, c.Gather, c.Passed, c.I);

    // The expected records start from the case's own, not from what the run holds, so a wrong
    // value in the run cannot hide itself.
    ShipRecord ship = c.Ship;
    PlanetRecord planet = c.Planet;
    const int n = c.Built;
    ship.Ammunition = static_cast<int16_t>(ship.Ammunition + n);
    SetFieldText(ship.FriendlyCode, c.CodeAfter);
    // One side pays the whole price, with no sharing between ship and planet; when nobody pays,
    // both records stay as they were.
    if (c.PaidBy == kTheShip) {
      ship.Tritanium = static_cast<int16_t>(ship.Tritanium - n * c.Unit.Tritanium);
      ship.Duranium = static_cast<int16_t>(ship.Duranium - n * c.Unit.Duranium);
      ship.Molybdenum = static_cast<int16_t>(ship.Molybdenum - n * c.Unit.Molybdenum);
      ship.Supplies = static_cast<int16_t>(ship.Supplies - n * c.Unit.Supplies);
      ship.Megacredits = static_cast<int16_t>(ship.Megacredits - n * c.Unit.Megacredits);
    } else if (c.PaidBy == kThePlanet) {
      planet.MinedTritanium -= n * c.Unit.Tritanium;
      planet.MinedDuranium -= n * c.Unit.Duranium;
      planet.MinedMolybdenum -= n * c.Unit.Molybdenum;
      planet.Supplies -= n * c.Unit.Supplies;
      planet.Megacredits -= n * c.Unit.Megacredits;
    }
    EXPECT_EQ(ReadBytes(g.Folder.File("SHIP.HST")), WithRecord(g.Ships, ShipOffset(kShip), ShipBytes(ship)));
    EXPECT_EQ(ReadBytes(g.Folder.File("PDATA.HST")), WithRecord(g.Planets, PdataOffset(kPlanet), PlanetBytes(planet)));
    // One report for a build of any size, and none when nothing was built.
    EXPECT_EQ(Messages(g.Folder).size(), n >= 1 ? 1u : 0u);
    // Building nothing for want of type, equipment or stock is no error, unlike the unit of no
    // cargo tested below.
    EXPECT_TRUE(ErrorLines(g.Folder).empty());
  }
}

// The two kinds are worded differently: the number of torpedoes stands on a line of its own, that
// of fighters follows "We have built" directly.
TEST(BuildAmmunitionTest, TheReports) {
  struct Case {
    ShipRecord Ship;
    int BuildType, Gather;
    Cost Passed;
    int I;
    const char* Built;
  };
  const Case cases[] = {
      {TorpedoShip(3), 1, 0, {}, 0, "We have built\r\n33\r\ntorpedoes."},
      {TorpedoShip(3), 1, 0, {}, 7, "We have built\r\n7\r\ntorpedoes."},
      {Carrier(9, "abc"), 0, 1, kHostFighterCost, 0, "We have built 3\r\nfighters."},
  };
  for (const Case& c : cases) {
    AmmunitionGame g;
    // The planet belongs to the ship's owner, so the carrier may draw on it.
    WriteAmmunitionGame(g, c.Ship, Planet(c.Ship.Owner, "abc"));
    RunState run = LoadRun(g.Folder, kShip);
    BuildAmmunition(run, c.BuildType, kShip, c.Gather, c.Passed, c.I);
    const std::vector<QueuedMessage> queue = Messages(g.Folder);
    // Has to stop the test on failure, as queue[0] is read next.
    ASSERT_EQ(queue.size(), 1u) << c.Built;
    EXPECT_EQ(queue[0].Recipient, c.Ship.Owner);
    // The ship's number is written with three digits, and its name keeps its blanks up to 20
    // characters.
    EXPECT_EQ(
        queue[0].Text,
        std::string("(-sc012)<<< Ammunition Factory >>>\r\n\r\nStarship: Cargo Hauler One    \r\n\r\n") + c.Built);
  }
}

TEST(BuildAmmunitionTest, TheHostCargoOrdersShrink) {
  // 20 torpedoes from the cargo leave 20 of each mineral and no supplies aboard.
  struct Case {
    // In the first case the unload order is served first: its 50 and 30 shrink to the 20 aboard
    // and its 8 supplies to 0. The transfer gets what then remains: 20 - 20 = 0 for its 30 and its
    // 10, while its 9 stays, as 20 - 5 = 15 covers it. In the last case nothing is unloaded, so 30
    // and 25 shrink to 20 and 10 stays. The first and fifth amounts are not touched by a build.
    const char* What;
    std::array<int16_t, 7> Unload, Transfer, UnloadAfter, TransferAfter;
  };
  const Case cases[] = {
      {"both orders name their target",
       {1, 50, 5, 30, 2, 8, kPlanet},
       {3, 30, 9, 10, 4, 4, 15},
       {1, 20, 5, 20, 2, 0, kPlanet},
       {3, 0, 9, 0, 4, 0, 15}},
      {"orders without a target stay",
       {1, 50, 5, 30, 2, 8, 0},
       {3, 30, 9, 10, 4, 4, 0},
       {1, 50, 5, 30, 2, 8, 0},
       {3, 30, 9, 10, 4, 4, 0}},
      {"a transfer beyond what the unload order leaves",
       {0, 0, 0, 0, 0, 0, 0},
       {3, 30, 25, 10, 4, 4, 15},
       {0, 0, 0, 0, 0, 0, 0},
       {3, 20, 20, 10, 4, 0, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ShipRecord ship = TorpedoShip(3);
    ship.UnloadToPlanet = c.Unload;
    ship.TransferToShip = c.Transfer;
    AmmunitionGame g;
    WriteAmmunitionGame(g, ship, Planet(3, "abc"));
    RunState run = LoadRun(g.Folder, kShip);
    // The limit of 20 is below the 33 possible, so 40 - 20 = 20 of each mineral is left for the
    // orders to share.
    BuildAmmunition(run, kBuildTorpedoes, kShip, kPayFromCargo, UnitCost{}, 20);
    const ShipRecord after = GetShip(g.Folder, kShip);
    EXPECT_EQ(after.Ammunition, 20);
    EXPECT_EQ(after.Tritanium, 20);
    EXPECT_EQ(after.UnloadToPlanet, c.UnloadAfter);
    EXPECT_EQ(after.TransferToShip, c.TransferAfter);
    // The ship held by the run must match the file; a stale copy written later would undo the
    // build.
    EXPECT_EQ(ShipBytes(run.CurrentShip), ShipBytes(after));
  }
}

// The count is the room divided by the cargo of one unit, which has no answer when a unit takes
// none. The fault is logged and counted, and the call still returns, with both files unchanged and
// no report sent.
TEST(BuildAmmunitionTest, AUnitOfNoCargoIsAFault) {
  // A carrier given a torpedo mission builds fighters at the cost passed, which is none.
  for (int gather : {kPayFromCargo, kPayFromPlanet}) {
    AmmunitionGame g;
    WriteAmmunitionGame(g, Carrier(3, "abc"), Planet(3, "abc"));
    RunState run = LoadRun(g.Folder, kShip);
    BuildAmmunition(run, kBuildTorpedoes, kShip, gather, UnitCost{}, 0);
    EXPECT_EQ(ReadBytes(g.Folder.File("SHIP.HST")), g.Ships);
    EXPECT_EQ(ReadBytes(g.Folder.File("PDATA.HST")), g.Planets);
    EXPECT_TRUE(Messages(g.Folder).empty());
    EXPECT_EQ(ErrorLines(g.Folder), std::vector<std::string>{"Error 11 in [BUILD FIGHTERS/TORPS] Ship 12"});
    EXPECT_EQ(run.ErrorCount, 1);
  }
}

TEST(BuildAmmunitionTest, TheDispatcherPassesCostAndLimit) {
  // Pass 3: mission 20 + 0 builds torpedoes from the cargo up to I; mission 20 + 12 of a
  // race-9 carrier, with the host letting robots build fighters, at 3 Tr, 2 Mo, 5 Su.
  struct Case {
    // First row: 4 torpedoes bring ammunition to 4 and the minerals to 40 - 4 = 36, and the planet
    // keeps its 333 supplies. Second row: 3 fighters make 10 + 3 = 13, the ship's minerals stay at
    // 10, and the planet pays 3 * 5 supplies, 333 - 15 = 318.
    ShipRecord Ship;
    int Mission, I;
    int Ammunition, Tritanium, Molybdenum, PlanetSupplies;
  };
  const Case cases[] = {
      {TorpedoShip(3), 20, 4, 4, 36, 36, 333},
      {Carrier(9, "abc"), 32, 0, 13, 10, 10, 318},
  };
  for (const Case& c : cases) {
    ShipRecord ship = c.Ship;
    ship.Mission = static_cast<int16_t>(c.Mission);
    // The dispatcher takes the limit from the ship's intercept target, not from an argument.
    ship.InterceptTarget = static_cast<int16_t>(c.I);
    AmmunitionGame g;
    WriteAmmunitionGame(g, ship, Planet(ship.Owner, "abc"));
    PutWordAt(g.Folder.File("HCONFIG.HST"), 136, 1);
    RunState run = LoadRun(g.Folder, kShip);
    run.Config.ExtendedMissions = 1;
    // The missions count from here, which makes 20 and 32 the numbers 0 and 12 of the list.
    run.Config.ExtendedMissionsStartAt = 20;
    run.Config.BuildTorpedoes = 1;
    testing::ConsoleCapture console;
    RunMissionPass(run, 3);
    const ShipRecord after = GetShip(g.Folder, kShip);
    EXPECT_EQ(after.Ammunition, c.Ammunition) << c.Mission;
    EXPECT_EQ(after.Tritanium, c.Tritanium) << c.Mission;
    EXPECT_EQ(after.Molybdenum, c.Molybdenum) << c.Mission;
    EXPECT_EQ(GetPlanet(g.Folder, kPlanet).Supplies, c.PlanetSupplies) << c.Mission;
  }
}

}  // namespace
}  // namespace ox
