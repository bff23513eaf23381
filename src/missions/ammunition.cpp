#include "missions/ammunition.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/alliances.h"
#include "core/messages.h"
#include "core/positions.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "missions/confirm.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kLizardRace = 10;  // its carriers turn the friendly code LMF into FML

// Positions in the host cargo order blocks of a ship record.
constexpr size_t kOrderTritanium = 1;
constexpr size_t kOrderDuranium = 2;
constexpr size_t kOrderMolybdenum = 3;
constexpr size_t kOrderSupplies = 5;
constexpr size_t kOrderTarget = 6;

struct UnitCost {
  long long Tritanium = 0, Duranium = 0, Molybdenum = 0, Supplies = 0, Megacredits = 0;
};

// n limited to what a stock pays for at cost a unit.
long long AffordedBy(long long n, long long cost, long long stock) {
  return (cost > 0 && cost * n > stock) ? stock / cost : n;
}

// Limits an order amount to a ceiling (none when the ceiling is below 0).
void LimitOrder(int16_t& amount, long long ceiling) {
  amount = static_cast<int16_t>(std::min<long long>(amount, std::max<long long>(0, ceiling)));
}

}  // namespace

void BuildAmmunition(RunState& run, int buildType, int ship, int gather, int tr, int du, int mo, int su, int mc,
                     int i) {
  try {
    // The ship is changed in a copy: what is not written stays as it was read.
    ShipRecord s = run.CurrentShip;
    // 1. Step-by-step confirmation.
    if (!ConfirmAction(run, kConfirmBuildTorpsFighters, s.Owner, buildType, ship, gather, 0, FieldText(s.Name))) return;
    // 2. The hull.
    HullSpec hull;
    ReadHullSpec(run, s.HullType, hull);
    // 3. The ship's equipment decides what it builds; launchers win over bays.
    int type = buildType;
    if (s.FighterBays > 0 && type >= 1) type = kBuildFighters;
    if (s.TorpedoLaunchers > 0 && type == kBuildFighters) type = kBuildTorpedoes;
    // 4. The unit cost.
    UnitCost cost{tr, du, mo, su, mc};
    if (type >= 1) {
      if (s.TorpedoLaunchers <= 0 || s.TorpedoType < 1 || s.TorpedoType > kTorpedoTypes) return;
      TorpSpec torp;
      ReadTorpSpec(run, s.TorpedoType, torp);
      cost = {1, 1, 1, 0, torp.TorpedoCost};
    } else {
      if (s.FighterBays <= 0) return;
      const int race = s.Owner >= 1 && s.Owner <= kPlayers ? run.World.PlayerRace[static_cast<size_t>(s.Owner)] : 0;
      if (race == kLizardRace && WithoutTrailingBlanks(FieldText(s.FriendlyCode)) == "LMF")
        SetFieldText(s.FriendlyCode, "FML");
    }
    // 5. The planet pays only when it is the player's, an ally's, or shares the code.
    PlanetRecord planet;
    if (gather == kPayFromPlanet) {
      gather = PlanetAtShip(run, ship);
      if (gather > 0) {
        ReadPlanet(run, gather, planet);
        if (planet.Owner != 0 && !IsAlly(run, planet.Owner, s.Owner) && planet.FriendlyCode != s.FriendlyCode)
          gather = 0;
      }
    } else {
      gather = 0;
    }
    // 6. How many: the cargo room a unit's goods take, then every stock that pays (a
    //    planet pays from its mined minerals, never from those still in the ground).
    const long long perUnit = cost.Tritanium + cost.Molybdenum + cost.Supplies + cost.Duranium;
    if (perUnit == 0) RaiseFault(kFaultDivisionByZero, "ammunition of no cargo");
    long long n = 0;
    if (gather >= 1) {
      n = CheckedDiv(FreeCargo(s, hull), perUnit);
      n = AffordedBy(n, cost.Tritanium, planet.MinedTritanium);
      n = AffordedBy(n, cost.Duranium, planet.MinedDuranium);
      n = AffordedBy(n, cost.Molybdenum, planet.MinedMolybdenum);
      n = AffordedBy(n, cost.Supplies, planet.Supplies);
      n = AffordedBy(n, cost.Megacredits, planet.Megacredits);
    } else {
      const long long used = static_cast<long long>(s.Colonists) + s.Ammunition;
      n = CheckedDiv(hull.Cargo - used, perUnit);
      n = AffordedBy(n, cost.Tritanium, s.Tritanium);
      n = AffordedBy(n, cost.Duranium, s.Duranium);
      n = AffordedBy(n, cost.Molybdenum, s.Molybdenum);
      n = AffordedBy(n, cost.Supplies, s.Supplies);
      n = AffordedBy(n, cost.Megacredits, s.Megacredits);
    }
    if (i >= 1 && i < n) n = i;
    // With nothing built nothing is written, a changed friendly code included.
    if (n < 1) return;
    // 7. Build and pay.
    s.Ammunition = CheckedWord(s.Ammunition + n);
    if (gather >= 1) {
      planet.MinedTritanium = CheckedLong(planet.MinedTritanium - n * cost.Tritanium);
      planet.MinedDuranium = CheckedLong(planet.MinedDuranium - n * cost.Duranium);
      planet.MinedMolybdenum = CheckedLong(planet.MinedMolybdenum - n * cost.Molybdenum);
      planet.Supplies = CheckedLong(planet.Supplies - n * cost.Supplies);
      planet.Megacredits = CheckedLong(planet.Megacredits - n * cost.Megacredits);
    } else {
      s.Tritanium = CheckedWord(s.Tritanium - n * cost.Tritanium);
      s.Duranium = CheckedWord(s.Duranium - n * cost.Duranium);
      s.Molybdenum = CheckedWord(s.Molybdenum - n * cost.Molybdenum);
      s.Supplies = CheckedWord(s.Supplies - n * cost.Supplies);
      s.Megacredits = CheckedWord(s.Megacredits - n * cost.Megacredits);
    }
    // 8. The host's cargo orders may not ask for more than the ship still holds.
    if (s.UnloadToPlanet[kOrderTarget] >= 1) {
      LimitOrder(s.UnloadToPlanet[kOrderTritanium], s.Tritanium);
      LimitOrder(s.UnloadToPlanet[kOrderDuranium], s.Duranium);
      LimitOrder(s.UnloadToPlanet[kOrderMolybdenum], s.Molybdenum);
      LimitOrder(s.UnloadToPlanet[kOrderSupplies], s.Supplies);
    }
    if (s.TransferToShip[kOrderTarget] >= 1) {
      LimitOrder(s.TransferToShip[kOrderTritanium], s.Tritanium - s.UnloadToPlanet[kOrderTritanium]);
      LimitOrder(s.TransferToShip[kOrderDuranium], s.Duranium - s.UnloadToPlanet[kOrderDuranium]);
      LimitOrder(s.TransferToShip[kOrderMolybdenum], s.Molybdenum - s.UnloadToPlanet[kOrderMolybdenum]);
      LimitOrder(s.TransferToShip[kOrderSupplies], s.Supplies - s.UnloadToPlanet[kOrderSupplies]);
    }
    // 9. The report.
    std::string report =
        PlayerText(run, 362) + kCrLf + kCrLf + PlayerText(run, 115) + FieldText(s.Name) + kCrLf + kCrLf;
    if (type >= 1)
      report += PlayerText(run, 740) + PlainText(n) + kCrLf + WithoutLeadingBlanks(PlayerText(run, 741));
    else
      report += PlayerText(run, 363) + SignedText(n) + kCrLf + PlayerText(run, 364);
    // 10. The ship, the planet that paid, then the report.
    WriteShip(run, ship, s);
    run.CurrentShip = s;
    if (gather >= 1) WritePlanet(run, gather, planet);
    QueueMessage(run, s.Owner, "sc", ship, report);
  } catch (const Fault& fault) {
    ReportError(run, kErrorBuildAmmunition, fault.Code, ship, 0, 0);
  }
}

}  // namespace ox
