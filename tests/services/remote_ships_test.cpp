// Remote ship control on small game folders: the ships handed to their controllers in
// phase 3 and back in phase 1 (SHIP.HST, SHIPXY.HST, REMOTE2.HST, the universe table),
// the remote-ships report in the message queue, and the faults logged per ship.
#include "services/remote_ships.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/fixture.h"
#include "core/records.h"
#include "core/universe.h"
#include "formats/config_block.h"
#include "lib/game_writer.h"
#include "support/console_capture.h"
#include "support/run_loader.h"

namespace ox {
namespace {

using namespace fixture;

using Grant = RemoteGrant;

struct RemoteGame {
  std::vector<int> Active{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  std::array<int16_t, 12> Alliances{};  // [p]: player p's mask
  std::vector<ShipRecord> Ships;        // written at their ShipId
  std::vector<Grant> Grants;
};

// A ship with a different value in every field, so that a moved or lost byte shows.
ShipRecord Ship(int id, int owner, const std::string& name) {
  ShipRecord s;
  s.ShipId = static_cast<int16_t>(id);
  s.Owner = static_cast<int16_t>(owner);
  SetFieldText(s.FriendlyCode, "q7z");
  s.Warp = 7;
  s.WaypointDx = -12;
  s.WaypointDy = 33;
  s.X = static_cast<int16_t>(1200 + id);
  s.Y = static_cast<int16_t>(1300 + 2 * id);
  s.EngineType = 5;
  s.HullType = 15;
  s.BeamType = 4;
  s.BeamCount = 3;
  s.TorpedoType = 6;
  s.Ammunition = 21;
  s.TorpedoLaunchers = 2;
  s.Mission = 9;
  s.PrimaryEnemy = 8;
  s.Damage = 11;
  s.Crew = static_cast<int16_t>(100 + id);
  s.Colonists = 13;
  SetFieldText(s.Name, name);
  s.Neutronium = 140;
  s.Tritanium = 15;
  s.Duranium = 16;
  s.Molybdenum = 17;
  s.Supplies = 18;
  s.UnloadToPlanet = {1, 2, 3, 4, 5, 6, 7};
  s.TransferToShip = {8, 9, 10, 11, 12, 13, 14};
  s.InterceptTarget = 19;
  s.Megacredits = 321;
  return s;
}

constexpr int16_t kFourthWord = 0x3A5C;  // SHIPXY's fourth word, never written by the add-on

void WriteRemoteGame(const TempFolder& folder, const RemoteGame& game) {
  GameSpec setup;
  setup.Planets = 10;
  setup.Ships = 0;
  setup.Minefields = 0;
  setup.BasesPerPlayer = 0;
  setup.ActivePlayers = game.Active;
  setup.CommandMessages = false;
  setup.PlayerMessages = false;
  WriteGameFolder(folder.Path, setup);
  ConfigBlock config = NewConfig();
  config.RemoteShipControl = 1;
  WriteBytes(folder.File("ORBITAX.HST"), EncodeConfig(config));
  for (int p = 1; p <= 11; ++p) PutAllianceMask(folder, p, game.Alliances[static_cast<size_t>(p)]);
  for (const ShipRecord& s : game.Ships) {
    PutShip(folder, s.ShipId, s);
    PutShipPosition(folder, s.ShipId, {s.X, s.Y, s.Owner, kFourthWord});
  }
  WriteRemoteTables(folder, game.Grants);
}

// A run of the given phase, loaded the way the driver loads it.
RunState LoadRun(const TempFolder& folder, int phase) { return testing::LoadedRun(GameFolderOf(folder), phase); }

void Quietly(RunState& run, void (*service)(RunState&, int), int step) {
  testing::ConsoleCapture console;
  service(run, step);
}

Grant TablesOf(const TempFolder& folder, int ship) {
  return {ship, WordAt(folder.File("REMOTE2.HST"), 2 * (ship - 1)),
          WordAt(folder.File("REMOTE2.HST"), 1998 + 2 * (ship - 1))};
}

std::string NameOf(const ShipRecord& s) { return FieldText(s.Name); }

// A ship name as its 20-character field holds it.
std::string Padded(std::string name) {
  name.resize(20, ' ');
  return name;
}

// A ship of player 3 granted to his ally 5 goes to 5 in phase 3, marked with 3's code,
// comes back in phase 1 with the mark, and the next phase 3 marks it once again.
TEST(RemoteShips, GrantedShipGoesToItsControllerAndBack) {
  TempFolder folder;
  RemoteGame game;
  game.Alliances[3] = 1 << 4;  // 3 counts 5 as an ally
  game.Ships = {Ship(7, 3, "Long Range Scout 12a"), Ship(8, 3, "Keeps her name")};
  game.Grants = {{7, 3, 5}};
  WriteRemoteGame(folder, game);
  const std::vector<uint8_t> shipFileBefore = ReadBytes(folder.File("SHIP.HST"));

  ShipRecord lent = game.Ships[0];
  lent.Owner = 5;
  SetFieldText(lent.Name, "LONG RANGE SCOUT 1*3");
  std::vector<uint8_t> expected = shipFileBefore;
  const std::vector<uint8_t> lentBytes = Bytes(lent);
  std::copy(lentBytes.begin(), lentBytes.end(), expected.begin() + ShipOffset(7));

  {
    RunState run = LoadRun(folder, 3);
    Quietly(run, RemoteShips, 2);
    EXPECT_EQ(ReadBytes(folder.File("SHIP.HST")), expected);
    EXPECT_EQ(GetShipPosition(folder, 7), (ShipPosition{lent.X, lent.Y, 5, kFourthWord}));
    EXPECT_EQ(GetShipPosition(folder, 8), (ShipPosition{game.Ships[1].X, game.Ships[1].Y, 3, kFourthWord}));
    EXPECT_EQ(run.World.ShipTable[7].Owner, 5);
    EXPECT_EQ(run.World.ShipTable[7].X, lent.X);
    EXPECT_EQ(TablesOf(folder, 7).GrantedBy, 3);
    EXPECT_EQ(TablesOf(folder, 7).ControlledBy, 5);
    EXPECT_EQ(TablesOf(folder, 8).GrantedBy, 3);  // every ship's owner is written into table A
    EXPECT_EQ(TablesOf(folder, 8).ControlledBy, 0);
    EXPECT_EQ(run.ErrorCount, 0);
  }
  {
    RunState run = LoadRun(folder, 1);
    Quietly(run, RemoteShips, 1);
    ShipRecord back = lent;
    back.Owner = 3;
    EXPECT_EQ(Bytes(GetShip(folder, 7)), Bytes(back));  // the mark stays
    EXPECT_EQ(GetShipPosition(folder, 7).Owner, 3);
    EXPECT_EQ(run.World.ShipTable[7].Owner, 3);
    EXPECT_EQ(TablesOf(folder, 7).ControlledBy, 5);
  }
  {
    RunState run = LoadRun(folder, 3);
    Quietly(run, RemoteShips, 2);
    EXPECT_EQ(ReadBytes(folder.File("SHIP.HST")), expected);
  }
}

// Phase 3: what happens to a ship that is not (or no longer) handed over.
TEST(RemoteShips, HandOverLapsesAndResets) {
  struct Case {
    const char* What;
    int Owner;  // in SHIP.HST
    Grant Before;
    int16_t OwnersAllies;  // the mask of the owner in SHIP.HST
    const char* Name;
    int OwnerAfter;
    const char* NameAfter;
    Grant After;
  };
  const Case cases[] = {
      {"alliance ended", 3, {1, 3, 5}, 0, "Frigate", 3, "Frigate", {1, 3, 0}},
      {"controller is the owner", 3, {1, 3, 3}, 1 << 4, "Frigate", 3, "Frigate", {1, 3, 0}},
      {"controller beyond the players", 3, {1, 3, 12}, -1, "Frigate", 3, "Frigate", {1, 3, 0}},
      {"changed hands", 4, {1, 3, 5}, 1 << 4, "Frigate", 4, "Frigate", {1, 4, 0}},
      {"destroyed", 0, {1, 3, 5}, 1 << 4, "", 0, "", {1, 0, 0}},
      {"never granted", 3, {1, 0, 0}, 1 << 4, "Frigate", 3, "Frigate", {1, 3, 0}},
      {"old mark comes off, case kept", 3, {1, 0, 0}, 0, "Old Frigate Namexy*a", 3, "Old Frigate Namexy", {1, 3, 0}},
      {"a star elsewhere stays", 3, {1, 0, 0}, 0, "Old Frigate Name*a", 3, "Old Frigate Name*a", {1, 3, 0}},
      {"mark of player 11", 4, {1, 0, 0}, 0, "Frigate           *B", 4, "Frigate", {1, 4, 0}},
      {"a star without a code stays", 3, {1, 0, 0}, 0, "Frigate           *C", 3, "Frigate           *C", {1, 3, 0}},
      {"player 11 lends to 10", 11, {1, 11, 10}, 1 << 9, "Frigate", 10, "FRIGATE           *B", {1, 11, 10}},
      {"mark renewed", 3, {1, 3, 10}, 1 << 9, "Frigate           *7", 10, "FRIGATE           *3", {1, 3, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    RemoteGame game;
    if (c.Owner >= 1) game.Alliances[static_cast<size_t>(c.Owner)] = c.OwnersAllies;
    game.Ships = {Ship(1, c.Owner, c.Name)};
    game.Grants = {c.Before};
    WriteRemoteGame(folder, game);
    RunState run = LoadRun(folder, 3);
    Quietly(run, RemoteShips, 2);
    const ShipRecord after = GetShip(folder, 1);
    EXPECT_EQ(after.Owner, c.OwnerAfter);
    EXPECT_EQ(NameOf(after), Padded(c.NameAfter));
    EXPECT_EQ(GetShipPosition(folder, 1).Owner, c.OwnerAfter);
    EXPECT_EQ(run.World.ShipTable[1].Owner, c.OwnerAfter);
    EXPECT_EQ(TablesOf(folder, 1).GrantedBy, c.After.GrantedBy);
    EXPECT_EQ(TablesOf(folder, 1).ControlledBy, c.After.ControlledBy);
  }
}

// Phase 1: lent ships go back, whatever the switch says; a ship of a player who left
// the game is emptied.
TEST(RemoteShips, GiveBack) {
  struct Case {
    const char* What;
    int Owner;
    Grant Tables;
    bool OwnerActive;
    int OwnerAfter;
  };
  const Case cases[] = {
      {"back to the owner", 5, {1, 3, 5}, true, 3},           {"owner left the game", 5, {1, 3, 5}, false, 0},
      {"destroyed while lent", 0, {1, 3, 5}, true, 0},        {"nothing granted", 5, {1, 0, 0}, true, 5},
      {"table A beyond the players", 5, {1, 12, 5}, true, 5}, {"already with its owner", 3, {1, 3, 5}, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    RemoteGame game;
    if (!c.OwnerActive) game.Active = {1, 2, 4, 5};
    game.Ships = {Ship(1, c.Owner, "Lent Cruiser     *3")};
    game.Grants = {c.Tables};
    WriteRemoteGame(folder, game);
    const std::vector<uint8_t> remoteBefore = ReadBytes(folder.File("REMOTE2.HST"));
    RunState run = LoadRun(folder, 1);
    Quietly(run, RemoteShips, 1);
    const ShipRecord after = GetShip(folder, 1);
    ShipRecord expected = game.Ships[0];
    if (c.OwnerAfter == 0 && c.Owner != 0) {
      ClearShipRecord(expected);
      EXPECT_EQ(GetShipPosition(folder, 1), (ShipPosition{0, 0, 0, kFourthWord}));
      EXPECT_EQ(run.World.ShipTable[1].X, 0);
    } else {
      expected.Owner = static_cast<int16_t>(c.OwnerAfter);
      EXPECT_EQ(GetShipPosition(folder, 1), (ShipPosition{expected.X, expected.Y, expected.Owner, kFourthWord}));
    }
    EXPECT_EQ(Bytes(after), Bytes(expected));
    EXPECT_EQ(run.World.ShipTable[1].Owner, c.OwnerAfter);
    EXPECT_EQ(ReadBytes(folder.File("REMOTE2.HST")), remoteBefore);  // step 1 only reads the tables
  }
}

// A fault on one ship is logged with that ship and the next ship is still handled;
// what was written before the fault stays.
TEST(RemoteShips, FaultIsLoggedPerShip) {
  TempFolder folder;
  RemoteGame game;
  game.Alliances[3] = 1 << 4;
  game.Ships = {Ship(7, 3, "First"), Ship(9, 3, "Second")};
  game.Grants = {{7, 3, 5}, {9, 3, 5}};
  WriteRemoteGame(folder, game);
  RunState run = LoadRun(folder, 3);
  std::filesystem::remove(folder.File("SHIPXY.HST"));
  std::filesystem::create_directory(folder.File("SHIPXY.HST"));  // every position write fails
  std::filesystem::remove(folder.File("ORBIXERR.LOG"));
  Quietly(run, RemoteShips, 2);
  EXPECT_EQ(run.ErrorCount, 2);
  EXPECT_EQ(Lines(folder.File("ORBIXERR.LOG")),
            (std::vector<std::string>{"Error 75 in [REMOTE CONTROL] Ship 7", "Error 75 in [REMOTE CONTROL] Ship 9"}));
  // SHIP.HST and SHIPXY.HST change together or not at all: the ships stay with 3.
  EXPECT_EQ(GetShip(folder, 7).Owner, 3);
  EXPECT_EQ(GetShip(folder, 9).Owner, 3);
}

std::string ReportHeader(int player) {
  return "(-a00" + std::string(player < 10 ? "0" : "") + std::to_string(player) +
         ")<<< Remote Ships >>>\r\n\r\n ID#  Starship name        Owner Remote\r\n"
         "---------------------------------------\r\r";
}

// Everybody gets the ships he granted or controls, fourteen lines to a message.
TEST(RemoteShipsReport, FourteenLinesToAMessage) {
  TempFolder folder;
  RemoteGame game;
  game.Active = {2, 3, 5, 10, 11};
  for (int s = 1; s <= 15; ++s) {
    game.Ships.push_back(Ship(s, 5, "Ship " + std::to_string(s)));
    game.Grants.push_back({s, 3, 5});
  }
  game.Ships.push_back(Ship(120, 10, "TENS SHIP         *B"));
  game.Grants.push_back({120, 11, 10});
  game.Ships.push_back(Ship(130, 2, "NOT LENT"));
  game.Grants.push_back({130, 2, 0});
  WriteRemoteGame(folder, game);
  RunState run = LoadRun(folder, 3);
  testing::ConsoleCapture console;
  RemoteShipsReport(run);

  auto line = [](const std::string& id, const std::string& name, const std::string& owners) {
    return id + Padded(name) + owners + "\r";
  };
  std::string first = ReportHeader(3), last = ReportHeader(3);
  for (int s = 1; s <= 14; ++s)
    first += line(s < 10 ? " " + std::to_string(s) + "    " : " " + std::to_string(s) + "   ",
                  "Ship " + std::to_string(s), "     3    5");
  last += line(" 15   ", "Ship 15", "     3    5");
  const std::string tens = ReportHeader(10) + line(" 120  ", "TENS SHIP         *B", "     11    10");
  const std::string elevens = ReportHeader(11) + line(" 120  ", "TENS SHIP         *B", "     11    10");
  std::string fivesFirst = first, fivesLast = last;
  fivesFirst.replace(0, ReportHeader(3).size(), ReportHeader(5));
  fivesLast.replace(0, ReportHeader(3).size(), ReportHeader(5));

  std::vector<std::pair<int, std::string>> got;
  for (const QueueEntry& m : ReadQueue(folder)) got.emplace_back(m.Recipient, m.Text);
  const std::vector<std::pair<int, std::string>> want = {{3, first},     {3, last},  {5, fivesFirst},
                                                         {5, fivesLast}, {10, tens}, {11, elevens}};
  EXPECT_EQ(got, want);
}

// A ship name with a CR (or any control character) cannot start a line of its own in
// the other player's report: it shows as blanks there.
TEST(RemoteShipsReport, ControlCharactersOfANameShowAsBlanks) {
  TempFolder folder;
  RemoteGame game;
  game.Active = {3, 5};
  game.Ships.push_back(Ship(7, 5, std::string("AB\r(-a0005)FAKE\n\t")));
  game.Grants.push_back({7, 3, 5});
  WriteRemoteGame(folder, game);
  RunState run = LoadRun(folder, 3);
  testing::ConsoleCapture console;
  RemoteShipsReport(run);
  const std::string line = " 7    " + Padded("AB (-a0005)FAKE  ") + "     3    5" + "\r";
  std::vector<std::pair<int, std::string>> got;
  for (const QueueEntry& m : ReadQueue(folder)) got.emplace_back(m.Recipient, m.Text);
  const std::vector<std::pair<int, std::string>> want = {{3, ReportHeader(3) + line}, {5, ReportHeader(5) + line}};
  EXPECT_EQ(got, want);
}

// A queue that cannot take a message: each failed message is logged with the last
// ship it lists, and the report goes on.
TEST(RemoteShipsReport, QueueFaultsAreLogged) {
  TempFolder folder;
  RemoteGame game;
  game.Active = {3, 5};
  for (int s = 1; s <= 15; ++s) {
    game.Ships.push_back(Ship(s, 5, "Ship"));
    game.Grants.push_back({s, 3, 5});
  }
  WriteRemoteGame(folder, game);
  RunState run = LoadRun(folder, 3);
  PutWordAt(folder.File("MESSPNT.TMP"), 0, -1);  // a broken index
  std::filesystem::remove(folder.File("ORBIXERR.LOG"));
  testing::ConsoleCapture console;
  RemoteShipsReport(run);
  EXPECT_EQ(run.ErrorCount, 4);
  EXPECT_EQ(Lines(folder.File("ORBIXERR.LOG")),
            (std::vector<std::string>{"Error 75 in [REMOTE CONTROL] Ship 14", "Error 75 in [REMOTE CONTROL] Ship 15",
                                      "Error 75 in [REMOTE CONTROL] Ship 14", "Error 75 in [REMOTE CONTROL] Ship 15"}));
}

}  // namespace
}  // namespace ox
