// AUTOTAX: the two tax formulas, and the command on a real game folder: which planets
// it reaches, the bonus of the ships in orbit, the reply to an unknown level, a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "commands/auto_tax.h"
#include "commands/command_fixture.h"
#include "core/universe.h"
#include "platform/fault.h"

namespace ox::testing {
namespace {

PlanetRecord TaxedPlanet() {
  PlanetRecord p;
  p.Colonists = 10000;
  p.Temperature = 50;
  p.Mines = 20;
  p.Factories = 30;
  p.ColonistHappiness = 90;
  p.NativeHappiness = 90;
  p.NativeGovernment = 5;
  p.NativeClans = 40000;
  return p;
}

TEST(TaxFormulaTest, TaxesByCase) {
  struct Case {
    std::string Name;
    PlanetRecord Planet;
    int Target;
    double Bonus;
    bool Hot;
    int16_t Colonist, Native;
  };
  auto with = [](auto change) {
    PlanetRecord p = TaxedPlanet();
    change(p);
    return p;
  };
  // Colonists: 10 - sqrt(clans / 10000) - |temp - 50| / 33 - (mines + factories) / 300 + (happy - T) + bonus, / 0.8.
  // Natives: gov / 2 - sqrt(clans / 10000) - (mines + factories) / 200 + 5 + (happy - T) + bonus (+10 race 4), / 0.85.
  const Case cases[] = {
      // clang-format off
      // 10 - 1 - 0 - 0.1667 = 8.83 / 0.8 = 11.04; 2.5 - 2 - 0.25 + 5 = 5.25 / 0.85 = 6.18
      {"happy, no bonus", TaxedPlanet(), 90, 0, false, 11, 6},
      // + 20 each: 28.83 / 0.8 = 36.04; 25.25 / 0.85 = 29.71
      {"calm", TaxedPlanet(), 70, 0, false, 36, 29},
      // + 10: 18.83 / 0.8 = 23.54; 15.25 / 0.85 = 17.94
      {"a bonus of 10", TaxedPlanet(), 90, 10, false, 23, 17},
      {"native race 4 pays 10 more", with([](PlanetRecord& p) { p.NativeRace = 4; }), 90, 0, false, 11, 17},
      // temperature 100 under race 7's preference: |100 - 100| / 66 = 0
      {"a hot planet for race 7", with([](PlanetRecord& p) { p.Temperature = 100; }), 90, 0, true, 11, 6},
      // the same planet otherwise: 50 / 33 = 1.515: 7.32 / 0.8 = 9.15
      {"a hot planet for another race", with([](PlanetRecord& p) { p.Temperature = 100; }), 90, 0, false, 9, 6},
      // race 7 on a mild planet: |50 - 100| / 66 = 0.758: 8.08 / 0.8 = 10.09
      {"a mild planet for race 7", TaxedPlanet(), 90, 0, true, 10, 6},
      {"unhappy planets pay nothing, not a negative tax",
       with([](PlanetRecord& p) { p.ColonistHappiness = 40; p.NativeHappiness = 30; }), 90, 0, false, 0, 0},
      {"negative clan counts are no clans",
       with([](PlanetRecord& p) { p.Colonists = -5; p.NativeClans = -7; }), 90, 0, false, 12, 8},
      {"no colonists, no natives", with([](PlanetRecord& p) { p.Colonists = 0; p.NativeClans = 0; }), 90, 0, false,
       12, 8},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ColonistTaxFor(c.Planet, c.Target, c.Bonus, c.Hot), c.Colonist);
    EXPECT_EQ(NativeTaxFor(c.Planet, c.Target, c.Bonus), c.Native);
  }
  EXPECT_EQ(TargetHappiness(1), 90);
  EXPECT_EQ(TargetHappiness(2), 70);
  EXPECT_EQ(TargetHappiness(3), 50);
}

TEST(TaxFormulaTest, ATaxBeyondAWordIsTheOverflowFault) {
  PlanetRecord p = TaxedPlanet();
  p.ColonistHappiness = 32767;
  try {
    ColonistTaxFor(p, 50, 0, false);
    ADD_FAILURE() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.Code, kFaultOverflow);
  }
  EXPECT_THROW(NativeTaxFor(TaxedPlanet(), 50, 1e300), Fault);
}

// Planets 1..10 of the sample game belong to players 1..10; planets 7, 8 and 9 are
// rewritten for player 2 with friendly codes ABC, XYZ and AB.
struct TaxGame {
  TempFolder Folder;
  PlanetRecord Planets[3];
};

PlanetRecord PlanetFor(int id, const std::string& code) {
  PlanetRecord p = TaxedPlanet();
  p.Owner = 2;
  p.PlanetId = static_cast<int16_t>(id);
  SetFieldText(p.FriendlyCode, code);
  p.ColonistTax = 1;
  p.NativeTax = 2;
  return p;
}

void WriteTaxGame(TaxGame& g, const std::vector<std::string>& lines, const std::vector<ShipRecord>& ships,
                  bool bonusOn) {
  CommandGame game;
  game.Config.AutoTax = 1;
  game.Config.ExtendedMissions = 0;
  game.Config.HelpFromNatives = 0;
  game.Ships = ships;
  game.Messages = {Commands(2, lines)};
  WriteCommandGame(g.Folder, game);
  if (!bonusOn) WithoutHappyStarbasePlanets(g.Folder);
  std::vector<uint8_t> pdata = ReadBytes(g.Folder.File("PDATA.HST"));
  std::vector<uint8_t> xy = ReadBytes(g.Folder.File("XYPLAN.HST"));
  const char* codes[] = {"ABC", "XYZ", "AB "};
  for (int i = 0; i < 3; ++i) {
    const int id = 7 + i;
    g.Planets[i] = PlanetFor(id, codes[i]);
    EncodePlanet(g.Planets[i], pdata.data() + PlanetRecordOffset(id));
    PlanetPosition pos;
    pos.X = static_cast<int16_t>(2000 + i);
    pos.Y = 2100;
    EncodePlanetPosition(pos, xy.data() + PlanetPositionOffset(id));
  }
  WriteBytes(g.Folder.File("PDATA.HST"), pdata);
  WriteBytes(g.Folder.File("XYPLAN.HST"), xy);
}

using Taxes = std::pair<int16_t, int16_t>;

Taxes TaxesOf(const TempFolder& f, int id) {
  const PlanetRecord p = DecodePlanet(ReadBytes(f.File("PDATA.HST")).data() + PlanetRecordOffset(id));
  return {p.ColonistTax, p.NativeTax};
}

TEST(AutoTaxCommandTest, WhichPlanetsAreTaxed) {
  const Taxes untouched{1, 2}, happy{11, 6}, calm{36, 29}, unhappy{61, 53};
  struct Case {
    std::string Name;
    std::string Line;
    Taxes Abc, Xyz, Ab;
  };
  // Unhappy: 10 - 1 - 0.1667 + 40 = 48.83 / 0.8 = 61.04; 2.5 - 2 - 0.25 + 5 + 40 = 45.25 / 0.85 = 53.24.
  const Case cases[] = {
      {"all of them", "AUTOTAX HAPPY", happy, happy, happy},
      {"only friendly code ABC", "AUTOTAX CALM ABC", calm, untouched, untouched},
      {"a star first takes them all", "ATX C *X", calm, calm, calm},
      {"a code of two letters matches its planet", "atx u ab", untouched, untouched, unhappy},
      {"a code no planet has", "ATX U QQQ", untouched, untouched, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TaxGame g;
    WriteTaxGame(g, {c.Line}, {}, false);
    ASSERT_EQ(RunPhaseOneOn(g.Folder).Status, 0);
    EXPECT_EQ(TaxesOf(g.Folder, 7), c.Abc);
    EXPECT_EQ(TaxesOf(g.Folder, 8), c.Xyz);
    EXPECT_EQ(TaxesOf(g.Folder, 9), c.Ab);
    // Only the taxes change; another player's planet not at all.
    PlanetRecord after = DecodePlanet(ReadBytes(g.Folder.File("PDATA.HST")).data() + PlanetRecordOffset(7));
    after.ColonistTax = 1;
    after.NativeTax = 2;
    std::vector<uint8_t> a(kPlanetRecordSize), b(kPlanetRecordSize);
    EncodePlanet(after, a.data());
    EncodePlanet(g.Planets[0], b.data());
    EXPECT_EQ(a, b);
    EXPECT_TRUE(TextsFor(g.Folder, 2).empty());
  }
}

TEST(AutoTaxCommandTest, ShipsOfRace2OnTheirMissionRaiseTheTaxes) {
  // Two race-2 ships on mission 9 over planet 7, one on another mission, one of race 3
  // on mission 9; the host's bonus is 5 a ship: bonus 10 at planet 7.
  auto ship = [](int id, int owner, int16_t mission) {
    ShipRecord s = ShipOf(id, owner);
    s.X = 2000;
    s.Y = 2100;
    s.Mission = mission;
    return s;
  };
  const std::vector<ShipRecord> ships = {ship(10, 2, 9), ship(11, 2, 9), ship(12, 2, 8), ship(13, 3, 9)};
  for (const bool bonusOn : {true, false}) {
    SCOPED_TRACE(bonusOn ? "bonus on" : "bonus off");
    TaxGame g;
    WriteTaxGame(g, {"AUTOTAX HAPPY"}, ships, bonusOn);
    ASSERT_EQ(RunPhaseOneOn(g.Folder).Status, 0);
    // With the bonus: 18.83 / 0.8 = 23.54; 15.25 / 0.85 = 17.94.
    EXPECT_EQ(TaxesOf(g.Folder, 7), bonusOn ? Taxes(23, 17) : Taxes(11, 6));
    EXPECT_EQ(TaxesOf(g.Folder, 8), Taxes(11, 6));
  }
}

TEST(AutoTaxCommandTest, EachCommandSeesTheTablesAsTheyStandThen) {
  // Planets 7, 8 and 9 of player 2 with two race-2 ships on mission 9 over planet 7; the
  // tables change between commands of one run, as DETONATE or GIVE change them.
  TaxGame g;
  WriteTaxGame(g, {}, {}, true);
  RunState run = fixture::RunIn(g.Folder);
  LoadHostConfig(run);
  LoadPlayerRaces(run);
  for (int i = 0; i < 3; ++i) run.World.PlanetTable[static_cast<size_t>(7 + i)] = {int16_t(2000 + i), 2100, 2};
  run.World.ShipTable[10] = {2000, 2100, 2, 9};
  run.World.ShipTable[11] = {2000, 2100, 2, 9};
  const Taxes untouched{1, 2};
  struct Step {
    std::string Name;
    std::function<void(RunState&)> Change;
    Taxes Planet7, Planet8;
  };
  // Bonus 5: 13.83 / 0.8 = 17.29; 10.25 / 0.85 = 12.06.
  const Step steps[] = {
      {"two ships over planet 7", [](RunState&) {}, {23, 17}, {11, 6}},
      {"one of them on another mission", [](RunState& r) { r.World.ShipTable[10].Mission = 8; }, {17, 12}, {11, 6}},
      {"it comes back to the bonus mission", [](RunState& r) { r.World.ShipTable[10].Mission = 9; }, {23, 17}, {11, 6}},
      {"one flies over planet 8", [](RunState& r) { r.World.ShipTable[11].X = 2001; }, {17, 12}, {17, 12}},
      {"its owner plays another race", [](RunState& r) { r.World.PlayerRace[2] = 3; }, {11, 6}, {11, 6}},
      {"planet 8 given away", [](RunState& r) { r.World.PlanetTable[8].Owner = 3; }, {11, 6}, untouched},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Change(run);
    // Put the two taxes back first, so each step shows what this command wrote.
    for (int id : {7, 8}) fixture::PutPlanet(g.Folder, id, g.Planets[id - 7]);
    run.Files = GameFiles{};
    AutoTaxPlanets(run, 2, 1, "");
    EXPECT_EQ(TaxesOf(g.Folder, 7), step.Planet7);
    EXPECT_EQ(TaxesOf(g.Folder, 8), step.Planet8);
  }
}

TEST(AutoTaxCommandTest, AnUnknownLevelIsAnsweredAndAFaultIsLogged) {
  {
    TaxGame g;
    WriteTaxGame(g, {"autotax angry"}, {}, false);
    ASSERT_EQ(RunPhaseOneOn(g.Folder).Status, 0);
    EXPECT_EQ(TextsFor(g.Folder, 2), std::vector<std::string>{UnknownReply("AUTOTAX ANGRY")});
    EXPECT_EQ(TaxesOf(g.Folder, 7), Taxes(1, 2));
  }
  {
    // Planet 8's colonists are so happy that the tax does not fit a word: planet 8 keeps
    // its taxes, the fault is logged, planets 7 and 9 are taxed all the same.
    TaxGame g;
    WriteTaxGame(g, {"AUTOTAX HAPPY"}, {}, false);
    std::vector<uint8_t> pdata = ReadBytes(g.Folder.File("PDATA.HST"));
    PlanetRecord hot = g.Planets[1];
    hot.ColonistHappiness = 32767;
    EncodePlanet(hot, pdata.data() + PlanetRecordOffset(8));
    WriteBytes(g.Folder.File("PDATA.HST"), pdata);
    ASSERT_EQ(RunPhaseOneOn(g.Folder).Status, kExitErrorsLogged);
    EXPECT_EQ(TaxesOf(g.Folder, 7), Taxes(11, 6));
    EXPECT_EQ(TaxesOf(g.Folder, 8), Taxes(1, 2));
    EXPECT_EQ(TaxesOf(g.Folder, 9), Taxes(11, 6));
    const std::vector<std::string> log = FileLines(g.Folder.File("ORBIXERR.LOG"));
    EXPECT_NE(std::find(log.begin(), log.end(), "Error 6 in [AUTOTAX] Planet 8 Player 2 Happyness 1"), log.end());
  }
}

}  // namespace
}  // namespace ox::testing
