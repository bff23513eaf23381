// The planet and the starbase at a ship, and whether a ship is towed.
#include "core/positions.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/fixture.h"

namespace ox {
namespace {

using namespace fixture;

TEST(PositionsTest, PlanetAndBaseAtShip) {
  RunState run;
  run.World.PlanetTable[4] = {100, 200, 3};
  run.World.PlanetTable[9] = {100, 200, 0};  // same place, higher number
  run.World.PlanetTable[2] = {100, 201, 1};  // one light year off
  run.World.BaseOwner[9] = 5;
  run.World.ShipTable[7] = {100, 200, 2, 0};
  run.World.ShipTable[8] = {300, 300, 2, 0};
  run.World.ShipTable[500] = {100, 200, 2, 0};
  run.World.ShipTable[501] = {100, 200, 2, 0};
  struct Case {
    int Ship, Planet, Base;
  } const cases[] = {{7, 4, 9}, {8, 0, 0}, {500, 4, 9}, {501, 0, 0}, {0, 0, 0}, {-3, 0, 0}, {1000, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(PlanetAtShip(run, c.Ship), c.Planet) << "ship " << c.Ship;
    EXPECT_EQ(BasePlanetAtShip(run, c.Ship), c.Base) << "ship " << c.Ship;
  }
  run.MaxShips = 999;
  EXPECT_EQ(PlanetAtShip(run, 501), 4);
}

TEST(PositionsTest, LookupsFollowTheTablesWhenTheyChange) {
  // Each lookup answers from the tables as they stand then, however often they were
  // asked before and whatever changed them in between.
  RunState run;
  run.World.PlanetTable[4] = {100, 200, 3};
  run.World.PlanetTable[9] = {100, 200, 3};
  run.World.PlanetTable[12] = {100, 200, 0};
  run.World.ShipTable[7] = {100, 200, 2, 0};
  using Planets = std::vector<int16_t>;
  struct Step {
    const char* Name;
    void (*Change)(RunState&);
    int Planet, Base;
    Planets OfPlayer3;
  };
  const Step steps[] = {
      {"three planets at the ship, no base", [](RunState&) {}, 4, 0, {4, 9}},
      {"a base at the highest", [](RunState& r) { r.World.BaseOwner[12] = 1; }, 4, 12, {4, 9}},
      {"a base at the middle one", [](RunState& r) { r.World.BaseOwner[9] = 1; }, 4, 9, {4, 9}},
      {"a lower planet comes to the place",
       [](RunState& r) {
         r.World.PlanetTable[2] = {100, 200, 3};
       },
       2,
       9,
       {2, 4, 9}},
      {"the middle base destroyed", [](RunState& r) { r.World.BaseOwner[9] = 0; }, 2, 12, {2, 4, 9}},
      {"planet 4 given away", [](RunState& r) { r.World.PlanetTable[4].Owner = 5; }, 2, 12, {2, 9}},
      {"the ship flies on", [](RunState& r) { r.World.ShipTable[7].X = 101; }, 0, 0, {2, 9}},
      {"a planet moves under it",
       [](RunState& r) {
         r.World.PlanetTable[300] = {101, 200, 3};
       },
       300,
       0,
       {2, 9, 300}},
      {"a ship at 0 0 finds the empty slots", [](RunState& r) { r.World.ShipTable[7] = {}; }, 1, 0, {2, 9, 300}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Change(run);
    EXPECT_EQ(PlanetAtShip(run, 7), step.Planet);
    EXPECT_EQ(BasePlanetAtShip(run, 7), step.Base);
    EXPECT_EQ(PlanetsOwnedBy(run, 3), step.OfPlayer3);
  }
  for (int nobody : {0, -1, 12, 1000}) EXPECT_TRUE(PlanetsOwnedBy(run, nobody).empty()) << nobody;
  EXPECT_EQ(PlanetsOwnedBy(run, 5), Planets{4});
}

TEST(PositionsTest, TowedOnlyByAShipOnTheTowMission) {
  TempFolder folder;
  RunState run = RunIn(folder);
  ShipRecord tower = MakeShip(3, 1, 10, 10, "abc");
  tower.TowTarget = 12;
  PutShip(folder, 3, tower);
  ShipRecord other = MakeShip(5, 1, 10, 10, "abc");
  other.TowTarget = 14;  // holds 14 as target, but does not tow in the table
  PutShip(folder, 5, other);
  run.World.ShipTable[3] = {10, 10, 1, 7};
  run.World.ShipTable[5] = {10, 10, 1, 4};
  EXPECT_EQ(IsTowed(run, 12), 1);
  EXPECT_EQ(IsTowed(run, 14), 0);
  EXPECT_EQ(IsTowed(run, 3), 0);
  EXPECT_EQ(IsTowed(run, 0), 0);
  EXPECT_EQ(IsTowed(run, 501), 0);
  // The record is what counts: a tow mission in the table with another target.
  tower.TowTarget = 13;
  PutShip(folder, 3, tower);
  EXPECT_EQ(IsTowed(run, 12), 0);
  EXPECT_EQ(IsTowed(run, 13), 1);
}

}  // namespace
}  // namespace ox
