// WAYPOINT, EXTMISSION and JETTISON on a real game folder: SHIP.HST and SHIPXY.HST
// after phase 1, byte for byte, for the ships ordered and for those that must stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "commands/command_fixture.h"

namespace ox::testing {
namespace {

using fixture::Bytes;

// Ships with a different position, code and mission arguments each.
ShipRecord ShipAt(int id, int owner, int16_t x, int16_t y, const std::string& code = "abc") {
  ShipRecord s = ShipOf(id, owner);
  s.X = x;
  s.Y = y;
  SetFieldText(s.FriendlyCode, code);
  s.WaypointDx = static_cast<int16_t>(id + 3);
  s.WaypointDy = static_cast<int16_t>(-id - 5);
  s.Mission = 4;
  s.InterceptTarget = static_cast<int16_t>(id + 11);
  s.TowTarget = static_cast<int16_t>(id + 13);
  return s;
}

std::vector<uint8_t> ShipBytesAfter(const TempFolder& folder, int id) {
  const std::vector<uint8_t> all = ReadBytes(folder.File("SHIP.HST"));
  const size_t at = 2 + static_cast<size_t>(kShipRecordSize) * static_cast<size_t>(id - 1);
  if (all.size() < at + kShipRecordSize) return {};
  return {all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(at + kShipRecordSize)};
}

// Planet 7 at a known place, so that a planet target shows.
constexpr int16_t kPlanetSevenX = 1777, kPlanetSevenY = 1888;
void PlacePlanetSeven(const TempFolder& folder) {
  std::vector<uint8_t> xy = ReadBytes(folder.File("XYPLAN.HST"));
  PutWord(xy.data() + 6 * 6, kPlanetSevenX);
  PutWord(xy.data() + 6 * 6 + 2, kPlanetSevenY);
  WriteBytes(folder.File("XYPLAN.HST"), xy);
}

// The fleet of the ship order tests: player 2 owns 2, 15, 16, 20, 21, 23 and 500;
// ship 22 (code ABC) is player 3's, ship 230 player 4's.
std::vector<ShipRecord> Fleet() {
  return {ShipAt(2, 2, 1001, 1002),         ShipAt(15, 2, 1234, 2101),        ShipAt(16, 2, 1300, 1400),
          ShipAt(20, 2, 2010, 2020, "ABC"), ShipAt(21, 2, 2110, 2120, "ABD"), ShipAt(22, 3, 2210, 2220, "ABC"),
          ShipAt(23, 2, 2310, 2320, "ABC"), ShipAt(24, 2, 2410, 2420, "AB"),  ShipAt(230, 4, 2345, 1456),
          ShipAt(500, 2, 1050, 1060)};
}

struct OrderCase {
  std::string Name;
  std::vector<std::string> Lines;     // player 2's command lines
  std::map<int, ShipRecord> Changed;  // the ships as they must come out; every other ship stays
};

// Runs phase 1 with player 2's lines over the fleet and checks every ship of it.
void RunOrderCase(const OrderCase& c, ConfigBlock config) {
  SCOPED_TRACE(c.Name);
  TempFolder folder;
  CommandGame game;
  game.Config = config;
  game.Ships = Fleet();
  game.Messages = {Commands(2, c.Lines)};
  WriteCommandGame(folder, game);
  PlacePlanetSeven(folder);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
  for (const ShipRecord& before : game.Ships) {
    SCOPED_TRACE("ship " + std::to_string(before.ShipId));
    const auto changed = c.Changed.find(before.ShipId);
    EXPECT_EQ(ShipBytesAfter(folder, before.ShipId), Bytes(changed == c.Changed.end() ? before : changed->second));
  }
}

ConfigBlock OrdersConfig() {
  ConfigBlock config = NewConfig();
  config.Waypoint = 1;
  return config;
}

ShipRecord FleetShip(int id) {
  for (const ShipRecord& s : Fleet())
    if (s.ShipId == id) return s;
  return {};
}

// The fleet ship id with its destination set to (x, y).
std::pair<int, ShipRecord> Headed(int id, int x, int y) {
  ShipRecord s = FleetShip(id);
  s.WaypointDx = static_cast<int16_t>(x - s.X);
  s.WaypointDy = static_cast<int16_t>(y - s.Y);
  return {id, s};
}

TEST(WaypointCommandTest, DestinationsAfterPhaseOne) {
  const OrderCase cases[] = {
      {"a coordinate 0 keeps the ship's own", {"WAYPOINT 15 2000 0"}, {Headed(15, 2000, 2101)}},
      {"to another race's ship", {"WAYPOINT 15 -1 230"}, {Headed(15, 2345, 1456)}},
      {"to a planet", {"W 15 7 -1"}, {Headed(15, kPlanetSevenX, kPlanetSevenY)}},
      {"to a planet beyond 500: the -1 is a coordinate", {"W 15 501 -1"}, {Headed(15, 501, -1)}},
      {"coordinates of 4001 or more count as 0", {"W 15 4001 99999999999999999999"}, {Headed(15, 1234, 2101)}},
      {"negative coordinates are coordinates", {"W 15 -5 3999.5"}, {Headed(15, -5, 4000)}},
      {"ship numbers as players type them",
       {"W 15.5 100 200", "W 499.5,300,400", "W 0.5 1 1", "W 1.5 1 1"},
       {Headed(16, 100, 200), Headed(500, 300, 400), Headed(2, 1, 1)}},
      {"ships that are not his, or not in the game",
       {"W 22 100 100", "W 230 100 100", "W 501 100 100", "W -15 100 100", "W ABC 100 100", "W 3 100 100"},
       {}},
      {"a group by friendly code; the ship number only has to be 1 or more",
       {"WAYPOINT 22 1500 1600 ABCDEF"},
       {Headed(20, 1500, 1600), Headed(23, 1500, 1600)}},
      {"a group with a coordinate 0 takes it from its first ship; the typed code is upper-cased, the stored "
       "ones (abc) are compared as they are",
       {"W 1 0 1600 abc"},
       {Headed(20, 2010, 1600), Headed(23, 2010, 1600)}},
      {"a short code matches the blank-padded field", {"W 1 900 800 AB"}, {Headed(24, 900, 800)}},
      {"a group order with ship 0 does nothing", {"W 0 900 800 ABC"}, {}},
  };
  for (const OrderCase& c : cases) RunOrderCase(c, OrdersConfig());

  ConfigBlock off = OrdersConfig();
  off.Waypoint = 0;
  RunOrderCase({"the switch off", {"WAYPOINT 15 2000 0"}, {}}, off);
}

TEST(WaypointCommandTest, PositionFileFollowsAndOverflowIsLogged) {
  TempFolder folder;
  CommandGame game;
  game.Config = OrdersConfig();
  game.Ships = Fleet();
  // The second order's offset does not fit a word: that command ends with the overflow
  // fault; the third still runs.
  game.Messages = {Commands(2, {"W 15 2000 0", "W 16 -32000 100", "W 20 1 1"})};
  WriteCommandGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, kExitErrorsLogged);
  EXPECT_EQ(ShipBytesAfter(folder, 15), Bytes(Headed(15, 2000, 2101).second));
  EXPECT_EQ(ShipBytesAfter(folder, 16), Bytes(FleetShip(16)));
  EXPECT_EQ(ShipBytesAfter(folder, 20), Bytes(Headed(20, 1, 1).second));
  // WriteShip keeps SHIPXY.HST in step: x, y and owner of ship 15.
  EXPECT_EQ(WordOf(folder.File("SHIPXY.HST"), 8 * 14), 1234);
  EXPECT_EQ(WordOf(folder.File("SHIPXY.HST"), 8 * 14 + 2), 2101);
  EXPECT_EQ(WordOf(folder.File("SHIPXY.HST"), 8 * 14 + 4), 2);
  const std::vector<std::string> log = FileLines(folder.File("ORBIXERR.LOG"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "Error 6 in [COMMAND PROCESSOR] Command W"), 1);
  EXPECT_TRUE(TextsFor(folder, 2).empty());
}

// The fleet ship id with mission and arguments.
std::pair<int, ShipRecord> OnMission(int id, int mission, int intercept, int tow) {
  ShipRecord s = FleetShip(id);
  s.Mission = static_cast<int16_t>(mission);
  s.InterceptTarget = static_cast<int16_t>(intercept);
  s.TowTarget = static_cast<int16_t>(tow);
  return {id, s};
}

TEST(ExtMissionCommandTest, MissionsAfterPhaseOne) {
  // Start value 25: 35 is the cloak mission, which no pass acts on.
  ConfigBlock config = OrdersConfig();
  config.ExtendedMissionsStartAt = 25;
  config.BuildTorpedoes = 0;  // so that mission 25 is not acted on either
  const OrderCase cases[] = {
      {"below the start value", {"EXTMISSION 15 24 100 200"}, {}},
      {"the start value itself; missing arguments set 0", {"E 15 25"}, {OnMission(15, 25, 0, 0)}},
      {"a missing tow argument sets 0", {"EXTMISSION 15 35 100"}, {OnMission(15, 35, 100, 0)}},
      {"both arguments up to the last ship", {"E 15 35 500 0"}, {OnMission(15, 35, 500, 0)}},
      {"an argument out of range leaves the ship's", {"E 15 35 -5 501"}, {OnMission(15, 35, 26, 28)}},
      {"four characters count as 0", {"E 15 1000", "E 0016 35", "E 16 35 1000 0007"}, {OnMission(16, 35, 0, 0)}},
      {"numbers round halves to even", {"E 1.5 35 2.5 3.5"}, {OnMission(2, 35, 2, 4)}},
      {"not his ship, or none", {"E 22 35", "E 230 35", "E 501 35", "E 0 35", "E -1 35", "E X 35"}, {}},
  };
  for (const OrderCase& c : cases) RunOrderCase(c, config);

  ConfigBlock off = config;
  off.ExtendedMissions = 0;
  RunOrderCase({"the switch off", {"E 15 35 1 2"}, {}}, off);
}

TEST(ExtMissionCommandTest, TheMissionRunsInTheSamePhase) {
  // Autodestruct (start 20 + 23): the mission pass reads the new mission from the
  // universe table, so the ship is gone after phase 1; the other race's ship stays.
  TempFolder folder;
  CommandGame game;
  game.Config = OrdersConfig();
  game.Config.Autodestruct = 1;
  game.Ships = Fleet();
  for (ShipRecord& s : game.Ships) s.Neutronium = 10;
  game.Messages = {Commands(2, {"E 15 43"}), Commands(3, {"E 230 43"})};
  WriteCommandGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
  ShipRecord gone = FleetShip(15);
  gone.Neutronium = 10;
  ClearShipRecord(gone);
  EXPECT_EQ(ShipBytesAfter(folder, 15), Bytes(gone));
  ShipRecord kept = FleetShip(230);
  kept.Neutronium = 10;
  EXPECT_EQ(ShipBytesAfter(folder, 230), Bytes(kept));
}

// The fleet ship id with its ammunition.
std::pair<int, ShipRecord> Loaded(int id, int fighterBays, int torpedoType, int ammunition) {
  ShipRecord s = FleetShip(id);
  s.FighterBays = static_cast<int16_t>(fighterBays);
  s.TorpedoType = static_cast<int16_t>(torpedoType);
  s.Ammunition = static_cast<int16_t>(ammunition);
  return {id, s};
}

TEST(JettisonCommandTest, LoadsAfterPhaseOne) {
  struct Case {
    std::string Name;
    std::vector<std::string> Lines;
    int Bays, Type, Before, After;
  };
  const Case cases[] = {
      {"no count: the whole load", {"JETTISON 15"}, 0, 3, 40, 0},
      {"a count", {"JET 15 10"}, 0, 3, 40, 30},
      {"two orders add up", {"JET 15 10", "JET 15,10"}, 0, 3, 40, 20},
      {"the whole load exactly", {"JET 15 40"}, 0, 3, 40, 0},
      {"more than the load", {"JET 15 99"}, 0, 3, 40, 0},
      {"above 10000 counts as 0", {"JET 15 10001"}, 0, 3, 40, 0},
      {"a count rounds halves to even", {"JET 15 2.5"}, 0, 3, 40, 38},
      {"a non-numeric count is 0", {"JET 15 ALL"}, 0, 3, 40, 0},
      {"a negative count does nothing", {"JET 15 -5", "JET 15 -99999999999999999999"}, 0, 3, 40, 40},
      {"fighters", {"JETTISON 15 5"}, 4, 0, 20, 15},
      {"a freighter keeps whatever the record says", {"JETTISON 15"}, 0, 0, 40, 40},
      {"an empty warship stays empty", {"JETTISON 15 5"}, 0, 3, 0, 0},
      {"not his ship, or none", {"JET 22", "JET 501", "JET 0 5", "JET -15"}, 0, 3, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    CommandGame game;
    game.Config = OrdersConfig();
    game.Ships = Fleet();
    for (ShipRecord& s : game.Ships) s = Loaded(s.ShipId, c.Bays, c.Type, c.Before).second;
    game.Messages = {Commands(2, c.Lines)};
    WriteCommandGame(folder, game);
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
    EXPECT_EQ(ShipBytesAfter(folder, 15), Bytes(Loaded(15, c.Bays, c.Type, c.After).second));
    EXPECT_EQ(ShipBytesAfter(folder, 22), Bytes(Loaded(22, c.Bays, c.Type, c.Before).second));
  }
}

}  // namespace
}  // namespace ox::testing
