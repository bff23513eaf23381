// Autodestruct and decommissioning on a small game folder: the emptied slot in
// SHIP.HST, SHIPXY.HST and ShipTable, the base's storage and the planet, the reports
// and the cases that leave everything as it was.
#include "missions/destruct.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_state.h"
#include "missions/dispatcher.h"
#include "missions/ship_mission_fixture.h"
#include "support/console_capture.h"

namespace ox {
namespace {

using namespace ship_missions_test;

constexpr int kShip = 12;

// Neutronium is left to the caller because fuel decides the outcome: 40 lets the ship blow up, 0
// makes it fail. The other fields are non-zero so that an emptied slot cannot be mistaken for the
// ship.
ShipRecord Doomed(int neutronium) {
  ShipRecord s = MakeShip(kShip, 3, 1700, 1800, "bye");
  SetFieldText(s.Name, "Last Stand");
  s.HullType = 40;
  s.EngineType = 5;
  s.Neutronium = static_cast<int16_t>(neutronium);
  s.Crew = 90;
  s.Tritanium = 8;
  s.Megacredits = 300;
  return s;
}

// The record ClearShipRecord makes: only the ship id stays.
ShipRecord EmptySlot(int id) {
  // The result is compared byte for byte with the file, so both text fields go through
  // SetFieldText instead of keeping their default bytes.
  ShipRecord s;
  s.ShipId = static_cast<int16_t>(id);
  SetFieldText(s.FriendlyCode, "");
  SetFieldText(s.Name, "");
  return s;
}

// The part of the report shared by success and failure; a test puts the message header before it
// and the outcome after it.
const std::string kAutodestructHead = "<<< Autodestruct >>>\r\n\r\nFrom: " + Name20("Last Stand") + "\r\n\r\n";

// The ship is lost only when it has fuel and is not towed. In both failures the record, position
// and table entry stay as they were, yet the owner still gets a report.
TEST(AutodestructTest, EngagedOrFailed) {
  struct Case {
    const char* What;
    int Neutronium;
    bool Towed;
    std::string Outcome;
    bool Destroyed;
  };
  const Case cases[] = {
      {"fuelled", 40, false, "Autodestruction engaged.\r\nWe are launching our escape pods.", true},
      {"no fuel", 0, false, "Autodestruction failed.\r\nWe are out of energy.", false},
      {"towed", 40, true, "Autodestruction failed.\r\nWe are trapped by a tow beam.", false},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteEmptyGame(folder);
    const ShipRecord ship = Doomed(c.Neutronium);
    PutOwnedShip(folder, ship);
    ShipRecord tug = MakeShip(30, 5, 100, 100, "tug");
    // The tug names the ship as its tow target in all three cases, and only mission 7 makes that a
    // tow. With mission 8 the fuelled ship still blows up, so the target field alone must not
    // count.
    tug.Mission = c.Towed ? 7 : 8;
    tug.TowTarget = kShip;
    PutOwnedShip(folder, tug);
    RunState run = LoadMissionRun(folder);
    // The acting ship has to be in CurrentShip before the mission routine is called with its id.
    ReadShip(run, kShip, run.CurrentShip);
    DestroyShip(run, kShip);
    EXPECT_EQ(Bytes(GetShip(folder, kShip)), Bytes(c.Destroyed ? EmptySlot(kShip) : ship)) << c.What;
    // Destruction clears x, y and the owner but leaves the fourth field, so 77 is expected in both
    // outcomes.
    const ShipPosition where = c.Destroyed ? ShipPosition{0, 0, 0, 77} : ShipPosition{1700, 1800, 3, 77};
    EXPECT_EQ(GetShipPosition(folder, kShip), where) << c.What;
    EXPECT_EQ(run.World.ShipTable[kShip].Owner, c.Destroyed ? 0 : 3) << c.What;
    const auto queue = ReadQueueMessages(folder.Path);
    // One report goes to player 3 even when the ship is gone, although its record no longer names
    // an owner.
    ASSERT_EQ(queue.size(), 1u) << c.What;
    EXPECT_EQ(queue[0].Recipient, 3) << c.What;
    EXPECT_EQ(queue[0].Text, Header("sc", kShip) + kAutodestructHead + c.Outcome) << c.What;
  }
}

// --- decommissioning ---

constexpr int kPlanet = 8;
// The planet and the carrier share this point exactly; a ship one unit away in x finds no base.
constexpr int kBaseX = 1400;
constexpr int kBaseY = 1600;
constexpr int kCarrierHull = 61;

// A carrier of player 1 at planet 8: engines of type 7, two type-3 beams, 30 fighters.
ShipRecord Carrier() {
  // The cargo runs from 41 to 48 with no value used twice, so a field credited to the wrong stock
  // shows up in the sums.
  ShipRecord s = MakeShip(15, 1, kBaseX, kBaseY, "dec");
  SetFieldText(s.Name, "Carrier one");
  s.HullType = kCarrierHull;
  s.EngineType = 7;
  s.BeamType = 3;
  s.BeamCount = 2;
  s.FighterBays = 5;
  s.Ammunition = 30;
  s.Neutronium = 41;
  s.Tritanium = 42;
  s.Duranium = 43;
  s.Molybdenum = 44;
  s.Colonists = 45;
  s.Supplies = 46;
  s.Megacredits = 47;
  s.Crew = 48;
  return s;
}

// Parts are indexed by type minus one: Engines[6] is type 7, Beams[2] type 3, Launchers[3] and
// Torpedoes[3] type 4. These match the parts of the ships decommissioned here. Hulls goes by the
// position in the owner's hull list instead.
BaseRecord Starbase(int owner) {
  BaseRecord b;
  b.BaseId = kPlanet;
  b.Owner = static_cast<int16_t>(owner);
  b.Engines[6] = 2;
  b.Hulls[1] = 1;
  b.Beams[2] = 3;
  b.Launchers[3] = 4;
  b.Torpedoes[3] = 5;
  b.Fighters = 50;
  // The carrier itself is waiting in the shipyard. Decommissioning must clear this order, while
  // the base mission and the build order below stay.
  b.ShipToFix = 15;
  b.ShipyardAction = 1;
  b.Mission = 2;
  b.BuildHullSlot = 3;
  b.BuildEngineType = 6;
  b.LastWord = 9;
  return b;
}

// Hundreds here and two-digit cargo on the ship keep the sources of a sum apart: 300 duranium plus
// 43 gives 343.
PlanetRecord BasePlanet(int owner) {
  PlanetRecord p;
  p.Owner = static_cast<int16_t>(owner);
  p.PlanetId = kPlanet;
  SetFieldText(p.FriendlyCode, "hom");
  p.MinedNeutronium = 100;
  p.MinedTritanium = 200;
  p.MinedDuranium = 300;
  p.MinedMolybdenum = 400;
  p.Colonists = 500;
  p.Supplies = 600;
  p.Megacredits = 700;
  return p;
}

struct Decommission {
  RunState Run;
  std::vector<QueuedMessage> Queue;
};

Decommission RunDecommission(const TempFolder& folder, const ShipRecord& ship, int baseOwner,
                             const std::vector<int>& ownerHulls) {
  // The empty game comes first because the calls after it fill in its files, and the run is loaded
  // only once they are complete.
  WriteEmptyGame(folder);
  PutOwnedShip(folder, ship);
  PutPlanet(folder, kPlanet, BasePlanet(baseOwner));
  PutPlanetPosition(folder, kPlanet, {kBaseX, kBaseY, 3});
  PutBase(folder, kPlanet, Starbase(baseOwner));
  HullSpec hull;
  SetFieldText(hull.Name, "Big carrier");
  // The number of engines handed back comes from the hull, not from the ship record: 2 in stock
  // plus 4 makes 6.
  hull.Engines = 4;
  hull.Cargo = 500;
  PutHull(folder, ship.HullType, hull);
  // The list belongs to the owner of the base, since it is he who must be able to build the hull,
  // not the owner of the ship.
  PutTrueHull(folder, baseOwner, ownerHulls);
  Decommission d{LoadMissionRun(folder), {}};
  // Bit n - 1 stands for player n, so 0x0002 is player 2 alone and player 4 is no ally. The word
  // is set in memory, hence after loading.
  d.Run.World.AllianceBits[1] = 0x0002;  // player 1 counts player 2 as an ally
  ReadShip(d.Run, ship.ShipId, d.Run.CurrentShip);
  DecommissionShip(d.Run, ship.ShipId);
  d.Queue = ReadQueueMessages(folder.Path);
  return d;
}

// The short report, for a ship owner who does not own the base. The ship's name appears in
// capitals, padded with blanks.
const std::string kR1 =
    "<<< Starbase Report >>>\r\n\r\nStarbase ID# 8\r\n\r\nCARRIER ONE          decommissioned.\r\n\r\n";
// The long report, for the owner of the base, adds where the hull went. The hull name keeps its
// case and fills 30 characters, 11 of text and 19 blanks.
const std::string kR2 =
    kR1 + "It's " + "Big carrier" + std::string(19, ' ') + "\r\nhull has been stored in the base.\r\n";

// Ship and base have different owners, so this covers both reports as well as the limit on stored
// fighters. The 48 crew are credited nowhere: the colonists grow by 45 alone.
TEST(DecommissionTest, ACarrierAtAnAllysBase) {
  TempFolder folder;
  const Decommission d = RunDecommission(folder, Carrier(), 2, {3, kCarrierHull, kCarrierHull});
  BaseRecord b = Starbase(2);
  b.Hulls[1] = 2;    // the first slot of the hull
  b.Engines[6] = 6;  // + the hull's 4 engines
  b.Beams[2] = 5;
  b.Fighters = 60;  // 50 + 30, of which 20 are broken down
  b.ShipToFix = 0;
  b.ShipyardAction = 0;
  EXPECT_EQ(Bytes(GetBase(folder, kPlanet)), Bytes(b));
  PlanetRecord p = BasePlanet(2);
  p.MinedNeutronium += 41;
  // The 20 fighters that do not fit return 3 tritanium and 2 molybdenum apiece, 60 and 40 in all,
  // on top of the cargo: 200 + 42 + 60 = 302 tritanium.
  p.MinedTritanium += 42 + 60;
  p.MinedDuranium += 43;
  p.MinedMolybdenum += 44 + 40;
  p.Colonists += 45;
  p.Supplies += 46;
  p.Megacredits += 47;
  EXPECT_EQ(Bytes(GetPlanet(folder, kPlanet)), Bytes(p));
  EXPECT_EQ(Bytes(GetShip(folder, 15)), Bytes(EmptySlot(15)));
  EXPECT_EQ(GetShipPosition(folder, 15), (ShipPosition{0, 0, 0, 77}));
  EXPECT_EQ(d.Run.World.ShipTable[15].Owner, 0);
  // The base owner's report is queued before the ship owner's.
  ASSERT_EQ(d.Queue.size(), 2u);
  EXPECT_EQ(d.Queue[0].Recipient, 2);
  EXPECT_EQ(d.Queue[0].Text, Header("d0", kPlanet) + kR2);
  EXPECT_EQ(d.Queue[1].Recipient, 1);
  EXPECT_EQ(d.Queue[1].Text, Header("d0", kPlanet) + kR1);
}

// Without fighter bays the ammunition counts as torpedoes of type 4: 5 + 25 = 30, with 4 + 3 = 7
// launchers. The beam type is still 3, but a count of 0 adds no beams. One player owns both ship
// and base, so he gets the long report and no second one.
TEST(DecommissionTest, ATorpedoShipAtItsOwnBase) {
  ShipRecord ship = Carrier();
  ship.FighterBays = 0;
  ship.BeamCount = 0;
  ship.TorpedoType = 4;
  ship.TorpedoLaunchers = 3;
  ship.Ammunition = 25;
  TempFolder folder;
  const Decommission d = RunDecommission(folder, ship, 1, {kCarrierHull});
  BaseRecord b = Starbase(1);
  b.Hulls[0] = 1;
  b.Engines[6] = 6;
  b.Launchers[3] = 7;
  b.Torpedoes[3] = 30;
  b.ShipToFix = 0;
  b.ShipyardAction = 0;
  EXPECT_EQ(Bytes(GetBase(folder, kPlanet)), Bytes(b));
  ASSERT_EQ(d.Queue.size(), 1u);
  EXPECT_EQ(d.Queue[0].Recipient, 1);
  EXPECT_EQ(d.Queue[0].Text, Header("d0", kPlanet) + kR2);
}

// A refusal must leave base, planet and ship untouched and send no message. Only the bad part
// types leave a line in the error log.
TEST(DecommissionTest, NothingHappensWithoutAnAlliedBaseThatBuildsTheHull) {
  struct Case {
    const char* What;
    ShipRecord Ship;
    int BaseOwner;
    std::vector<int> Hulls;
    std::string Error;
  };
  ShipRecord elsewhere = Carrier();
  elsewhere.X = kBaseX + 1;
  // The part types must be checked before anything is stored, or the base would keep some parts of
  // a ship that still exists.
  ShipRecord badEngine = Carrier();
  badEngine.EngineType = 10;
  ShipRecord badBeam = Carrier();
  badBeam.BeamType = 0;
  const Case cases[] = {
      {"the owner cannot build the hull", Carrier(), 2, {3, 4}, ""},
      {"no ally", Carrier(), 4, {kCarrierHull}, ""},
      {"no base at the ship", elsewhere, 2, {kCarrierHull}, ""},
      {"engine type 10", badEngine, 2, {kCarrierHull}, "Error 9 in [DECOMMISS] Ship 15 Starbase 8"},
      {"beam type 0", badBeam, 2, {kCarrierHull}, "Error 9 in [DECOMMISS] Ship 15 Starbase 8"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const Decommission d = RunDecommission(folder, c.Ship, c.BaseOwner, c.Hulls);
    EXPECT_EQ(Bytes(GetBase(folder, kPlanet)), Bytes(Starbase(c.BaseOwner))) << c.What;
    EXPECT_EQ(Bytes(GetPlanet(folder, kPlanet)), Bytes(BasePlanet(c.BaseOwner))) << c.What;
    EXPECT_EQ(Bytes(GetShip(folder, 15)), Bytes(c.Ship)) << c.What;
    EXPECT_EQ(d.Run.World.ShipTable[15].Owner, 1) << c.What;
    EXPECT_TRUE(d.Queue.empty()) << c.What;
    EXPECT_EQ(ErrorLines(folder), c.Error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Error})
        << c.What;
  }
}

// Pass 1 of the dispatcher blows up every fuelled ship on the mission and frees its slot.
TEST(AutodestructTest, PassOneCarriesItOut) {
  TempFolder folder;
  WriteEmptyGame(folder);
  ShipRecord ship = Doomed(40);
  // The mission number is the configured start plus the extended mission, 20 + 23 = 43, so it
  // depends on ExtendedMissionsStartAt below.
  ship.Mission = 20 + 23;  // autodestruct
  PutOwnedShip(folder, ship);
  // A second ship in the next slot shows that the pass carries on after emptying the first.
  ShipRecord next = Doomed(40);
  next.ShipId = 13;
  next.Mission = 20 + 23;
  PutOwnedShip(folder, next);
  RunState run = LoadMissionRun(folder);
  run.Config.ExtendedMissions = 1;
  run.Config.ExtendedMissionsStartAt = 20;
  run.Config.Autodestruct = 1;
  // The pass writes its progress to the console, which is captured to keep it out of the test
  // output.
  testing::ConsoleCapture console;
  RunMissionPass(run, 1);
  EXPECT_EQ(Bytes(GetShip(folder, kShip)), Bytes(EmptySlot(kShip)));
  EXPECT_EQ(Bytes(GetShip(folder, 13)), Bytes(EmptySlot(13)));
  EXPECT_EQ(run.World.ShipTable[kShip].Owner, 0);
  EXPECT_EQ(run.World.ShipTable[13].Owner, 0);
  const auto queue = ReadQueueMessages(folder.Path);
  ASSERT_EQ(queue.size(), 2u);
  // The first 8 characters are the message header, enough to show that the reports follow the
  // order of the ship ids.
  EXPECT_EQ(queue[0].Text.substr(0, 8), Header("sc", kShip));
  EXPECT_EQ(queue[1].Text.substr(0, 8), Header("sc", 13));
}

}  // namespace
}  // namespace ox
