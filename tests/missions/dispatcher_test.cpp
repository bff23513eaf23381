// The extended-mission dispatcher on a small game: which ship missions run in which
// pass, the host's mine laying taken over, and missions 9 and 11 handed back.
#include "missions/dispatcher.h"

#include <gtest/gtest.h>

#include "missions/mission_fixture.h"
#include "support/console_capture.h"

namespace ox {
namespace {

using namespace mission_fixture;

ConfigBlock MissionConfig() {
  ConfigBlock c = NewConfig();
  c.ExtendedMissions = 1;
  c.ExtendedMissionsStartAt = 20;
  c.LayMines = 1;
  return c;
}

void RunPasses(RunState& run, int first, int last) {
  testing::ConsoleCapture console;
  for (int pass = first; pass <= last; ++pass) RunMissionPass(run, pass);
}

ShipRecord MissionShip(int id, int owner, int mission) {
  ShipRecord s = MakeShip(id, owner, 1000 + id, 1100, "q7z");
  s.Mission = static_cast<int16_t>(mission);
  s.InterceptTarget = 17;
  s.TowTarget = 5;
  s.Crew = 33;
  return s;
}

TEST(DispatcherTest, MissionNumbersAndPasses) {
  struct Case {
    int Start, Mission, Owner, After;
  } const cases[] = {
      {20, 19, 3, 19},  // a host mission
      {20, 47, 3, 47},  // q 27: no extended mission
      {20, 30, 3, 30},  // q 10, the cloak: never acted on
      {20, 31, 3, 9},   // q 11 goes back to the host
      {20, 29, 3, 9},   // q 9 of a race-3 ship
      {20, 29, 4, 29},  // q 9 of another race does nothing
      {35, 46, 3, 9},   // with another start, 46 is q 11
      {20, 46, 3, 46},  // q 26: a transfer, not the handover
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ConfigBlock config = MissionConfig();
    config.ExtendedMissionsStartAt = static_cast<int16_t>(c.Start);
    WriteMissionGame(folder, config, {});
    const ShipRecord before = MissionShip(4, c.Owner, c.Mission);
    PlaceShip(folder, before);
    RunState run = LoadMissionRun(folder);
    RunPasses(run, 1, 6);
    ShipRecord expected = before;
    expected.Mission = static_cast<int16_t>(c.After);
    EXPECT_EQ(BytesAt(folder.File("SHIP.HST"), ShipOffset(4), kShipRecordSize), Bytes(expected))
        << "start " << c.Start << " mission " << c.Mission;
    EXPECT_EQ(run.World.ShipTable[4].Mission, c.After);
  }
  EXPECT_EQ(MissionPass(26), 2);
  EXPECT_EQ(MissionPass(10), 0);
  EXPECT_EQ(MissionPass(27), 0);
  EXPECT_EQ(MissionPass(-1), 0);
}

TEST(DispatcherTest, HandoverUnderSraceAndOnlyInItsPass) {
  TempFolder folder;
  WriteMissionGame(folder, MissionConfig(), {}, 2);
  PlaceShip(folder, MissionShip(1, 3, 29));
  PlaceShip(folder, MissionShip(2, 3, 31));
  RunState run = LoadMissionRun(folder, kHostSrace);
  run.World.PlayerRace[3] = 3;
  RunPasses(run, 2, 5);  // neither pass 1 (mission 11) nor pass 6 (mission 9)
  EXPECT_EQ(GetShip(folder, 1).Mission, 29);
  EXPECT_EQ(GetShip(folder, 2).Mission, 31);
  RunPasses(run, 1, 1);
  EXPECT_EQ(GetShip(folder, 2).Mission, 1);
  EXPECT_EQ(GetShip(folder, 1).Mission, 29);
  RunPasses(run, 6, 6);
  EXPECT_EQ(GetShip(folder, 1).Mission, 1);
  EXPECT_EQ(GetShip(folder, 1).InterceptTarget, 17);
  EXPECT_EQ(GetShip(folder, 1).TowTarget, 5);
}

// Host mine laying (3, and 9 for race 7) becomes missions S + 1 and S + 2 and lays in
// the same pass; with LayMines off the host keeps it.
TEST(DispatcherTest, HostMineLayingIsTakenOver) {
  struct Case {
    int Owner, Mission, LayMines, After, I, T, Units, Kind, Ammunition;
  } const cases[] = {
      {2, 3, 1, 21, 20, 2, 250, 0, 30},  // MDH of 40 gives I = 20, MDH of 20 lays 10
      {7, 9, 1, 22, 20, 7, 250, 1, 30},  // race 7: web mines
      {3, 9, 1, 9, 17, 5, 0, 0, 40},     // other races' mission 9 is not mine laying
      {2, 3, 0, 3, 17, 5, 0, 0, 40},     // LayMines off
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ConfigBlock config = MissionConfig();
    config.LayMines = static_cast<int16_t>(c.LayMines);
    WriteMissionGame(folder, config, {{152, 1}, {168, 150}});
    ShipRecord ship = MissionShip(6, c.Owner, c.Mission);
    SetFieldText(ship.FriendlyCode, "MDH");
    ship.TorpedoType = 5;
    ship.TorpedoLaunchers = 2;
    ship.Ammunition = 40;
    SetFieldText(ship.Name, "Layer");
    PlaceShip(folder, ship);
    RunState run = LoadMissionRun(folder);
    std::string screen;
    testing::ConsoleCapture console;
    RunMissionPass(run, 3);
    screen = console.Text();
    EXPECT_NE(screen.find("(3/6): secondary missions..."), std::string::npos);
    const ShipRecord after = GetShip(folder, 6);
    EXPECT_EQ(after.Mission, c.After) << "owner " << c.Owner;
    EXPECT_EQ(after.InterceptTarget, c.I) << "owner " << c.Owner;
    EXPECT_EQ(after.TowTarget, c.T) << "owner " << c.Owner;
    EXPECT_EQ(after.Ammunition, c.Ammunition) << "owner " << c.Owner;
    const MinefieldRecord field = GetMinefield(folder, 1);
    EXPECT_EQ(field.Units, c.Units);
    if (c.Units == 0) {
      EXPECT_TRUE(QueuedFor(folder, c.Owner).empty());
      continue;
    }
    EXPECT_EQ(field.Owner, c.Owner);
    EXPECT_EQ(field.Kind, c.Kind);
    EXPECT_EQ(field.X, 1006);
    const std::vector<std::string> reports = QueuedFor(folder, c.Owner);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::string("(-m0001)Starship: Layer               \r\nWe have laid ") +
                              (c.Kind ? "web mines" : "normal mines") +
                              "\r\ninto the field at ( 1006 , 1100 ).\r\n"
                              " 250 mine units were added.\r\n"
                              "Minefield ID# 1\r\nnow holds 250 units,\r\nradius 15 light years.\r\n");
  }
}

TEST(DispatcherTest, MissionSwitches) {
  RunState run;
  run.World.PlayerRace[3] = 3;
  run.World.PlayerRace[4] = 4;
  run.Config.ExtendedMissions = 1;  // every mission switch off
  for (int q = -1; q <= 27; ++q) {
    const bool expected = q == 5 || q == 9 || q == 11 || q == 12 || q == 22;
    EXPECT_EQ(MissionSwitchOn(run, q, 3), expected) << "q " << q;
  }
  EXPECT_FALSE(MissionSwitchOn(run, 9, 4));
  run.Config.TransferFighters = 1;
  EXPECT_TRUE(MissionSwitchOn(run, 7, 4));
  EXPECT_TRUE(MissionSwitchOn(run, 26, 4));
  run.Config.SweepMines = -1;  // negative is off
  EXPECT_FALSE(MissionSwitchOn(run, 20, 4));
  run.World.HostConfig[290] = 1;
  EXPECT_TRUE(MissionSwitchOn(run, 19, 4));
}

TEST(DispatcherTest, FighterCostByRace) {
  RunState run;
  for (int i = 0; i < 8; ++i) {
    run.Config.FighterTritanium[i] = static_cast<int16_t>(10 + i);
    run.Config.FighterDuranium[i] = static_cast<int16_t>(20 + i);
    run.Config.FighterMolybdenum[i] = static_cast<int16_t>(30 + i);
    run.Config.FighterSupplies[i] = static_cast<int16_t>(40 + i);
    run.Config.FighterMegacredits[i] = static_cast<int16_t>(50 + i);
  }
  struct Case {
    int Owner, Race, Word, WordValue, BuildFighters;
    bool Builds;
    UnitCost Cost;
  } const cases[] = {
      {10, 10, 132, 1, 0, true, {3, 0, 2, 5, 0}},
      {10, 10, 132, 0, 1, false, {}},  // BuildFighters does not matter for race 10
      {10, 10, 134, 1, 1, false, {}},  // the word of race 11
      {11, 11, 134, 2, 0, true, {3, 0, 2, 5, 0}},
      {9, 9, 136, 1, 0, true, {3, 0, 2, 5, 0}},
      {9, 9, 136, -1, 1, false, {}},
      {3, 3, 132, 1, 1, true, {12, 22, 32, 42, 52}},  // the owner's slot
      {3, 3, 132, 1, 0, false, {}},
      {10, 2, 132, 1, 1, false, {}},  // player 10 of race 2: no slot for him
  };
  for (const Case& c : cases) {
    run.World.HostConfig.fill(0);
    run.World.HostConfig[static_cast<size_t>(c.Word)] = static_cast<uint8_t>(c.WordValue & 0xFF);
    run.World.HostConfig[static_cast<size_t>(c.Word + 1)] = static_cast<uint8_t>((c.WordValue >> 8) & 0xFF);
    run.Config.BuildFighters = static_cast<int16_t>(c.BuildFighters);
    run.World.PlayerRace[static_cast<size_t>(c.Owner)] = static_cast<int16_t>(c.Race);
    UnitCost cost;
    EXPECT_EQ(FighterBuildCost(run, c.Owner, cost), c.Builds) << "owner " << c.Owner << " word " << c.Word;
    if (!c.Builds) continue;
    EXPECT_EQ(cost.Tritanium, c.Cost.Tritanium);
    EXPECT_EQ(cost.Duranium, c.Cost.Duranium);
    EXPECT_EQ(cost.Molybdenum, c.Cost.Molybdenum);
    EXPECT_EQ(cost.Supplies, c.Cost.Supplies);
    EXPECT_EQ(cost.Megacredits, c.Cost.Megacredits);
  }
}

}  // namespace
}  // namespace ox
