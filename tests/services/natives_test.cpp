// The native services on small game folders: the planets and starbases they change
// (every other byte of PDATA.HST and BDATA.HST stays), the reports in the message queue,
// the one-gift-a-player rule, the order of the random draws and the faults logged.
//
// A case names the draws it needs ("the first draw gives INT(u * 200) = 161, the next
// INT(u * 9) = 5") and runs with the first seed that deals them, so the expected
// results are fixed numbers worked out by hand.
#include "services/natives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/fixture.h"
#include "core/records.h"
#include "core/universe.h"
#include "formats/config_block.h"
#include "formats/numbers.h"
#include "lib/game_writer.h"
#include "support/console_capture.h"
#include "support/run_loader.h"

namespace ox {
namespace {

using namespace fixture;

constexpr int kPlanet = 7;  // the planet of a single-planet case
constexpr int kOwner = 3;

// --- the random draws a case needs ---

// A draw that must give a value in [Low, High]: INT(u * Times + Plus), or rounded to
// the nearest when Rounded.
struct Draw {
  double Times = 1;
  double Plus = 0;
  bool Rounded = false;
  long long Low = 0;
  long long High = 0;
};
Draw Int(int times, long long value) { return {static_cast<double>(times), 0, false, value, value}; }
Draw Round(double times, double plus, long long low, long long high) { return {times, plus, true, low, high}; }
Draw Any() { return {}; }

bool Deals(RandomSource r, const std::vector<Draw>& draws) {
  for (const Draw& d : draws) {
    const double x = NextUniform(r) * d.Times + d.Plus;
    const long long v = d.Rounded ? RoundHalfEven(x) : static_cast<long long>(x);
    if (v < d.Low || v > d.High) return false;
  }
  return true;
}

uint64_t SeedDealing(const std::vector<Draw>& draws) {
  for (uint64_t seed = 1; seed < 20'000'000; ++seed)
    if (Deals(RandomSourceFromSeed(seed), draws)) return seed;
  ADD_FAILURE() << "no seed deals these draws";
  return 0;
}

// --- the game folder ---

std::string NameOf(int n) {
  std::string s = "Native world " + std::to_string(n);
  s.resize(20, ' ');
  return s;
}
// PlanetName's form of it: upper case, 20 characters.
std::string ShownName(int n) {
  std::string s = NameOf(n);
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

// Very happy natives on an owned planet, a different value in every field.
PlanetRecord NativePlanet(int owner) {
  PlanetRecord p;
  p.Owner = static_cast<int16_t>(owner);
  p.PlanetId = kPlanet;
  SetFieldText(p.FriendlyCode, "n7q");
  p.Mines = 21;
  p.Factories = 34;
  p.DefensePosts = 15;
  p.MinedNeutronium = 101;
  p.MinedTritanium = 102;
  p.MinedDuranium = 103;
  p.MinedMolybdenum = 104;
  p.Colonists = 2500;
  p.Supplies = 333;
  p.Megacredits = 4444;
  p.GroundNeutronium = 5001;
  p.GroundTritanium = 5002;
  p.GroundDuranium = 5003;
  p.GroundMolybdenum = 5004;
  p.DensityNeutronium = 41;
  p.DensityTritanium = 42;
  p.DensityDuranium = 43;
  p.DensityMolybdenum = 44;
  p.ColonistTax = 7;
  p.NativeTax = 8;
  p.ColonistHappiness = 77;
  p.NativeHappiness = 95;
  p.NativeGovernment = 6;
  p.NativeClans = 12345;
  p.NativeRace = 2;
  p.Temperature = 55;
  p.BuildBase = 0;
  return p;
}

BaseRecord Starbase(int owner) {
  BaseRecord b;
  b.BaseId = kPlanet;
  b.Owner = static_cast<int16_t>(owner);
  b.DefensePosts = 120;
  b.Damage = 30;
  b.EngineTech = 2;
  b.HullTech = 3;
  b.BeamTech = 4;
  b.TorpedoTech = 5;
  for (size_t i = 0; i < b.Engines.size(); ++i) b.Engines[i] = static_cast<int16_t>(10 + i);
  for (size_t i = 0; i < b.Hulls.size(); ++i) b.Hulls[i] = static_cast<int16_t>(20 + i);
  for (size_t i = 0; i < b.Beams.size(); ++i) b.Beams[i] = static_cast<int16_t>(40 + i);
  for (size_t i = 0; i < b.Launchers.size(); ++i) b.Launchers[i] = static_cast<int16_t>(50 + i);
  for (size_t i = 0; i < b.Torpedoes.size(); ++i) b.Torpedoes[i] = static_cast<int16_t>(60 + i);
  b.Fighters = 25;
  b.ShipToFix = 71;
  b.ShipyardAction = 1;
  b.Mission = 4;
  b.BuildHullSlot = 3;
  b.BuildEngineType = 6;
  b.BuildBeamType = 7;
  b.BuildBeamCount = 2;
  b.BuildTorpedoType = 8;
  b.BuildLauncherCount = 1;
  b.LastWord = 0x1234;
  return b;
}

struct PlanetAt {
  int Number;
  PlanetRecord Planet;
};
struct BaseAt {
  int Number;
  BaseRecord Base;
};

struct NativesGame {
  int HostKind = kHostPlain;
  std::vector<PlanetAt> Planets;  // every other planet is empty
  std::vector<BaseAt> Bases;
  int16_t HappyStarbases = 1;  // HCONFIG word 146
  int16_t HappinessBonus = 5;  // HCONFIG word 198
};

struct Loaded {
  TempFolder Folder;
  RunState Run;
  std::vector<uint8_t> Pdata;  // as the services found them
  std::vector<uint8_t> Bdata;
};

// Writes the game, loads it the way the driver does and seeds the run's random source.
void Load(Loaded& g, const NativesGame& game, int phase, uint64_t seed) {
  GameSpec setup;
  setup.Planets = 0;
  setup.Ships = 0;
  setup.Minefields = 0;
  setup.BasesPerPlayer = 0;
  setup.HostKind = game.HostKind;
  setup.CommandMessages = false;
  setup.PlayerMessages = false;
  WriteGameFolder(g.Folder.Path, setup);
  std::string names;
  for (int n = 1; n <= kPlanets; ++n) names += NameOf(n);
  WriteBytes(g.Folder.File("PLANET.NM"), TextBytes(names));
  std::filesystem::copy_file(OX_BINARY_DIR "/data/LANG.PLN", g.Folder.File("LANG.PLN"),
                             std::filesystem::copy_options::overwrite_existing);
  PutWordAt(g.Folder.File("HCONFIG.HST"), 146, game.HappyStarbases);
  PutWordAt(g.Folder.File("HCONFIG.HST"), 198, game.HappinessBonus);
  for (const PlanetAt& p : game.Planets) PutPlanet(g.Folder, p.Number, p.Planet);
  for (const BaseAt& b : game.Bases) PutBase(g.Folder, b.Number, b.Base);

  g.Run = testing::LoadedRun(GameFolderOf(g.Folder), phase, game.HostKind, seed);
  g.Pdata = ReadBytes(g.Folder.File("PDATA.HST"));
  g.Bdata = ReadBytes(g.Folder.File("BDATA.HST"));
}

void Quietly(RunState& run, void (*service)(RunState&)) {
  testing::ConsoleCapture console;
  service(run);
}

// The files as the services found them, with the named records replaced.
std::vector<uint8_t> Replaced(std::vector<uint8_t> file, int64_t offset, const std::vector<uint8_t>& record) {
  if (file.size() < static_cast<size_t>(offset) + record.size())
    file.resize(static_cast<size_t>(offset) + record.size());
  std::copy(record.begin(), record.end(), file.begin() + offset);
  return file;
}

void ExpectPlanets(const Loaded& g, const std::vector<PlanetAt>& changed) {
  std::vector<uint8_t> want = g.Pdata;
  for (const PlanetAt& p : changed) want = Replaced(want, PdataOffset(p.Number), Bytes(p.Planet));
  EXPECT_EQ(ReadBytes(g.Folder.File("PDATA.HST")), want);
}
void ExpectBases(const Loaded& g, const std::vector<BaseAt>& changed) {
  std::vector<uint8_t> want = g.Bdata;
  for (const BaseAt& b : changed) want = Replaced(want, BdataOffset(b.Number), Bytes(b.Base));
  EXPECT_EQ(ReadBytes(g.Folder.File("BDATA.HST")), want);
}

struct Sent {
  int Recipient;
  std::string Text;
  bool operator==(const Sent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Sent& s) { return os << s.Recipient << ": " << s.Text; }

std::vector<Sent> Messages(const Loaded& g) {
  std::vector<Sent> out;
  for (const QueuedMessage& m : ReadQueueMessages(g.Folder.Path)) out.push_back({m.Recipient, m.Text});
  return out;
}

// The lines of a text file with CR LF line ends.
std::vector<std::string> FileLines(const std::string& path) {
  const std::string text = ox::testing::ReadText(path);
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

// --- help from natives ---

std::string HelpText(int planet, const std::string& gift) {
  return "(-d0" + std::string(planet < 10 ? "00" : "0") + std::to_string(planet) +
         ")<< Help from Natives >>\r\n\r\nPlanet: " + ShownName(planet) + "\r\r" + gift;
}

// Planet 7 of player 3, with the starbase when one is given, helped under a seed that
// deals draws; then the planet, the base and the queue are as expected, and no other
// byte of PDATA or BDATA moved. An empty gift text means: nothing given, nothing sent.
void ExpectHelp(const PlanetRecord& planet, const BaseRecord* base, const std::vector<Draw>& draws,
                const PlanetRecord& wantPlanet, const BaseRecord& wantBase, const std::string& gift,
                const std::string& label) {
  SCOPED_TRACE(label);
  NativesGame game;
  game.Planets = {{kPlanet, planet}};
  if (base) game.Bases = {{kPlanet, *base}};
  Loaded g;
  Load(g, game, 1, SeedDealing(draws));
  Quietly(g.Run, GiveNativeHelp);
  if (gift.empty()) {
    ExpectPlanets(g, {});
    ExpectBases(g, {});
    EXPECT_EQ(Messages(g), std::vector<Sent>{});
    EXPECT_TRUE(g.Run.Once.Helped.empty());
  } else {
    ExpectPlanets(g, {{kPlanet, wantPlanet}});
    if (wantBase.Owner > 0)
      ExpectBases(g, {{kPlanet, wantBase}});
    else
      ExpectBases(g, {});
    EXPECT_EQ(Messages(g), (std::vector<Sent>{{kOwner, HelpText(kPlanet, gift)}}));
    EXPECT_EQ(g.Run.Once.Helped, std::set<int>{kOwner});
    EXPECT_EQ(g.Run.World.BaseOwner[kPlanet], wantBase.Owner);
  }
  EXPECT_EQ(g.Run.ErrorCount, 0);
}

TEST(GiveNativeHelp, FundsAndMinerals) {
  const PlanetRecord planet = NativePlanet(kOwner);
  const BaseRecord noBase;

  PlanetRecord funds = planet;
  funds.Megacredits = 4444 + 1800;  // 300 x government 6
  ExpectHelp(planet, nullptr, {Int(100, 1)}, funds, noBase, "Extra funds: 1800 MCs", "funds");
  PlanetRecord anarchy = planet;
  anarchy.NativeGovernment = 0;
  ExpectHelp(anarchy, nullptr, {Int(100, 1)}, anarchy, noBase, "", "funds of nothing");

  // Race-3 natives mine twice the density: 8000 neutronium, of which 5000 are there.
  PlanetRecord ground = planet;
  ground.NativeRace = 3;
  ground.DensityNeutronium = 40;
  ground.GroundNeutronium = 5000;
  ground.DensityTritanium = 10;
  ground.GroundTritanium = 9000;
  ground.DensityDuranium = 0;
  ground.GroundMolybdenum = 0;
  PlanetRecord mined = ground;
  mined.GroundNeutronium = 0;
  mined.MinedNeutronium = 101 + 5000;
  mined.GroundTritanium = 9000 - 2000;
  mined.MinedTritanium = 102 + 2000;
  ExpectHelp(ground, nullptr, {Int(100, 21)}, mined, noBase, "Mines production increased. ", "minerals, race 3");
  PlanetRecord single = planet;  // race 2: once the density
  single.MinedNeutronium = 101 + 4100;
  single.GroundNeutronium = 5001 - 4100;
  single.MinedTritanium = 102 + 4200;
  single.GroundTritanium = 5002 - 4200;
  single.MinedDuranium = 103 + 4300;
  single.GroundDuranium = 5003 - 4300;
  single.MinedMolybdenum = 104 + 4400;
  single.GroundMolybdenum = 5004 - 4400;
  ExpectHelp(planet, nullptr, {Int(100, 21)}, single, noBase, "Mines production increased. ", "minerals, race 2");
  PlanetRecord empty = planet;
  empty.GroundNeutronium = empty.GroundTritanium = empty.GroundDuranium = empty.GroundMolybdenum = 0;
  ExpectHelp(empty, nullptr, {Int(100, 21)}, empty, noBase, "", "nothing in the ground");

  // Numbers that are no gift.
  for (const int r : {0, 2, 20, 99})
    ExpectHelp(planet, nullptr, {Int(100, r)}, planet, noBase, "", "r = " + std::to_string(r));
}

TEST(GiveNativeHelp, NewStarbase) {
  struct Case {
    int16_t Race;
    int16_t Engine, Hull, Beam, Torpedo, Defense, Fighters;
  };
  const Case cases[] = {
      {1, 1, 10, 1, 1, 10, 5}, {2, 1, 1, 1, 1, 10, 20}, {3, 1, 1, 1, 1, 100, 5},
      {4, 1, 1, 1, 1, 10, 30}, {6, 1, 1, 1, 1, 50, 5},  {7, 1, 1, 10, 1, 10, 5},
      {8, 10, 1, 1, 1, 10, 5}, {9, 1, 1, 1, 10, 10, 5}, {10, 1, 1, 1, 1, 10, 5},
  };
  for (const Case& c : cases) {
    PlanetRecord planet = NativePlanet(kOwner);
    planet.NativeRace = c.Race;
    BaseRecord want;
    want.BaseId = kPlanet;
    want.Owner = kOwner;
    want.EngineTech = c.Engine;
    want.HullTech = c.Hull;
    want.BeamTech = c.Beam;
    want.TorpedoTech = c.Torpedo;
    want.DefensePosts = c.Defense;
    want.Fighters = c.Fighters;
    ExpectHelp(planet, nullptr, {Int(100, 11)}, planet, want, "A new starbase has been built!",
               "race " + std::to_string(c.Race));
  }
  // A planet that has a starbase draws from 200 numbers, and 11 gives it nothing.
  const BaseRecord base = Starbase(kOwner);
  ExpectHelp(NativePlanet(kOwner), &base, {Int(200, 11)}, NativePlanet(kOwner), base, "", "starbase already there");
}

TEST(GiveNativeHelp, TechnologyRepairsAndDefense) {
  enum Field { kHull, kEngine, kBeam, kTorpedo, kDamage, kDefense };
  struct Case {
    int R;
    int16_t Race, Government;
    Field What;
    int16_t Before, After;  // After == Before: no gift
    const char* Gift;
  };
  const Case cases[] = {
      {101, 1, 9, kHull, 3, 5, "Hull Tech Level increased."},
      {101, 2, 9, kHull, 3, 4, "Hull Tech Level increased."},
      {101, 1, 4, kHull, 3, 4, "Hull Tech Level increased."},    // at most the government
      {101, 1, 12, kHull, 9, 10, "Hull Tech Level increased."},  // at most 10
      {101, 2, 5, kHull, 5, 5, ""},                              // government not above the level
      {111, 8, 9, kEngine, 2, 4, "Engine Tech Level increased."},
      {111, 1, 9, kEngine, 2, 3, "Engine Tech Level increased."},
      {121, 7, 9, kBeam, 4, 6, "Beam Tech Level increased."},
      {121, 8, 9, kBeam, 4, 5, "Beam Tech Level increased."},
      {131, 9, 9, kTorpedo, 5, 7, "Torp Tech Level increased."},
      {131, 9, 6, kTorpedo, 5, 6, "Torp Tech Level increased."},
      {141, 2, 6, kDamage, 70, 0, "Starbase repaired."},
      {141, 4, 6, kDamage, 70, 20, "Starbase repaired."},
      {141, 4, 6, kDamage, 30, 0, "Starbase repaired."},
      {141, 4, 6, kDamage, 0, 0, ""},
      {151, 1, 6, kDefense, 190, 200, "Starbase defenses increased."},
      {151, 3, 6, kDefense, 50, 60, "Starbase defenses increased."},
      {151, 1, 6, kDefense, 177, 199, "Starbase defenses increased."},
      {151, 3, 6, kDefense, 200, 200, ""},
  };
  for (const Case& c : cases) {
    PlanetRecord planet = NativePlanet(kOwner);
    planet.NativeRace = c.Race;
    planet.NativeGovernment = c.Government;
    BaseRecord base = Starbase(kOwner);
    auto field = [&c](BaseRecord& b) -> int16_t& {
      switch (c.What) {
        case kHull: return b.HullTech;
        case kEngine: return b.EngineTech;
        case kBeam: return b.BeamTech;
        case kTorpedo: return b.TorpedoTech;
        case kDamage: return b.Damage;
        case kDefense: return b.DefensePosts;
      }
      return b.Damage;
    };
    field(base) = c.Before;
    BaseRecord want = base;
    field(want) = c.After;
    ExpectHelp(planet, &base, {Int(200, c.R)}, planet, want, c.Gift,
               std::to_string(c.R) + " race " + std::to_string(c.Race) + " from " + std::to_string(c.Before));
  }
}

TEST(GiveNativeHelp, ShipPartsFightersAndTorpedoes) {
  const std::string parts = "New ship parts constructed.";
  const std::string fighters = "New fighters constructed.";
  const std::string torpedoes = "New torpedoes constructed.";
  auto planetOf = [](int16_t race) {
    PlanetRecord p = NativePlanet(kOwner);
    p.NativeRace = race;
    return p;
  };
  const BaseRecord base = Starbase(kOwner);
  BaseRecord want = base;

  want.Hulls[7] = 27 + 2;  // slot INT(u x 8) + 1 = 8
  ExpectHelp(planetOf(1), &base, {Int(200, 161), Int(8, 7)}, planetOf(1), want, parts, "hulls");
  want = base;
  want.Beams[9] = 49 + 4;  // beam type INT(u x 10) + 1 = 10
  ExpectHelp(planetOf(7), &base, {Int(200, 161), Int(10, 9)}, planetOf(7), want, parts, "beams");
  want = base;
  want.Engines[0] = 10 + 4;
  ExpectHelp(planetOf(8), &base, {Int(200, 161), Int(9, 0)}, planetOf(8), want, parts, "engines");
  want = base;
  want.Launchers[8] = 58 + 2;
  ExpectHelp(planetOf(9), &base, {Int(200, 161), Int(9, 8)}, planetOf(9), want, parts, "launchers");
  for (const int16_t race : std::initializer_list<int16_t>{2, 3, 4, 6})
    ExpectHelp(planetOf(race), &base, {Int(200, 161)}, planetOf(race), base, "",
               "no parts from race " + std::to_string(race));
  BaseRecord full = base;
  full.Engines[2] = 32677;  // CappedSum holds it there
  ExpectHelp(planetOf(8), &full, {Int(200, 161), Int(9, 2)}, planetOf(8), full, "", "engine storage full");

  BaseRecord few = base;
  few.Fighters = 50;
  want = few;
  want.Fighters = 60;  // 50 + 15, at most 60
  ExpectHelp(planetOf(1), &few, {Int(200, 171), Int(19, 14)}, planetOf(1), want, fighters, "fighters, race 1");
  few.Fighters = 10;
  want = few;
  want.Fighters = 13;
  ExpectHelp(planetOf(6), &few, {Int(200, 171), Int(9, 2)}, planetOf(6), want, fighters, "fighters, race 6");
  few.Fighters = 60;
  ExpectHelp(planetOf(3), &few, {Int(200, 171)}, planetOf(3), few, "", "60 fighters already");

  // Torpedoes: the type drawn is lowered to the torpedo tech level, then the count.
  BaseRecord tech = base;
  tech.TorpedoTech = 4;
  want = tech;
  want.Torpedoes[3] = 63 + 25;  // type 7 lowered to 4
  ExpectHelp(planetOf(9), &tech, {Int(200, 171), Int(9, 6), Round(39, 1, 25, 25)}, planetOf(9), want, torpedoes,
             "torpedoes, race 9");
  want = base;
  want.Torpedoes[1] = 61 + 20;
  ExpectHelp(planetOf(2), &base, {Int(200, 171), Int(9, 1), Round(19, 1, 20, 20)}, planetOf(2), want, torpedoes,
             "torpedoes, race 2");
  tech.TorpedoTech = 0;
  ExpectHelp(planetOf(4), &tech, {Int(200, 171)}, planetOf(4), tech, "", "no torpedo tech");
}

TEST(GiveNativeHelp, OnlyVeryHappyNativesOfAnOwnedPlanetTakePart) {
  // Planet 7 as a case makes it, planet 8 of the same owner helps: when planet 7 takes
  // no part it draws nothing, so planet 8 gets the first draw, 1 (funds).
  struct Case {
    const char* Label;
    int16_t Owner;
    int16_t Happiness;
    int32_t Clans;
    int16_t Race;
    bool TakesPart;
  };
  const Case cases[] = {
      {"happiness 89", kOwner, 89, 12345, 2, false}, {"no natives", kOwner, 95, 0, 2, false},
      {"race 5", kOwner, 100, 12345, 5, false},      {"no owner", 0, 95, 12345, 2, false},
      {"owner 12", 12, 95, 12345, 2, false},         {"happiness 90", kOwner, 90, 12345, 2, true},
  };
  const uint64_t seed = SeedDealing({Int(100, 1), Int(100, 1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    PlanetRecord first = NativePlanet(c.Owner);
    first.NativeHappiness = c.Happiness;
    first.NativeClans = c.Clans;
    first.NativeRace = c.Race;
    PlanetRecord second = NativePlanet(kOwner);
    second.PlanetId = 8;
    NativesGame game;
    game.Planets = {{kPlanet, first}, {8, second}};
    Loaded g;
    Load(g, game, 1, seed);
    Quietly(g.Run, GiveNativeHelp);
    PlanetRecord helped = c.TakesPart ? first : second;
    helped.Megacredits += 1800;
    const int at = c.TakesPart ? kPlanet : 8;
    ExpectPlanets(g, {{at, helped}});
    EXPECT_EQ(Messages(g), (std::vector<Sent>{{kOwner, HelpText(at, "Extra funds: 1800 MCs")}}));
  }
}

TEST(GiveNativeHelp, OneGiftAPlayerARun) {
  // Players 3 and 4; every planet draws 1 or 21, each a gift on its own.
  PlanetRecord first = NativePlanet(kOwner), second = NativePlanet(kOwner), other = NativePlanet(4);
  second.PlanetId = 8;
  other.PlanetId = 9;
  NativesGame game;
  game.Planets = {{kPlanet, first}, {8, second}, {9, other}};
  Loaded g;
  Load(g, game, 1, SeedDealing({Int(100, 1), Int(100, 21), Int(100, 1)}));
  g.Run.Once.Helped = {kOwner, 4};  // left from before: the service starts afresh
  testing::ConsoleCapture console;
  GiveNativeHelp(g.Run);
  EXPECT_EQ(console.Text(), "   Receiving help from native populations...\n");
  first.Megacredits += 1800;
  other.Megacredits += 1800;
  ExpectPlanets(g, {{kPlanet, first}, {9, other}});
  EXPECT_EQ(Messages(g), (std::vector<Sent>{{kOwner, HelpText(kPlanet, "Extra funds: 1800 MCs")},
                                            {4, HelpText(9, "Extra funds: 1800 MCs")}}));
  EXPECT_EQ(g.Run.Once.Helped, (std::set<int>{kOwner, 4}));
  EXPECT_EQ(FileLines(g.Folder.File("HOST.LOG")).back(), "   Receiving help from native populations...");
}

TEST(GiveNativeHelp, AGiftThatGivesNothingLeavesThePlayerToALaterPlanet) {
  // Hull tech 5 under government 5 cannot grow; planet 8 then gives the funds.
  PlanetRecord first = NativePlanet(kOwner), second = NativePlanet(kOwner);
  first.NativeGovernment = 5;
  second.PlanetId = 8;
  BaseRecord base = Starbase(kOwner);
  base.HullTech = 5;
  NativesGame game;
  game.Planets = {{kPlanet, first}, {8, second}};
  game.Bases = {{kPlanet, base}};
  Loaded g;
  Load(g, game, 1, SeedDealing({Int(200, 101), Int(100, 1)}));
  Quietly(g.Run, GiveNativeHelp);
  second.Megacredits += 1800;
  ExpectPlanets(g, {{8, second}});
  ExpectBases(g, {});
  EXPECT_EQ(Messages(g), (std::vector<Sent>{{kOwner, HelpText(8, "Extra funds: 1800 MCs")}}));
}

// --- natives join colonists ---

std::string JoinText(long long joined) {
  return "(-p0007)<< Colonization >>\r\n\r\nPlanet: " + ShownName(kPlanet) + "\r\r" + SignedText(joined) +
         " natives join colonists.";
}

TEST(JoinNativesToColonists, HappyPopulousNativesJoin) {
  // Planet 7: six empty planets draw before it; then its threshold t, then j.
  struct Case {
    const char* Label;
    int16_t Owner;
    int32_t Clans;
    int16_t Happiness;
    int16_t Race;
    int32_t Colonists;
    std::vector<Draw> Mine;  // t, then j
    long long Joined;        // -1: the planet does not qualify
  };
  const Case cases[] = {
      {"37 join", kOwner, 20000, 100, 2, 1000, {Round(99, 1, 1, 30), Round(200, 0, 37, 37)}, 37},
      {"at most 50", kOwner, 20000, 100, 2, 1000, {Round(99, 1, 1, 30), Round(200, 0, 120, 120)}, 50},
      {"at most the colonists", kOwner, 20000, 100, 2, 20, {Round(99, 1, 1, 30), Round(200, 0, 37, 37)}, 20},
      {"no colonists", kOwner, 20000, 100, 2, 0, {Round(99, 1, 1, 30), Round(200, 0, 37, 37)}, 0},
      {"j rounds to 0", kOwner, 20000, 100, 2, 1000, {Round(99, 1, 1, 30), Round(200, 0, 0, 0)}, 0},
      {"h = t", kOwner, 5001, 95, 2, 1000, {Round(99, 1, 15, 15), Round(50, 0, 9, 9)}, 9},
      {"h below t", kOwner, 20000, 95, 2, 1000, {Round(99, 1, 16, 16)}, -1},
      {"happiness 90", kOwner, 20000, 90, 2, 1000, {Round(99, 1, 1, 1)}, -1},
      {"5000 clans", kOwner, 5000, 100, 2, 1000, {Round(99, 1, 1, 1)}, -1},
      {"race 5", kOwner, 20000, 100, 5, 1000, {Round(99, 1, 1, 1)}, -1},
      {"no owner", 0, 20000, 100, 2, 1000, {Round(99, 1, 1, 1)}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    PlanetRecord planet = NativePlanet(c.Owner);
    planet.NativeClans = c.Clans;
    planet.NativeHappiness = c.Happiness;
    planet.NativeRace = c.Race;
    planet.Colonists = c.Colonists;
    NativesGame game;
    game.Planets = {{kPlanet, planet}};
    std::vector<Draw> draws(kPlanet - 1, Any());
    draws.insert(draws.end(), c.Mine.begin(), c.Mine.end());
    Loaded g;
    Load(g, game, 3, SeedDealing(draws));
    Quietly(g.Run, JoinNativesToColonists);
    if (c.Joined < 0) {
      ExpectPlanets(g, {});
      EXPECT_EQ(Messages(g), std::vector<Sent>{});
    } else {
      PlanetRecord want = planet;
      want.NativeClans -= static_cast<int32_t>(c.Joined);
      want.Colonists += static_cast<int32_t>(c.Joined);
      ExpectPlanets(g, {{kPlanet, want}});
      EXPECT_EQ(Messages(g), (std::vector<Sent>{{c.Owner, JoinText(c.Joined)}}));
    }
  }
}

TEST(JoinNativesToColonists, EveryPlanetDrawsItsThreshold) {
  // Planet 7 has no owner but still draws its t; planet 8 takes the next two draws.
  PlanetRecord idle = NativePlanet(0), joining = NativePlanet(kOwner);
  idle.NativeClans = joining.NativeClans = 30000;
  idle.NativeHappiness = joining.NativeHappiness = 100;
  joining.PlanetId = 8;
  std::vector<Draw> draws(kPlanet, Any());
  draws.push_back(Round(99, 1, 1, 30));
  draws.push_back(Round(300, 0, 11, 11));
  NativesGame game;
  game.Planets = {{kPlanet, idle}, {8, joining}};
  Loaded g;
  Load(g, game, 3, SeedDealing(draws));
  testing::ConsoleCapture console;
  JoinNativesToColonists(g.Run);
  EXPECT_EQ(console.Text(), "   Natives join colonists...\n");
  PlanetRecord want = joining;
  want.NativeClans = 30000 - 11;
  want.Colonists = 2500 + 11;
  ExpectPlanets(g, {{8, want}});
  EXPECT_EQ(Messages(g), (std::vector<Sent>{{kOwner, "(-p0008)<< Colonization >>\r\n\r\nPlanet: " + ShownName(8) +
                                                         "\r\r 11 natives join colonists."}}));
}

// --- happy starbase planets ---

std::string CheerText(int planet) {
  return "(-9000" + std::to_string(planet) + ")<<< Happy Starbase Planet >>>\r\rThe people cheer for our Starbase\r" +
         "above planet " + ShownName(planet) + "\rColonists and natives are happier.";
}

TEST(HappyStarbasePlanets, PlanetsWithARace2StarbaseCheer) {
  // Under HOST every player plays his own race; under HOST.SRACE the sample FRIDAY.HST
  // gives slot p the race 12 - p, so player 10 plays race 2 and player 2 race 10.
  struct Case {
    const char* Label;
    int HostKind;
    int16_t Bonus;
    int16_t CheeringOwner, QuietOwner;
    bool Cheer;
    int16_t Colonists, Natives;  // the happiness after
  };
  const Case cases[] = {
      {"bonus 5", kHostPlain, 5, 2, 10, true, 82, 100},
      {"bonus 30", kHostPlain, 30, 2, 3, true, 100, 100},
      {"race from FRIDAY.HST", kHostSrace, 5, 10, 2, true, 82, 100},
      {"bonus 0", kHostPlain, 0, 2, 3, false, 0, 0},
      {"negative bonus", kHostPlain, -4, 2, 3, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    PlanetRecord cheering = NativePlanet(c.CheeringOwner), quiet = NativePlanet(c.QuietOwner),
                 noBase = NativePlanet(c.CheeringOwner);
    cheering.NativeHappiness = 97;
    quiet.PlanetId = 8;
    noBase.PlanetId = 9;
    NativesGame game;
    game.HostKind = c.HostKind;
    game.HappinessBonus = c.Bonus;
    game.Planets = {{kPlanet, cheering}, {8, quiet}, {9, noBase}};
    game.Bases = {{kPlanet, Starbase(c.CheeringOwner)}, {8, Starbase(c.QuietOwner)}};
    Loaded g;
    Load(g, game, 1, 1);
    Quietly(g.Run, HappyStarbasePlanets);
    ExpectBases(g, {});
    if (!c.Cheer) {
      ExpectPlanets(g, {});
      EXPECT_EQ(Messages(g), std::vector<Sent>{});
      continue;
    }
    PlanetRecord want = cheering;
    want.ColonistHappiness = c.Colonists;
    want.NativeHappiness = c.Natives;
    ExpectPlanets(g, {{kPlanet, want}});
    EXPECT_EQ(Messages(g), (std::vector<Sent>{{c.CheeringOwner, CheerText(kPlanet)}}));
  }
}

// --- faults ---

TEST(NativeServices, AFaultEndsTheServiceAndIsLogged) {
  // Planet 7 and planet 8 (player 4) would both be served; a fault on planet 7 ends
  // the service, so planet 8 is never reached.
  enum Service { kHelp, kJoin, kCheer };
  struct Case {
    const char* Label;
    Service Which;
    int Phase;
    bool BrokenQueue;     // MESSPNT.TMP with a negative count: QueueMessage refuses it
    int32_t Megacredits;  // of planet 7
    bool PlanetWritten;   // the change of planet 7 stored before the fault
    const char* Line;
  };
  const Case cases[] = {
      {"help, broken queue", kHelp, 1, true, 4444, true, "Error 75 in [NATIVE HELP] Planet 7 Player 3 Happyness 100"},
      {"help, funds overflow", kHelp, 1, false, 2147483000, false,
       "Error 6 in [NATIVE HELP] Planet 7 Player 3 Happyness 100"},
      {"join, broken queue", kJoin, 3, true, 4444, true, "Error 75 in [NATIVES JOIN] Planet 7 Player 3 Happyness 100"},
      {"happy starbases, broken queue", kCheer, 1, true, 4444, true,
       "Error 75 in [HAPPY STARBASE] Planet 7 Player 3 Happyness 82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    PlanetRecord first = NativePlanet(kOwner), second = NativePlanet(4);
    first.NativeHappiness = second.NativeHappiness = 100;
    first.NativeClans = second.NativeClans = 20000;
    first.Megacredits = c.Megacredits;
    second.PlanetId = 8;
    NativesGame game;
    game.HostKind = kHostSrace;  // player 3 plays race 9, player 4 race 8: no cheering
    game.Planets = {{kPlanet, first}, {8, second}};
    Loaded g;
    std::vector<Draw> draws = {Int(100, 1), Int(100, 1)};  // help: funds on both planets
    if (c.Phase == 3) {
      draws.assign(kPlanet - 1, Any());  // join: t and j of planet 7, then of planet 8
      for (int i = 0; i < 2; ++i) {
        draws.push_back(Round(99, 1, 1, 30));
        draws.push_back(Round(200, 0, 10, 10));
      }
    }
    Load(g, game, c.Phase, SeedDealing(draws));
    if (c.BrokenQueue) PutWordAt(g.Folder.File("MESSPNT.TMP"), 0, -1);
    PlanetRecord want = first;
    switch (c.Which) {
      case kHelp:
        Quietly(g.Run, GiveNativeHelp);
        // (Only a planet that was written has its funds raised; the overflow case has none.)
        if (c.PlanetWritten) want.Megacredits += 1800;
        break;
      case kJoin:
        Quietly(g.Run, JoinNativesToColonists);
        want.NativeClans -= 10;
        want.Colonists += 10;
        break;
      case kCheer:
        g.Run.World.BaseOwner[kPlanet] = 10;  // a starbase of player 10, who plays race 2
        Quietly(g.Run, HappyStarbasePlanets);
        want.ColonistHappiness = 82;
        break;
    }
    if (c.PlanetWritten)
      ExpectPlanets(g, {{kPlanet, want}});
    else
      ExpectPlanets(g, {});
    EXPECT_EQ(g.Run.ErrorCount, 1);
    EXPECT_EQ(FileLines(g.Folder.File("ORBIXERR.LOG")), std::vector<std::string>{c.Line});
  }
}

}  // namespace
}  // namespace ox
