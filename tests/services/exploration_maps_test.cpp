// Exploration maps on small game folders: which planets each player discovers, what
// allies share, OXEXPMAP.HST and every active player's XYPLANn.DAT byte for byte.
#include "services/exploration_maps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "core/config.h"
#include "core/fixture.h"
#include "core/records.h"
#include "core/universe.h"
#include "formats/config_block.h"
#include "lib/game_writer.h"
#include "platform/clock.h"
#include "support/console_capture.h"
#include "support/run_loader.h"

namespace ox {
namespace {

using namespace fixture;

struct Place {
  int Id;
  int16_t X, Y;
  int16_t Owner;
};

using Grant = RemoteGrant;

struct MapGame {
  std::vector<int> Active;
  std::array<int16_t, 12> Alliances{};  // [p]: player p's mask
  std::vector<Place> Planets;           // every other planet lies at (0, 0), unowned
  std::vector<Place> Ships;
  std::vector<Grant> Grants;
  int16_t LongRange = 100;  // HCONFIG.HST word 156
  ConfigBlock Config = [] {
    ConfigBlock c = NewConfig();
    c.ExplorationMaps = 1;
    c.RandomScan = 0;
    c.LowScanRange = 50;
    c.ShareAllied = 0;
    c.ShareScanned = 0;
    return c;
  }();
  std::vector<uint8_t> OldMap;  // OXEXPMAP.HST before the run; none when empty
};

void WriteMapGame(const TempFolder& folder, const MapGame& game) {
  GameSpec setup;
  setup.Planets = 10;
  setup.Ships = 0;
  setup.Minefields = 0;
  setup.BasesPerPlayer = 0;
  setup.ActivePlayers = game.Active;
  setup.CommandMessages = false;
  setup.PlayerMessages = false;
  WriteGameFolder(folder.Path, setup);
  WriteBytes(folder.File("ORBITAX.HST"), EncodeConfig(game.Config));
  PutWordAt(folder.File("HCONFIG.HST"), 156, game.LongRange);
  for (int p = 1; p <= 11; ++p) PutAllianceMask(folder, p, game.Alliances[static_cast<size_t>(p)]);
  WriteBytes(folder.File("XYPLAN.HST"), std::vector<uint8_t>(3000, 0));
  for (int n = 1; n <= 10; ++n) PutWordAt(folder.File("PDATA.HST"), PdataOffset(n), 0);
  for (const Place& p : game.Planets) {
    PutPlanetPosition(folder, p.Id, {p.X, p.Y, 0});
    PutWordAt(folder.File("PDATA.HST"), PdataOffset(p.Id), p.Owner);
  }
  for (const Place& s : game.Ships) PutShip(folder, s.Id, MakeShip(s.Id, s.Owner, s.X, s.Y, "abc"));
  WriteRemoteTables(folder, game.Grants);
  if (!game.OldMap.empty()) WriteBytes(folder.File("OXEXPMAP.HST"), game.OldMap);
}

// A phase 3 run loaded the way the driver loads it; the random source is seeded.
RunState LoadRun(const TempFolder& folder, uint64_t seed = 1) {
  return testing::LoadedRun(GameFolderOf(folder), 3, kHostPlain, seed);
}

void UpdateQuietly(RunState& run) {
  testing::ConsoleCapture console;
  UpdateExplorationMaps(run);
}

// The bytes of planets 1..count in player p's row of OXEXPMAP.HST, '.' for a zero.
std::string Row(const TempFolder& folder, int p, int count) {
  const std::vector<uint8_t> map = ReadBytes(folder.File("OXEXPMAP.HST"));
  std::string row;
  for (int c = 1; c <= count; ++c) {
    const uint8_t b = map.at(static_cast<size_t>((p - 1) * 500 + c - 1));
    row += b == 0 ? '.' : static_cast<char>(b);
  }
  return row;
}

void SetMapByte(std::vector<uint8_t>& map, int player, int planet, char letter) {
  map[static_cast<size_t>((player - 1) * 500 + planet - 1)] = static_cast<uint8_t>(letter);
}

// First and later runs with RandomScan off: own planets, what lies within the long
// range of a planet or a ship (exactly at it, not beyond), what the old map knew, and
// the files of the active players only.
TEST(UpdateExplorationMaps, DiscoveriesAndFiles) {
  TempFolder folder;
  MapGame game;
  game.Active = {1, 2, 10};
  game.Planets = {
      {1, 1000, 1000, 1},   // player 1's
      {2, 1100, 1000, 0},   // exactly 100 from planet 1
      {3, 1100, 1001, 0},   // a little beyond
      {4, 2060, 2080, 0},   // exactly 100 from ship 5
      {5, 3000, 3000, 2},   // player 2's, far from everything
      {6, 5000, 5000, 4},   // inactive player 4's
      {7, 1000, 1040, 10},  // player 10's, 40 from planet 1
      {8, 8000, 8000, 2},   // player 1 owned it once
      {9, 9000, 9000, 0},  {10, 9500, 9500, 0},
  };
  game.Ships = {{5, 2000, 2000, 1}};
  game.OldMap.assign(5500, 0);
  SetMapByte(game.OldMap, 1, 8, 'M');   // kept after the planet was lost
  SetMapByte(game.OldMap, 1, 10, 'C');  // shared last turn
  SetMapByte(game.OldMap, 1, 3, 'X');   // no letter of the map: undiscovered
  SetMapByte(game.OldMap, 4, 9, 'S');   // an inactive player's row is kept as it is
  SetMapByte(game.OldMap, 11, 2, 'Q');
  WriteMapGame(folder, game);
  RunState run = LoadRun(folder);
  UpdateQuietly(run);

  std::vector<uint8_t> expectedMap = game.OldMap;
  for (const auto& [player, planet, letter] : std::vector<std::tuple<int, int, char>>{
           {1, 1, 'M'}, {1, 2, 'S'}, {1, 4, 'S'}, {1, 7, 'S'}, {2, 5, 'M'}, {2, 8, 'M'}, {10, 7, 'M'}, {10, 1, 'S'}})
    SetMapByte(expectedMap, player, planet, letter);
  EXPECT_EQ(ReadBytes(folder.File("OXEXPMAP.HST")), expectedMap);

  // XYPLANn.DAT: x, y or 9999, and a zero word, for all 500 planets.
  auto positions = [&](const std::vector<int>& known) {
    std::vector<uint8_t> bytes(3000, 0);
    for (int c = 1; c <= 500; ++c) {
      int16_t x = 0, y = 0;
      for (const Place& p : game.Planets)
        if (p.Id == c) x = p.X, y = p.Y;
      const bool isKnown = std::find(known.begin(), known.end(), c) != known.end();
      PutWord(bytes.data() + 6 * (c - 1), x);
      PutWord(bytes.data() + 6 * (c - 1) + 2, isKnown ? y : int16_t{9999});
    }
    return bytes;
  };
  EXPECT_EQ(ReadBytes(folder.File("XYPLAN1.DAT")), positions({1, 2, 4, 7, 8, 10}));
  EXPECT_EQ(ReadBytes(folder.File("XYPLAN2.DAT")), positions({5, 8}));
  EXPECT_EQ(ReadBytes(folder.File("XYPLAN10.DAT")), positions({1, 7}));
  for (const char* absent : {"XYPLAN4.DAT", "XYPLAN11.DAT", "XYPLAN3.DAT"})
    EXPECT_FALSE(Exists(folder.File(absent))) << absent;

  const std::vector<std::string> log = Lines(folder.File("HOST.LOG"));
  const std::vector<std::string> tail(log.end() - 6, log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "   Exploration Maps: loading scanned planets...",
                      "                     scanning for new planets...",
                      "                     saving scanned planets...",
                      "                     writing XYPLAN1.DAT file...",
                      "                     writing XYPLAN2.DAT file...",
                      "                     writing XYPLAN10.DAT file...",
                  }));
}

TEST(ScanRangesFor, AntiScanShrinksBothRanges) {
  struct Case {
    int16_t RandomScan;
    int Owner;
    int16_t AntiScan;  // of the owner
    int Near, Far;
  };
  const Case cases[] = {
      {1, 3, 10, 90, 180},                          // H 200, LowScanRange 100
      {1, 3, 33, 67, 134},                          // whole division
      {1, 11, 80, 20, 40},   {1, 0, 10, 100, 200},  // an unowned planet
      {1, 12, 10, 100, 200},                        // an owner no player has
      {0, 3, 10, 100, 200},                         // anti-scan counts only with RandomScan
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Owner << " " << c.AntiScan);
    RunState run;
    PutWord(run.World.HostConfig.data() + 156, 200);
    run.Config.LowScanRange = 100;
    run.Config.RandomScan = c.RandomScan;
    run.Config.AntiScan.fill(55);
    if (c.Owner >= 1 && c.Owner <= 11) run.Config.AntiScan[static_cast<size_t>(c.Owner - 1)] = c.AntiScan;
    const ScanRange range = ScanRangesFor(run, c.Owner);
    EXPECT_EQ(range.Near, c.Near);
    EXPECT_EQ(range.Far, c.Far);
  }
}

TEST(ScanChance, SquareOfTheShareLeftToFar) {
  struct Case {
    float Distance;
    int Near, Far, Chance;
  };
  const Case cases[] = {{135, 90, 180, 25}, {90, 90, 180, 100}, {180, 90, 180, 0},   {120, 100, 200, 64},
                        {199, 100, 200, 0}, {175, 100, 200, 6}, {125, 100, 200, 56}, {105, 100, 200, 90}};
  for (const Case& c : cases) EXPECT_EQ(ScanChance(c.Distance, c.Near, c.Far), c.Chance) << c.Distance;
}

// RandomScan on: one draw per scan in the band between near and far, none inside near
// or beyond far, in planet order; the result of each draw decides its planet.
TEST(UpdateExplorationMaps, ChanceDrawsInPlanetOrder) {
  struct Target {
    int Planet;
    int16_t X;
    int Chance;  // -1: no draw, discovered; -2: no draw, not discovered
  };
  // Player 1's planet 1 at (1000, 1000) is the only scanner; H 200, LowScanRange 100.
  const Target targets[] = {{2, 1150, 25}, {3, 1050, -1},  {4, 1120, 64}, {5, 1250, -2},
                            {6, 1199, 0},  {7, 1100, 100}, {8, 1075, 25}};
  MapGame game;
  game.Active = {1};
  game.LongRange = 200;
  game.Config.RandomScan = 1;
  game.Config.LowScanRange = 100;
  game.Config.AntiScan.fill(0);
  game.Config.AntiScan[1] = 50;  // planet 8 belongs to player 2 (not in the game): near 50, far 100
  game.Planets = {{1, 1000, 1000, 1}};
  for (const Target& t : targets)
    game.Planets.push_back({t.Planet, t.X, 1000, static_cast<int16_t>(t.Planet == 8 ? 2 : 0)});

  int seen = 0, missed = 0;
  for (uint64_t seed : {7u, 8u, 9u, 10u}) {
    SCOPED_TRACE(seed);
    TempFolder folder;
    WriteMapGame(folder, game);
    RunState run = LoadRun(folder, seed);
    UpdateQuietly(run);
    RandomSource dice = RandomSourceFromSeed(seed);
    std::string expected = "M";
    for (const Target& t : targets) {
      bool found = t.Chance == -1;
      if (t.Chance >= 0) found = static_cast<int>(NextUniform(dice) * 99 + 1) <= t.Chance;
      expected += found ? 'S' : '.';
      if (t.Chance > 0 && t.Chance < 100) (found ? seen : missed)++;
    }
    EXPECT_EQ(Row(folder, 1, 8), expected);
    EXPECT_EQ(run.Random.State, dice.State);  // no draw more, no draw less
    EXPECT_FALSE(Exists(folder.File("XYPLAN2.DAT")));
  }
  EXPECT_GT(seen, 0);  // the seeds exercise both outcomes of the chance test
  EXPECT_GT(missed, 0);
}

// A lent ship draws for its controller only where he does not know the planet first hand.
TEST(UpdateExplorationMaps, LentShipDrawsOnlyForNews) {
  TempFolder folder;
  MapGame game;
  game.Active = {1, 2};
  game.LongRange = 200;
  game.Config.RandomScan = 1;
  game.Config.LowScanRange = 100;
  game.Config.AntiScan.fill(0);
  game.Planets = {{2, 1150, 1000, 0}, {3, 1000, 1150, 0}};  // both 150 away: chance 25
  game.Ships = {{30, 1000, 1000, 1}};
  game.Grants = {{30, 1, 2}};
  game.OldMap.assign(5500, 0);
  SetMapByte(game.OldMap, 1, 2, 'S');
  SetMapByte(game.OldMap, 1, 3, 'S');
  SetMapByte(game.OldMap, 2, 2, 'S');  // nothing new for player 2: no draw
  SetMapByte(game.OldMap, 2, 3, 'C');  // only shared: the ship scans, one draw
  WriteMapGame(folder, game);
  RunState run = LoadRun(folder, 5);
  UpdateQuietly(run);
  RandomSource dice = RandomSourceFromSeed(5);
  const bool found = static_cast<int>(NextUniform(dice) * 99 + 1) <= 25;
  EXPECT_EQ(Row(folder, 2, 3), std::string(".S") + (found ? 'S' : 'C'));
  EXPECT_EQ(run.Random.State, dice.State);
}

// A ship under remote control scans for its controller as well, also where its
// owner already knows the planet; never for a controller who left the game, and not
// once the ship belongs to somebody else.
TEST(UpdateExplorationMaps, RemoteControlledShipsScanForTheirControllers) {
  TempFolder folder;
  MapGame game;
  game.Active = {2, 5, 7};
  game.Planets = {
      {1, 5050, 5000, 0},  // 100 from planet 3, which finds it first for player 2
      {2, 5000, 5060, 0},  // player 2 knew it already
      {3, 4950, 5000, 2},  // player 2's own
      {4, 5000, 4910, 5},  // player 5's own, 90 from ship 20
      {5, 5030, 5030, 0},  // shared with player 5 last turn
      {6, 8050, 8000, 0},  // next to ship 22, now player 7's
      {7, 9050, 9000, 0},  // next to ship 23, lent to a player who left
  };
  game.Ships = {{20, 5000, 5000, 2}, {22, 8000, 8000, 7}, {23, 9000, 9000, 2}};
  game.Grants = {{20, 2, 5}, {22, 2, 5}, {23, 2, 9}};
  game.OldMap.assign(5500, 0);
  SetMapByte(game.OldMap, 2, 2, 'S');
  SetMapByte(game.OldMap, 5, 5, 'C');
  WriteMapGame(folder, game);
  RunState run = LoadRun(folder);
  UpdateQuietly(run);
  EXPECT_EQ(Row(folder, 2, 7), "SSMSS.S");
  EXPECT_EQ(Row(folder, 5, 7), "SSSMS..");
  EXPECT_EQ(Row(folder, 7, 7), ".....S.");
  EXPECT_EQ(Row(folder, 9, 7), ".......");
}

// Sharing under each pair of switches: an ally's own planets as "A", what he scanned
// as "C", to active players his mask holds; a player's own planet stays "M", and a
// letter received is never passed on while a player's own scan always is.
TEST(UpdateExplorationMaps, SharingWithAllies) {
  struct Case {
    int16_t Allied, Scanned;
    std::array<const char*, 6> Rows;  // players 1, 3, 4, 5, 6, 7: planets 1..6
  };
  const Case cases[] = {
      {1, 1, {"ACM.CA", "MS..SM", "AC..CM", "AC.MCA", "......", "...AC."}},
      {1, 0, {"A.M..A", "MS..SM", "A....M", "A..MSA", "......", "...A.."}},
      {0, 1, {".CM.C.", "MS..SM", ".C..CM", ".C.MC.", "......", "....C."}},
      {0, 0, {"..M...", "MS..SM", ".....M", "...MS.", "......", "......"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Allied << c.Scanned);
    TempFolder folder;
    MapGame game;
    game.Active = {1, 3, 4, 5, 7};
    game.Alliances[3] = (1 << 0) | (1 << 3) | (1 << 4) | (1 << 5);  // 1, 4, 5 and 6 (not in the game)
    game.Alliances[5] = 1 << 6;                                     // 7
    game.Config.ShareAllied = c.Allied;
    game.Config.ShareScanned = c.Scanned;
    game.Planets = {
        {1, 1000, 1000, 3}, {2, 1080, 1000, 0}, {3, 3000, 3000, 1},
        {4, 5000, 5000, 5}, {5, 5050, 5000, 0}, {6, 7000, 7000, 4},
    };
    game.Ships = {{9, 5140, 5000, 3}};  // 90 from planet 5, 140 from planet 4
    game.OldMap.assign(5500, 0);
    SetMapByte(game.OldMap, 3, 6, 'M');  // player 3 owned planet 6 once
    WriteMapGame(folder, game);
    RunState run = LoadRun(folder);
    UpdateQuietly(run);
    const int players[] = {1, 3, 4, 5, 6, 7};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Row(folder, players[i], 6), c.Rows[i]) << "player " << players[i];
    const std::vector<std::string> log = Lines(folder.File("HOST.LOG"));
    const bool sharingLogged =
        std::find(log.begin(), log.end(), "                     sharing allied/scanned planets...") != log.end();
    EXPECT_EQ(sharingLogged, c.Allied > 0 || c.Scanned > 0);
  }
}

// The scans on many random maps, against the plain rule: every planet and ship of the
// player in the order of the slots, each scan in full, one draw per scan in the band.
// Scanners and planets lie on both sides of zero and across the whole reach, so that a
// search that passes over scanners out of reach (by squares of the map) must find, and
// draw, exactly what the plain rule does.
struct PlainScan {
  RandomSource Dice;
  ConfigBlock Config;
  int LongRange;
  bool Reaches(int16_t x, int16_t y, int16_t tx, int16_t ty, int owner) {
    ScanRange r{Config.LowScanRange, LongRange};
    if (IsPlayer(owner) && Config.RandomScan > 0) {
      const int seen = 100 - Config.AntiScan[static_cast<size_t>(owner - 1)];
      r = {seen * Config.LowScanRange / 100, seen * LongRange / 100};
    }
    const auto dx = static_cast<float>(int{x} - int{tx});
    const auto dy = static_cast<float>(int{y} - int{ty});
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d < static_cast<float>(r.Near)) return true;
    if (d > static_cast<float>(r.Far)) return false;
    if (Config.RandomScan <= 0 || r.Far == r.Near) return true;
    return static_cast<int>(NextUniform(Dice) * 99 + 1) <= ScanChance(d, r.Near, r.Far);
  }
};

TEST(UpdateExplorationMaps, RandomMapsScanAsThePlainRuleDoes) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 pick(seed);
    auto between = [&pick](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pick); };
    MapGame game;
    game.Active = {1, 2, 3};
    game.LongRange = static_cast<int16_t>(between(20, 160));
    game.Config.LowScanRange = static_cast<int16_t>(between(0, game.LongRange));
    game.Config.RandomScan = static_cast<int16_t>(seed % 4 == 0 ? 0 : 1);
    for (int16_t& a : game.Config.AntiScan) a = static_cast<int16_t>(between(0, 60));
    const int spread = between(100, 400);
    auto coordinate = [&] { return static_cast<int16_t>(between(-spread, spread)); };
    for (int c = 1; c <= 10; ++c)
      game.Planets.push_back({c, coordinate(), coordinate(), static_cast<int16_t>(between(0, 4))});
    for (int j = 1; j <= 90; ++j)
      game.Ships.push_back({j, coordinate(), coordinate(), static_cast<int16_t>(between(1, 3))});
    for (int j = 1; j <= 90; j += between(3, 9)) {
      const auto& ship = game.Ships[static_cast<size_t>(j - 1)];
      // Mostly granted by the ship's owner; now and then by another (no longer granted).
      const auto grantor = static_cast<int16_t>(between(0, 3) == 0 ? between(1, 3) : ship.Owner);
      game.Grants.push_back({j, grantor, static_cast<int16_t>(between(1, 4))});
    }
    game.OldMap.assign(5500, 0);
    for (int n = 0; n < 30; ++n) SetMapByte(game.OldMap, between(1, 3), between(1, 500), "MSAC"[between(0, 3)]);

    TempFolder folder;
    WriteMapGame(folder, game);
    RunState run = LoadRun(folder, seed);
    UpdateQuietly(run);

    // The plain rule on the same map, with the same seed.
    PlainScan plain{RandomSourceFromSeed(seed), game.Config, game.LongRange};
    std::array<int16_t, 501> px{}, py{}, po{};
    for (const Place& p : game.Planets) px[p.Id] = p.X, py[p.Id] = p.Y, po[p.Id] = p.Owner;
    std::vector<uint8_t> map = game.OldMap;
    auto byte = [&map](int player, int c) -> uint8_t& { return map[static_cast<size_t>((player - 1) * 500 + c - 1)]; };
    auto firstHand = [](uint8_t b) { return b == 'M' || b == 'S'; };
    auto markFromOthers = [](uint8_t& b) {
      if (b != 'M') b = 'S';
    };
    auto controllerOf = [&](const Place& ship) {
      for (const Grant& g : game.Grants)
        if (g.Ship == ship.Id && g.GrantedBy == ship.Owner && g.ControlledBy != g.GrantedBy && g.ControlledBy <= 3)
          return int{g.ControlledBy};
      return 0;
    };
    for (int b = 1; b <= 3; ++b)
      for (int c = 1; c <= 500; ++c) {
        uint8_t& own = byte(b, c);
        if (po[static_cast<size_t>(c)] == b) own = 'M';
        std::vector<int> scannedShips;
        if (!firstHand(own))
          for (int j = 1; j <= 500 && !firstHand(own); ++j) {
            if (j <= 10 && po[static_cast<size_t>(j)] == b &&
                plain.Reaches(px[static_cast<size_t>(j)], py[static_cast<size_t>(j)], px[static_cast<size_t>(c)],
                              py[static_cast<size_t>(c)], po[static_cast<size_t>(c)])) {
              own = 'S';
              break;
            }
            if (j > 90 || game.Ships[static_cast<size_t>(j - 1)].Owner != b) continue;
            const Place& ship = game.Ships[static_cast<size_t>(j - 1)];
            scannedShips.push_back(j);
            if (plain.Reaches(ship.X, ship.Y, px[static_cast<size_t>(c)], py[static_cast<size_t>(c)],
                              po[static_cast<size_t>(c)])) {
              own = 'S';
              if (controllerOf(ship) > 0) markFromOthers(byte(controllerOf(ship), c));
            }
          }
        for (const Place& ship : game.Ships) {
          const int controller = controllerOf(ship);
          if (ship.Owner != b || controller == 0) continue;
          if (std::find(scannedShips.begin(), scannedShips.end(), ship.Id) != scannedShips.end()) continue;
          uint8_t& theirs = byte(controller, c);
          if (!firstHand(theirs) && plain.Reaches(ship.X, ship.Y, px[static_cast<size_t>(c)],
                                                  py[static_cast<size_t>(c)], po[static_cast<size_t>(c)]))
            markFromOthers(theirs);
        }
      }
    EXPECT_EQ(ReadBytes(folder.File("OXEXPMAP.HST")), map);
    EXPECT_EQ(run.Random.State, plain.Dice.State);  // the same draws, in the same order
  }
}

}  // namespace
}  // namespace ox
