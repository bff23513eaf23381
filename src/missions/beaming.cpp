#include "missions/beaming.h"

#include <algorithm>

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

// The cargo moved by a transfer, after the kind is brought to 1..4.
enum TransferCargoType : int { kCargoTorpedoes = 1, kCargoFighters = 2, kCargoMegacredits = 3, kCargoCrew = 4 };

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

void TransferCargo(RunState& run, int kind, int ship, int i, int t) {
  const bool toBase = kind == kTransferTorpedoesToBase || kind == kTransferFightersToBase;
  const int cargo = toBase ? kind - 24 : kind - 5;
  int p = 0;
  try {
    ShipRecord s = run.CurrentShip;
    BaseRecord base;
    ShipRecord target;
    HullSpec targetHull;
    if (toBase) {
      // 1. Any starbase at the position, whoever owns it.
      p = BasePlanetAtShip(run, ship);
      if (p == 0) return;
      if (!ConfirmAction(run, kConfirmBaseTransfer, s.Owner, cargo, ship, p, t, FieldText(s.Name))) return;
      ReadBase(run, p, base);
    } else {
      // 2. Another ship at the same position, whoever owns it. The ship itself is no
      // target: its second record would overwrite the first and double the cargo.
      if (cargo < kCargoTorpedoes || cargo > kCargoCrew) return;
      if (!ConfirmAction(run, kConfirmShipTransfer, s.Owner, cargo, ship, i, t, FieldText(s.Name))) return;
      if (i < 1 || i > run.MaxShips || i == ship || ship < 1 || ship > run.MaxShips) return;
      const ShipEntry& from = run.World.ShipTable[static_cast<size_t>(ship)];
      const ShipEntry& to = run.World.ShipTable[static_cast<size_t>(i)];
      if (to.Owner < 1 || to.X != from.X || to.Y != from.Y) return;  // an empty slot is no ship
      ReadShip(run, i, target);
      ReadHullSpec(run, target.HullType, targetHull);
    }
    const long long targetFree = toBase ? 0 : FreeCargo(target, targetHull);
    // 3. The move. An amount that comes out negative moves nothing: a negative order
    // would otherwise take goods out of the other ship or the base.
    long long a = t;
    if (toBase && cargo == kCargoTorpedoes) {
      if (s.TorpedoType >= 1) {
        CheckIndex(s.TorpedoType, 1, kTorpedoTypes);
        a = std::max<long long>(0, TakeFrom(a, s.Ammunition));
        int16_t& stored = base.Torpedoes[static_cast<size_t>(s.TorpedoType - 1)];
        stored = CheckedWord(stored + a);
        s.Ammunition = CheckedWord(s.Ammunition - a);
      }
    } else if (toBase && cargo == kCargoFighters) {
      if (s.FighterBays > 0) {
        a = TakeFrom(a, s.Ammunition);
        if (a + base.Fighters > kBaseFighterLimit) a = kBaseFighterLimit - base.Fighters;
        a = std::max<long long>(0, a);  // a base already over the limit takes none
        base.Fighters = CheckedWord(base.Fighters + a);
        s.Ammunition = CheckedWord(s.Ammunition - a);
      }
    } else if (cargo == kCargoTorpedoes || cargo == kCargoFighters) {
      const bool fits = cargo == kCargoTorpedoes ? (target.TorpedoType == s.TorpedoType && s.TorpedoType >= 1)
                                                 : (s.FighterBays > 0 && target.FighterBays > 0);
      if (fits) {
        a = std::max<long long>(0, std::min(TakeFrom(a, s.Ammunition), targetFree));
        target.Ammunition = CheckedWord(target.Ammunition + a);
        s.Ammunition = CheckedWord(s.Ammunition - a);
      }
    } else if (cargo == kCargoMegacredits) {
      a = std::min(TakeFrom(a, s.Megacredits), kShipMegacreditLimit - target.Megacredits);
      a = std::max<long long>(0, a);
      target.Megacredits = CheckedWord(target.Megacredits + a);
      s.Megacredits = CheckedWord(s.Megacredits - a);
    } else if (cargo == kCargoCrew) {
      // The ship keeps a tenth of its hull's crew; the target takes up to its hull's crew.
      HullSpec hull;
      ReadHullSpec(run, s.HullType, hull);
      const long long spare = static_cast<long long>(s.Crew) - hull.Crew / 10;
      if (a == 0 || a > spare) a = spare;
      if (a < 0) a = 0;
      a = std::min<long long>(a, static_cast<long long>(targetHull.Crew) - target.Crew);
      if (a >= 1) {
        target.Crew = CheckedWord(target.Crew + a);
        s.Crew = CheckedWord(s.Crew - a);
      }
    }
    // 4. The ship, then the base or the target.
    WriteShip(run, ship, s);
    run.CurrentShip = s;
    if (toBase)
      WriteBase(run, p, base);
    else
      WriteShip(run, i, target);
  } catch (const Fault& fault) {
    ReportError(run, toBase ? kErrorBaseTransfer : kErrorShipTransfer, fault.Code, cargo, ship, toBase ? p : i);
  }
}

}  // namespace ox
