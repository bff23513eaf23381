// The planet and the starbase at a ship, and whether a ship is towed.
#include "core/positions.h"

#include <gtest/gtest.h>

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
