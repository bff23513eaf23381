// The laser drill on a small game folder: what each friendly code drills, the share-out
// when the hold cannot take it all, and the ships that drill nothing.
#include "missions/laser_drill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/ship_mission_fixture.h"

namespace ox {
namespace {

using namespace ship_missions_test;

constexpr int kShip = 9;
constexpr int kPlanet = 4;

// A hull-5 driller of player 2 with 150 cargo room: 50 of it taken, 100 free.
ShipRecord Driller(const std::string& code) {
  // The 50 taken are tritanium 10, duranium 20, molybdenum 5 and supplies 15; the 30 neutronium
  // and the crew use no cargo room.
  ShipRecord s = MakeShip(kShip, 2, 1400, 1500, code);
  SetFieldText(s.Name, "Borer");
  s.HullType = 5;
  s.Neutronium = 30;
  s.Tritanium = 10;
  s.Duranium = 20;
  s.Molybdenum = 5;
  s.Supplies = 15;
  s.Crew = 12;
  return s;
}

// The first three arguments are the amounts in the ground, the next three the densities of the
// same minerals in the same order. Neutronium and mined tritanium are filled in although no case
// expects them to change, so a drill that touched them would fail the byte comparison.
PlanetRecord Ground(int t, int d, int m, int dt, int dd, int dm) {
  PlanetRecord p;
  p.Owner = 6;
  p.PlanetId = kPlanet;
  SetFieldText(p.FriendlyCode, "pqr");
  p.MinedTritanium = 70;
  p.GroundNeutronium = 900;
  p.GroundTritanium = t;
  p.GroundDuranium = d;
  p.GroundMolybdenum = m;
  p.DensityNeutronium = 44;
  p.DensityTritanium = static_cast<int16_t>(dt);
  p.DensityDuranium = static_cast<int16_t>(dd);
  p.DensityMolybdenum = static_cast<int16_t>(dm);
  return p;
}

// Writes the whole game to the folder before loading it, so the run starts from these records;
// callers read the results back from the folder. Hulls 5 and 22 get the same 150 cargo.
void RunDrill(const TempFolder& folder, const ShipRecord& ship, const PlanetRecord& planet) {
  WriteEmptyGame(folder);
  PutOwnedShip(folder, ship);
  PutPlanet(folder, kPlanet, planet);
  HullSpec hull;
  SetFieldText(hull.Name, "Driller");
  hull.Cargo = 150;
  PutHull(folder, 5, hull);
  PutHull(folder, 22, hull);
  RunState run = LoadMissionRun(folder);
  DrillPlanet(run, kShip, kPlanet);
}

TEST(LaserDrillTest, WhatEachCodeDrills) {
  struct Case {
    const char* Code;
    int Free;  // the room the cargo leaves, from 100 by the supplies aboard
    PlanetRecord Planet;
    int T, D, M;  // drilled
  };
  // The rows fit a yield of density percent of the ground amount, counting at most 100 units per
  // mineral under an AL code: 40 units at 50 give 20, 500 at 99 give 99. Other codes, lower-case
  // alm among them, fit a limit of 50, so density 80 gives 40.
  const Case cases[] = {
      {"ALM", 100, Ground(500, 500, 1000, 50, 50, 30), 0, 0, 30},
      {"ALT", 100, Ground(40, 500, 1000, 50, 50, 30), 20, 0, 0},
      {"ALD", 100, Ground(500, 500, 1000, 50, 99, 30), 0, 99, 0},
      {"AL ", 100, Ground(500, 500, 1000, 10, 20, 30), 10, 20, 30},
      {"alm", 50, Ground(400, 300, 300, 80, 60, 60), 20, 15, 15},  // 40 + 30 + 30 > 50
      {"xyz", 50, Ground(400, 300, 300, 70, 70, 70), 16, 16, 16},  // 35 each > 50: 16.7, rounded down
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ShipRecord ship = Driller(c.Code);
    ship.Supplies = static_cast<int16_t>(ship.Supplies + 100 - c.Free);
    RunDrill(folder, ship, c.Planet);
    ShipRecord s = ship;
    // Drilling burns 10 of the 30 neutronium, whatever the yield.
    s.Neutronium = 20;
    s.Tritanium = static_cast<int16_t>(s.Tritanium + c.T);
    s.Duranium = static_cast<int16_t>(s.Duranium + c.D);
    s.Molybdenum = static_cast<int16_t>(s.Molybdenum + c.M);
    PlanetRecord p = c.Planet;
    // The ground loses just what came aboard: in the xyz row 48 units move and 2 of the 50 free
    // room stay empty.
    p.GroundTritanium -= c.T;
    p.GroundDuranium -= c.D;
    p.GroundMolybdenum -= c.M;
    EXPECT_EQ(Bytes(GetShip(folder, kShip)), Bytes(s)) << c.Code;
    EXPECT_EQ(Bytes(GetPlanet(folder, kPlanet)), Bytes(p)) << c.Code;
    EXPECT_TRUE(ReadQueueMessages(folder.Path).empty()) << c.Code;
  }
}

TEST(LaserDrillTest, ShipsThatDrillNothingWriteNothing) {
  struct Case {
    const char* What;
    ShipRecord Ship;
    PlanetRecord Planet;
  };
  std::vector<Case> cases;
  const PlanetRecord rich = Ground(500, 500, 500, 50, 50, 50);
  {
    ShipRecord s = Driller("xyz");
    s.Neutronium = 9;
    cases.push_back({"9 neutronium", s, rich});
  }
  {
    ShipRecord s = Driller("xyz");
    s.HullType = 6;
    cases.push_back({"not a drill hull", s, rich});
  }
  {
    ShipRecord s = Driller("xyz");
    s.Supplies = 115;
    cases.push_back({"a full hold", s, rich});
    // The hold now carries 175 of 150, so the free room would be -25; that must not turn into
    // minerals put back in the ground.
    s.Supplies = 140;
    cases.push_back({"an overloaded hold", s, rich});
  }
  // This ship and the next also keep their 30 neutronium, since a drill without a yield burns no
  // fuel.
  cases.push_back({"nothing in the ground", Driller("xyz"), Ground(0, 0, 0, 50, 50, 50)});
  cases.push_back({"densities 0", Driller("xyz"), Ground(500, 500, 500, 0, 0, 0)});
  {
    ShipRecord s = Driller("xyz");
    s.HullType = 22;
    s.Neutronium = 10;
    cases.push_back({"hull 22 with its last 10 neutronium drills", s, Ground(0, 0, 5, 0, 0, 100)});
  }
  for (const Case& c : cases) {
    TempFolder folder;
    RunDrill(folder, c.Ship, c.Planet);
    // Hull 22 marks the one case that drills; another case with that hull would be held to the
    // same expected numbers.
    const bool drills = c.Ship.HullType == 22;
    ShipRecord s = c.Ship;
    PlanetRecord p = c.Planet;
    if (drills) {
      s.Neutronium = 0;
      s.Molybdenum = static_cast<int16_t>(s.Molybdenum + 5);
      p.GroundMolybdenum = 0;
    }
    EXPECT_EQ(Bytes(GetShip(folder, kShip)), Bytes(s)) << c.What;
    EXPECT_EQ(Bytes(GetPlanet(folder, kPlanet)), Bytes(p)) << c.What;
  }
}

}  // namespace
}  // namespace ox
