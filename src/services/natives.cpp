#include "services/natives.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/host_config.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/storage.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "platform/clock.h"
#include "platform/fault.h"

namespace ox {
namespace {

// "[AUTOTAX] Planet" a " Player" b " Happyness" c: the error kind that names a planet,
// its owner and a happiness, which is what these services work on.
// Error-log kinds of the three services: planet, owner and happiness.

constexpr int kSecludedNatives = 5;    // natives of this race never take part
constexpr int kHelpingHappiness = 90;  // natives this happy help and join
constexpr int kJoiningNatives = 5000;  // more native clans than this may join
constexpr int kMostJoining = 50;       // clans a turn
constexpr int kHappyStarbaseRace = 2;
constexpr int kMostHappiness = 100;
constexpr int kMostTech = 10;
constexpr int kMostBaseDefense = 200;
constexpr int kMostBaseFighters = 60;

// The gifts of the natives, by the number drawn; any other number gives nothing.
enum NativeGiftKind : int {
  kGiftFunds = 1,
  kGiftStarbase = 11,
  kGiftMinerals = 21,
  kGiftHullTech = 101,
  kGiftEngineTech = 111,
  kGiftBeamTech = 121,
  kGiftTorpedoTech = 131,
  kGiftRepair = 141,
  kGiftDefense = 151,
  kGiftParts = 161,
  kGiftArmament = 171,
};

bool OwnedByPlayer(const PlanetRecord& p) { return p.Owner >= 1 && p.Owner <= kPlayers; }

// INT(u * n), from 0 to n - 1.
int DrawBelow(RunState& run, int n) { return static_cast<int>(NextUniform(run.Random) * n); }

// "Planet: " and the name, then an empty line.
std::string PlanetLines(RunState& run, int c) { return PlayerText(run, 129) + PlanetName(run, c) + kCr + kCr; }

// A tech level one step up (two for the natives skilled in it), at most the natives'
// government and at most 10; false when that is no higher.
bool RaiseTech(int16_t& tech, int government, int step) {
  const int raised = std::min({tech + step, government, kMostTech});
  if (raised <= tech) return false;
  tech = CheckedWord(raised);
  return true;
}

// 100 units a point of density (twice that for race-3 natives), at most what is in the
// ground, move from the ground to the mined stock; false when nothing moved.
bool MineForOwner(int16_t density, int32_t& ground, int32_t& mined, int nativeRace) {
  const long long amount = std::min<long long>(100LL * density * (nativeRace == 3 ? 2 : 1), ground);
  if (amount <= 0) return false;
  ground = CheckedLong(ground - amount);
  mined = CheckedLong(mined + amount);
  return true;
}

// The gift of number r on planet c; returns the report line, empty when the gift
// gives nothing (then planet and base are as they were).
std::string NativeGift(RunState& run, int r, int c, PlanetRecord& planet, BaseRecord& base) {
  const int g = planet.NativeGovernment;
  const int n = planet.NativeRace;
  switch (r) {
    case kGiftFunds: {
      const long long amount = 300LL * g;
      if (amount <= 0) return {};
      planet.Megacredits = CheckedLong(planet.Megacredits + amount);
      return ConsoleText(run, 233) + SignedText(amount) + " MCs";
    }
    case kGiftStarbase: {
      if (base.Owner > 0) return {};
      base.Owner = planet.Owner;
      base.BaseId = CheckedWord(c);
      base.EngineTech = base.HullTech = base.BeamTech = base.TorpedoTech = 1;
      base.DefensePosts = 10;
      base.Fighters = 5;
      // What the natives bring to it.
      switch (n) {
        case 1: base.HullTech = 10; break;
        case 2: base.Fighters = 20; break;
        case 3: base.DefensePosts = 100; break;
        case 4: base.Fighters = 30; break;
        case 6: base.DefensePosts = 50; break;
        case 7: base.BeamTech = 10; break;
        case 8: base.EngineTech = 10; break;
        case 9: base.TorpedoTech = 10; break;
        default: break;
      }
      return ConsoleText(run, 234);
    }
    case kGiftMinerals: {
      bool mined = false;
      mined |= MineForOwner(planet.DensityNeutronium, planet.GroundNeutronium, planet.MinedNeutronium, n);
      mined |= MineForOwner(planet.DensityTritanium, planet.GroundTritanium, planet.MinedTritanium, n);
      mined |= MineForOwner(planet.DensityDuranium, planet.GroundDuranium, planet.MinedDuranium, n);
      mined |= MineForOwner(planet.DensityMolybdenum, planet.GroundMolybdenum, planet.MinedMolybdenum, n);
      return mined ? ConsoleText(run, 235) : std::string();
    }
    case kGiftHullTech: return RaiseTech(base.HullTech, g, n == 1 ? 2 : 1) ? ConsoleText(run, 236) : std::string();
    case kGiftEngineTech: return RaiseTech(base.EngineTech, g, n == 8 ? 2 : 1) ? ConsoleText(run, 237) : std::string();
    case kGiftBeamTech: return RaiseTech(base.BeamTech, g, n == 7 ? 2 : 1) ? ConsoleText(run, 238) : std::string();
    case kGiftTorpedoTech:
      return RaiseTech(base.TorpedoTech, g, n == 9 ? 2 : 1) ? ConsoleText(run, 239) : std::string();
    case kGiftRepair: {
      if (base.Damage <= 0) return {};
      base.Damage = CheckedWord(std::max(0, base.Damage - (n == 2 ? 100 : 50)));
      return ConsoleText(run, 240);
    }
    case kGiftDefense: {
      if (base.DefensePosts >= kMostBaseDefense) return {};
      base.DefensePosts = CheckedWord(std::min(base.DefensePosts + (n == 1 ? 22 : 10), kMostBaseDefense));
      return ConsoleText(run, 241);
    }
    case kGiftParts: {
      // Hulls of slot 1..8, beams of type 1..10, engines and launchers of type 1..9.
      int16_t* storage = nullptr;
      int16_t added = 0;
      if (n == 1) {
        storage = &base.Hulls[static_cast<size_t>(DrawBelow(run, 8))];
        added = 2;
      } else if (n == 7) {
        storage = &base.Beams[static_cast<size_t>(DrawBelow(run, 10))];
        added = 4;
      } else if (n == 8) {
        storage = &base.Engines[static_cast<size_t>(DrawBelow(run, 9))];
        added = 4;
      } else if (n == 9) {
        storage = &base.Launchers[static_cast<size_t>(DrawBelow(run, 9))];
        added = 2;
      }
      if (storage == nullptr) return {};
      const int16_t before = *storage;
      *storage = CappedSum(*storage, added);
      return *storage != before ? ConsoleText(run, 242) : std::string();
    }
    case kGiftArmament: {
      if (n == 1 || n == 3 || n == 6 || n == 8) {
        if (base.Fighters >= kMostBaseFighters) return {};
        const int more = DrawBelow(run, n == 1 ? 19 : 9) + 1;
        base.Fighters = CheckedWord(std::min(base.Fighters + more, kMostBaseFighters));
        return ConsoleText(run, 243);
      }
      // Torpedoes of a type the base can build: the type is drawn first, then the count.
      const int drawnType = DrawBelow(run, 9) + 1;
      const long long more = RoundHalfEven(NextUniform(run.Random) * (n == 9 ? 39 : 19) + 1);
      const int type = std::min<int>(drawnType, base.TorpedoTech);
      if (type < 1) return {};
      int16_t& torpedoes = base.Torpedoes[static_cast<size_t>(type - 1)];
      torpedoes = CheckedWord(torpedoes + more);
      return ConsoleText(run, 244);
    }
    default: return {};
  }
}

}  // namespace

void GiveNativeHelp(RunState& run) {
  int c = 0;
  PlanetRecord planet;
  try {
    // 1. The random source was seeded at start-up.
    LogLine(run, ConsoleText(run, 231));
    run.Once.Helped.clear();
    for (c = 1; c <= kPlanets; ++c) {
      // 2. Only very happy natives of an owned planet help.
      planet = PlanetRecord{};
      ReadPlanet(run, c, planet);
      if (!OwnedByPlayer(planet) || planet.NativeClans <= 0 || planet.NativeRace == kSecludedNatives ||
          planet.NativeHappiness < kHelpingHappiness)
        continue;
      // 3.
      const std::string report = ConsoleText(run, 232) + PlanetLines(run, c);
      BaseRecord base;
      ReadBase(run, c, base);
      const bool hadBase = base.Owner > 0;
      // 4. The draw is made also for a player already helped, who gets nothing.
      int r = DrawBelow(run, hadBase ? 200 : 100);
      if (run.Once.Helped.count(planet.Owner) > 0) r = 0;
      // 5.
      const std::string gift = NativeGift(run, r, c, planet, base);
      if (gift.empty()) continue;
      // 6. The gift is stored before the owner hears of it.
      run.Once.Helped.insert(planet.Owner);
      WritePlanet(run, c, planet);
      if (base.Owner > 0) {
        WriteBase(run, c, base);
        run.World.BaseOwner[static_cast<size_t>(c)] = base.Owner;
      }
      QueueMessage(run, planet.Owner, "d0", c, report + gift);
    }
  } catch (const Fault& fault) {
    ReportError(run, kErrorNativeHelp, fault.Code, c, planet.Owner, planet.NativeHappiness);
  }
}

void JoinNativesToColonists(RunState& run) {
  int c = 0;
  PlanetRecord planet;
  try {
    // 1. The random source was seeded at start-up.
    LogLine(run, ConsoleText(run, 256));
    for (c = 1; c <= kPlanets; ++c) {
      // 2. Every planet draws its threshold t (1..100); h grows with the happiness above 90.
      planet = PlanetRecord{};
      ReadPlanet(run, c, planet);
      const long long t = RoundHalfEven(NextUniform(run.Random) * 99 + 1);
      const int h = std::max(0, 3 * (planet.NativeHappiness - kHelpingHappiness));
      // 3.
      if (!OwnedByPlayer(planet) || planet.NativeClans <= kJoiningNatives || planet.NativeRace == kSecludedNatives ||
          h < t)
        continue;
      const int32_t hundreds = planet.NativeClans / 100;  // whole division
      long long j = RoundHalfEven(hundreds * NextUniform(run.Random));
      if (j > 0) {
        j = std::min<long long>({j, planet.Colonists, kMostJoining});
        planet.NativeClans = CheckedLong(planet.NativeClans - j);
        planet.Colonists = CheckedLong(planet.Colonists + j);
      }
      // 4. Stored first, then told (also when none joined).
      WritePlanet(run, c, planet);
      QueueMessage(run, planet.Owner, "p0", c,
                   ConsoleText(run, 257) + PlanetLines(run, c) + SignedText(j) + ConsoleText(run, 258));
    }
  } catch (const Fault& fault) {
    ReportError(run, kErrorNativesJoin, fault.Code, c, planet.Owner, planet.NativeHappiness);
  }
}

void HappyStarbasePlanets(RunState& run) {
  int a = 0;
  PlanetRecord planet;
  try {
    const int v = StarbaseHappinessBonus(run);
    if (v <= 0) return;  // a bonus that would make them unhappier is no bonus
    for (a = 1; a <= kPlanets; ++a) {
      const int b = run.World.BaseOwner[static_cast<size_t>(a)];
      if (b < 1 || b > kPlayers || run.World.PlayerRace[static_cast<size_t>(b)] != kHappyStarbaseRace) continue;
      planet = PlanetRecord{};
      ReadPlanet(run, a, planet);
      planet.ColonistHappiness = CheckedWord(std::min(planet.ColonistHappiness + v, kMostHappiness));
      planet.NativeHappiness = CheckedWord(std::min(planet.NativeHappiness + v, kMostHappiness));
      WritePlanet(run, a, planet);
      QueueMessage(run, planet.Owner, "90", a,
                   PlayerText(run, 318) + kCr + PlayerText(run, 65) + ConsoleText(run, 265) + kCr +
                       PlayerText(run, 66) + PlanetName(run, a) + kCr + PlayerText(run, 319));
    }
  } catch (const Fault& fault) {
    ReportError(run, kErrorHappyStarbase, fault.Code, a, planet.Owner, planet.ColonistHappiness);
  }
}

}  // namespace ox
