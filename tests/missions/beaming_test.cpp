// Beaming between a ship and its planet, and transfers to ships and starbases, on small
// hand-built games: the records after the mission byte for byte, the reports queued,
// the limits (cargo room, the 10000 megacredits aboard, crew, the base's 60 fighters)
// and the faults logged.
#include "missions/beaming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/cargo_fixture.h"
#include "missions/dispatcher.h"
#include "support/console_capture.h"

namespace ox {
namespace {

using namespace cargo;

// These numbers also stand inside the expected texts: ship 12 as "sc012" and "Ship 12", planet 7
// as "pc007" and "Planet 7", target 15 as "to Ship 15". Change one here and the literal strings in
// the report and fault tests must change with it.
constexpr int kPlanet = 7;
constexpr int kShip = 12;
constexpr int kTarget = 15;
constexpr int kShipOwner = 3;
constexpr int kForeign = 5;
constexpr int kShipHull = 20;    // cargo 100, fuel tank 250, crew 300
constexpr int kTargetHull = 21;  // cargo 30, fuel tank 100, crew 200
constexpr int kX = 1000, kY = 2000;

// The acting ship: 60 of its 100 cargo used (ammunition 0), every field its own value.
ShipRecord ActingShip() {
  ShipRecord s = MakeShip(kShip, kShipOwner, kX, kY, "abc");
  s.Warp = 7;
  s.WaypointDx = -3;
  s.WaypointDy = 4;
  s.EngineType = 5;
  s.HullType = kShipHull;
  s.BeamType = 2;
  s.BeamCount = 3;
  s.TorpedoLaunchers = 2;
  s.TorpedoType = 3;
  s.Mission = 35;
  s.PrimaryEnemy = 6;
  s.Damage = 9;
  s.Crew = 150;
  // Colonists count as cargo and fuel does not: 14 clans + 10 tritanium + 11 duranium + 12
  // molybdenum + 13 supplies = 60 of the hull's 100. The 30 neutronium sits in the 250 tank, which
  // leaves room for 220. The case tables depend on both sums.
  s.Colonists = 14;
  SetFieldText(s.Name, "Cargo Hauler One");
  s.Neutronium = 30;
  s.Tritanium = 10;
  s.Duranium = 11;
  s.Molybdenum = 12;
  s.Supplies = 13;
  // Standing transfer orders that the tested missions must leave alone. They are nonzero, so a
  // mission that cleared or rewrote them would show up in the byte comparison of the ship's
  // record.
  s.UnloadToPlanet = {1, 2, 3, 4, 5, 6, 0};
  s.TransferToShip = {7, 8, 9, 10, 11, 12, 0};
  s.Megacredits = 700;
  return s;
}

// Megacredits and mined stocks are not set by name here, yet some tests lean on them: the
// credits-up case expects exactly 2000 megacredits, and the tests that beam up 1 kt of each good
// without setting the mined stocks need at least that much. A change to the stock filled in below
// can therefore break expectations further down.
PlanetRecord Planet(int owner, const std::string& code) {
  PlanetRecord p;
  p.Owner = static_cast<int16_t>(owner);
  p.PlanetId = kPlanet;
  SetFieldText(p.FriendlyCode, code);
  p.Mines = 21;
  p.Factories = 34;
  p.DefensePosts = 15;
  p.Colonists = 250;
  FillStock(p);  // the ground minerals, not yet mined: no beam order touches these
  p.DensityNeutronium = 41;
  p.ColonistTax = 7;
  p.NativeClans = 12345;
  p.Temperature = 55;
  return p;
}

// Who counts whom as an ally.
enum Alliance { kNoAlliance, kPlanetOwnerCountsShipOwner, kShipOwnerCountsPlanetOwner };

struct BeamGame {
  TempFolder Folder;
  std::vector<uint8_t> Ships, Planets;  // SHIP.HST and PDATA.HST before the mission
};

// Builds the folder from empty, then takes the two snapshots last, so that they hold everything
// the setup wrote and any later difference comes from the mission. The names given here return in
// the reports in capitals and padded with blanks: "Vega Prime" to 20 characters, "Borean" to 12.
void WriteBeamGame(BeamGame& g, const ShipRecord& ship, const PlanetRecord& planet, Alliance alliance) {
  WriteEmptyGame(g.Folder);
  PutHull(g.Folder, kShipHull, Hull(100, 250, 300));
  PutPlanetAt(g.Folder, kPlanet, kX, kY, planet, "Vega Prime");
  PutShipAt(g.Folder, kShip, ship);
  PutAdjective(g.Folder, kShipOwner, "Borean");
  // An alliance is one-sided: each player has a list of those he counts as allies. Both lists are
  // written in every game, the one not chosen as an empty list, so a case tests exactly one
  // direction. Only the planet owner's list opens his planet to the ship.
  PutAllies(g.Folder, kForeign,
            alliance == kPlanetOwnerCountsShipOwner ? std::vector<int>{kShipOwner} : std::vector<int>{});
  PutAllies(g.Folder, kShipOwner,
            alliance == kShipOwnerCountsPlanetOwner ? std::vector<int>{kForeign} : std::vector<int>{});
  g.Ships = ReadBytes(g.Folder.File("SHIP.HST"));
  g.Planets = ReadBytes(g.Folder.File("PDATA.HST"));
}

// What a beam order moved: credits down to the planet, everything else up into the ship.
struct Moved {
  // Each amount defaults to zero, so a case that expects nothing to move can just write {}, and
  // the others name only what changes.
  int CreditsDown = 0, CreditsUp = 0, Clans = 0, Fuel = 0, Tritanium = 0, Duranium = 0, Molybdenum = 0, Supplies = 0;
};

TEST(BeamCargoTest, WhatMovesBetweenShipAndPlanet) {
  struct Case {
    const char* What;
    int Kind, I, T;
    int PlanetOwner;
    const char* PlanetCode;
    Alliance Allies;
    int FreeCargo;  // of the ship's 100
    int ShipCredits;
    int PlanetClans, PlanetNeutronium, PlanetTritanium, PlanetDuranium, PlanetMolybdenum, PlanetSupplies;
    Moved Expected;
    // The number of messages queued. Credits and clans move silently. Beam up multiple reports
    // once at the ship owner's own or an unowned planet, twice at a foreign one, and not at all
    // when nothing was taken aboard.
    size_t Reports;
  };
  const int own = kShipOwner;
  // Kind 4 loads one kt of each good per round in the order tritanium, duranium, molybdenum,
  // supplies, until the hold is full. With 7 free and I = 5, the first round takes 4 and the
  // second takes 3, giving 2, 2, 2 and 1 supplies. With 3 free, supplies get nothing. The credit
  // cases at 10200 aboard and with negative orders make sure that a limit below zero moves nothing
  // instead of reversing the transfer.
  const Case cases[] = {
      // clang-format off
      {"credits down, hold full of minerals", 1, 0, 0, own, "abc", kNoAlliance, 0, 700, 250, 501, 502, 503, 504, 333, {}, 0},
      {"credits down, all of them", 1, 0, 0, own, "zzz", kNoAlliance, 40, 700, 250, 501, 502, 503, 504, 333, {.CreditsDown = 700}, 0},
      {"credits down, some", 1, 300, 0, own, "abc", kNoAlliance, 1, 700, 250, 501, 502, 503, 504, 333, {.CreditsDown = 300}, 0},
      {"credits down, more than aboard", 1, 900, 0, own, "abc", kNoAlliance, 40, 700, 250, 501, 502, 503, 504, 333, {.CreditsDown = 700}, 0},
      {"credits down, a negative order", 1, -500, 0, own, "abc", kNoAlliance, 40, 700, 250, 501, 502, 503, 504, 333, {}, 0},
      {"credits up to the 10000 aboard", 2, 0, 0, own, "abc", kNoAlliance, 40, 9500, 250, 501, 502, 503, 504, 333, {.CreditsUp = 500}, 0},
      {"credits up, all the planet has", 2, 3000, 0, own, "abc", kNoAlliance, 40, 700, 250, 501, 502, 503, 504, 333, {.CreditsUp = 2000}, 0},
      {"credits up, already over 10000 aboard", 2, 0, 0, own, "abc", kNoAlliance, 40, 10200, 250, 501, 502, 503, 504, 333, {}, 0},
      {"credits up, a negative order", 2, -100, 0, own, "abc", kNoAlliance, 40, 700, 250, 501, 502, 503, 504, 333, {}, 0},
      {"clans, foreign planet with the code keeps one", 3, 0, 0, kForeign, "abc", kNoAlliance, 40, 700, 10, 501, 502, 503, 504, 333, {.Clans = 9}, 0},
      {"clans, foreign planet with another code", 3, 0, 0, kForeign, "xyz", kNoAlliance, 40, 700, 10, 501, 502, 503, 504, 333, {}, 0},
      {"clans, an ally's planet keeps one", 3, 0, 0, kForeign, "xyz", kPlanetOwnerCountsShipOwner, 40, 700, 10, 501, 502, 503, 504, 333, {.Clans = 9}, 0},
      {"clans, the ship owner's alliance alone is none", 3, 0, 0, kForeign, "xyz", kShipOwnerCountsPlanetOwner, 40, 700, 10, 501, 502, 503, 504, 333, {}, 0},
      {"clans, the own planet gives all", 3, 0, 0, own, "xyz", kNoAlliance, 40, 700, 10, 501, 502, 503, 504, 333, {.Clans = 10}, 0},
      {"clans, as many as the hold takes", 3, 0, 0, own, "abc", kNoAlliance, 5, 700, 40, 501, 502, 503, 504, 333, {.Clans = 5}, 0},
      {"clans, at most I", 3, 6, 0, own, "abc", kNoAlliance, 40, 700, 40, 501, 502, 503, 504, 333, {.Clans = 6}, 0},
      {"clans, unowned planet keeps one", 3, 0, 0, 0, "abc", kNoAlliance, 40, 700, 4, 501, 502, 503, 504, 333, {.Clans = 3}, 0},
      {"clans, unowned planet without clans", 3, 0, 0, 0, "abc", kNoAlliance, 40, 700, 0, 501, 502, 503, 504, 333, {}, 0},
      {"multiple, the hold fills in turns", 4, 2, 0, own, "abc", kNoAlliance, 3, 700, 250, 501, 502, 503, 504, 333,
       {.Tritanium = 1, .Duranium = 1, .Molybdenum = 1}, 1},
      {"multiple, no neutronium and nothing else", 4, 0, 50, own, "abc", kNoAlliance, 40, 700, 250, 0, 502, 503, 504, 333, {}, 0},
      {"multiple, fuel up to the tank", 4, 0, 500, own, "abc", kNoAlliance, 40, 700, 250, 1000, 502, 503, 504, 333, {.Fuel = 220}, 1},
      {"multiple, each good up to I or the planet's stock", 4, 3, 40, kForeign, "abc", kNoAlliance, 20, 700, 250, 15, 5, 5, 2, 5,
       {.Fuel = 15, .Tritanium = 3, .Duranium = 3, .Molybdenum = 2, .Supplies = 3}, 2},
      {"multiple, nothing mined: the ground's minerals stay", 4, 5, 50, own, "abc", kNoAlliance, 40, 700, 250, 0, 0, 0, 0, 0, {}, 0},
      {"multiple, only what is mined", 4, 9, 50, own, "abc", kNoAlliance, 40, 700, 250, 4, 3, 2, 1, 0,
       {.Fuel = 4, .Tritanium = 3, .Duranium = 2, .Molybdenum = 1}, 1},
      {"multiple, supplies last when the hold is nearly full", 4, 5, 0, 0, "abc", kNoAlliance, 7, 700, 250, 0, 502, 503, 504, 333,
       {.Tritanium = 2, .Duranium = 2, .Molybdenum = 2, .Supplies = 1}, 1},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ShipRecord ship = ActingShip();
    // Supplies serve as ballast to set the free room. The ship starts with 40 free, so FreeCargo =
    // 3 adds 37 supplies: 50 aboard, 97 of 100 used. Values above 53 would make the supplies
    // negative.
    ship.Supplies = static_cast<int16_t>(ship.Supplies + 40 - c.FreeCargo);
    ship.Megacredits = static_cast<int16_t>(c.ShipCredits);
    PlanetRecord planet = Planet(c.PlanetOwner, c.PlanetCode);
    planet.Colonists = c.PlanetClans;
    planet.MinedNeutronium = c.PlanetNeutronium;
    planet.MinedTritanium = c.PlanetTritanium;
    planet.MinedDuranium = c.PlanetDuranium;
    planet.MinedMolybdenum = c.PlanetMolybdenum;
    planet.Supplies = c.PlanetSupplies;
    // A fresh game for every case, since the mission changes the files and queues messages that
    // would otherwise be counted again in the next case.
    BeamGame g;
    WriteBeamGame(g, ship, planet, c.Allies);
    RunState run = LoadRun(g.Folder, kShip);

    BeamCargo(run, c.Kind, kShip, c.I, c.T);

    // The local ship and planet records now become the expected result. Each amount is taken from
    // one side and added to the other, so goods that vanish or double fail the comparison. Fields
    // not adjusted here must come out of the mission unchanged.
    const Moved& m = c.Expected;
    ship.Megacredits = static_cast<int16_t>(ship.Megacredits - m.CreditsDown + m.CreditsUp);
    ship.Colonists = static_cast<int16_t>(ship.Colonists + m.Clans);
    ship.Neutronium = static_cast<int16_t>(ship.Neutronium + m.Fuel);
    ship.Tritanium = static_cast<int16_t>(ship.Tritanium + m.Tritanium);
    ship.Duranium = static_cast<int16_t>(ship.Duranium + m.Duranium);
    ship.Molybdenum = static_cast<int16_t>(ship.Molybdenum + m.Molybdenum);
    ship.Supplies = static_cast<int16_t>(ship.Supplies + m.Supplies);
    planet.Megacredits += m.CreditsDown - m.CreditsUp;
    planet.Colonists -= m.Clans;
    planet.MinedNeutronium -= m.Fuel;
    planet.MinedTritanium -= m.Tritanium;
    planet.MinedDuranium -= m.Duranium;
    planet.MinedMolybdenum -= m.Molybdenum;
    planet.Supplies -= m.Supplies;
    // The expected file is the snapshot with one record replaced, so this checks the whole file: a
    // stray write to another ship's slot fails as surely as a wrong amount.
    EXPECT_EQ(ReadBytes(g.Folder.File("SHIP.HST")), WithRecord(g.Ships, ShipOffset(kShip), ShipBytes(ship)));
    EXPECT_EQ(ReadBytes(g.Folder.File("PDATA.HST")), WithRecord(g.Planets, PdataOffset(kPlanet), PlanetBytes(planet)));
    // The copy of the ship held in the run must match the record on disk, or later steps of the
    // same run would work with the old cargo.
    EXPECT_EQ(ShipBytes(run.CurrentShip), ShipBytes(ship));
    EXPECT_EQ(Messages(g.Folder).size(), c.Reports);
    EXPECT_TRUE(ErrorLines(g.Folder).empty());
  }
}

TEST(BeamCargoTest, NothingHappensAwayFromAPlanet) {
  BeamGame g;
  ShipRecord ship = ActingShip();
  // One unit off the planet is already too far; the position must match exactly. The planet
  // belongs to the ship's owner, so ownership cannot be what stops the orders.
  ship.X = kX + 1;
  WriteBeamGame(g, ship, Planet(kShipOwner, "abc"), kNoAlliance);
  RunState run = LoadRun(g.Folder, kShip);
  for (int kind = 1; kind <= 4; ++kind) BeamCargo(run, kind, kShip, 0, 100);
  EXPECT_EQ(ReadBytes(g.Folder.File("SHIP.HST")), g.Ships);
  EXPECT_EQ(ReadBytes(g.Folder.File("PDATA.HST")), g.Planets);
  EXPECT_TRUE(Messages(g.Folder).empty());
}

TEST(BeamCargoTest, TheBeamUpReports) {
  // At a foreign planet with the ship's friendly code: 15 fuel, 3 tritanium, 3 duranium,
  // 2 molybdenum (all there is) and 3 supplies; one report to each owner.
  BeamGame g;
  ShipRecord ship = ActingShip();
  // Leaves 20 free, enough for the 11 kt of cargo goods expected, so the amounts are set by I = 3
  // and the planet's stock and not by the hold. The 15 fuel is all that was mined, below the 40
  // ordered.
  ship.Supplies = static_cast<int16_t>(ship.Supplies + 20);
  PlanetRecord planet = Planet(kForeign, "abc");
  planet.MinedNeutronium = 15;
  planet.MinedTritanium = 5;
  planet.MinedDuranium = 5;
  planet.MinedMolybdenum = 2;
  planet.Supplies = 5;
  WriteBeamGame(g, ship, planet, kNoAlliance);
  RunState run = LoadRun(g.Folder, kShip);
  BeamCargo(run, kBeamUpMultiple, kShip, 3, 40);

  const std::string goods =
      " 15 kt of Neutronium\r 3 kt of Tritanium\r 3 kt of Duranium\r 2 kt of Molybdenum\r"
      " 3 kt of Supplies\r";
  // The ship's name keeps its case and is padded to 20 characters, while the planet's name and the
  // race come in capitals. Lines end in a bare carriage return, and amounts have one leading blank
  // whatever their length.
  const std::string toShipOwner =
      "(-sc012)<<< Beam Up Multiple >>>\r\rStarship: Cargo Hauler One    \r"
      "Beamed up from a foreign planet.\rCargo taken aboard:\r" +
      goods + "\rThe cargo is in our hold.";
  const std::string toPlanetOwner =
      "(-pc007)<<< Foreign Beam Up >>>\r\rPlanet: VEGA PRIME          \r"
      "Ship's race: BOREAN      \rIt has beamed up from the planet:\r" +
      goods + "\rCheck the planet's friendly code.";
  const std::vector<QueuedMessage> queue = Messages(g.Folder);
  // An ASSERT and not an EXPECT, because the lines below index the queue and would read past its
  // end if a report were missing. The ship owner's report is queued before the planet owner's.
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].Recipient, kShipOwner);
  EXPECT_EQ(queue[0].Text, toShipOwner);
  EXPECT_EQ(queue[1].Recipient, kForeign);
  EXPECT_EQ(queue[1].Text, toPlanetOwner);

  // At the own planet and at an unowned one: one report, naming the planet's kind.
  struct Case {
    int Owner;
    const char* Whose;
  };
  // The code "qqq" does not match the ship's, which makes no difference at an own or unowned
  // planet. T = 0 orders no fuel, and the report still lists it as 0 kt: goods are not left out
  // when none was taken.
  for (const Case& c : {Case{kShipOwner, "our own planet."}, Case{0, "an unowned planet."}}) {
    BeamGame h;
    WriteBeamGame(h, ActingShip(), Planet(c.Owner, "qqq"), kNoAlliance);
    RunState r = LoadRun(h.Folder, kShip);
    BeamCargo(r, kBeamUpMultiple, kShip, 1, 0);
    const std::vector<QueuedMessage> q = Messages(h.Folder);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Recipient, kShipOwner);
    EXPECT_EQ(q[0].Text, std::string("(-sc012)<<< Beam Up Multiple >>>\r\rStarship: Cargo Hauler One    \r"
                                     "Beamed up from ") +
                             c.Whose +
                             "\rCargo taken aboard:\r 0 kt of Neutronium\r 1 kt of Tritanium\r 1 kt of Duranium\r"
                             " 1 kt of Molybdenum\r 1 kt of Supplies\r\rThe cargo is in our hold.");
  }
}

TEST(BeamCargoTest, AFaultWritesNothing) {
  // The planet's megacredits would pass the 32-bit limit: fault 6, kind 6, no record written.
  BeamGame g;
  PlanetRecord planet = Planet(kShipOwner, "abc");
  // Only 647 below the limit of 2147483647, so the ship's 700 megacredits do not fit. The order is
  // not cut down to what fits: it fails as a whole, and the ship keeps all its credits both on
  // disk and in the run.
  planet.Megacredits = 2147483000;
  WriteBeamGame(g, ActingShip(), planet, kNoAlliance);
  RunState run = LoadRun(g.Folder, kShip);
  const std::vector<uint8_t> current = ShipBytes(run.CurrentShip);
  BeamCargo(run, kBeamDownCredits, kShip, 0, 0);
  EXPECT_EQ(ReadBytes(g.Folder.File("SHIP.HST")), g.Ships);
  EXPECT_EQ(ReadBytes(g.Folder.File("PDATA.HST")), g.Planets);
  EXPECT_EQ(ShipBytes(run.CurrentShip), current);
  EXPECT_EQ(ErrorLines(g.Folder), std::vector<std::string>{"Error 6 in [BEAMCARGO] Type 1 Ship 12 Planet 7"});
  EXPECT_EQ(run.ErrorCount, 1);
}

// --- transfers ---

struct TransferGame {
  TempFolder Folder;
  std::vector<uint8_t> Ships, Bases;
};

BaseRecord Starbase(int owner) {
  BaseRecord b;
  b.BaseId = kPlanet;
  b.Owner = static_cast<int16_t>(owner);
  b.DefensePosts = 120;
  b.Damage = 30;
  // Each torpedo type gets a different stock, 60 upward, so a transfer booked to the wrong slot is
  // noticed. Types count from 1 and slots from 0: type 3 lies in slot 2, which starts at 62.
  for (size_t i = 0; i < b.Torpedoes.size(); ++i) b.Torpedoes[i] = static_cast<int16_t>(60 + i);
  b.Fighters = 25;
  b.LastWord = 0x1234;
  return b;
}

// The target: another player's ship at the position, 10 of its 30 cargo used.
ShipRecord TargetShip() {
  ShipRecord s = MakeShip(kTarget, kForeign, kX, kY, "tgt");
  s.HullType = kTargetHull;
  s.TorpedoLaunchers = 1;
  s.TorpedoType = 3;
  // Ammunition takes up cargo room: 4 torpedoes and 6 tritanium make the 10 used, leaving room for
  // 20. The 9000 megacredits below leave 1000 until the limit of 10000.
  s.Ammunition = 4;
  s.Crew = 50;
  s.Tritanium = 6;
  s.Megacredits = 9000;
  SetFieldText(s.Name, "Receiver");
  return s;
}

// A null base leaves the planet without a starbase. The planet belongs to player 9, who owns
// neither ship, so no transfer in these tests succeeds merely through owning the planet.
void WriteTransferGame(TransferGame& g, const ShipRecord& ship, const ShipRecord& target, const BaseRecord* base) {
  WriteEmptyGame(g.Folder);
  PutHull(g.Folder, kShipHull, Hull(100, 250, 300));
  PutHull(g.Folder, kTargetHull, Hull(30, 100, 200));
  PutPlanetAt(g.Folder, kPlanet, kX, kY, Planet(9, "bas"), "Vega Prime");
  if (base) PutBase(g.Folder, kPlanet, *base);
  PutShipAt(g.Folder, kShip, ship);
  PutShipAt(g.Folder, kTarget, target);
  g.Ships = ReadBytes(g.Folder.File("SHIP.HST"));
  g.Bases = ReadBytes(g.Folder.File("BDATA.HST"));
}

TEST(TransferCargoTest, ToAnotherShip) {
  struct Case {
    const char* What;
    TransferKind Kind;
    int I, T;
    int ShipAmmunition, ShipBays, ShipCrew, ShipCredits;
    int TargetTorpedoType, TargetBays, TargetCrew, TargetX;
    int MovedAmmunition, MovedCredits, MovedCrew;
  };
  // The crew cases keep a tenth of the giving hull's 300 aboard: from 100 crew, 70 can go, even if
  // T asks for 80, and from 25 none can. The receiver's hull sets the other limit: 200 berths with
  // 180 taken leave 20. Torpedoes need the same type on both ships, fighters need bays on both.
  const Case cases[] = {
      {"torpedoes, as many as the target's hold takes", kTransferTorpedoes, kTarget, 0, 40, 0, 150, 700, 3, 0, 50, kX,
       20, 0, 0},
      {"torpedoes, at most T", kTransferTorpedoes, kTarget, 5, 40, 0, 150, 700, 3, 0, 50, kX, 5, 0, 0},
      {"torpedoes, T above the ammunition", kTransferTorpedoes, kTarget, 90, 12, 0, 150, 700, 3, 0, 50, kX, 12, 0, 0},
      {"torpedoes of another type", kTransferTorpedoes, kTarget, 0, 40, 0, 150, 700, 4, 0, 50, kX, 0, 0, 0},
      {"torpedoes, a negative order takes nothing back", kTransferTorpedoes, kTarget, -5, 40, 0, 150, 700, 3, 0, 50, kX,
       0, 0, 0},
      {"fighters, both carriers", kTransferFighters, kTarget, 0, 40, 6, 150, 700, 0, 4, 50, kX, 20, 0, 0},
      {"fighters, the target has no bays", kTransferFighters, kTarget, 0, 40, 6, 150, 700, 0, 0, 50, kX, 0, 0, 0},
      {"megacredits up to the target's 10000", kTransferCredits, kTarget, 0, 0, 0, 150, 3000, 3, 0, 50, kX, 0, 1000, 0},
      {"megacredits, at most T", kTransferCredits, kTarget, 250, 0, 0, 150, 3000, 3, 0, 50, kX, 0, 250, 0},
      {"crew, all but a tenth of the hull's", kTransferCrew, kTarget, 0, 0, 0, 100, 700, 3, 0, 50, kX, 0, 0, 70},
      {"crew, T above the spare crew", kTransferCrew, kTarget, 80, 0, 0, 100, 700, 3, 0, 50, kX, 0, 0, 70},
      {"crew, the target's room", kTransferCrew, kTarget, 0, 0, 0, 150, 700, 3, 0, 180, kX, 0, 0, 20},
      {"crew, none to spare", kTransferCrew, kTarget, 0, 0, 0, 25, 700, 3, 0, 50, kX, 0, 0, 0},
      {"crew, a negative order", kTransferCrew, kTarget, -10, 0, 0, 150, 700, 3, 0, 50, kX, 0, 0, 0},
      {"the target elsewhere", kTransferCredits, kTarget, 0, 0, 0, 150, 3000, 3, 0, 50, kX + 1, 0, 0, 0},
      {"the ship itself", kTransferCredits, kShip, 0, 0, 0, 150, 3000, 3, 0, 50, kX, 0, 0, 0},
      {"no ship number", kTransferCredits, 0, 0, 0, 0, 150, 3000, 3, 0, 50, kX, 0, 0, 0},
      {"beyond the ship slots", kTransferCredits, 501, 0, 0, 0, 150, 3000, 3, 0, 50, kX, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ShipRecord ship = ActingShip();
    // Torpedoes and fighters share this one field; the bays and the torpedo type tell which they
    // are. 40 is also exactly what fits beside the other 60 cargo, so the giving ship is full but
    // not overloaded.
    ship.Ammunition = static_cast<int16_t>(c.ShipAmmunition);
    ship.FighterBays = static_cast<int16_t>(c.ShipBays);
    ship.Crew = static_cast<int16_t>(c.ShipCrew);
    ship.Megacredits = static_cast<int16_t>(c.ShipCredits);
    ShipRecord target = TargetShip();
    target.TorpedoType = static_cast<int16_t>(c.TargetTorpedoType);
    target.FighterBays = static_cast<int16_t>(c.TargetBays);
    target.Crew = static_cast<int16_t>(c.TargetCrew);
    target.X = static_cast<int16_t>(c.TargetX);
    TransferGame g;
    WriteTransferGame(g, ship, target, nullptr);
    RunState run = LoadRun(g.Folder, kShip);

    TransferCargo(run, c.Kind, kShip, c.I, c.T);

    ship.Ammunition = static_cast<int16_t>(ship.Ammunition - c.MovedAmmunition);
    ship.Megacredits = static_cast<int16_t>(ship.Megacredits - c.MovedCredits);
    ship.Crew = static_cast<int16_t>(ship.Crew - c.MovedCrew);
    target.Ammunition = static_cast<int16_t>(target.Ammunition + c.MovedAmmunition);
    target.Megacredits = static_cast<int16_t>(target.Megacredits + c.MovedCredits);
    target.Crew = static_cast<int16_t>(target.Crew + c.MovedCrew);
    std::vector<uint8_t> expected = WithRecord(g.Ships, ShipOffset(kShip), ShipBytes(ship));
    // Both ships live in the same file, so the second replacement must build on the result of the
    // first and not on the snapshot, or the giver's change would be lost from the expected bytes.
    expected = WithRecord(expected, ShipOffset(kTarget), ShipBytes(target));
    EXPECT_EQ(ReadBytes(g.Folder.File("SHIP.HST")), expected);
    EXPECT_EQ(ShipBytes(run.CurrentShip), ShipBytes(ship));
    // Transfers queue no report, not even to the foreign owner of the receiving ship.
    EXPECT_TRUE(Messages(g.Folder).empty());
    EXPECT_TRUE(ErrorLines(g.Folder).empty());
  }
}

TEST(TransferCargoTest, ToAStarbase) {
  struct Case {
    const char* What;
    TransferKind Kind;
    int T;
    int ShipAmmunition, ShipBays, ShipTorpedoType;
    bool Base;
    int BaseFighters;
    int MovedAmmunition;
  };
  // Fighters stop at 60 in the base: with 55 there, 5 of the 20 move and 15 stay aboard. A base
  // already at 64 takes none and also gives none back. Torpedoes have no such limit here, only T
  // and the ship's stock.
  const Case cases[] = {
      {"torpedoes, all of them", kTransferTorpedoesToBase, 0, 40, 0, 3, true, 25, 40},
      {"torpedoes, at most T", kTransferTorpedoesToBase, 15, 40, 0, 3, true, 25, 15},
      {"torpedoes without a torpedo type", kTransferTorpedoesToBase, 0, 40, 0, 0, true, 25, 0},
      {"fighters, all of them", kTransferFightersToBase, 0, 20, 6, 0, true, 25, 20},
      {"fighters up to the base's 60", kTransferFightersToBase, 0, 20, 6, 0, true, 55, 5},
      {"fighters, at most T", kTransferFightersToBase, 3, 20, 6, 0, true, 55, 3},
      {"fighters, the base already holds more than 60", kTransferFightersToBase, 0, 20, 6, 0, true, 64, 0},
      {"fighters without bays", kTransferFightersToBase, 0, 20, 0, 0, true, 25, 0},
      {"no starbase at the planet", kTransferTorpedoesToBase, 0, 40, 0, 3, false, 25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ShipRecord ship = ActingShip();
    ship.Ammunition = static_cast<int16_t>(c.ShipAmmunition);
    ship.FighterBays = static_cast<int16_t>(c.ShipBays);
    ship.TorpedoType = static_cast<int16_t>(c.ShipTorpedoType);
    // A ship with bays is set up as a pure carrier, so its ammunition can only be fighters.
    if (c.ShipBays > 0) ship.TorpedoLaunchers = 0;
    BaseRecord base = Starbase(9);  // a starbase of another player will do
    base.Fighters = static_cast<int16_t>(c.BaseFighters);
    TransferGame g;
    WriteTransferGame(g, ship, TargetShip(), c.Base ? &base : nullptr);
    RunState run = LoadRun(g.Folder, kShip);

    TransferCargo(run, c.Kind, kShip, 0, c.T);

    ship.Ammunition = static_cast<int16_t>(ship.Ammunition - c.MovedAmmunition);
    if (c.Kind == kTransferTorpedoesToBase && c.MovedAmmunition > 0)
      base.Torpedoes[2] = static_cast<int16_t>(base.Torpedoes[2] + c.MovedAmmunition);
    if (c.Kind == kTransferFightersToBase) base.Fighters = static_cast<int16_t>(base.Fighters + c.MovedAmmunition);
    EXPECT_EQ(ReadBytes(g.Folder.File("SHIP.HST")), WithRecord(g.Ships, ShipOffset(kShip), ShipBytes(ship)));
    if (c.Base)
      EXPECT_EQ(ReadBytes(g.Folder.File("BDATA.HST")), WithRecord(g.Bases, BdataOffset(kPlanet), BaseBytes(base)));
    else
      EXPECT_EQ(ReadBytes(g.Folder.File("BDATA.HST")), g.Bases);
    EXPECT_TRUE(Messages(g.Folder).empty());
    EXPECT_TRUE(ErrorLines(g.Folder).empty());
  }
}

TEST(TransferCargoTest, FaultsWriteNeitherRecord) {
  // The base's torpedoes of the type would pass 32767.
  {
    ShipRecord ship = ActingShip();
    ship.Ammunition = 40;
    BaseRecord base = Starbase(kShipOwner);
    // 32740 + 40 = 32780 passes the 16-bit limit of 32767. The sum has to be checked before either
    // file is written; otherwise the ship could lose its torpedoes while the base never gets them.
    base.Torpedoes[2] = 32740;
    TransferGame g;
    WriteTransferGame(g, ship, TargetShip(), &base);
    RunState run = LoadRun(g.Folder, kShip);
    TransferCargo(run, kTransferTorpedoesToBase, kShip, 0, 0);
    EXPECT_EQ(ReadBytes(g.Folder.File("SHIP.HST")), g.Ships);
    EXPECT_EQ(ReadBytes(g.Folder.File("BDATA.HST")), g.Bases);
    EXPECT_EQ(run.CurrentShip.Ammunition, 40);
    EXPECT_EQ(ErrorLines(g.Folder),
              std::vector<std::string>{"Error 6 in [TRANSFER CARGO] Type 1 Ship 12 to base ID 7"});
  }
  // Torpedoes to a ship whose record is corrupt (minerals far below zero leave it a
  // huge hold): its ammunition would pass 32767.
  {
    ShipRecord ship = ActingShip();
    ship.Ammunition = 1000;
    ShipRecord target = TargetShip();
    target.Ammunition = 32000;
    // The used cargo becomes 32000 - 32000 - 32000 = -32000, so the hold of 30 seems to have room
    // for 32030 and does not limit the transfer. All 1000 torpedoes would go across, and 32000 +
    // 1000 = 33000 overflows the ammunition field.
    target.Tritanium = -32000;
    target.Duranium = -32000;
    TransferGame g;
    WriteTransferGame(g, ship, target, nullptr);
    RunState run = LoadRun(g.Folder, kShip);
    TransferCargo(run, kTransferTorpedoes, kShip, kTarget, 0);
    EXPECT_EQ(ReadBytes(g.Folder.File("SHIP.HST")), g.Ships);
    EXPECT_EQ(run.CurrentShip.Ammunition, 1000);
    EXPECT_EQ(ErrorLines(g.Folder), std::vector<std::string>{"Error 6 in [TRANSFER CARGO] Type 1 Ship 12 to Ship 15"});
  }
}

TEST(CargoMissionsTest, TheDispatcherPassesKindAndArguments) {
  // Mission 20 + 15 (beam up multiple, I = 1) runs in pass 3; mission 20 + 18 (transfer
  // crew, I the target, T the most crew) in pass 2, as the crew transfer.
  ShipRecord ship = ActingShip();
  ship.Mission = 35;
  // For the dispatcher the intercept target carries I, here the 1 kt of each good, and the tow
  // target carries T.
  ship.InterceptTarget = 1;
  TransferGame g;
  WriteTransferGame(g, ship, TargetShip(), nullptr);
  // Replaces the planet of player 9 with one of the ship owner's, which is why a single report is
  // expected below. It must happen before the run is loaded.
  PutPlanet(g.Folder, kPlanet, Planet(kShipOwner, "abc"));
  RunState run = LoadRun(g.Folder, kShip);
  run.Config.ExtendedMissions = 1;
  run.Config.ExtendedMissionsStartAt = 20;
  run.Config.BeamUpMultiple = 1;
  run.Config.TransferCrew = 1;
  testing::ConsoleCapture console;
  // Pass 2 comes first on purpose: had the mission run there too, each good would have risen by 2
  // and two reports would be queued, so the checks for exactly one more catch it.
  RunMissionPass(run, 2);  // not a pass of mission 15
  RunMissionPass(run, 3);
  ShipRecord after = GetShip(g.Folder, kShip);
  EXPECT_EQ(after.Tritanium, ship.Tritanium + 1);
  EXPECT_EQ(after.Duranium, ship.Duranium + 1);
  EXPECT_EQ(after.Molybdenum, ship.Molybdenum + 1);
  EXPECT_EQ(after.Supplies, ship.Supplies + 1);
  EXPECT_EQ(Messages(g.Folder).size(), 1u);

  // The second order is set on the record read back from disk, so the cargo gained by the first
  // mission is kept.
  after.Mission = 38;
  after.InterceptTarget = kTarget;
  after.TowTarget = 5;
  PutShip(g.Folder, kShip, after);
  // The run was loaded before this change, so its own ship table still holds mission 35 and must
  // be changed along with the file.
  run.World.ShipTable[kShip].Mission = 38;
  RunMissionPass(run, 3);  // not a pass of mission 18
  RunMissionPass(run, 2);
  // T = 5 limits the transfer, from 150 to 145 and from 50 to 55. If pass 3 had also run the
  // mission, 10 would have moved.
  EXPECT_EQ(GetShip(g.Folder, kShip).Crew, ship.Crew - 5);
  EXPECT_EQ(GetShip(g.Folder, kTarget).Crew, TargetShip().Crew + 5);
  EXPECT_TRUE(ErrorLines(g.Folder).empty());
}

}  // namespace
}  // namespace ox
