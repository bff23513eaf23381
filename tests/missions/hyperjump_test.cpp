// The hyperjump on a small game folder: where the ship lands for each distance and
// limit, the ships that do not jump (and keep every byte), the tables and the fault.
#include "missions/hyperjump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/ship_mission_fixture.h"

namespace ox {
namespace {

using namespace ship_missions_test;

constexpr int kShip = 12;

// A hull-51 jumper of player 3 at (1000, 1000) under warp 6, its waypoint 300 ly away
// at (+180, +240); a different value in every field.
ShipRecord Jumper() {
  ShipRecord s = MakeShip(kShip, 3, 1000, 1000, "jmp");
  SetFieldText(s.Name, "Jumper one");
  s.Warp = 6;
  // The waypoint lies in direction (0.6, 0.8), so a jump of d light years lands on (1000 + 0.6d,
  // 1000 + 0.8d). The distances used in the tests give whole coordinates except where the ship
  // snaps to its waypoint.
  s.WaypointDx = 180;
  s.WaypointDy = 240;
  s.EngineType = 9;
  s.HullType = 51;
  s.BeamType = 4;
  s.BeamCount = 3;
  s.Mission = 39;
  s.PrimaryEnemy = 2;
  s.TowTarget = 17;
  s.Damage = 5;
  s.Crew = 101;
  s.Neutronium = 120;
  s.Tritanium = 11;
  s.Duranium = 12;
  s.Molybdenum = 13;
  s.Supplies = 14;
  s.InterceptTarget = 310;
  s.Megacredits = 15;
  return s;
}

// After is read back from the file, while Run holds the tables and current ship in memory, so a
// test can check that both were updated.
struct Jump {
  ShipRecord Before;
  ShipRecord After;
  RunState Run;
};

// Writes the jumper (and any other ships), loads, runs the mission with distance.
Jump RunJump(const TempFolder& folder, const ShipRecord& ship, int distance, int exact, int max,
             const std::vector<ShipRecord>& others = {}, int hostKind = kHostPlain) {
  WriteEmptyGame(folder);
  PutOwnedShip(folder, ship);
  for (const ShipRecord& o : others) PutOwnedShip(folder, o);
  Jump j{ship, {}, LoadMissionRun(folder)};
  // Host kind and limits are set in the loaded run, so they must come after LoadMissionRun and
  // before the jump.
  j.Run.Host.HostKind = static_cast<int16_t>(hostKind);
  j.Run.Config.ExactHyperjump = static_cast<int16_t>(exact);
  j.Run.Config.HyperjumpMax = static_cast<int16_t>(max);
  ReadShip(j.Run, kShip, j.Run.CurrentShip);
  HyperjumpShip(j.Run, kShip, distance);
  j.After = GetShip(folder, kShip);
  return j;
}

// The jumper after a jump to (x, y): only the jump's fields differ.
ShipRecord Jumped(ShipRecord s, int x, int y) {
  // The ship is taken by value, so the caller's record stays as the starting point. A jump costs
  // 50 neutronium whatever its length, and stops the ship by clearing warp and waypoint along with
  // both targets. The mission stays.
  s.X = static_cast<int16_t>(x);
  s.Y = static_cast<int16_t>(y);
  s.Warp = 0;
  s.WaypointDx = 0;
  s.WaypointDy = 0;
  s.Neutronium = static_cast<int16_t>(s.Neutronium - 50);
  s.InterceptTarget = 0;
  s.TowTarget = 0;
  return s;
}

TEST(HyperjumpTest, WhereTheShipLands) {
  struct Case {
    const char* What;
    int Hull, Distance, Exact, Max;
    int X, Y;
  };
  // At 291 the ship would stop 9 ly short of its waypoint and is put onto it; at 310 the gap is
  // exactly 10 and it is not. Hull 87 is bound by HyperjumpMax alone (600 becomes 500), while the
  // others take the smaller of 350 and HyperjumpMax: 600 becomes 350, and 330 under a limit of 250
  // becomes 250, landing on (1150, 1200).
  const Case cases[] = {
      {"within 10 ly of the waypoint: onto it", 51, 291, 1, 500, 1180, 1240},
      {"exactly 10 ly beyond it: the full jump", 51, 310, 1, 500, 1186, 1248},
      {"200 ly along the waypoint's direction", 51, 200, 1, 500, 1120, 1160},
      {"0 is 350 ly, past the waypoint", 51, 0, 1, 500, 1210, 1280},
      {"ExactHyperjump off: 350 whatever I says", 77, 200, 0, 500, 1210, 1280},
      {"hull 87 jumps up to HyperjumpMax", 87, 600, 1, 500, 1300, 1400},
      {"other hulls at most 350", 51, 600, 1, 500, 1210, 1280},
      {"HyperjumpMax below the distance", 77, 330, 1, 250, 1150, 1200},
      {"a negative distance with ExactHyperjump off is 350", 51, -100, 0, 500, 1210, 1280},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ShipRecord ship = Jumper();
    ship.HullType = static_cast<int16_t>(c.Hull);
    const Jump j = RunJump(folder, ship, c.Distance, c.Exact, c.Max);
    const ShipRecord expected = Jumped(ship, c.X, c.Y);
    EXPECT_EQ(Bytes(j.After), Bytes(expected)) << c.What;
    EXPECT_EQ(Bytes(j.Run.CurrentShip), Bytes(expected)) << c.What;
    // The position file has to follow the ship record; its owner and fourth field stay.
    EXPECT_EQ(GetShipPosition(folder, kShip), (ShipPosition{expected.X, expected.Y, 3, 77})) << c.What;
    const ShipEntry& e = j.Run.World.ShipTable[kShip];
    EXPECT_EQ(e.X, c.X) << c.What;
    EXPECT_EQ(e.Y, c.Y) << c.What;
    // A successful jump sends the player no report.
    EXPECT_TRUE(ReadQueueMessages(folder.Path).empty()) << c.What;
  }
}

TEST(HyperjumpTest, ShipsThatDoNotJumpKeepEveryByte) {
  struct Case {
    const char* What;
    ShipRecord Ship;
    int Distance;
  };
  // Each ship misses one condition and is otherwise the jumper that can jump. Distance 0 would
  // mean 350 ly, so it is not what stops the first five.
  std::vector<Case> cases;
  {
    ShipRecord s = Jumper();
    s.WaypointDx = 9;
    s.WaypointDy = 12;  // 15 ly
    cases.push_back({"waypoint 15 ly away", s, 0});
    // 12 and 16 give exactly 20 ly, which is still too near: the waypoint must lie farther away
    // than that.
    s.WaypointDx = 12;
    s.WaypointDy = 16;  // exactly 20 ly
    cases.push_back({"waypoint 20 ly away", s, 0});
  }
  {
    ShipRecord s = Jumper();
    // One less than the 50 a jump burns.
    s.Neutronium = 49;
    cases.push_back({"49 neutronium", s, 0});
  }
  {
    ShipRecord s = Jumper();
    s.Warp = 0;
    cases.push_back({"warp 0", s, 0});
  }
  {
    ShipRecord s = Jumper();
    s.HullType = 50;
    cases.push_back({"not a jump hull", s, 0});
  }
  // Refused because ExactHyperjump is on in this test; with it off the same -100 is replaced by
  // 350 and the ship jumps.
  cases.push_back({"a negative distance", Jumper(), -100});
  for (const Case& c : cases) {
    TempFolder folder;
    const Jump j = RunJump(folder, c.Ship, c.Distance, 1, 500);
    EXPECT_EQ(Bytes(j.After), Bytes(c.Ship)) << c.What;
    EXPECT_EQ(j.Run.World.ShipTable[kShip].X, 1000) << c.What;
  }
}

TEST(HyperjumpTest, ATowedShipStays) {
  TempFolder folder;
  ShipRecord tug = MakeShip(4, 5, 1000, 1000, "tug");
  // Mission 7 with the jumper as tow target is what makes this a tow. The jumper keeps its fuel,
  // warp and waypoint as well as its place.
  tug.Mission = 7;
  tug.TowTarget = kShip;
  const Jump j = RunJump(folder, Jumper(), 200, 1, 500, {tug});
  EXPECT_EQ(Bytes(j.After), Bytes(Jumper()));
}

// All six ships make the same 200 ly jump; only the mission afterwards differs. It changes for
// owner 10 with a code starting with capital RG, whatever the third character: to 9 under the
// plain host and 1 under kHostSrace. Otherwise 39 stays.
TEST(HyperjumpTest, RebelRgCodeHandsTheShipToTheHostMission) {
  struct Case {
    int Owner;
    const char* Code;
    int HostKind;
    int Mission;
  };
  const Case cases[] = {
      {10, "RG ", kHostPlain, 9},  {10, "RGx", kHostPlain, 9},  {10, "RG ", kHostSrace, 1},
      {10, "rg ", kHostPlain, 39}, {10, " RG", kHostPlain, 39}, {9, "RG ", kHostPlain, 39},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ShipRecord ship = Jumper();
    ship.Owner = static_cast<int16_t>(c.Owner);
    SetFieldText(ship.FriendlyCode, c.Code);
    const Jump j = RunJump(folder, ship, 200, 1, 500, {}, c.HostKind);
    ShipRecord expected = Jumped(ship, 1120, 1160);
    expected.Mission = static_cast<int16_t>(c.Mission);
    EXPECT_EQ(Bytes(j.After), Bytes(expected)) << c.Owner << " " << c.Code;
    EXPECT_EQ(j.Run.World.ShipTable[kShip].Mission, c.Mission) << c.Owner << " " << c.Code;
  }
}

TEST(HyperjumpTest, APositionBeyond16BitsIsLoggedAndNothingIsWritten) {
  TempFolder folder;
  ShipRecord ship = Jumper();
  // 32700 + 210 = 32910 is above 32767, the largest 16-bit coordinate. The check must come before
  // any field changes, or the ship would lose fuel and warp without moving.
  ship.X = 32700;
  const Jump j = RunJump(folder, ship, 0, 1, 500);
  EXPECT_EQ(Bytes(j.After), Bytes(ship));
  EXPECT_EQ(Bytes(j.Run.CurrentShip), Bytes(ship));
  EXPECT_EQ(j.Run.World.ShipTable[kShip].X, 32700);
  // The log names the distance worked out, 350, not the 0 that was asked for.
  EXPECT_EQ(ErrorLines(folder), std::vector<std::string>{"Error 6 in [HYPERJUMP] Ship 12 Distance 350 light years"});
  EXPECT_EQ(j.Run.ErrorCount, 1);
}

}  // namespace
}  // namespace ox
