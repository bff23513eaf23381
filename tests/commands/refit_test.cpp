// REFIT: a starbase of player 3 at planet 4 refits ship 17 orbiting it. The component
// files hold asymmetric costs per type, so a part taken from the wrong type, a cost
// taken from the wrong field or a count off by one shows in the bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "commands/refit.h"
#include "core/config.h"
#include "core/fixture.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/universe.h"
#include "formats/numbers.h"
#include "support/run_loader.h"

namespace ox {
namespace {

using namespace ox::testing;
namespace fx = ox::fixture;
using fixture::Bytes;

constexpr int kPlayer = 3;
constexpr int kPlanet = 4;
constexpr int kShip = 17;
constexpr int kHull = 5;       // 2 engines, 6 beams, 4 tubes
constexpr int kBuildHull = 6;  // 3 engines; in player 3's hull slot 2
constexpr int16_t kX = 1500, kY = 1500;

// Costs by type: every type and every field differs.
int EngineCost(int t) { return 10 * t + 1; }
int BeamCost(int t) { return 7 * t + 2; }
int LauncherCost(int t) { return 13 * t + 3; }

std::string Name20(const std::string& s) { return Padded(s, 20); }

struct RefitGame {
  CommandGame Game;
  ShipRecord Ship;
  PlanetRecord Planet;
  BaseRecord Base;
};

RefitGame NewRefitGame() {
  RefitGame g;
  g.Game.Config.RefitEngineFee[kPlayer - 1] = 150;
  g.Game.Config.RefitBeamFee[kPlayer - 1] = 200;
  g.Game.Config.RefitTubeFee[kPlayer - 1] = 50;
  g.Ship = ShipOf(kShip, kPlayer);
  g.Ship.X = kX;
  g.Ship.Y = kY;
  g.Ship.Warp = 8;
  g.Ship.HullType = kHull;
  g.Ship.EngineType = 5;
  g.Ship.BeamType = 6;
  g.Ship.BeamCount = 4;
  g.Ship.TorpedoType = 3;
  g.Ship.TorpedoLaunchers = 2;
  g.Ship.Ammunition = 31;
  g.Planet.Owner = kPlayer;
  g.Planet.PlanetId = kPlanet;
  g.Planet.Megacredits = 200;
  g.Planet.Supplies = 50;
  g.Planet.Colonists = 1234;
  g.Base.BaseId = kPlanet;
  g.Base.Owner = kPlayer;
  g.Base.EngineTech = 10;
  g.Base.BeamTech = 10;
  g.Base.TorpedoTech = 10;
  g.Base.Hulls[0] = 1;
  g.Base.Torpedoes[2] = 9;
  return g;
}

void WriteRefitGame(const TempFolder& folder, RefitGame& g) {
  g.Game.Ships = {g.Ship};
  WriteCommandGame(folder, g.Game);
  std::filesystem::copy_file(OX_BINARY_DIR "/data/LANG.PLN", folder.File("LANG.PLN"),
                             std::filesystem::copy_options::overwrite_existing);
  fx::PutPlanet(folder, kPlanet, g.Planet);
  fx::PutPlanetPosition(folder, kPlanet, {kX, kY, 0});
  fx::PutBase(folder, kPlanet, g.Base);
  for (int t = 1; t <= 10; ++t) {
    if (t <= 9) {
      EngineSpec e;
      SetFieldText(e.Name, "Engine " + std::to_string(t));
      e.Megacredits = static_cast<int16_t>(EngineCost(t));
      e.Tritanium = static_cast<int16_t>(t);
      e.Duranium = static_cast<int16_t>(t + 1);
      e.Molybdenum = static_cast<int16_t>(t + 2);
      e.TechLevel = static_cast<int16_t>(t);
      fx::PutRecord<EngineSpec, kEngineSpecSize, EncodeEngineSpec>(folder.File("ENGSPEC.DAT"),
                                                                   int64_t{kEngineSpecSize} * (t - 1), e);
    }
    BeamSpec b;
    SetFieldText(b.Name, "Beam " + std::to_string(t));
    b.Megacredits = static_cast<int16_t>(BeamCost(t));
    b.Tritanium = static_cast<int16_t>(2 * t);
    b.Duranium = static_cast<int16_t>(2 * t + 1);
    b.Molybdenum = static_cast<int16_t>(2 * t + 2);
    b.TechLevel = static_cast<int16_t>(t);
    fx::PutRecord<BeamSpec, kBeamSpecSize, EncodeBeamSpec>(folder.File("BEAMSPEC.DAT"),
                                                           int64_t{kBeamSpecSize} * (t - 1), b);
    TorpSpec p;
    SetFieldText(p.Name, "Torp " + std::to_string(t));
    p.TorpedoCost = 99;
    p.LauncherCost = static_cast<int16_t>(LauncherCost(t));
    p.Tritanium = static_cast<int16_t>(3 * t);
    p.Duranium = static_cast<int16_t>(3 * t + 1);
    p.Molybdenum = static_cast<int16_t>(3 * t + 2);
    p.TechLevel = static_cast<int16_t>(t);
    fx::PutRecord<TorpSpec, kTorpSpecSize, EncodeTorpSpec>(folder.File("TORPSPEC.DAT"),
                                                           int64_t{kTorpSpecSize} * (t - 1), p);
  }
  HullSpec hull;
  SetFieldText(hull.Name, "REFIT HULL");
  hull.Engines = 2;
  hull.MaxBeams = 6;
  hull.MaxLaunchers = 4;
  hull.Megacredits = 77;
  fx::PutRecord<HullSpec, kHullSpecSize, EncodeHullSpec>(folder.File("HULLSPEC.DAT"),
                                                         int64_t{kHullSpecSize} * (kHull - 1), hull);
  HullSpec build = hull;
  build.Engines = 3;
  fx::PutRecord<HullSpec, kHullSpecSize, EncodeHullSpec>(folder.File("HULLSPEC.DAT"),
                                                         int64_t{kHullSpecSize} * (kBuildHull - 1), build);
  TrueHullRow row;
  row.HullType[0] = 1;
  row.HullType[1] = kBuildHull;
  fx::PutRecord<TrueHullRow, kTrueHullRowSize, EncodeTrueHull>(folder.File("TRUEHULL.DAT"),
                                                               int64_t{kTrueHullRowSize} * (kPlayer - 1), row);
}

// The run as the driver has it when the command steps begin.
RunState LoadRun(const TempFolder& folder) { return LoadedRun(fx::GameFolderOf(folder), 1); }

// One REFIT line for player, in process; the messages queued to the base owner.
std::vector<std::string> Refit(const TempFolder& folder, const std::string& arguments, int player = kPlayer) {
  RunState run = LoadRun(folder);
  fx::InFolder inside(folder.Path);
  std::string text = arguments;
  RefitCommand(run, "REFIT", text, player);
  return TextsFor(folder, kPlayer);
}

std::string ReportHead() {
  return "(-d0004)<<< Starbase Report >>>\r\n\r\nStarbase ID# 4\r\rStarship: " + Name20("SHIP 17") + "\r";
}

void ExpectUnchanged(const TempFolder& folder, const RefitGame& g) {
  EXPECT_EQ(Bytes(fx::GetShip(folder, kShip)), Bytes(g.Ship));
  EXPECT_EQ(Bytes(fx::GetPlanet(folder, kPlanet)), Bytes(g.Planet));
  EXPECT_EQ(Bytes(fx::GetBase(folder, kPlanet)), Bytes(g.Base));
}

// Through the add-on: RF E from storage, nothing better affordable. Types 9 and 8 would
// have to be built and the planet has no minerals; type 7 comes out of storage, the old
// engines go in, and the fee (above the planet's megacredits) is paid partly from
// supplies.
TEST(RefitCommand, EnginesFromStorageThroughTheAddOn) {
  TempFolder folder;
  RefitGame g = NewRefitGame();
  g.Base.Engines[6] = 3;
  g.Base.Engines[4] = 1;
  g.Game.Messages = {Commands(kPlayer, {"rf e 17"})};
  WriteRefitGame(folder, g);

  const ProgramResult result = RunPhaseOneOn(folder);
  ASSERT_EQ(result.Status, 0) << result.Output;

  ShipRecord ship = g.Ship;
  ship.EngineType = 7;
  ship.Warp = 0;
  EXPECT_EQ(Bytes(fx::GetShip(folder, kShip)), Bytes(ship));
  EXPECT_EQ(fx::GetShipPosition(folder, kShip).Owner, kPlayer);
  PlanetRecord planet = g.Planet;
  planet.Megacredits = 0;  // fee 71 * 2 * 150% = 213: 200 megacredits,
  planet.Supplies = 37;    // 13 supplies
  EXPECT_EQ(Bytes(fx::GetPlanet(folder, kPlanet)), Bytes(planet));
  BaseRecord base = g.Base;
  base.Engines[6] = 1;
  base.Engines[4] = 3;
  EXPECT_EQ(Bytes(fx::GetBase(folder, kPlanet)), Bytes(base));
  EXPECT_EQ(TextsFor(folder, kPlayer),
            std::vector<std::string>{ReportHead() + "We have changed:\r\n  " + Name20("Engine 5") + "\rwith:\r\n  " +
                                     Name20("Engine 7") +
                                     "\r\rAdditional Refit Fee:\r\n 2 engines * 71 MCs * 150 %\r"
                                     " TOTAL = 213 MCs"});
}

// Built on the spot when the planet can pay, within the base's engine tech; the new
// engines are built and installed, so none of that type remain.
TEST(RefitCommand, EnginesBuiltWithinTheBaseTech) {
  struct Case {
    int EngineTech;
    int Expected;
  };
  for (const Case c : {Case{10, 9}, Case{8, 8}}) {
    SCOPED_TRACE(c.EngineTech);
    TempFolder folder;
    RefitGame g = NewRefitGame();
    g.Base.EngineTech = static_cast<int16_t>(c.EngineTech);
    g.Base.Engines[6] = 3;
    g.Planet.MinedTritanium = 100;
    g.Planet.MinedDuranium = 110;
    g.Planet.MinedMolybdenum = 120;
    g.Planet.Megacredits = 1000;
    WriteRefitGame(folder, g);

    const auto texts = Refit(folder, "ENGINES 17");
    const int t = c.Expected;
    const long long fee = RoundHalfEven(EngineCost(t) * 2 * 150 / 100.0);
    ShipRecord ship = g.Ship;
    ship.EngineType = static_cast<int16_t>(t);
    ship.Warp = 0;
    EXPECT_EQ(Bytes(fx::GetShip(folder, kShip)), Bytes(ship));
    PlanetRecord planet = g.Planet;
    planet.MinedTritanium -= 2 * t;
    planet.MinedDuranium -= 2 * (t + 1);
    planet.MinedMolybdenum -= 2 * (t + 2);
    planet.Megacredits -= static_cast<int32_t>(2 * EngineCost(t) + fee);
    EXPECT_EQ(Bytes(fx::GetPlanet(folder, kPlanet)), Bytes(planet));
    BaseRecord base = g.Base;
    base.Engines[4] = 2;
    EXPECT_EQ(Bytes(fx::GetBase(folder, kPlanet)), Bytes(base));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("with:\r\n  " + Name20("Engine " + std::to_string(t)) + "\r\r"), std::string::npos);
  }
}

// The base's own build order keeps what it needs: three engines of type 7 for the hull
// in slot 2. Holding five, the refit takes two from storage; holding four, it builds
// one first. Either way three stay for the order (and the old engines come in).
TEST(RefitCommand, BuildOrderKeepsItsEngines) {
  for (const int held : {5, 4}) {
    SCOPED_TRACE(held);
    TempFolder folder;
    RefitGame g = NewRefitGame();
    g.Base.EngineTech = 7;
    g.Base.Engines[6] = static_cast<int16_t>(held);
    g.Base.BuildHullSlot = 2;
    g.Base.BuildEngineType = 7;
    g.Planet.MinedTritanium = 100;
    g.Planet.MinedDuranium = 100;
    g.Planet.MinedMolybdenum = 100;
    g.Planet.Megacredits = 1000;
    WriteRefitGame(folder, g);

    Refit(folder, "E 17 7");
    const int built = 5 - held;
    EXPECT_EQ(fx::GetShip(folder, kShip).EngineType, 7);
    BaseRecord base = g.Base;
    base.Engines[6] = 3;
    base.Engines[4] = 2;
    EXPECT_EQ(Bytes(fx::GetBase(folder, kPlanet)), Bytes(base));
    PlanetRecord planet = g.Planet;
    planet.MinedTritanium -= 7 * built;
    planet.MinedDuranium -= 8 * built;
    planet.MinedMolybdenum -= 9 * built;
    planet.Megacredits -= 71 * built + 213;
    EXPECT_EQ(Bytes(fx::GetPlanet(folder, kPlanet)), Bytes(planet));
  }
}

// Beams of the type on board are topped up to the hull's maximum; the fee is for the
// beams added, and the report says they were installed (none came off the ship). A
// ship without beams gets the full set, reported the same way.
TEST(RefitCommand, BeamsOfTheSameTypeAreToppedUp) {
  struct Case {
    int Type, OnBoard;
  };
  for (const Case c : {Case{6, 4}, Case{6, 1}, Case{0, 0}}) {
    const int onBoard = c.OnBoard;
    SCOPED_TRACE(onBoard);
    TempFolder folder;
    RefitGame g = NewRefitGame();
    g.Ship.BeamType = static_cast<int16_t>(c.Type);
    g.Ship.BeamCount = static_cast<int16_t>(onBoard);
    g.Base.Beams[5] = 10;
    g.Planet.Megacredits = 1000;
    WriteRefitGame(folder, g);

    const auto texts = Refit(folder, "BEAMS,17,6");
    const int added = 6 - onBoard;
    ShipRecord ship = g.Ship;
    ship.BeamType = 6;
    ship.BeamCount = 6;
    ship.Warp = 0;
    EXPECT_EQ(Bytes(fx::GetShip(folder, kShip)), Bytes(ship));
    EXPECT_EQ(fx::GetBase(folder, kPlanet).Beams[5], 10 - added);
    const int fee = 44 * added * 2;
    EXPECT_EQ(fx::GetPlanet(folder, kPlanet).Megacredits, 1000 - fee);
    EXPECT_EQ(texts,
              std::vector<std::string>{ReportHead() + "We have installed:\r\n   " + std::to_string(added) + " " +
                                       Name20("Beam 6") + "\r\rAdditional Refit Fee:\r\n " + std::to_string(added) +
                                       " beams * 44 MCs * 200 %\r TOTAL = " + std::to_string(fee) + " MCs"});
  }
}

// Tubes: the launcher's cost (not the torpedo's) and the tube rate; with a rate of 0
// there is no fee and no fee lines. The two old tubes go into storage, and so do the 31
// type-3 torpedoes aboard, which the new tubes cannot fire: they join the 9 in storage.
TEST(RefitCommand, TubesExchangedWithoutFee) {
  TempFolder folder;
  RefitGame g = NewRefitGame();
  g.Game.Config.RefitTubeFee[kPlayer - 1] = 0;
  g.Base.Launchers[3] = 4;
  WriteRefitGame(folder, g);

  const auto texts = Refit(folder, "T 17 4");
  ShipRecord ship = g.Ship;
  ship.TorpedoType = 4;
  ship.TorpedoLaunchers = 4;
  ship.Ammunition = 0;
  ship.Warp = 0;
  EXPECT_EQ(Bytes(fx::GetShip(folder, kShip)), Bytes(ship));
  BaseRecord base = g.Base;
  base.Launchers[3] = 0;
  base.Launchers[2] = 2;
  base.Torpedoes[2] = 9 + 31;
  EXPECT_EQ(Bytes(fx::GetBase(folder, kPlanet)), Bytes(base));
  EXPECT_EQ(Bytes(fx::GetPlanet(folder, kPlanet)), Bytes(g.Planet));
  EXPECT_EQ(texts, std::vector<std::string>{ReportHead() + "We have changed:\r\n   2 " + Name20("Torp 3") +
                                            "\rwith:\r\n   4 " + Name20("Torp 4") +
                                            "\r\rTorpedoes moved to storage:\r\n   31 " + Name20("Torp 3") + "\r\r"});
}

// What happens to the torpedoes aboard when tubes are refitted: tubes of another type
// send them into storage of their own type (never more than the storage's ceiling of
// 32677, the rest lost), the fee lines following; tubes of the same type topped up keep
// them aboard; a ship without torpedoes, or a carrier's fighters, report nothing.
TEST(RefitCommand, TorpedoesAboardWhenTheTubesChange) {
  struct Case {
    const char* What;
    const char* Arguments;
    int OnBoardType, Launchers, Bays, Ammunition;
    int16_t StoredBefore;  // of the ship's old type
    int AmmunitionAfter;
    int16_t StoredAfter;
    std::string Report;  // between the parts lines and the fee lines
  };
  const std::string stored = "Torpedoes moved to storage:\r\n  ";
  const Case cases[] = {
      {"to type 4, with a fee", "T 17 4", 3, 2, 0, 31, 9, 0, 40, stored + " 31 " + Name20("Torp 3") + "\r\r"},
      {"storage near its ceiling", "T 17 4", 3, 2, 0, 31, 32660, 0, 32677, stored + " 17 " + Name20("Torp 3") + "\r\r"},
      {"the same type topped up", "T 17 3", 3, 2, 0, 31, 9, 31, 9, ""},
      {"no torpedoes aboard", "T 17 4", 3, 2, 0, 0, 9, 0, 9, ""},
      {"a carrier's fighters stay", "T 17 4", 3, 0, 5, 31, 9, 31, 9, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    RefitGame g = NewRefitGame();
    g.Ship.TorpedoType = static_cast<int16_t>(c.OnBoardType);
    g.Ship.TorpedoLaunchers = static_cast<int16_t>(c.Launchers);
    g.Ship.FighterBays = static_cast<int16_t>(c.Bays);
    g.Ship.Ammunition = static_cast<int16_t>(c.Ammunition);
    g.Base.Torpedoes[2] = c.StoredBefore;
    g.Base.Launchers[2] = 4;
    g.Base.Launchers[3] = 4;
    WriteRefitGame(folder, g);

    const auto texts = Refit(folder, c.Arguments);
    const ShipRecord ship = fx::GetShip(folder, kShip);
    EXPECT_EQ(ship.TorpedoLaunchers, 4);
    EXPECT_EQ(ship.Ammunition, c.AmmunitionAfter);
    EXPECT_EQ(fx::GetBase(folder, kPlanet).Torpedoes[2], c.StoredAfter);
    EXPECT_EQ(fx::GetBase(folder, kPlanet).Torpedoes[3], 0);
    ASSERT_EQ(texts.size(), 1u);
    if (c.Report.empty())
      EXPECT_EQ(texts[0].find("Torpedoes moved"), std::string::npos) << texts[0];
    else
      EXPECT_NE(texts[0].find("\r\r" + c.Report + "Additional Refit Fee:"), std::string::npos) << texts[0];
  }
}

// Refusals that are reported and change nothing: what the last parts tried would cost
// (fee included), the same parts asked for, and a full set of the type on board, which
// is not exchanged for itself.
TEST(RefitCommand, RefusalsReportAndChangeNothing) {
  const std::string noEngines = "We can't upgrade engines.\r\n\rCost of the last parts tried:\rMegacredits:";
  const std::string noBeams = "We can't upgrade beam weapons.\r\n\rCost of the last parts tried:\rMegacredits:";
  struct Case {
    const char* Arguments;
    int EngineType, BeamCount, BeamsStored;
    std::string Body;
  };
  const Case cases[] = {
      // Engine type 9 is the best there is.
      {"E 17", 9, 4, 0, noEngines + " 0\rTritanium:   0\rDuranium:    0\rMolybdenum:  0"},
      // Type 8 would have to be built: 2 * 81 + fee 243; the planet has no minerals.
      {"E 17 8", 5, 4, 0, noEngines + " 405\rTritanium:   16\rDuranium:    18\rMolybdenum:  20"},
      // A type below the installed tech: the search ends before any cost is worked out.
      {"E 17 3", 5, 4, 0, noEngines + " 0\rTritanium:   0\rDuranium:    0\rMolybdenum:  0"},
      // Tubes of type 5 would have to be built: 4 launchers * 68 + fee 136 (50 %).
      {"T 17 5", 5, 4, 0,
       "We can't upgrade torpedo tubes.\r\n\rCost of the last parts tried:\rMegacredits: 408\rTritanium:   60"
       "\rDuranium:    64\rMolybdenum:  68"},
      {"B 17 6", 5, 6, 10,
       "We can't upgrade beam weapons.\r\n\rYou've tried to refit using parts\r\nat same tech as already installed."},
      // Six beams of type 6 on board and six in storage: types 10 to 7 cannot be built,
      // type 6 would only swap them; the last cost shown is type 7's (6 * 51 + fee 612).
      {"B 17", 5, 6, 6, noBeams + " 918\rTritanium:   84\rDuranium:    90\rMolybdenum:  96"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments);
    TempFolder folder;
    RefitGame g = NewRefitGame();
    g.Ship.EngineType = static_cast<int16_t>(c.EngineType);
    g.Ship.BeamCount = static_cast<int16_t>(c.BeamCount);
    g.Base.Beams[5] = static_cast<int16_t>(c.BeamsStored);
    g.Planet.Megacredits = 5000;
    WriteRefitGame(folder, g);

    EXPECT_EQ(Refit(folder, c.Arguments), std::vector<std::string>{ReportHead() + c.Body});
    ExpectUnchanged(folder, g);
  }
}

// Orders that do nothing and send nothing: a base of another race, a ship of a race the
// base owner does not count as an ally, a ship away from the base, ship numbers that
// are not a ship of the game. Another sub-command at a base is answered as unknown.
TEST(RefitCommand, SilentChecksAndTheUnknownSubCommand) {
  struct Case {
    const char* Name;
    std::string Arguments;
    int BaseOwner, ShipOwner;
    int16_t Alliance;  // player 3's mask
    int16_t ShipX;
    bool Refitted;
    std::vector<std::string> Texts;
  };
  const std::vector<Case> cases = {
      {"own ship", "E 17", 3, 3, 0, kX, true, {}},
      {"ally's ship", "E 17", 3, 5, 1 << 4, kX, true, {}},
      {"not an ally", "E 17", 3, 5, 1 << 3, kX, false, {}},
      {"another race's base", "E 17", 2, 3, 0, kX, false, {}},
      {"away from the base", "E 17", 3, 3, 0, 1000, false, {}},
      {"rounds half to even, another ship", "E 17.5", 3, 3, 0, kX, false, {}},
      {"beyond the ships", "E 500.6", 3, 3, 0, kX, false, {}},
      {"huge", "E 1e99999", 3, 3, 0, kX, false, {}},
      {"negative", "E -17", 3, 3, 0, kX, false, {}},
      {"not a number", "E abc", 3, 3, 0, kX, false, {}},
      {"huge type", "E 17 99999999999999999999", 3, 3, 0, kX, true, {}},
      {"unknown sub-command", "hulls 17", 3, 3, 0, kX, false, {UnknownReply("REFIT HULLS 17")}},
      {"unknown, not at a base", "hulls 17", 3, 3, 0, 1000, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    RefitGame g = NewRefitGame();
    g.Ship.Owner = static_cast<int16_t>(c.ShipOwner);
    g.Ship.X = c.ShipX;
    g.Base.Owner = static_cast<int16_t>(c.BaseOwner);
    g.Base.Engines[8] = 2;  // two engines of type 9 in storage
    g.Planet.Megacredits = 1000;
    g.Game.Alliances[kPlayer] = c.Alliance;
    WriteRefitGame(folder, g);

    const auto texts = Refit(folder, c.Arguments);
    if (c.Refitted) {
      EXPECT_EQ(fx::GetShip(folder, kShip).EngineType, 9);
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].rfind(ReportHead() + "We have changed:", 0), 0u);
    } else {
      ExpectUnchanged(folder, g);
      EXPECT_EQ(texts, c.Texts);
    }
  }
}

}  // namespace
}  // namespace ox
