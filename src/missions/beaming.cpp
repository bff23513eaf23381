#include "missions/beaming.h"

#include <algorithm>
#include <limits>

#include "core/alliances.h"
#include "core/messages.h"
#include "core/positions.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "missions/confirm.h"
#include "platform/fault.h"

namespace ox {
namespace {

// Error kinds of the error log.

constexpr long long kShipMegacreditLimit = 10000;
constexpr int kRaceAdjective = 3;
constexpr int kBaseFighterLimit = 60;

// "Take a from a stock": nothing asked (0) or more than there is means the whole stock.
long long TakeFrom(long long a, long long stock) { return (a == 0 || a > stock) ? stock : a; }

// The amounts of a beam-up, in the order the reports list them.
struct BeamedGoods {
  long long Fuel = 0, Tritanium = 0, Duranium = 0, Molybdenum = 0, Supplies = 0;
};

// The five lines of goods, each "amount" + unit text + name, ended with CR.
std::string GoodsLines(RunState& run, const BeamedGoods& g, int unitText) {
  const std::string unit = PlayerText(run, unitText);
  return SignedText(g.Fuel) + unit + PlayerText(run, 121) + kCr +        //
         SignedText(g.Tritanium) + unit + PlayerText(run, 123) + kCr +   //
         SignedText(g.Duranium) + unit + PlayerText(run, 122) + kCr +    //
         SignedText(g.Molybdenum) + unit + PlayerText(run, 124) + kCr +  //
         SignedText(g.Supplies) + unit + PlayerText(run, 125) + kCr;
}

// One unit of a mineral or supplies from the planet into the ship, when the planet has
// some and the count is below its limit. Returns whether the good stays open.
bool BeamOneUnit(int32_t& planetStock, int16_t& shipStock, long long& count, long long limit, int& freeCargo,
                 bool& moved) {
  moved = false;
  if (planetStock > 0 && count < limit) {
    planetStock = CheckedLong(static_cast<long long>(planetStock) - 1);
    shipStock = CheckedWord(static_cast<long long>(shipStock) + 1);
    --freeCargo;
    ++count;
    moved = true;
  }
  return planetStock > 0 && count < limit;
}

// What the goods of a transfer need aboard: torpedoes a torpedo type (a receiving ship
// the same type), fighters bays (on a receiving ship too).
enum class Equipment { None, TorpedoType, FighterBays };

// One kind of transfer: the goods, where they go, what the giver keeps and what the
// receiver takes at most (its free hold, a ceiling, or its hull's figure; none of them:
// no limit).
struct TransferRule {
  TransferKind Kind;
  int Number;                  // the goods in the confirmation and the error log
  bool ToStarbase = false;     // else to another ship
  int16_t ShipRecord::*Goods;  // on the giving ship, and on a receiving one
  Equipment Needs = Equipment::None;
  bool GiverKeepsATenth = false;  // of its hull's crew
  bool TakesHoldSpace = false;
  long long Ceiling = 0;
  int16_t HullSpec::*HullCeiling = nullptr;
};

constexpr TransferRule kTransfers[] = {
    {.Kind = kTransferTorpedoes,
     .Number = 1,
     .Goods = &ShipRecord::Ammunition,
     .Needs = Equipment::TorpedoType,
     .TakesHoldSpace = true},
    {.Kind = kTransferFighters,
     .Number = 2,
     .Goods = &ShipRecord::Ammunition,
     .Needs = Equipment::FighterBays,
     .TakesHoldSpace = true},
    {.Kind = kTransferCredits, .Number = 3, .Goods = &ShipRecord::Megacredits, .Ceiling = kShipMegacreditLimit},
    {.Kind = kTransferCrew,
     .Number = 4,
     .Goods = &ShipRecord::Crew,
     .GiverKeepsATenth = true,
     .HullCeiling = &HullSpec::Crew},
    {.Kind = kTransferTorpedoesToBase,
     .Number = 1,
     .ToStarbase = true,
     .Goods = &ShipRecord::Ammunition,
     .Needs = Equipment::TorpedoType},
    {.Kind = kTransferFightersToBase,
     .Number = 2,
     .ToStarbase = true,
     .Goods = &ShipRecord::Ammunition,
     .Needs = Equipment::FighterBays,
     .Ceiling = kBaseFighterLimit},
};

const TransferRule* TransferRuleOf(TransferKind kind) {
  for (const TransferRule& rule : kTransfers)
    if (rule.Kind == kind) return &rule;
  return nullptr;
}

// Ship other is another ship at the position of ship, whoever owns it. The ship itself is
// no target: its second record would overwrite the first and double the goods.
bool ShipAlongside(const RunState& run, int ship, int other) {
  if (other < 1 || other > run.MaxShips || other == ship || ship < 1 || ship > run.MaxShips) return false;
  const ShipEntry& from = run.World.ShipTable[static_cast<size_t>(ship)];
  const ShipEntry& to = run.World.ShipTable[static_cast<size_t>(other)];
  return to.Owner >= 1 && to.X == from.X && to.Y == from.Y;  // an empty slot is no ship
}

bool Equipped(Equipment needs, const ShipRecord& giver, const ShipRecord* receiver) {
  switch (needs) {
    case Equipment::None: return true;
    case Equipment::TorpedoType:
      return giver.TorpedoType >= 1 && (receiver == nullptr || receiver->TorpedoType == giver.TorpedoType);
    case Equipment::FighterBays: return giver.FighterBays > 0 && (receiver == nullptr || receiver->FighterBays > 0);
  }
  return false;
}

// A starbase keeps its fighters in one count and its torpedoes by type.
int16_t& BaseStock(BaseRecord& base, Equipment needs, const ShipRecord& giver) {
  if (needs == Equipment::FighterBays) return base.Fighters;
  CheckIndex(giver.TorpedoType, 1, kTorpedoTypes);
  return base.Torpedoes[static_cast<size_t>(giver.TorpedoType - 1)];
}

// What the giver can spare of the goods: all it has, crew but a tenth of its hull's.
long long Spare(RunState& run, const TransferRule& rule, const ShipRecord& giver) {
  long long spare = giver.*rule.Goods;
  if (rule.GiverKeepsATenth) {
    HullSpec hull;
    ReadHullSpec(run, giver.HullType, hull);
    spare -= hull.Crew / 10;
  }
  return spare;
}

// The most the receiver takes, holding held of the goods.
long long Room(const TransferRule& rule, long long held, const ShipRecord& target, const HullSpec& targetHull) {
  if (rule.TakesHoldSpace) return FreeCargo(target, targetHull);
  if (rule.Ceiling > 0) return rule.Ceiling - held;
  if (rule.HullCeiling != nullptr) return targetHull.*rule.HullCeiling - held;
  return std::numeric_limits<long long>::max();
}

}  // namespace

BeamUpReport BeamUpResources(RunState& run, int planetNumber, PlanetRecord& planet, ShipRecord& ship, int freeCargo,
                             int fuelTank, int t, int i) {
  BeamedGoods g;
  // Fuel and minerals come out of the planet's mined stock; what is still in the ground
  // is not to be had.
  // 1. Fuel, up to what the tank still takes; a tank already over-full takes nothing.
  if (planet.MinedNeutronium > 0 && t > 0) {
    g.Fuel = std::min<long long>(t, static_cast<long long>(fuelTank) - ship.Neutronium);
    g.Fuel = std::max<long long>(0, std::min<long long>(g.Fuel, planet.MinedNeutronium));
    ship.Neutronium = CheckedWord(ship.Neutronium + g.Fuel);
    planet.MinedNeutronium = CheckedLong(planet.MinedNeutronium - g.Fuel);
  }
  // 2. Molybdenum, duranium, tritanium and supplies one unit at a time in turns; the
  // loop ends as soon as the hold is full.
  bool openMo = true, openDu = true, openTr = true, openSu = true, moved = false;
  while (freeCargo > 0 && (openMo || openDu || openTr || openSu)) {
    if (openMo) {
      openMo = BeamOneUnit(planet.MinedMolybdenum, ship.Molybdenum, g.Molybdenum, i, freeCargo, moved);
      if (moved && freeCargo == 0) break;
    }
    if (openDu) {
      openDu = BeamOneUnit(planet.MinedDuranium, ship.Duranium, g.Duranium, i, freeCargo, moved);
      if (moved && freeCargo == 0) break;
    }
    if (openTr) {
      openTr = BeamOneUnit(planet.MinedTritanium, ship.Tritanium, g.Tritanium, i, freeCargo, moved);
      if (moved && freeCargo == 0) break;
    }
    if (openSu) openSu = BeamOneUnit(planet.Supplies, ship.Supplies, g.Supplies, i, freeCargo, moved);
  }
  // 3. Nothing moved, nothing to report.
  BeamUpReport report;
  if (g.Fuel + g.Molybdenum + g.Duranium + g.Tritanium + g.Supplies == 0) return report;
  // 4. To the ship's owner.
  const int whose = planet.Owner == 0 ? 118 : planet.Owner == ship.Owner ? 117 : 119;
  report.ToShipOwner = PlayerText(run, 114) + PlayerText(run, 115) + FieldText(ship.Name) + kCr + PlayerText(run, 116) +
                       PlayerText(run, whose) + kCr + PlayerText(run, 120) + kCr + GoodsLines(run, g, 126) +
                       PlayerText(run, 127);
  // 5. To the owner of a planet that is not the ship owner's.
  if (planet.Owner != 0 && planet.Owner != ship.Owner) {
    report.PlanetOwner = planet.Owner;
    report.ToPlanetOwner = PlayerText(run, 128) + PlayerText(run, 129) + PlanetName(run, planetNumber) + kCr +
                           PlayerText(run, 130) + UpperText(RaceName(run, ship.Owner, kRaceAdjective)) +
                           PlayerText(run, 131) + kCr + GoodsLines(run, g, 132) + PlayerText(run, 133);
  }
  return report;
}

void BeamCargo(RunState& run, int kind, int ship, int i, int t) {
  int p = 0;
  try {
    // The ship is changed in a copy: a fault leaves the current record as it was read.
    ShipRecord s = run.CurrentShip;
    // 1. Step-by-step confirmation.
    if (!ConfirmAction(run, kConfirmBeamCargo, s.Owner, kind, ship, i, t, FieldText(s.Name))) return;
    // 2. The planet; someone else's only for an ally or with its friendly code.
    p = PlanetAtShip(run, ship);
    if (p == 0) return;
    PlanetRecord planet;
    ReadPlanet(run, p, planet);
    if (planet.Owner != 0 && !IsAlly(run, planet.Owner, s.Owner) && planet.FriendlyCode != s.FriendlyCode) return;
    // 3. Every kind needs a free unit of cargo.
    HullSpec hull;
    ReadHullSpec(run, s.HullType, hull);
    const int freeCargo = FreeCargo(s, hull);
    if (freeCargo < 1) return;
    // 4. The move. An amount that comes out negative (a negative order, or stocks
    // already beyond their limits) moves nothing.
    long long a = i;
    BeamUpReport report;
    switch (kind) {
      case kBeamDownCredits:
        a = std::max<long long>(0, TakeFrom(a, s.Megacredits));
        s.Megacredits = CheckedWord(s.Megacredits - a);
        planet.Megacredits = CheckedLong(planet.Megacredits + a);
        break;
      case kBeamUpCredits:
        if (a == 0) a = planet.Megacredits;
        a = std::min(a, kShipMegacreditLimit - s.Megacredits);
        a = std::max<long long>(0, std::min<long long>(a, planet.Megacredits));
        s.Megacredits = CheckedWord(s.Megacredits + a);
        planet.Megacredits = CheckedLong(planet.Megacredits - a);
        break;
      case kBeamUpClans:
        if (a == 0) a = planet.Colonists;
        a = std::min<long long>(a, freeCargo);
        a = std::min<long long>(a, planet.Colonists);
        // Someone else's colony keeps one clan.
        if (run.World.PlanetTable[static_cast<size_t>(p)].Owner != s.Owner && a == planet.Colonists) --a;
        a = std::max<long long>(0, a);
        s.Colonists = CheckedWord(s.Colonists + a);
        planet.Colonists = CheckedLong(planet.Colonists - a);
        break;
      case kBeamUpMultiple: report = BeamUpResources(run, p, planet, s, freeCargo, hull.FuelTank, t, i); break;
      default: return;
    }
    // 5. Both records, then the reports of what was written.
    WritePlanet(run, p, planet);
    WriteShip(run, ship, s);
    run.CurrentShip = s;
    if (!report.ToShipOwner.empty()) QueueMessage(run, s.Owner, "sc", ship, report.ToShipOwner);
    if (!report.ToPlanetOwner.empty()) QueueMessage(run, report.PlanetOwner, "pc", p, report.ToPlanetOwner);
  } catch (const Fault& fault) {
    ReportError(run, kErrorBeamCargo, fault.Code, kind, ship, p);
  }
}

void TransferCargo(RunState& run, TransferKind kind, int ship, int targetShip, int most) {
  const TransferRule* rule = TransferRuleOf(kind);
  if (rule == nullptr) return;
  int basePlanet = 0;
  try {
    ShipRecord giver = run.CurrentShip;
    BaseRecord base;
    ShipRecord target;
    HullSpec targetHull;
    if (rule->ToStarbase) {
      // 1. Any starbase at the position, whoever owns it.
      basePlanet = BasePlanetAtShip(run, ship);
      if (basePlanet == 0) return;
      if (!ConfirmAction(run, kConfirmBaseTransfer, giver.Owner, rule->Number, ship, basePlanet, most,
                         FieldText(giver.Name)))
        return;
      ReadBase(run, basePlanet, base);
    } else {
      // 2. Another ship at the same position.
      if (!ConfirmAction(run, kConfirmShipTransfer, giver.Owner, rule->Number, ship, targetShip, most,
                         FieldText(giver.Name)))
        return;
      if (!ShipAlongside(run, ship, targetShip)) return;
      ReadShip(run, targetShip, target);
      ReadHullSpec(run, target.HullType, targetHull);
    }
    // 3. The move: the most asked of the giver's goods (0, or more than it can spare: all
    // it can spare), no more than the receiver takes. An amount that comes out negative moves nothing: a
    // negative order would otherwise take goods out of the other ship or the base.
    if (Equipped(rule->Needs, giver, rule->ToStarbase ? nullptr : &target)) {
      int16_t& received = rule->ToStarbase ? BaseStock(base, rule->Needs, giver) : target.*rule->Goods;
      const long long spare = Spare(run, *rule, giver);
      const long long amount =
          std::max(0LL, std::min(TakeFrom(most, spare), Room(*rule, received, target, targetHull)));
      received = CheckedWord(received + amount);
      giver.*rule->Goods = CheckedWord(giver.*rule->Goods - amount);
    }
    // 4. The ship, then the base or the target.
    WriteShip(run, ship, giver);
    run.CurrentShip = giver;
    if (rule->ToStarbase)
      WriteBase(run, basePlanet, base);
    else
      WriteShip(run, targetShip, target);
  } catch (const Fault& fault) {
    ReportError(run, rule->ToStarbase ? kErrorBaseTransfer : kErrorShipTransfer, fault.Code, rule->Number, ship,
                rule->ToStarbase ? basePlanet : targetShip);
  }
}

}  // namespace ox
