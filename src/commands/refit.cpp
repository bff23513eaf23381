#include "commands/refit.h"

#include <algorithm>
#include <array>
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
#include "formats/config_block.h"
#include "formats/numbers.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kTokenLimit = 4;  // sub-command, ship, type
constexpr long long kMostPartTypes = std::max({kEngineTypes, kBeamTypes, kTorpedoTypes});

// Console texts of the report.
constexpr int kTextStarship = 306;
constexpr int kTextInstalled = 307;
constexpr int kTextChanged = 308;
constexpr int kTextWith = 309;
constexpr int kTextFee = 310;
constexpr int kTextTotal = 314;
constexpr int kTextSameParts = 318;
constexpr int kTextTorpedoesStored = 319;
// Player texts of the report.
constexpr int kTextStarbaseReport = 653;
constexpr int kTextLastMegacredits = 661;
constexpr int kTextLastDuranium = 662;
constexpr int kTextLastTritanium = 663;
constexpr int kTextLastMolybdenum = 664;

// What a part of one type costs and needs; a type outside the component file is a
// nameless part of tech 0 that costs nothing.
struct Part {
  std::string Name;
  long long Megacredits = 0;  // tubes: the launcher's cost
  long long Tritanium = 0;
  long long Duranium = 0;
  long long Molybdenum = 0;
  int Tech = 0;
};

// What parts cost the planet: megacredits (with the fee where it is due) and minerals.
struct Cost {
  long long Megacredits = 0;
  long long Tritanium = 0;
  long long Duranium = 0;
  long long Molybdenum = 0;
};

// One kind of part: where its figures are in the component file, on the ship and its
// hull, at the base and in the fee tables; how a refit treats the parts on board; the
// texts that name the kind.
template <class Sheet, size_t Types>
struct PartKind {
  std::array<char, 20> Sheet::*Name;
  int16_t Sheet::*Megacredits;
  int16_t Sheet::*Tritanium;
  int16_t Sheet::*Duranium;
  int16_t Sheet::*Molybdenum;
  int16_t Sheet::*TechLevel;
  int16_t ShipRecord::*FittedType;
  int16_t ShipRecord::*FittedCount;  // nullptr: the parts fill every slot of the hull
  int16_t HullSpec::*Slots;
  std::array<int16_t, Types> BaseRecord::*Storage;
  int16_t BaseRecord::*BaseTech;
  // What the base's construction order needs: parts of BuildType, BuildCount of them
  // (nullptr: every slot of the hull being built).
  int16_t BaseRecord::*BuildType;
  int16_t BaseRecord::*BuildCount;
  std::array<int16_t, kPlayers> ConfigBlock::*FeeRate;  // by the base owner, in %
  // Beams and tubes: the parts of the type on board stay and the set is filled up, by a
  // tech at least as good. Engines are exchanged as a whole set, for a better tech only.
  bool TopsUp;
  bool StoresTorpedoes;  // tubes of another type: the torpedoes aboard go into storage
  int CannotText;        // console text: "We can't upgrade engines."
  int FeePartsText;      // console text: " engines *"
};

constexpr PartKind<EngineSpec, kEngineTypes> kEngines{
    .Name = &EngineSpec::Name,
    .Megacredits = &EngineSpec::Megacredits,
    .Tritanium = &EngineSpec::Tritanium,
    .Duranium = &EngineSpec::Duranium,
    .Molybdenum = &EngineSpec::Molybdenum,
    .TechLevel = &EngineSpec::TechLevel,
    .FittedType = &ShipRecord::EngineType,
    .FittedCount = nullptr,
    .Slots = &HullSpec::Engines,
    .Storage = &BaseRecord::Engines,
    .BaseTech = &BaseRecord::EngineTech,
    .BuildType = &BaseRecord::BuildEngineType,
    .BuildCount = nullptr,
    .FeeRate = &ConfigBlock::RefitEngineFee,
    .TopsUp = false,
    .StoresTorpedoes = false,
    .CannotText = 315,
    .FeePartsText = 311,
};

constexpr PartKind<BeamSpec, kBeamTypes> kBeams{
    .Name = &BeamSpec::Name,
    .Megacredits = &BeamSpec::Megacredits,
    .Tritanium = &BeamSpec::Tritanium,
    .Duranium = &BeamSpec::Duranium,
    .Molybdenum = &BeamSpec::Molybdenum,
    .TechLevel = &BeamSpec::TechLevel,
    .FittedType = &ShipRecord::BeamType,
    .FittedCount = &ShipRecord::BeamCount,
    .Slots = &HullSpec::MaxBeams,
    .Storage = &BaseRecord::Beams,
    .BaseTech = &BaseRecord::BeamTech,
    .BuildType = &BaseRecord::BuildBeamType,
    .BuildCount = &BaseRecord::BuildBeamCount,
    .FeeRate = &ConfigBlock::RefitBeamFee,
    .TopsUp = true,
    .StoresTorpedoes = false,
    .CannotText = 316,
    .FeePartsText = 312,
};

constexpr PartKind<TorpSpec, kTorpedoTypes> kTubes{
    .Name = &TorpSpec::Name,
    .Megacredits = &TorpSpec::LauncherCost,
    .Tritanium = &TorpSpec::Tritanium,
    .Duranium = &TorpSpec::Duranium,
    .Molybdenum = &TorpSpec::Molybdenum,
    .TechLevel = &TorpSpec::TechLevel,
    .FittedType = &ShipRecord::TorpedoType,
    .FittedCount = &ShipRecord::TorpedoLaunchers,
    .Slots = &HullSpec::MaxLaunchers,
    .Storage = &BaseRecord::Launchers,
    .BaseTech = &BaseRecord::TorpedoTech,
    .BuildType = &BaseRecord::BuildTorpedoType,
    .BuildCount = &BaseRecord::BuildLauncherCount,
    .FeeRate = &ConfigBlock::RefitTubeFee,
    .TopsUp = true,
    .StoresTorpedoes = true,
    .CannotText = 317,
    .FeePartsText = 313,
};

void ReadSpec(RunState& run, int type, EngineSpec& sheet) { ReadEngineSpec(run, type, sheet); }
void ReadSpec(RunState& run, int type, BeamSpec& sheet) { ReadBeamSpec(run, type, sheet); }
void ReadSpec(RunState& run, int type, TorpSpec& sheet) { ReadTorpSpec(run, type, sheet); }

template <class Sheet, size_t Types>
Part PartOf(RunState& run, const PartKind<Sheet, Types>& kind, int type) {
  Sheet sheet;
  SetFieldText(sheet.*kind.Name, "");
  ReadSpec(run, type, sheet);
  return {.Name = FieldText(sheet.*kind.Name),
          .Megacredits = sheet.*kind.Megacredits,
          .Tritanium = sheet.*kind.Tritanium,
          .Duranium = sheet.*kind.Duranium,
          .Molybdenum = sheet.*kind.Molybdenum,
          .Tech = sheet.*kind.TechLevel};
}

// The parts of the kind on the ship, and the slots the hull has for them.
struct OnBoard {
  int Type = 0;
  long long Count = 0;
  Part Fitted;
  int Tech = 0;  // no parts on board: tech 0
  long long Slots = 0;
};

template <class Sheet, size_t Types>
OnBoard PartsOnBoard(RunState& run, const PartKind<Sheet, Types>& kind, const ShipRecord& ship, const HullSpec& hull) {
  OnBoard old;
  old.Type = ship.*kind.FittedType;
  old.Slots = hull.*kind.Slots;
  old.Count = kind.FittedCount != nullptr ? ship.*kind.FittedCount : old.Slots;
  old.Fitted = PartOf(run, kind, old.Type);
  old.Tech = old.Count > 0 ? old.Fitted.Tech : 0;
  return old;
}

// The hull the base is building (none: an empty hull).
HullSpec HullUnderConstruction(RunState& run, const BaseRecord& base) {
  HullSpec hull;
  if (base.BuildHullSlot != 0) {
    CheckIndex(base.BuildHullSlot, 1, kHullSlots);
    TrueHullRow row;
    ReadTrueHull(run, base.Owner, row);
    ReadHullSpec(run, row.HullType[static_cast<size_t>(base.BuildHullSlot - 1)], hull);
  }
  return hull;
}

// A candidate the refit can have, or (Found false) what the last candidate examined
// would have cost.
struct Offer {
  bool Found = false;
  int Type = 0;
  Part New;
  long long Count = 0;    // the parts the refit pays for
  long long Missing = 0;  // the parts the base builds first
  long long Fee = 0;
  Cost Last;  // the fee included in the megacredits
};

// The search: the candidates from the best type down (only the type asked for, if one
// was), each in the steps of the rule.
template <class Sheet, size_t Types>
Offer FindOffer(RunState& run, const PartKind<Sheet, Types>& kind, int requestedType, const OnBoard& old, int16_t rate,
                const PlanetRecord& planet, const BaseRecord& base, const HullSpec& buildHull) {
  Offer offer;
  const int first = requestedType > 0 ? requestedType : static_cast<int>(Types);
  const int last = requestedType > 0 ? requestedType : 1;
  for (int candidate = first; candidate >= last; --candidate) {
    const Part part = PartOf(run, kind, candidate);
    // Step 1: the slots to fill; parts of the type on board stay and are topped up.
    const bool sameType = kind.TopsUp && candidate == old.Type;
    const long long count = sameType && old.Slots > old.Count ? old.Slots - old.Count : old.Slots;
    // Step 2: nothing at or below the tech on board (engines), below it (weapons).
    if (kind.TopsUp ? old.Tech > part.Tech : old.Tech >= part.Tech) break;
    // A full set of the same type would be exchanged for itself, for a fee.
    if (sameType && old.Count >= old.Slots) break;
    // Step 3: the fee.
    const long long fee = std::max(0LL, RoundHalfEven(static_cast<double>(part.Megacredits * count * rate) / 100.0));
    // Steps 4 and 5: what the construction order keeps back, and what must be built.
    long long reserved = 0;
    if (base.BuildHullSlot != 0 && base.*kind.BuildType == candidate)
      reserved = std::max<long long>(0, kind.BuildCount != nullptr ? base.*kind.BuildCount : buildHull.*kind.Slots);
    const long long missing =
        std::max(0LL, reserved + count - (base.*kind.Storage)[static_cast<size_t>(candidate - 1)]);
    offer.Last = {.Megacredits = missing * part.Megacredits + fee,
                  .Tritanium = missing * part.Tritanium,
                  .Duranium = missing * part.Duranium,
                  .Molybdenum = missing * part.Molybdenum};
    const long long money = int64_t{planet.Supplies} + planet.Megacredits;
    const bool possible = missing == 0 ? money >= fee
                                       : planet.MinedTritanium >= offer.Last.Tritanium &&
                                             planet.MinedDuranium >= offer.Last.Duranium &&
                                             planet.MinedMolybdenum >= offer.Last.Molybdenum &&
                                             money >= offer.Last.Megacredits && base.*kind.BaseTech >= part.Tech;
    // Step 6: otherwise the next candidate.
    if (possible) {
      offer = {.Found = true,
               .Type = candidate,
               .New = part,
               .Count = count,
               .Missing = missing,
               .Fee = fee,
               .Last = offer.Last};
      return offer;
    }
  }
  return offer;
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

// New tubes of another type cannot fire the torpedoes on board: they go into the base's
// storage of their own type, held to the storage's ceiling as every addition to it is
// (what does not fit is lost), and the ship keeps none. Returns how many were stored.
// A ship with bays and no tubes carries fighters, which stay.
long long StoreOldTorpedoes(ShipRecord& ship, BaseRecord& base) {
  const bool carriesTorpedoes = ship.TorpedoLaunchers > 0 || ship.FighterBays <= 0;
  if (!carriesTorpedoes || ship.Ammunition <= 0 || ship.TorpedoType < 1 || ship.TorpedoType > kTorpedoTypes) return 0;
  int16_t& stored = base.Torpedoes[static_cast<size_t>(ship.TorpedoType - 1)];
  const int16_t before = stored;
  stored = CappedSum(stored, ship.Ammunition);
  ship.Ammunition = 0;
  return stored - before;
}

// The refit itself: the missing parts built from the planet's minerals and money, the
// torpedoes of the old type and the old parts into storage, the new parts out of it, the
// fee paid and the ship stopped. Returns the torpedoes put into storage.
template <class Sheet, size_t Types>
long long Install(const PartKind<Sheet, Types>& kind, const Offer& offer, const OnBoard& old, ShipRecord& ship,
                  PlanetRecord& planet, BaseRecord& base) {
  int16_t& stored = (base.*kind.Storage)[static_cast<size_t>(offer.Type - 1)];
  if (offer.Missing > 0) {
    planet.MinedTritanium = CheckedLong(planet.MinedTritanium - offer.Last.Tritanium);
    planet.MinedDuranium = CheckedLong(planet.MinedDuranium - offer.Last.Duranium);
    planet.MinedMolybdenum = CheckedLong(planet.MinedMolybdenum - offer.Last.Molybdenum);
    PayFromPlanet(planet, offer.Missing * offer.New.Megacredits);
    stored = CheckedWord(stored + offer.Missing);
  }
  const long long torpedoesStored = kind.StoresTorpedoes && offer.Type != old.Type ? StoreOldTorpedoes(ship, base) : 0;
  if (old.Count > 0 && old.Type >= 1 && old.Type <= static_cast<int>(Types)) {
    int16_t& oldStored = (base.*kind.Storage)[static_cast<size_t>(old.Type - 1)];
    oldStored = CheckedWord(oldStored + old.Count);
  }
  ship.*kind.FittedType = CheckedWord(offer.Type);
  if (kind.FittedCount != nullptr) ship.*kind.FittedCount = CheckedWord(old.Slots);
  stored = CheckedWord(stored - old.Slots);
  PayFromPlanet(planet, offer.Fee);
  ship.Warp = 0;
  return torpedoesStored;
}

std::string Number(long long value) { return SignedText(value); }

// Every report to the base owner begins with the base and the ship; the rest follows.
std::string ReportHead(RunState& run, const ShipRecord& ship, const BaseRecord& base) {
  return PlayerText(run, kTextStarbaseReport) + Number(base.BaseId) + kCr + kCr + ConsoleText(run, kTextStarship) +
         FieldText(ship.Name) + kCr;
}

// C: nothing could be fitted; what the last parts tried would have cost.
void ReportNothingFitted(RunState& run, const ShipRecord& ship, const BaseRecord& base, int cannotText,
                         const Cost& last) {
  const std::string text = ReportHead(run, ship, base);
  QueueMessage(run, base.Owner, "d0", base.BaseId,
               text + ConsoleText(run, cannotText) + kCr + PlayerText(run, kTextLastMegacredits) +
                   Number(last.Megacredits) + kCr + PlayerText(run, kTextLastTritanium) + Number(last.Tritanium) + kCr +
                   PlayerText(run, kTextLastDuranium) + Number(last.Duranium) + kCr +
                   PlayerText(run, kTextLastMolybdenum) + Number(last.Molybdenum));
}

// D: the parts asked for are the ones on board.
void ReportSameParts(RunState& run, const ShipRecord& ship, const BaseRecord& base, int cannotText) {
  const std::string text = ReportHead(run, ship, base);
  QueueMessage(run, base.Owner, "d0", base.BaseId,
               text + ConsoleText(run, cannotText) + kCr + ConsoleText(run, kTextSameParts));
}

// A (engines) and B (beams and tubes): what was fitted, the torpedoes stored, the fee.
template <class Sheet, size_t Types>
void ReportRefit(RunState& run, const PartKind<Sheet, Types>& kind, const ShipRecord& ship, const BaseRecord& base,
                 const OnBoard& old, const Offer& offer, int16_t rate, long long torpedoesStored) {
  std::string text = ReportHead(run, ship, base);
  if (!kind.TopsUp) {
    text += ConsoleText(run, kTextChanged) + "  " + old.Fitted.Name + kCr + ConsoleText(run, kTextWith) + "  " +
            offer.New.Name + kCr + kCr;
  } else if (offer.Type == old.Type || old.Count <= 0) {
    // Nothing came off the ship: the parts were added to those on board.
    text += ConsoleText(run, kTextInstalled) + "  " + Number(offer.Count) + " " + offer.New.Name + kCr + kCr;
  } else {
    text += ConsoleText(run, kTextChanged) + "  " + Number(old.Count) + " " + old.Fitted.Name + kCr +
            ConsoleText(run, kTextWith) + "  " + Number(offer.Count) + " " + offer.New.Name + kCr + kCr;
  }
  if (torpedoesStored > 0)
    text += ConsoleText(run, kTextTorpedoesStored) + "  " + Number(torpedoesStored) + " " + old.Fitted.Name + kCr + kCr;
  if (offer.Fee > 0) {
    text += ConsoleText(run, kTextFee) + Number(offer.Count) + ConsoleText(run, kind.FeePartsText) +
            Number(offer.New.Megacredits) + " MCs *" + Number(rate) + " %" + kCr + ConsoleText(run, kTextTotal) +
            Number(offer.Fee) + " MCs";
  }
  QueueMessage(run, base.Owner, "d0", base.BaseId, text);
}

template <class Sheet, size_t Types>
void RefitShipWith(RunState& run, const PartKind<Sheet, Types>& kind, int shipNumber, int requestedType, int player,
                   int basePlanet) {
  // 1. The base must be the player's, the ship his own or an ally's of his.
  ShipRecord ship;
  ReadShip(run, shipNumber, ship);
  PlanetRecord planet;
  ReadPlanet(run, basePlanet, planet);
  BaseRecord base;
  ReadBase(run, basePlanet, base);
  if (base.Owner != player) return Refuse(run, Reason::NotYourStarbase);
  if (!IsAlly(run, base.Owner, ship.Owner)) return Refuse(run, Reason::NotAllied);

  // 2. The ship's hull and the hull the base is building.
  HullSpec hull;
  ReadHullSpec(run, ship.HullType, hull);
  const HullSpec buildHull = HullUnderConstruction(run, base);
  const OnBoard old = PartsOnBoard(run, kind, ship, hull);
  CheckIndex(base.Owner, 1, kPlayers);
  const int16_t rate = (run.Config.*kind.FeeRate)[static_cast<size_t>(base.Owner - 1)];

  // 3. Engines only below the best type (and only on a hull that has engines); beams
  //    and tubes only on a hull that carries them.
  if (old.Slots <= 0 || (!kind.TopsUp && old.Type >= static_cast<int>(Types))) {
    ReportNothingFitted(run, ship, base, kind.CannotText, Cost{});
    return Refuse(run, old.Slots > 0 ? Reason::BestEngines : Reason::HullTakesNone);
  }
  // The parts asked for are those on board (beams and tubes: the full set).
  const int requested = std::min(requestedType, static_cast<int>(Types));
  if (requested > 0 && requested == old.Type && (!kind.TopsUp || old.Count == old.Slots)) {
    ReportSameParts(run, ship, base, kind.CannotText);
    return Refuse(run, Reason::SameParts);
  }
  // 4. The search; when nothing can be had, what the last parts tried would cost.
  const Offer offer = FindOffer(run, kind, requested, old, rate, planet, base, buildHull);
  if (!offer.Found) {
    ReportNothingFitted(run, ship, base, kind.CannotText, offer.Last);
    return Refuse(run, Reason::CannotBuild);
  }

  // 5. The refit, the records it changed, then the report to the base owner.
  const long long torpedoesStored = Install(kind, offer, old, ship, planet, base);
  WriteShip(run, shipNumber, ship);
  WritePlanet(run, basePlanet, planet);
  WriteBase(run, basePlanet, base);
  ReportRefit(run, kind, ship, base, old, offer, rate, torpedoesStored);
  Done(run, Did::Refitted, shipNumber);
}

}  // namespace

void RefitCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player) {
  const Arguments args = SplitArguments(argumentText, kTokenLimit);
  const std::string sub = Token(args, 1);
  // The ship: a number beyond the game's ships means none.
  const double shipValue = TokenValue(args, 2);
  const long long ship = shipValue <= run.MaxShips ? RoundHalfEven(shipValue) : 0;
  // The type: beyond the best type of the kind means the best (RefitShip lowers it).
  const double typeValue = TokenValue(args, 3);
  const long long type = typeValue > 0 ? std::min<long long>(RoundHalfEven(typeValue), kMostPartTypes) : 0;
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
  RefitShip(run, kind, static_cast<int>(ship), static_cast<int>(type), player, basePlanet);
}

void RefitShip(RunState& run, int kind, int ship, int requestedType, int player, int basePlanet) {
  if (kind == kRefitEngines) RefitShipWith(run, kEngines, ship, requestedType, player, basePlanet);
  if (kind == kRefitBeams) RefitShipWith(run, kBeams, ship, requestedType, player, basePlanet);
  if (kind == kRefitTubes) RefitShipWith(run, kTubes, ship, requestedType, player, basePlanet);
}

}  // namespace ox
