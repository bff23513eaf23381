// FIX, DUMP and SENDMC on small game folders: the ships, bases and planets afterwards,
// the reports byte for byte; and, in process, what odd numbers players type do and
// the faults that must not lose or make money.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/base_services.h"
#include "commands/command_fixture.h"
#include "commands/command_scan.h"
#include "core/fixture.h"

namespace ox::testing {
namespace {

using fixture::Bytes;
using fixture::GetBase;
using fixture::GetPlanet;
using fixture::GetShip;
using fixture::PutBase;
using fixture::PutPlanet;
using fixture::PutPlanetPosition;
using fixture::PutWordAt;

constexpr int kRateWord = 0;  // HCONFIG.HST: the recycle rate, percent

// Planets n at (2000 + 50n, 2000); these carry starbases.
constexpr int kBase3 = 3, kBase4 = 4, kBase5 = 5, kNoBase6 = 6, kBase7 = 7;
int16_t PlanetX(int n) { return static_cast<int16_t>(2000 + 50 * n); }

// The amounts differ from mineral to mineral and from planet to planet, planet 3 holding 53, 103,
// 203 and 303, so a byte comparison notices a value booked to the wrong field or the wrong planet.
// The friendly code is q13 for planet 3 and stays at three characters for the planets used here.
PlanetRecord PlanetOf(int n, int owner, int megacredits) {
  PlanetRecord p;
  p.Owner = static_cast<int16_t>(owner);
  p.PlanetId = static_cast<int16_t>(n);
  SetFieldText(p.FriendlyCode, "q" + std::to_string(10 + n));
  p.MinedNeutronium = 50 + n;
  p.MinedTritanium = 100 + n;
  p.MinedDuranium = 200 + n;
  p.MinedMolybdenum = 300 + n;
  p.Colonists = 1000 + n;
  p.Supplies = 400 + n;
  p.Megacredits = megacredits;
  return p;
}

// Nonzero values in the damage, tech, mission and shipyard fields let a whole-record comparison
// show both what a command clears and what it must leave alone. Arrays count from 0 while slots
// and types count from 1, so Engines[4] holds the engines of type 5. Changing a count here changes
// the expected sums of the DUMP tests.
BaseRecord BaseOf(int n, int owner) {
  BaseRecord b;
  b.BaseId = static_cast<int16_t>(n);
  b.Owner = static_cast<int16_t>(owner);
  b.DefensePosts = 100;
  b.Damage = 40;
  b.EngineTech = 3;
  b.HullTech = 4;
  b.BeamTech = 5;
  b.TorpedoTech = 6;
  b.Hulls[0] = 1;
  b.Hulls[1] = 3;
  b.Hulls[2] = 4;  // a slot without a hull type: recycled for nothing
  b.Engines[1] = 1;
  b.Engines[4] = 4;
  b.Beams[3] = 5;
  b.Launchers[2] = 2;
  b.Launchers[5] = 1;
  b.Torpedoes[0] = 7;
  b.Torpedoes[2] = 30;
  b.Fighters = 11;
  b.ShipToFix = 9;
  b.ShipyardAction = 1;
  b.Mission = 2;
  // The construction order: slot 2 (a hull with 2 engines), 2 engines of type 5,
  // 2 beams of type 4, 2 launchers of type 3.
  b.BuildHullSlot = 2;
  // The order keeps parts back from a partial DUMP. Slot 2 is hull type 8, which takes 2 engines,
  // so 2 of the 4 engines of type 5 stay; likewise 1 of 3 hulls, 2 of 5 beams and both launchers
  // of type 3.
  b.BuildEngineType = 5;
  b.BuildBeamType = 4;
  b.BuildBeamCount = 2;
  b.BuildTorpedoType = 3;
  b.BuildLauncherCount = 2;
  b.LastWord = 77;
  return b;
}

// Component costs with a different number in every field.
void WriteSpecs(const TempFolder& folder) {
  // Each spec file is read whole, a few records are decoded, changed and encoded back in place,
  // and the file is written again, so the other records and the remaining fields keep their
  // values. The files must already be in the folder.
  std::vector<uint8_t> hulls = ReadBytes(folder.File("HULLSPEC.DAT"));
  auto hull = [&](int n, int16_t t, int16_t d, int16_t m, int16_t crew, int16_t engines) {
    HullSpec h = DecodeHullSpec(hulls.data() + kHullSpecSize * (n - 1));
    h.Tritanium = t, h.Duranium = d, h.Molybdenum = m, h.Crew = crew, h.Engines = engines;
    EncodeHullSpec(h, hulls.data() + kHullSpecSize * (n - 1));
  };
  // Only types 7 and 8 get known values, because player 3's hull slots lead to these two. Their
  // crews of 123 and 250 are the full crews that the FIX test expects.
  hull(7, 11, 13, 17, 123, 3);
  hull(8, 23, 5, 9, 250, 2);
  WriteBytes(folder.File("HULLSPEC.DAT"), hulls);
  std::vector<uint8_t> engines = ReadBytes(folder.File("ENGSPEC.DAT"));
  auto engine = [&](int n, int16_t t, int16_t d, int16_t m) {
    EngineSpec e = DecodeEngineSpec(engines.data() + kEngineSpecSize * (n - 1));
    e.Tritanium = t, e.Duranium = d, e.Molybdenum = m;
    EncodeEngineSpec(e, engines.data() + kEngineSpecSize * (n - 1));
  };
  engine(2, 7, 1, 3);
  engine(5, 15, 10, 20);
  WriteBytes(folder.File("ENGSPEC.DAT"), engines);
  std::vector<uint8_t> beams = ReadBytes(folder.File("BEAMSPEC.DAT"));
  // Records count from 0, so offset 3 is beam type 4, the only beam type BaseOf stores.
  BeamSpec b = DecodeBeamSpec(beams.data() + kBeamSpecSize * 3);
  b.Tritanium = 9, b.Duranium = 2, b.Molybdenum = 5;
  EncodeBeamSpec(b, beams.data() + kBeamSpecSize * 3);
  WriteBytes(folder.File("BEAMSPEC.DAT"), beams);
  std::vector<uint8_t> torps = ReadBytes(folder.File("TORPSPEC.DAT"));
  auto torp = [&](int n, int16_t t, int16_t d, int16_t m) {
    TorpSpec s = DecodeTorpSpec(torps.data() + kTorpSpecSize * (n - 1));
    s.Tritanium = t, s.Duranium = d, s.Molybdenum = m;
    EncodeTorpSpec(s, torps.data() + kTorpSpecSize * (n - 1));
  };
  torp(3, 4, 6, 1);
  torp(6, 12, 8, 3);
  WriteBytes(folder.File("TORPSPEC.DAT"), torps);
  // Player 3's hull slots: 7, 8, then none.
  std::vector<uint8_t> truehull = ReadBytes(folder.File("TRUEHULL.DAT"));
  TrueHullRow row;
  row.HullType[0] = 7;
  row.HullType[1] = 8;
  // Rows count from 0, so offset 2 is the row of player 3. A base's hull slot leads to a hull type
  // only through this row; from slot 3 on it names no type.
  EncodeTrueHull(row, truehull.data() + kTrueHullRowSize * 2);
  WriteBytes(folder.File("TRUEHULL.DAT"), truehull);
}

// Players 3, 4 (player 3's ally), 5 (nobody's ally); bases at 3, 4, 5 and 7.
CommandGame BaseGame() {
  CommandGame game;
  // Bit n - 1 stands for player n, so this entry of player 3 has the value 8 and names player 4.
  game.Alliances[3] = 1 << (4 - 1);
  game.Config.Dump = 1;
  game.Config.BasesTransferMoney = 1;
  game.Config.TransferMCsMax = 1000;
  return game;
}

// WriteCommandGame must come first, since the later steps replace or edit files in the folder.
// Planet 6 belongs to player 3 but gets no base, which separates the case of a missing base from
// that of a foreign one. The default rate of 75 percent is the one the partial dump sums are
// worked out for.
void WriteBaseGame(const TempFolder& folder, const CommandGame& game, int16_t rate = 75) {
  WriteCommandGame(folder, game);
  std::filesystem::copy_file(OX_BINARY_DIR "/data/LANG.PLN", folder.File("LANG.PLN"),
                             std::filesystem::copy_options::overwrite_existing);
  WriteSpecs(folder);
  PutWordAt(folder.File("HCONFIG.HST"), kRateWord, rate);
  // Indexed by planet number, with entry 0 unused. BaseRun and the SENDMC test repeat this table,
  // and the three must agree.
  const int owners[] = {0, 0, 0, 3, 4, 5, 3, 3, 0, 0, 0};
  for (int n = 1; n <= 10; ++n) {
    PutPlanetPosition(folder, n, {PlanetX(n), 2000, static_cast<int16_t>(n)});
    PutPlanet(folder, n, PlanetOf(n, owners[n], 300 * n));
  }
  for (int n : {kBase3, kBase4, kBase5, kBase7}) PutBase(folder, n, BaseOf(n, owners[n]));
}

// The ship gets exactly the coordinates WriteBaseGame gives the planet. The default hull 8 has a
// full crew of 250; hull 0 stands for a ship without hull data.
ShipRecord ShipAtPlanet(int id, int owner, int planet, int damage, int crew, int hull = 8) {
  ShipRecord s = ShipOf(id, owner);
  s.X = PlanetX(planet);
  s.Y = 2000;
  s.HullType = static_cast<int16_t>(hull);
  s.Damage = static_cast<int16_t>(damage);
  s.Crew = static_cast<int16_t>(crew);
  return s;
}

// Names are 20-byte records counted from planet 1. Padding is kept and the text is upper-cased,
// because the reports are compared with the whole field.
std::string PlanetNameIn(const TempFolder& folder, int n) {
  const std::vector<uint8_t> names = ReadBytes(folder.File("PLANET.NM"));
  return Upper(std::string(names.begin() + 20 * (n - 1), names.begin() + 20 * n));
}

// ---------------------------------------------------------------------------
// FIX
// ---------------------------------------------------------------------------

TEST(FixTest, OneRepairAPerBaseAndTurnAndAFullCrewForEveryShipServed) {
  TempFolder folder;
  CommandGame game = BaseGame();
  game.Ships = {
      ShipAtPlanet(1, 3, kBase3, 0, 2),       // undamaged: crew only, the base stays free
      ShipAtPlanet(2, 4, kBase3, 30, 5, 7),   // the ally's: repaired
      ShipAtPlanet(3, 3, kBase3, 10, 6),      // second damaged ship: crew only
      ShipAtPlanet(4, 5, kBase3, 20, 7),      // not an ally: nothing
      ShipAtPlanet(5, 3, kNoBase6, 15, 8),    // no base there: nothing
      ShipAtPlanet(6, 3, kBase4, 25, 9),      // the ally's base, not his: nothing
      ShipAtPlanet(8, 3, kBase7, 12, 10, 0),  // no hull data: repaired, crew kept
  };
  // The order matters. FIX 1 comes first to show that filling a crew does not use up the base's
  // repair, and FIX 2 comes before FIX 3 so that the ally's ship gets the repair and ship 3 only
  // its crew.
  game.Messages = {Commands(3, {"FIX 1", "FIX 2", "fix 3", "FIX 4", "FIX 5", "FIX 6", "FIX 8"})};
  WriteBaseGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

  // The expected ship is the one written before the run with just damage and crew replaced, so the
  // byte comparison also proves that no other field has changed.
  auto expectShip = [&](const ShipRecord& before, int damage, int crew) {
    ShipRecord after = before;
    after.Damage = static_cast<int16_t>(damage);
    after.Crew = static_cast<int16_t>(crew);
    EXPECT_EQ(Bytes(GetShip(folder, before.ShipId)), Bytes(after)) << "ship " << before.ShipId;
  };
  expectShip(game.Ships[0], 0, 250);
  expectShip(game.Ships[1], 0, 123);
  expectShip(game.Ships[2], 10, 250);
  expectShip(game.Ships[3], 20, 7);
  expectShip(game.Ships[4], 15, 8);
  expectShip(game.Ships[5], 25, 9);
  expectShip(game.Ships[6], 0, 10);

  // The repairs replace the bases' own shipyard orders; the other bases are untouched.
  for (int n : {kBase3, kBase7}) {
    // BaseOf starts with ship 9 and action 1 in the two shipyard fields. Both must be 0 after a
    // repair, while the construction order and the stored parts stay as they were.
    BaseRecord base = BaseOf(n, 3);
    base.ShipToFix = 0;
    base.ShipyardAction = 0;
    EXPECT_EQ(Bytes(GetBase(folder, n)), Bytes(base)) << n;
  }
  EXPECT_EQ(Bytes(GetBase(folder, kBase4)), Bytes(BaseOf(kBase4, 4)));
  EXPECT_TRUE(TextsFor(folder, 3).empty());
}

TEST(FixTest, TheSwitchOffLeavesEveryShipAlone) {
  TempFolder folder;
  CommandGame game = BaseGame();
  game.Config.Fix = 0;
  // This ship stands damaged and short of crew over its owner's base, so it would get both a
  // repair and a crew if the switch were on.
  game.Ships = {ShipAtPlanet(2, 3, kBase3, 30, 5)};
  game.Messages = {Commands(3, {"FIX 2"})};
  WriteBaseGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
  EXPECT_EQ(Bytes(GetShip(folder, 2)), Bytes(game.Ships[0]));
  EXPECT_EQ(Bytes(GetBase(folder, kBase3)), Bytes(BaseOf(kBase3, 3)));
}

// ---------------------------------------------------------------------------
// DUMP
// ---------------------------------------------------------------------------

struct Storage {
  // The lists run in the order WithStorage reads them: hull slots 1 to 3, engine types 2 and 5,
  // beam type 4, launcher types 3 and 6, torpedo types 1 and 3. They need exactly these lengths,
  // since WithStorage indexes them without a check.
  std::vector<int16_t> Hulls, Engines, Beams, Launchers, Torpedoes;  // of BaseOf's slots and types
  int16_t Fighters;
};

// Takes the base by value and replaces only its stock, so the order, the tech levels and the other
// fields of the given base become part of the expectation.
BaseRecord WithStorage(BaseRecord b, const Storage& s) {
  b.Hulls[0] = s.Hulls[0], b.Hulls[1] = s.Hulls[1], b.Hulls[2] = s.Hulls[2];
  b.Engines[1] = s.Engines[0], b.Engines[4] = s.Engines[1];
  b.Beams[3] = s.Beams[0];
  b.Launchers[2] = s.Launchers[0], b.Launchers[5] = s.Launchers[1];
  b.Torpedoes[0] = s.Torpedoes[0], b.Torpedoes[2] = s.Torpedoes[1];
  b.Fighters = s.Fighters;
  return b;
}

// The planet number is padded to three digits, giving (-d0003) for planet 3. Some lines end in CR
// alone and others in CR LF; the text is compared byte for byte, so neither may be changed to the
// other.
std::string RecyclingReport(const TempFolder& folder, int planet, int t, int d, int m) {
  char header[16];
  std::snprintf(header, sizeof header, "(-d0%03d)", planet);
  return header + std::string("<<< Parts Recycling Report >>>\r\rPlanet: ") + PlanetNameIn(folder, planet) +
         "\r\rWe have recycled all old parts.\r\nMinerals recovered:\r\n " + std::to_string(t) + " kt of Tritanium\r " +
         std::to_string(d) + " kt of Duranium\r " + std::to_string(m) + " kt of Molybdenum";
}

TEST(DumpTest, EachCategoryRecyclesItsPartsAndKeepsTheConstructionOrder) {
  const Storage full{{1, 3, 4}, {1, 4}, {5}, {2, 1}, {7, 30}, 11};
  struct Case {
    std::string Line;
    int16_t Rate;
    int T, D, M;
    Storage After;
  };
  // Rate 75: hull slot 1 gives 8/9/12, two of slot 2 give 34/7/13 (one is ordered),
  // one engine 2 gives 5/0/2, two of engine 5 give 22/15/30 (the ordered hull has 2),
  // three beams 4 give 20/4/11 (2 ordered), launcher 6 gives 9/6/2 (both 3s ordered).
  const Case cases[] = {
      {"DUMP 3", 75, 98, 41, 70, {{0, 1, 0}, {0, 2}, {2}, {2, 0}, {7, 30}, 11}},
      {"DUMP 3 JUNK", 75, 98, 41, 70, {{0, 1, 0}, {0, 2}, {2}, {2, 0}, {7, 30}, 11}},
      {"DUMP 3 H", 75, 42, 16, 25, {{0, 1, 0}, {1, 4}, {5}, {2, 1}, {7, 30}, 11}},
      {"dump 3,engines", 75, 27, 15, 32, {{1, 3, 4}, {0, 2}, {5}, {2, 1}, {7, 30}, 11}},
      {"DUMP 3 B", 75, 20, 4, 11, {{1, 3, 4}, {1, 4}, {2}, {2, 1}, {7, 30}, 11}},
      // Torpedoes: 7 and 30 at 75 % give 5 + 22 of each mineral (22.5: the half is dropped).
      {"DUMP 3 TORPS", 75, 27, 27, 27, {{1, 3, 4}, {1, 4}, {5}, {2, 1}, {0, 0}, 11}},
      {"DUMP 3 T", 75, 36, 33, 29, {{1, 3, 4}, {1, 4}, {5}, {2, 0}, {0, 0}, 11}},
      // A rate of 0 recovers nothing: nothing is written, nothing reported.
      {"DUMP 3", 0, 0, 0, 0, full},
      {"DUMP 3 H", -50, 0, 0, 0, full},
  };
  // Every case gets a fresh folder, because a dump changes the base and would falsify the sums of
  // the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line + " rate " + std::to_string(c.Rate));
    TempFolder folder;
    CommandGame game = BaseGame();
    game.Messages = {Commands(3, {c.Line})};
    WriteBaseGame(folder, game, c.Rate);
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

    EXPECT_EQ(Bytes(GetBase(folder, kBase3)), Bytes(WithStorage(BaseOf(kBase3, 3), c.After)));
    // 900 is the 300 * 3 megacredits WriteBaseGame gives planet 3. A dump adds minerals only, so
    // money, supplies and colonists must come out unchanged.
    PlanetRecord planet = PlanetOf(kBase3, 3, 900);
    planet.MinedTritanium += c.T;
    planet.MinedDuranium += c.D;
    planet.MinedMolybdenum += c.M;
    EXPECT_EQ(Bytes(GetPlanet(folder, kBase3)), Bytes(planet));
    if (c.T + c.D + c.M == 0)
      EXPECT_TRUE(TextsFor(folder, 3).empty());
    else
      EXPECT_EQ(TextsFor(folder, 3), (std::vector<std::string>{RecyclingReport(folder, kBase3, c.T, c.D, c.M)}));
  }
}

TEST(DumpTest, TheWholeStarbaseGoesOnlyWhenAllowedAndOnlyOnce) {
  // Rate 50, damage 40, defense 100: the base itself gives 126/66/102, its 11 fighters
  // 11/0/16, every part in storage (none kept back) and the torpedoes the rest.
  const int t = 5 + 34 + 3 + 30 + 22 + 4 + 6 + 18 + 126 + 11;
  // The terms follow the same order as those of tritanium: hull types 7 and 8, engines 2 and 5,
  // beam 4, launchers 3 and 6, torpedoes, the base itself. Hull 7 gives 13 / 2 = 6.5, cut to 6.
  // The torpedoes give 3 + 15 = 18, as 7 at 50 percent is 3.5. The fighters add no duranium, so
  // their term is left out.
  const int d = 6 + 7 + 0 + 20 + 5 + 6 + 4 + 18 + 66;
  const int m = 8 + 13 + 1 + 40 + 12 + 1 + 1 + 18 + 102 + 16;
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    TempFolder folder;
    CommandGame game = BaseGame();
    game.Config.AllowDumpWholeBase = allowed ? 1 : 0;
    // The second dump finds no starbase any more (its structure would give minerals again).
    game.Messages = {Commands(3, {"DUMP 3 STARBASE", "DUMP 3 S"})};
    WriteBaseGame(folder, game, 50);
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

    // With the switch off the command must do nothing at all; it does not fall back to dumping the
    // loose parts.
    if (!allowed) {
      EXPECT_EQ(Bytes(GetBase(folder, kBase3)), Bytes(BaseOf(kBase3, 3)));
      EXPECT_EQ(Bytes(GetPlanet(folder, kBase3)), Bytes(PlanetOf(kBase3, 3, 900)));
      EXPECT_TRUE(TextsFor(folder, 3).empty());
      continue;
    }
    // What remains is an empty record that keeps only its base number. Owner, tech levels and even
    // the construction order are gone, unlike after a partial dump.
    BaseRecord gone;
    gone.BaseId = kBase3;
    EXPECT_EQ(Bytes(GetBase(folder, kBase3)), Bytes(gone));
    PlanetRecord planet = PlanetOf(kBase3, 3, 900);
    planet.MinedTritanium += t;
    planet.MinedDuranium += d;
    planet.MinedMolybdenum += m;
    EXPECT_EQ(Bytes(GetPlanet(folder, kBase3)), Bytes(planet));
    // Exactly one report is expected for the two commands, so a second dump that still found
    // something would fail here as well as in the mineral sums.
    EXPECT_EQ(TextsFor(folder, 3), (std::vector<std::string>{RecyclingReport(folder, kBase3, t, d, m)}));
  }
}

TEST(DumpTest, PartsOfOnlyHisOwnBasesUnderTheSwitchAndTheBaseStaysAfterAPartialDump) {
  TempFolder folder;
  CommandGame game = BaseGame();
  // Hulls and then engines of the same base: a partial dump leaves the base in place.
  game.Messages = {Commands(3, {"DUMP 3 H", "DUMP 3 E", "DUMP 4", "DUMP 6", "DUMP 7.5 B"}), Commands(5, {"DUMP 5 TO"})};
  WriteBaseGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
  // The engine sums equal those of a dump on a fresh base. The ordered hull survives the first
  // command, so its 2 engines are still kept back by the second.
  EXPECT_EQ(TextsFor(folder, 3), (std::vector<std::string>{RecyclingReport(folder, kBase3, 42, 16, 25),
                                                           RecyclingReport(folder, kBase3, 27, 15, 32)}));
  EXPECT_EQ(Bytes(GetBase(folder, kBase4)), Bytes(BaseOf(kBase4, 4)));  // the ally's
  EXPECT_EQ(Bytes(GetBase(folder, kBase7)), Bytes(BaseOf(kBase7, 3)));  // 7.5 is planet 8
  // TO takes the torpedoes alone, 5 + 22 = 27 of each mineral, whereas a plain T in the test above
  // takes the launchers too.
  EXPECT_EQ(TextsFor(folder, 5), (std::vector<std::string>{RecyclingReport(folder, kBase5, 27, 27, 27)}));

  TempFolder off;
  // The same commands run again in a new folder, so the switch is the only difference between the
  // two halves.
  game.Config.Dump = 0;
  WriteBaseGame(off, game);
  ASSERT_EQ(RunPhaseOneOn(off).Status, 0);
  EXPECT_EQ(Bytes(GetBase(off, kBase3)), Bytes(BaseOf(kBase3, 3)));
  EXPECT_TRUE(TextsFor(off, 3).empty());
  EXPECT_TRUE(TextsFor(off, 5).empty());
}

// ---------------------------------------------------------------------------
// SENDMC
// ---------------------------------------------------------------------------

std::string TransferReport(const TempFolder& folder, int from, int to, int amount) {
  // The header carries the sending planet, and the amount is the one really moved, which can be
  // less than the player asked for.
  char header[16];
  std::snprintf(header, sizeof header, "(-d0%03d)", from);
  return header + std::string("<< Megacredits Transfer >>\r\n\r\nFrom: ") + PlanetNameIn(folder, from) +
         "\r\n\r\nWe have transfered " + std::to_string(amount) + " MCs\r\nto base ID " + std::to_string(to) +
         " on planet\r\n" + PlanetNameIn(folder, to);
}

TEST(SendMcTest, MovesAtMostTheLimitAndWhatThePlanetHoldsToOwnAndAlliedBases) {
  TempFolder folder;
  CommandGame game = BaseGame();
  // Planet n holds 300n megacredits: 7 holds 2100, 3 holds 900.
  game.Messages = {Commands(3, {"SENDMC 7 4 5000",   // the limit: 1000 to the ally
                                "SMC 3 7 800",       // 800
                                "SENDMC 3 7 800",    // only 100 left
                                "SENDMC 3 7 800",    // nothing left: 0, reported
                                "SENDMC 7 5 10",     // not an ally
                                "SENDMC 7 6 10",     // no base there
                                "SENDMC 4 3 10",     // not his planet
                                "SENDMC 7 7 10",     // the same planet
                                "SENDMC 7 3 10001",  // too much: no amount
                                "SENDMC 7 3 0"})};
  WriteBaseGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

  // Planet 7 goes from 2100 to 1100 with the first command, then receives 800 and 100 and ends at
  // 2000. Planet 3 goes from 900 to 100 to 0. Entry 0 is unused.
  const int expected[] = {0, 300, 600, 0, 1200 + 1000, 1500, 1800, 2100 - 1000 + 900, 2400, 2700, 3000};
  for (int n = 1; n <= 10; ++n) {
    const int owners[] = {0, 0, 0, 3, 4, 5, 3, 3, 0, 0, 0};
    EXPECT_EQ(Bytes(GetPlanet(folder, n)), Bytes(PlanetOf(n, owners[n], expected[n]))) << n;
  }
  // Four reports for ten commands: a transfer that passes the checks is reported even when the
  // planet has nothing left, while a refused one, such as a request for 0, gets no answer.
  EXPECT_EQ(TextsFor(folder, 3),
            (std::vector<std::string>{TransferReport(folder, 7, 4, 1000), TransferReport(folder, 3, 7, 800),
                                      TransferReport(folder, 3, 7, 100), TransferReport(folder, 3, 7, 0)}));
  EXPECT_TRUE(TextsFor(folder, 4).empty());
}

// ---------------------------------------------------------------------------
// In process: odd numbers and faults.
// ---------------------------------------------------------------------------

// A run on the folder with the universe tables the commands look at.
RunState BaseRun(const TempFolder& folder) {
  // Fills by hand the tables that ExecuteCommand and RepairAtBase consult, and they must match
  // what WriteBaseGame put on disk. Ships are not entered; a test that needs them adds them to
  // ShipTable itself. Settings not named here stay as NewConfig gives them.
  RunState run = fixture::RunIn(folder);
  run.Config = NewConfig();
  run.Config.Dump = 1;
  run.Config.TransferMCsMax = 1000;
  PutWord(run.World.HostConfig.data() + kRateWord, 75);
  run.World.AllianceBits[3] = 1 << (4 - 1);
  const int owners[] = {0, 0, 0, 3, 4, 5, 3, 3, 0, 0, 0};
  for (int n = 1; n <= 10; ++n) {
    run.World.PlanetTable[static_cast<size_t>(n)] = {PlanetX(n), 2000, static_cast<int16_t>(owners[n])};
  }
  for (int n : {kBase3, kBase4, kBase5, kBase7})
    run.World.BaseOwner[static_cast<size_t>(n)] = static_cast<int16_t>(owners[n]);
  return run;
}

TEST(BaseServicesNumbersTest, OddTokensSelectTheRoundedNumberOrNothing) {
  struct Case {
    std::string Keyword, Arguments;
    // For SENDMC this is the sending planet; the receiver in the successful case is planet 3,
    // which the check below adds.
    int ChangedPlanet;  // 0: nothing changes
  };
  const Case cases[] = {
      {"DUMP", "3.4", kBase3},
      {"DUMP", "2.5", 0},  // 2.5 is planet 2: no base
      {"DUMP", "6.5", 0},
      {"DUMP", "7.4 H", kBase7},
      {"DUMP", "500.7", 0},
      {"DUMP", "1234567890123456789012345", 0},
      {"DUMP", "-3", 0},
      {"DUMP", "abc", 0},
      {"DUMP", "", 0},
      {"SENDMC", "7.2 3 10", kBase7},
      {"SENDMC", "7 3 -10", 0},
      {"SENDMC", "7 -3 10", 0},
      {"SENDMC", "7 500.6 10", 0},
      {"SENDMC", "7 3 99999999999999999999", 0},
      {"SENDMC", "7 3 0.4", 0},
      {"SENDMC", "nan 3 10", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keyword + " " + c.Arguments);
    TempFolder folder;
    WriteBaseGame(folder, BaseGame());
    // Declared after the folder and therefore destroyed before it, while the directory still
    // exists.
    fixture::InFolder inside(folder.Path);
    std::vector<std::vector<uint8_t>> before;
    for (int n = 1; n <= 10; ++n) before.push_back(Bytes(GetPlanet(folder, n)));
    RunState run = BaseRun(folder);
    std::string message, arguments = c.Arguments;
    ExecuteCommand(run, message, c.Keyword, arguments, 3);
    // A number that selects nothing is an ordinary refusal and must not count as an error.
    EXPECT_EQ(run.ErrorCount, 0);
    for (int n = 1; n <= 10; ++n) {
      const bool changed = Bytes(GetPlanet(folder, n)) != before[static_cast<size_t>(n - 1)];
      // A successful SENDMC changes two planets, a DUMP one. When ChangedPlanet is 0 both parts
      // are false for each n, so all ten planets must be unchanged.
      const bool expected = n == c.ChangedPlanet || (c.Keyword == "SENDMC" && c.ChangedPlanet && n == kBase3);
      EXPECT_EQ(changed, expected) << n;
    }
  }
  // FIX: a ship number above the game's is no ship; 2.5 is ship 2, 3.5 ship 4.
  struct Fix {
    std::string Arguments;
    int Repaired;
  };
  // Halves go to the even number, hence 2 for 2.5 and 4 for 3.5. 500.4 must select no ship,
  // although it would round to 500 and a damaged ship 500 stands over the same base.
  const Fix fixes[] = {{"2.5", 2}, {"3.5", 4}, {"500.4", 0}, {"-2", 0}, {"99999999999999999999", 0},
                       {"", 0},    {"x2", 0}};
  for (const Fix& f : fixes) {
    SCOPED_TRACE("FIX " + f.Arguments);
    TempFolder folder;
    CommandGame game = BaseGame();
    // All three ships are equally damaged over one base, so choosing a wrong number would show as
    // a repair of the wrong ship.
    game.Ships = {ShipAtPlanet(2, 3, kBase3, 30, 5), ShipAtPlanet(4, 3, kBase3, 30, 5),
                  ShipAtPlanet(500, 3, kBase3, 30, 5)};
    WriteBaseGame(folder, game);
    fixture::InFolder inside(folder.Path);
    RunState run = BaseRun(folder);
    for (const ShipRecord& s : game.Ships) run.World.ShipTable[static_cast<size_t>(s.ShipId)] = {s.X, s.Y, s.Owner, 0};
    std::string message, arguments = f.Arguments;
    ExecuteCommand(run, message, "FIX", arguments, 3);
    for (const ShipRecord& s : game.Ships)
      EXPECT_EQ(GetShip(folder, s.ShipId).Damage, s.ShipId == f.Repaired ? 0 : 30) << s.ShipId;
  }
}

TEST(BaseServicesFaultTest, NoMoneyIsLostOrMadeAndAFailedRepairIsLogged) {
  TempFolder folder;
  WriteBaseGame(folder, BaseGame());
  fixture::InFolder inside(folder.Path);
  {
    // A sum the target cannot hold: neither planet is written, the command is logged.
    PlanetRecord rich = PlanetOf(kBase4, 4, 2147483000);
    // 2147483000 + 1000 is 2147484000, above the 32-bit maximum of 2147483647. The sender holds
    // 2100, so only the receiver's sum can stop the transfer.
    PutPlanet(folder, kBase4, rich);
    RunState run = BaseRun(folder);
    std::string message, arguments = "7 4 1000";
    ExecuteCommand(run, message, "SENDMC", arguments, 3);
    EXPECT_EQ(run.ErrorCount, 1);
    EXPECT_EQ(Bytes(GetPlanet(folder, kBase7)), Bytes(PlanetOf(kBase7, 3, 2100)));
    EXPECT_EQ(Bytes(GetPlanet(folder, kBase4)), Bytes(rich));
    // The blocks of this test share one folder, so planet 4 gets its 300 * 4 = 1200 back; the next
    // block relies on that amount.
    PutPlanet(folder, kBase4, PlanetOf(kBase4, 4, 1200));
  }
  {
    // A planet holding a negative amount (or a negative limit) sends nothing either way.
    PutPlanet(folder, kBase7, PlanetOf(kBase7, 3, -500));
    RunState run = BaseRun(folder);
    // The plain minimum of 100, -5 and -500 would be -500, and sending that would pull 500 out of
    // planet 4. Both amounts must stay as they are.
    run.Config.TransferMCsMax = -5;
    std::string message, arguments = "7 4 100";
    ExecuteCommand(run, message, "SENDMC", arguments, 3);
    EXPECT_EQ(GetPlanet(folder, kBase7).Megacredits, -500);
    EXPECT_EQ(GetPlanet(folder, kBase4).Megacredits, 1200);
  }
  {
    // Minerals the planet cannot hold: the base keeps its parts.
    PlanetRecord full = PlanetOf(kBase3, 3, 900);
    // The dump would add 98 tritanium and reach 2147483698, past the 32-bit maximum. Duranium and
    // molybdenum would fit, yet they must not be booked either, or the parts would be paid for and
    // still be in the base.
    full.MinedTritanium = 2147483600;
    PutPlanet(folder, kBase3, full);
    RunState run = BaseRun(folder);
    std::string message, arguments = "3";
    ExecuteCommand(run, message, "DUMP", arguments, 3);
    EXPECT_EQ(run.ErrorCount, 1);
    EXPECT_EQ(Bytes(GetBase(folder, kBase3)), Bytes(BaseOf(kBase3, 3)));
    EXPECT_EQ(Bytes(GetPlanet(folder, kBase3)), Bytes(full));
  }
  {
    // BDATA.HST cannot be opened: FIX logs the ship and the base, and the ship stays.
    ShipRecord ship = ShipAtPlanet(2, 3, kBase3, 30, 5);
    fixture::PutShip(folder, 2, ship);
    // The file has to go before a directory can take its name. A directory cannot be opened as a
    // data file, which makes the failure certain. The base file is lost by this, so the block has
    // to stay the last one.
    std::filesystem::remove(folder.File("BDATA.HST"));
    std::filesystem::create_directory(folder.File("BDATA.HST"));
    RunState run = BaseRun(folder);
    run.World.ShipTable[2] = {ship.X, ship.Y, ship.Owner, 0};
    // Removes what the earlier blocks logged, so that the line examined below can come only from
    // this repair.
    std::filesystem::remove(folder.File("ORBIXERR.LOG"));
    RepairAtBase(run, 2, 3);
    EXPECT_EQ(run.ErrorCount, 1);
    EXPECT_EQ(Bytes(GetShip(folder, 2)), Bytes(ship));
    // The mark for this base stays clear, so a repair that failed does not count as the base's one
    // repair of the turn.
    EXPECT_FALSE(run.Once.BaseSwept[kBase3]);
    const std::vector<std::string> log = FileLines(folder.File("ORBIXERR.LOG"));
    // An assertion that ends the test, since calling back on an empty list is undefined.
    ASSERT_FALSE(log.empty());
    // Only the text after the error number is compared, which leaves the number itself open.
    EXPECT_NE(log.back().find(" in [FIX] Ship 2 Starbase 3"), std::string::npos) << log.back();
  }
}

}  // namespace
}  // namespace ox::testing
