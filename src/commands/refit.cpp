#include "commands/refit.h"

#include <algorithm>
#include <cstdint>

#include "commands/arguments.h"
#include "core/alliances.h"
#include "core/messages.h"
#include "core/positions.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/storage.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kTokenLimit = 4;  // sub-command, ship, type
constexpr int kWeaponTypes = 10;

// Console texts of the report.
constexpr int kTextStarship = 306;
constexpr int kTextInstalled = 307;
constexpr int kTextChanged = 308;
constexpr int kTextWith = 309;
constexpr int kTextFee = 310;
constexpr int kTextFeeParts = 311;  // 311 engines, 312 beams, 313 tubes
constexpr int kTextTotal = 314;
constexpr int kTextCannot = 315;  // 315 engines, 316 beams, 317 tubes
constexpr int kTextSameParts = 318;
constexpr int kTextTorpedoesStored = 319;
// Player texts of the report.
constexpr int kTextStarbaseReport = 653;
constexpr int kTextLastMegacredits = 661;
constexpr int kTextLastDuranium = 662;
constexpr int kTextLastTritanium = 663;
constexpr int kTextLastMolybdenum = 664;

int HighestType(int kind) { return kind == kRefitEngines ? kEngineTypes : kWeaponTypes; }

// What a part of one kind and type costs and needs; a type outside the component
// files is a nameless part of tech 0 that costs nothing.
struct PartSpec {
  std::string Name = std::string(20, ' ');
  long long Megacredits = 0;  // tubes: the launcher's cost
  long long Tritanium = 0;
  long long Duranium = 0;
  long long Molybdenum = 0;
  int Tech = 0;
};

PartSpec PartOf(RunState& run, int kind, int type) {
  PartSpec part;
  if (kind == kRefitEngines) {
    EngineSpec sheet;
    SetFieldText(sheet.Name, "");
    ReadEngineSpec(run, type, sheet);
    part = {FieldText(sheet.Name), sheet.Megacredits, sheet.Tritanium,
            sheet.Duranium,        sheet.Molybdenum,  sheet.TechLevel};
  } else if (kind == kRefitBeams) {
    BeamSpec sheet;
    SetFieldText(sheet.Name, "");
    ReadBeamSpec(run, type, sheet);
    part = {FieldText(sheet.Name), sheet.Megacredits, sheet.Tritanium,
            sheet.Duranium,        sheet.Molybdenum,  sheet.TechLevel};
  } else {
    TorpSpec sheet;
    SetFieldText(sheet.Name, "");
    ReadTorpSpec(run, type, sheet);
    part = {FieldText(sheet.Name), sheet.LauncherCost, sheet.Tritanium,
            sheet.Duranium,        sheet.Molybdenum,   sheet.TechLevel};
  }
  return part;
}

// The base's storage of one part type.
int16_t& StoredParts(BaseRecord& base, int kind, int type) {
  CheckIndex(type, 1, HighestType(kind));
  const auto i = static_cast<size_t>(type - 1);
  if (kind == kRefitEngines) return base.Engines[i];
  if (kind == kRefitBeams) return base.Beams[i];
  return base.Launchers[i];
}

int16_t BaseTech(const BaseRecord& base, int kind) {
  if (kind == kRefitEngines) return base.EngineTech;
  if (kind == kRefitBeams) return base.BeamTech;
  return base.TorpedoTech;
}

int16_t FeeRate(const RunState& run, int kind, int baseOwner) {
  CheckIndex(baseOwner, 1, kPlayers);
  const auto i = static_cast<size_t>(baseOwner - 1);
  if (kind == kRefitEngines) return run.Config.RefitEngineFee[i];
  if (kind == kRefitBeams) return run.Config.RefitBeamFee[i];
  return run.Config.RefitTubeFee[i];
}

// The parts of one kind on the ship; engines always fill all of the hull's engine slots.
struct Fitted {
  int Type = 0;
  long long Count = 0;
};

Fitted FittedParts(const ShipRecord& ship, const HullSpec& hull, int kind) {
  if (kind == kRefitEngines) return {ship.EngineType, hull.Engines};
  if (kind == kRefitBeams) return {ship.BeamType, ship.BeamCount};
  return {ship.TorpedoType, ship.TorpedoLaunchers};
}

void FitParts(ShipRecord& ship, int kind, int type, long long count) {
  if (kind == kRefitEngines) {
    ship.EngineType = CheckedWord(type);
  } else if (kind == kRefitBeams) {
    ship.BeamType = CheckedWord(type);
    ship.BeamCount = CheckedWord(count);
  } else {
    ship.TorpedoType = CheckedWord(type);
    ship.TorpedoLaunchers = CheckedWord(count);
  }
}

long long Slots(const HullSpec& hull, int kind) {
  if (kind == kRefitEngines) return hull.Engines;
  if (kind == kRefitBeams) return hull.MaxBeams;
  return hull.MaxLaunchers;
}

// What the base's own build order needs of a candidate type (never below 0).
long long ReservedParts(const BaseRecord& base, const HullSpec& buildHull, int kind, int candidate) {
  if (base.BuildHullSlot == 0) return 0;
  long long reserved = 0;
  if (kind == kRefitEngines && base.BuildEngineType == candidate) reserved = buildHull.Engines;
  if (kind == kRefitBeams && base.BuildBeamType == candidate) reserved = base.BuildBeamCount;
  if (kind == kRefitTubes && base.BuildTorpedoType == candidate) reserved = base.BuildLauncherCount;
  return std::max(reserved, 0LL);
}

// Megacredits out of the planet's megacredits, a shortfall out of its supplies.
void PayFromPlanet(PlanetRecord& planet, long long amount) {
  if (amount <= planet.Megacredits) {
    planet.Megacredits = CheckedLong(planet.Megacredits - amount);
    return;
  }
  planet.Supplies = CheckedLong(planet.Supplies - (amount - planet.Megacredits));
  planet.Megacredits = 0;
}

// The outcome of the search, for the report.
struct Refit {
  bool Done = false;
  bool SameParts = false;
  int Candidate = 0;
  long long Count = 0;  // n, the parts the refit paid for
  long long Fee = 0;
  PartSpec New;
  // What the last candidate examined would have cost, fee included in the megacredits.
  long long LastMegacredits = 0, LastTritanium = 0, LastDuranium = 0, LastMolybdenum = 0;
  long long TorpedoesStored = 0;  // tubes of another type: the old torpedoes put into storage
};

// New tubes of another type cannot fire the torpedoes on board: they go into the base's
// storage of their own type, held to the storage's ceiling as every addition to it is
// (what does not fit is lost), and the ship keeps none. Returns how many were stored.
// A ship with bays and no tubes carries fighters, which stay.
long long StoreOldTorpedoes(ShipRecord& ship, BaseRecord& base) {
  const bool carriesTorpedoes = ship.TorpedoLaunchers > 0 || ship.FighterBays <= 0;
  if (!carriesTorpedoes || ship.Ammunition <= 0 || ship.TorpedoType < 1 || ship.TorpedoType > kWeaponTypes) return 0;
  int16_t& stored = base.Torpedoes[static_cast<size_t>(ship.TorpedoType - 1)];
  const int16_t before = stored;
  stored = CappedSum(stored, ship.Ammunition);
  ship.Ammunition = 0;
  return stored - before;
}

std::string Number(long long value) { return SignedText(value); }

std::string ReportText(RunState& run, int kind, const ShipRecord& ship, const BaseRecord& base, const Fitted& old,
                       const PartSpec& oldPart, int16_t rate, const Refit& refit) {
  std::string text = PlayerText(run, kTextStarbaseReport) + Number(base.BaseId) + kCr + kCr +
                     ConsoleText(run, kTextStarship) + FieldText(ship.Name) + kCr;
  const int kindOffset = kind - kRefitEngines;
  if (refit.SameParts) {
    // D: the parts asked for are the ones on board.
    return text + ConsoleText(run, kTextCannot + kindOffset) + kCr + ConsoleText(run, kTextSameParts);
  }
  if (!refit.Done) {
    // C: nothing could be fitted; what the last parts tried would have cost.
    return text + ConsoleText(run, kTextCannot + kindOffset) + kCr + PlayerText(run, kTextLastMegacredits) +
           Number(refit.LastMegacredits) + kCr + PlayerText(run, kTextLastTritanium) + Number(refit.LastTritanium) +
           kCr + PlayerText(run, kTextLastDuranium) + Number(refit.LastDuranium) + kCr +
           PlayerText(run, kTextLastMolybdenum) + Number(refit.LastMolybdenum);
  }
  if (kind == kRefitEngines) {
    // A.
    text += ConsoleText(run, kTextChanged) + "  " + oldPart.Name + kCr + ConsoleText(run, kTextWith) + "  " +
            refit.New.Name + kCr + kCr;
  } else if (refit.Candidate == old.Type || old.Count <= 0) {
    // B, nothing came off the ship: the parts were added to those on board.
    text += ConsoleText(run, kTextInstalled) + "  " + Number(refit.Count) + " " + refit.New.Name + kCr + kCr;
  } else {
    // B, the old parts were exchanged.
    text += ConsoleText(run, kTextChanged) + "  " + Number(old.Count) + " " + oldPart.Name + kCr +
            ConsoleText(run, kTextWith) + "  " + Number(refit.Count) + " " + refit.New.Name + kCr + kCr;
  }
  if (refit.TorpedoesStored > 0)
    text +=
        ConsoleText(run, kTextTorpedoesStored) + "  " + Number(refit.TorpedoesStored) + " " + oldPart.Name + kCr + kCr;
  if (refit.Fee > 0) {
    text += ConsoleText(run, kTextFee) + Number(refit.Count) + ConsoleText(run, kTextFeeParts + kindOffset) +
            Number(refit.New.Megacredits) + " MCs *" + Number(rate) + " %" + kCr + ConsoleText(run, kTextTotal) +
            Number(refit.Fee) + " MCs";
  }
  return text;
}

}  // namespace

void RefitCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player) {
  const Arguments args = SplitArguments(argumentText, kTokenLimit);
  const std::string sub = Token(args, 1);
  // The ship: a number beyond the game's ships means none.
  const double shipValue = TokenValue(args, 2);
  const long long ship = shipValue <= run.MaxShips ? RoundHalfEven(shipValue) : 0;
  const double typeValue = TokenValue(args, 3);
  const long long type = typeValue > 0 ? RoundHalfEven(typeValue) : 0;
  if (ship < 1) return Refuse(run, Reason::NoSuchShip);
  const int basePlanet = BasePlanetAtShip(run, static_cast<int>(ship));
  if (basePlanet == 0) return Refuse(run, Reason::NotAtStarbase);

  int kind = 0;
  if (sub == "ENGINES" || sub == "E") kind = kRefitEngines;
  if (sub == "BEAMS" || sub == "B") kind = kRefitBeams;
  if (sub == "TUBES" || sub == "T") kind = kRefitTubes;
  if (kind == 0) {
    UnknownCommand(run, player, keyword + " " + argumentText);
    return;
  }
  RefitShip(run, kind, static_cast<int>(ship), static_cast<int>(std::min<long long>(type, HighestType(kind))), player,
            basePlanet);
}

void RefitShip(RunState& run, int kind, int ship, int requestedType, int player, int basePlanet) {
  // 1. The base must be the player's, the ship his own or an ally's of his.
  ShipRecord s;
  ReadShip(run, ship, s);
  PlanetRecord planet;
  ReadPlanet(run, basePlanet, planet);
  BaseRecord base;
  ReadBase(run, basePlanet, base);
  if (base.Owner != player) return Refuse(run, Reason::NotYourStarbase);
  if (!IsAlly(run, base.Owner, s.Owner)) return Refuse(run, Reason::NotAllied);

  // 2. The ship's hull and the hull the base is building.
  HullSpec hull;
  ReadHullSpec(run, s.HullType, hull);
  HullSpec buildHull;
  if (base.BuildHullSlot != 0) {
    CheckIndex(base.BuildHullSlot, 1, kHullSlots);
    TrueHullRow row;
    ReadTrueHull(run, base.Owner, row);
    ReadHullSpec(run, row.HullType[static_cast<size_t>(base.BuildHullSlot - 1)], buildHull);
  }

  const Fitted old = FittedParts(s, hull, kind);
  const PartSpec oldPart = PartOf(run, kind, old.Type);
  const int oldTech = old.Count > 0 ? oldPart.Tech : 0;  // no parts on board: tech 0
  const long long slots = Slots(hull, kind);
  const int16_t rate = FeeRate(run, kind, base.Owner);
  Refit refit;

  // 3. Engines only below the best type (and only on a hull that has engines); beams
  //    and tubes only on a hull that carries them.
  const bool searchAllowed = kind == kRefitEngines ? old.Type < kEngineTypes && slots > 0 : slots > 0;
  if (searchAllowed) {
    // The parts asked for are those on board (beams and tubes: the full set).
    if (requestedType > 0 && requestedType == old.Type && (kind == kRefitEngines || old.Count == slots)) {
      refit.SameParts = true;
    } else {
      const int first = requestedType > 0 ? requestedType : HighestType(kind);
      const int last = requestedType > 0 ? requestedType : 1;
      for (int candidate = first; candidate >= last && !refit.Done; --candidate) {
        const PartSpec part = PartOf(run, kind, candidate);
        // Step 1: the slots to fill; parts of the type on board stay and are topped up.
        long long n = slots;
        if (kind != kRefitEngines && candidate == old.Type && slots > old.Count) n = slots - old.Count;
        // Step 2: nothing at or below the tech on board (engines), below it (weapons).
        if (kind == kRefitEngines ? oldTech >= part.Tech : oldTech > part.Tech) break;
        // A full set of the same type would be exchanged for itself, for a fee.
        if (kind != kRefitEngines && candidate == old.Type && old.Count >= slots) break;
        // Step 3: the fee.
        const long long fee = std::max(0LL, RoundHalfEven(static_cast<double>(part.Megacredits * n * rate) / 100.0));
        const long long reserved = ReservedParts(base, buildHull, kind, candidate);
        int16_t& stored = StoredParts(base, kind, candidate);
        const long long money = int64_t{planet.Supplies} + planet.Megacredits;
        bool possible = false;
        if (stored >= reserved + n) {
          // Step 4: the parts are in storage.
          refit.LastMegacredits = fee;
          refit.LastTritanium = refit.LastDuranium = refit.LastMolybdenum = 0;
          possible = money >= fee;
        } else {
          // Step 5: the missing parts are built first, within the base's tech.
          const long long missing = reserved + n - stored;
          const long long megacredits = missing * part.Megacredits;
          refit.LastMegacredits = megacredits + fee;
          refit.LastTritanium = missing * part.Tritanium;
          refit.LastDuranium = missing * part.Duranium;
          refit.LastMolybdenum = missing * part.Molybdenum;
          possible = planet.MinedTritanium >= refit.LastTritanium && planet.MinedDuranium >= refit.LastDuranium &&
                     planet.MinedMolybdenum >= refit.LastMolybdenum && money >= megacredits + fee &&
                     BaseTech(base, kind) >= part.Tech;
          if (possible) {
            planet.MinedTritanium = CheckedLong(planet.MinedTritanium - refit.LastTritanium);
            planet.MinedDuranium = CheckedLong(planet.MinedDuranium - refit.LastDuranium);
            planet.MinedMolybdenum = CheckedLong(planet.MinedMolybdenum - refit.LastMolybdenum);
            PayFromPlanet(planet, megacredits);
            stored = CheckedWord(stored + missing);
          }
        }
        // Step 6: otherwise the next candidate.
        if (!possible) continue;

        // Install: the torpedoes of the old type and the old parts go into storage, the
        // new parts come out of it.
        const long long torpedoesStored = kind == kRefitTubes && candidate != old.Type ? StoreOldTorpedoes(s, base) : 0;
        if (old.Count > 0 && old.Type >= 1 && old.Type <= HighestType(kind)) {
          int16_t& oldStored = StoredParts(base, kind, old.Type);
          oldStored = CheckedWord(oldStored + old.Count);
        }
        FitParts(s, kind, candidate, slots);
        stored = CheckedWord(stored - slots);
        PayFromPlanet(planet, fee);
        s.Warp = 0;
        refit = {true,
                 false,
                 candidate,
                 n,
                 fee,
                 part,
                 refit.LastMegacredits,
                 refit.LastTritanium,
                 refit.LastDuranium,
                 refit.LastMolybdenum,
                 torpedoesStored};
      }
    }
  }

  // 4. Write what changed, then the report to the base owner.
  if (refit.Done) {
    WriteShip(run, ship, s);
    WritePlanet(run, basePlanet, planet);
    WriteBase(run, basePlanet, base);
  }
  QueueMessage(run, base.Owner, "d0", base.BaseId, ReportText(run, kind, s, base, old, oldPart, rate, refit));
  if (refit.Done) Done(run, Did::Refitted, ship);
  if (refit.SameParts) Refuse(run, Reason::SameParts);
  if (!searchAllowed) Refuse(run, slots > 0 ? Reason::BestEngines : Reason::HullTakesNone);
  Refuse(run, Reason::CannotBuild);
}

}  // namespace ox
