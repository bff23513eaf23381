/*
 * Checks the points of ships, planets and bases one by one, then the ranked table that is sent to
 * the players. The first tests call the scoring functions directly with records and component
 * tables built in memory. The later ones write a game folder, load a run and let SendScores add up
 * each player's items, divide the sum by ten and queue the same table for every taking-part
 * player. The sums in the trailing comments lead to the expected values, so a changed record needs
 * its sum worked out again.
 */
#include "reports/score_report.h"

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "reports/report_fixture.h"

namespace ox {
namespace {

using namespace reports_test;

// The table every player receives, for ranked (player, score) lines.
std::string ScoreTable(const std::vector<std::pair<int, std::string>>& lines) {
  std::string t = std::string("<<< Orbitax SE Scores >>>\r\n\r\n Race              POINTS:\r\n") + kDashes + "\r\n\r\n";
  // The score arrives already formatted: a blank stands where a negative number has its minus
  // sign.
  for (const auto& [player, score] : lines) t += " " + ShortNameOf(player) + "  " + score + kCrLf;
  return t;
}

// A ship with nothing but a crew: its points are the crew, less the damage.
ShipRecord CrewShip(int crew, int damage) {
  ShipRecord s;
  s.Crew = static_cast<int16_t>(crew);
  s.Damage = static_cast<int16_t>(damage);
  return s;
}

TEST(ShipScore, DamageKeepsItsShareRoundedHalfToEven) {
  const RunState run;
  const ComponentTables none;
  struct Case {
    int Crew, Damage, Points;
  };
  for (const Case c : {Case{999, 0, 999}, Case{1000, 100, 0}, Case{1000, 120, 300}, Case{1000, 101, 490},
                       Case{610, 95, 30}, Case{630, 95, 32}, Case{333, 50, 166}, Case{335, 50, 168}})
    EXPECT_EQ(ShipScore(run, CrewShip(c.Crew, c.Damage), none), c.Points) << c.Crew << " damage " << c.Damage;
}

// The ship has no crew, cargo or parts, so its score is the hull bonus alone. Hull 96 has two
// bonuses of 100 under separate switches, and turning one off leaves the other.
TEST(ShipScore, HullBonusFollowsTheHostsSwitches) {
  struct Case {
    int Hull;
    int SwitchOffset;  // -1: the bonus needs no switch
    int Bonus;         // with every switch on
    int BonusOff;      // with that switch off
  };
  const ComponentTables none;
  for (const Case c : {Case{3, 210, 100, 0},   Case{64, 210, 100, 0},   Case{7, 316, 300, 0},    Case{9, 332, 100, 0},
                       Case{84, 332, 200, 0},  Case{96, 332, 200, 100}, Case{96, 328, 200, 100}, Case{43, -1, 200, 200},
                       Case{21, -1, 200, 200}, Case{41, 314, 400, 0},   Case{42, 318, 250, 0},   Case{46, -1, 350, 350},
                       Case{87, 290, 200, 0},  Case{56, 308, 300, 0},   Case{69, 326, 200, 0},   Case{97, 330, 200, 0},
                       Case{104, 6, 200, 0},   Case{105, 6, 200, 0},    Case{1, -1, 0, 0},       Case{40, -1, 0, 0}}) {
    // A fresh run for each case, so a switch cleared for one hull is on again for the next.
    RunState run;
    // Every offset in the table is even, so this loop turns all of them on.
    for (int off = 0; off < kHostConfigBytes; off += 2) run.World.HostConfig[static_cast<size_t>(off)] = 1;
    ShipRecord ship;
    ship.HullType = static_cast<int16_t>(c.Hull);
    EXPECT_EQ(ShipScore(run, ship, none), c.Bonus) << "hull " << c.Hull;
    if (c.SwitchOffset >= 0) run.World.HostConfig[static_cast<size_t>(c.SwitchOffset)] = 0;
    EXPECT_EQ(ShipScore(run, ship, none), c.BonusOff) << "hull " << c.Hull << " without " << c.SwitchOffset;
  }
}

TEST(ShipScore, CarrierFightersAndArmament) {
  RunState run;
  ComponentTables parts;
  parts.Hulls[15].TechLevel = 3;
  parts.Hulls[15].Engines = 2;
  parts.Engines[5].TechLevel = 6;
  parts.Beams[4].TechLevel = 4;
  parts.Torpedoes[6].TechLevel = 8;
  ShipRecord carrier;
  carrier.HullType = 15;
  carrier.EngineType = 5;
  carrier.FighterBays = 5;
  carrier.Ammunition = 7;  // 7 x 1.5 = 10.5: 250 + 10.5 rounds to 260
  carrier.Megacredits = 199;
  // In order: 199 megacredits give 1 because only full hundreds count, hull tech 3 gives 300, and
  // engine tech 6 is multiplied by the hull's two engines and by 10. Five bays at 50 each make the
  // 250 in the last term.
  EXPECT_EQ(ShipScore(run, carrier, parts), 1 + 300 + 6 * 2 * 10 + 260);
  carrier.Ammunition = 9;  // 263.5 rounds to 264
  EXPECT_EQ(ShipScore(run, carrier, parts), 1 + 300 + 120 + 264);
  ShipRecord warship = carrier;
  // Without bays the same ammunition field is counted as torpedoes instead of fighters.
  warship.FighterBays = 0;
  warship.Ammunition = 11;  // torpedoes count one each
  warship.BeamType = 4;
  warship.BeamCount = 3;
  warship.TorpedoType = 6;
  warship.TorpedoLaunchers = 2;
  EXPECT_EQ(ShipScore(run, warship, parts), 1 + 300 + 120 + 4 * 3 * 2 + 8 * 2 * 5 + 11);
  warship.BeamCount = 0;    // beams only with a count
  warship.TorpedoType = 0;  // launchers only with a torpedo type
  // The 11 torpedoes still count although the launchers no longer do.
  EXPECT_EQ(ShipScore(run, warship, parts), 1 + 300 + 120 + 11);
}

TEST(PlanetScore, EveryTerm) {
  PlanetRecord p;
  p.Mines = 17;
  p.Factories = 29;
  p.DefensePosts = 8;  // 54 / 10 = 5
  p.MinedNeutronium = 100;
  p.MinedMolybdenum = 41;  // 141 / 70 = 2
  // These two metals, the supplies and the colonists are added before the division. Divided one by
  // one they would give 2 + 1 + 3 + 12 = 18 instead of 20.
  p.MinedTritanium = 250;
  p.MinedDuranium = 150;
  p.Supplies = 333;
  p.Colonists = 1267;    // 2000 / 100 = 20
  p.Megacredits = 2499;  // 4
  p.NativeRace = 3;
  p.NativeClans = 5150;    // 51
  p.NativeGovernment = 6;  // (6 - 2) x 40 = 160
  p.Temperature = 45;      // 45
  EXPECT_EQ(PlanetScore(p), 5 + 2 + 20 + 4 + 51 + 160 + 45);
  struct Case {
    int Temperature, Points;
  };
  PlanetRecord bare;
  // From 31 to 50 degrees the points equal the temperature, from 51 to 69 they are 100 less the
  // temperature, and outside that range they are 0.
  for (const Case c : {Case{30, 0}, Case{31, 31}, Case{50, 50}, Case{51, 49}, Case{69, 31}, Case{70, 0}, Case{0, 0}}) {
    bare.Temperature = static_cast<int16_t>(c.Temperature);
    EXPECT_EQ(PlanetScore(bare), c.Points) << "temperature " << c.Temperature;
  }
  bare.Temperature = 0;
  bare.NativeRace = 5;  // these natives cost, and their government counts for nothing
  bare.NativeClans = 9050;
  bare.NativeGovernment = 9;
  EXPECT_EQ(PlanetScore(bare), -90);
  // Clans and government are still set here, but without a native race neither counts.
  bare.NativeRace = 0;
  EXPECT_EQ(PlanetScore(bare), 0);
}

// A base of player 1 whose slots 1 and 2 hold hull types 15 and 105.
struct BaseCase {
  ComponentTables Parts;
  BaseRecord Base;
  // The component tables are indexed by type number, whereas the stock arrays of a base start at
  // 0: Engines[4] holds engines of type 5. Hulls is indexed by build slot, and the owner's row in
  // TrueHulls turns that slot into a hull type.
  BaseCase() {
    Parts.Hulls[15].TechLevel = 3;
    Parts.Hulls[105].TechLevel = 9;
    Parts.TrueHulls[1].HullType[0] = 15;
    Parts.TrueHulls[1].HullType[1] = 105;
    Parts.Engines[5].TechLevel = 6;
    Parts.Beams[4].TechLevel = 4;
    Parts.Torpedoes[1].TechLevel = 1;
    Parts.Torpedoes[6].TechLevel = 8;
    Parts.Torpedoes[10].TechLevel = 10;
    Base.Fighters = 12;
    Base.DefensePosts = 30;
    Base.EngineTech = 1;
    Base.HullTech = 2;
    Base.BeamTech = 3;
    Base.TorpedoTech = 4;
    Base.Hulls[0] = 2;      // 2 x 3
    Base.Hulls[1] = 4;      // type 105: nothing
    Base.Engines[4] = 3;    // 3 x 6
    Base.Beams[3] = 5;      // 5 x 4
    Base.Launchers[5] = 2;  // 2 x 8
    Base.Torpedoes[5] = 5;  // 8 x 5 / 2
    Base.Torpedoes[0] = 3;  // 1 x 3 / 2 = 1
  }
};
// The first two terms are 12 fighters at 2 each and 30 defense posts. The last six are the stored
// parts, as worked out beside their fields above.
constexpr int kBasePoints = 24 + 30 + 200 + 100 + 6 + 18 + 20 + 16 + 20 + 1;  // 435

TEST(BaseScore, StoredPartsAtTheirTechLevels) {
  BaseCase c;
  EXPECT_EQ(BaseScore(c.Base, 1, c.Parts), kBasePoints);
  c.Base.Damage = 10;  // 391.5 rounds to 392
  EXPECT_EQ(BaseScore(c.Base, 1, c.Parts), 392);
  c.Base.Damage = 0;
  // The hull row is chosen by the player argument, so only the 6 points for stored hulls are lost.
  EXPECT_EQ(BaseScore(c.Base, 2, c.Parts), kBasePoints - 6);  // player 2's slots are empty
}

// Products of two 16-bit values stay 16-bit: 10 x 3276 torpedoes fits, 10 x 3277 does not.
TEST(BaseScore, TorpedoValueAtTheEdgeOfAWord) {
  BaseCase c;
  // 10 x 3276 = 32760 is still below the limit of 32767, and half of it is 16380.
  c.Base.Torpedoes[9] = 3276;
  EXPECT_EQ(BaseScore(c.Base, 1, c.Parts), kBasePoints + 16380);
  // 10 x 3277 = 32770 passes the limit. The product is checked before it is halved, so a result
  // that would fit again does not prevent the fault.
  c.Base.Torpedoes[9] = 3277;
  try {
    BaseScore(c.Base, 1, c.Parts);
    ADD_FAILURE() << "no overflow";
  } catch (const Fault& f) {
    EXPECT_EQ(f.Code, kFaultOverflow);
  }
}

// Players 1, 3, 4, 5 and 6 take part; 2 does not.
struct ScoreGame {
  TempFolder Folder;
  ScoreGame() {
    WriteSmallGame(Folder, {{1, 3, 4, 5, 6}});
    PutHull(Folder, 96, "COBOL", 7, 2);
    PutHull(Folder, 15, "CARRIER", 3, 1);
    PutEngineTech(Folder, 5, 6);
    PutBeamTech(Folder, 4, 4);
    PutTorpTech(Folder, 6, 8);
    // Player 3: a warship of hull 96 (both of its bonuses on) and two fields.
    ShipRecord a = ShipOfHull(7, 3, 96);
    a.EngineType = 5;
    a.BeamType = 4;
    a.BeamCount = 3;
    a.TorpedoType = 6;
    a.TorpedoLaunchers = 2;
    a.Ammunition = 11;
    // Minerals and supplies on a ship count one point each: 100 + 20 + 30 + 40 + 5 = 195.
    a.Neutronium = 100;
    a.Tritanium = 20;
    a.Duranium = 30;
    a.Molybdenum = 40;
    a.Supplies = 5;
    // Crew and colonists count singly and megacredits by the full hundred: 50 + 6 + 12 = 68.
    a.Crew = 50;
    a.Colonists = 6;
    a.Megacredits = 1234;
    PutOwnedShip(Folder, a);                          // 195 + 68 + 200 + 700 + 120 + 24 + 80 + 11 = 1398
    // Each field is cut to full hundreds on its own. Together the two would hold 2098 units and
    // give 20, not 19.
    PutMinefield(Folder, 5, {100, 100, 3, 1099, 0});  // 10
    PutMinefield(Folder, 8, {200, 200, 3, 999, -1});  // 9
    // Player 1: a damaged carrier, a planet and a damaged base.
    ShipRecord b = ShipOfHull(12, 1, 15);
    b.EngineType = 5;
    b.FighterBays = 5;
    b.Ammunition = 7;
    b.Crew = 10;
    b.Damage = 30;
    PutOwnedShip(Folder, b);  // (10 + 300 + 60 + 260) x 0.7 = 441
    PlanetRecord p;
    p.Owner = 1;
    p.PlanetId = 4;
    p.Mines = 17;
    p.Factories = 29;
    p.DefensePosts = 8;
    p.NativeRace = 3;
    p.NativeClans = 5150;
    p.NativeGovernment = 6;
    p.Temperature = 45;
    PutPlanet(Folder, 4, p);  // 5 + 51 + 160 + 45 = 261
    BaseRecord base = BaseCase().Base;
    base.Owner = 1;
    base.BaseId = 4;
    base.Damage = 10;
    PutBase(Folder, 4, base);  // 392 with the hull rows below
    PutHull(Folder, 105, "REFINERY", 9, 1);
    PutTorpTech(Folder, 1, 1);
    PutTrueHull(Folder, 1, {15, 105});
    // Types 1 and 6 keep the levels set above; all others are zeroed so that their tech levels are
    // known.
    for (int t = 2; t <= 10; ++t)
      if (t != 6) PutTorpTech(Folder, t, 0);
    // Player 4: costly natives and a web field.
    PlanetRecord q;
    q.Owner = 4;
    q.PlanetId = 9;
    q.NativeRace = 5;
    q.NativeClans = 9000;
    q.Temperature = 60;
    PutPlanet(Folder, 9, q);                          // -90 + 40 = -50
    // The 1 at the end marks the web field, which counts double: 1000 units give 20 instead of 10.
    PutMinefield(Folder, 3, {300, 300, 4, 1000, 1});  // 20
    // Player 2 is rich but does not take part.
    PlanetRecord r;
    r.Owner = 2;
    r.PlanetId = 2;
    // Enough to lead the table if this player were counted by mistake.
    r.Megacredits = 500000;
    PutPlanet(Folder, 2, r);
  }
};

TEST(SendScores, RankedTableToEveryTakingPartPlayer) {
  ScoreGame game;
  RunState run = LoadReportRun(game.Folder);
  Quietly([&] { SendScores(run); });
  // 3: 1398 + 19 = 1417; 1: 261 + 392 + 441 = 1094; 4: -50 + 20 = -30; 5 and 6: nothing.
  const std::string table = ScoreTable({{3, " 141"}, {1, " 109"}, {5, " 0"}, {6, " 0"}, {4, "-3"}});
  const std::vector<QueueEntry> queue = ReadQueue(game.Folder);
  ASSERT_EQ(queue.size(), 5u);
  // The messages go out in player order, whatever the ranking.
  const int recipients[] = {1, 3, 4, 5, 6};
  for (size_t k = 0; k < queue.size(); ++k) {
    EXPECT_EQ(queue[k].Recipient, recipients[k]);
    EXPECT_EQ(queue[k].Text, Header(recipients[k]) + table);
  }
  EXPECT_EQ(run.ErrorCount, 0);
  EXPECT_TRUE(ErrorLines(game.Folder).empty());
  EXPECT_EQ(Lines(game.Folder.File("HOST.LOG")).back(), "   Figuring new scores...");
}

TEST(SendScores, EqualScoresKeepPlayerOrder) {
  TempFolder folder;
  WriteSmallGame(folder, {{2, 7, 9, 11}});
  RunState run = LoadReportRun(folder);
  // The fields are put straight into the loaded run, with no files behind them.
  run.World.Minefields[1] = {0, 0, 9, 1000, 0};   // 10 -> 1
  run.World.Minefields[2] = {0, 0, 11, 1000, 0};  // 10 -> 1
  run.World.Minefields[3] = {0, 0, 7, 2000, 0};   // 20 -> 2
  Quietly([&] { SendScores(run); });
  EXPECT_EQ(TextsFor(folder, 11),
            std::vector<std::string>{Header(11) + ScoreTable({{7, " 2"}, {9, " 1"}, {11, " 1"}, {2, " 0"}})});
}

// A fault in an item drops that item's points only; the report goes out and one error is logged.
TEST(SendScores, OverflowsDropTheirBasesAndAreLoggedOnce) {
  ScoreGame game;
  RunState run = LoadReportRun(game.Folder);
  // The files change after the run was loaded, and SendScores still sees the new values because it
  // reads torpedo and base records itself.
  PutTorpTech(game.Folder, 10, 10);
  BaseRecord hoard = GetBase(game.Folder, 4);
  hoard.Torpedoes[9] = 3277;
  PutBase(game.Folder, 4, hoard);
  BaseRecord second;
  second.Owner = 5;
  second.Torpedoes[9] = 4000;
  PutBase(game.Folder, 6, second);
  // Base owners come from the loaded run, so the new base has to be entered there by hand.
  run.World.BaseOwner[6] = 5;
  Quietly([&] { SendScores(run); });
  // Player 1 loses the 392 points of its base and keeps 261 + 441 = 702, shown as 70. Player 5's
  // base is dropped as a whole, which leaves 0.
  const std::string table = ScoreTable({{3, " 141"}, {1, " 70"}, {5, " 0"}, {6, " 0"}, {4, "-3"}});
  EXPECT_EQ(TextsFor(game.Folder, 6), std::vector<std::string>{Header(6) + table});
  // Two bases overflow, 10 x 3277 and 10 x 4000, but the error is counted and logged only once per
  // report.
  EXPECT_EQ(run.ErrorCount, 1);
  EXPECT_EQ(ErrorLines(game.Folder), std::vector<std::string>{"Error 6 in [SCORES]"});
}

}  // namespace
}  // namespace ox
