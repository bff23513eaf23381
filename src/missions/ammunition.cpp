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

// Player texts of the report.
constexpr int kTextFactory = 362;
constexpr int kTextStarship = 115;
constexpr int kTextTorpedoesBuilt = 740;
constexpr int kTextTorpedoes = 741;
constexpr int kTextFightersBuilt = 363;
constexpr int kTextFighters = 364;

// The target's place in the host cargo order blocks of a ship record.
constexpr size_t kOrderTarget = 6;

// One of the goods a unit is paid with: where the unit cost, a paying planet and a
// paying ship keep it, and whether it takes room in the hold (and then its place in the
// host's cargo orders).
struct Payment {
  int16_t UnitCost::*Cost;
  int32_t PlanetRecord::*OnPlanet;  // what is mined, never what is still in the ground
  int16_t ShipRecord::*InCargo;
  bool InHold = false;
  size_t OrderSlot = 0;
};

// In the order in which the stocks limit the count.
constexpr Payment kPayments[] = {
    {.Cost = &UnitCost::Tritanium,
     .OnPlanet = &PlanetRecord::MinedTritanium,
     .InCargo = &ShipRecord::Tritanium,
     .InHold = true,
     .OrderSlot = 1},
    {.Cost = &UnitCost::Duranium,
     .OnPlanet = &PlanetRecord::MinedDuranium,
     .InCargo = &ShipRecord::Duranium,
     .InHold = true,
     .OrderSlot = 2},
    {.Cost = &UnitCost::Molybdenum,
     .OnPlanet = &PlanetRecord::MinedMolybdenum,
     .InCargo = &ShipRecord::Molybdenum,
     .InHold = true,
     .OrderSlot = 3},
    {.Cost = &UnitCost::Supplies,
     .OnPlanet = &PlanetRecord::Supplies,
     .InCargo = &ShipRecord::Supplies,
     .InHold = true,
     .OrderSlot = 5},
    {.Cost = &UnitCost::Megacredits, .OnPlanet = &PlanetRecord::Megacredits, .InCargo = &ShipRecord::Megacredits},
};

// units limited to what a stock pays for at cost a unit.
long long AffordedBy(long long units, long long cost, long long stock) {
  return (cost > 0 && cost * units > stock) ? stock / cost : units;
}

// Limits an order amount to a ceiling (none when the ceiling is below 0).
void LimitOrder(int16_t& amount, long long ceiling) {
  amount = static_cast<int16_t>(std::min<long long>(amount, std::max<long long>(0, ceiling)));
}

// The planet at the ship's position that pays: the player's, an ally's, or one that
// shares the ship's friendly code; 0 when there is none. Reads it into planet.
int PayingPlanet(RunState& run, int shipNumber, const ShipRecord& ship, PlanetRecord& planet) {
  const int planetNumber = PlanetAtShip(run, shipNumber);
  if (planetNumber == 0) return 0;
  ReadPlanet(run, planetNumber, planet);
  if (planet.Owner != 0 && !IsAlly(run, planet.Owner, ship.Owner) && planet.FriendlyCode != ship.FriendlyCode) return 0;
  return planetNumber;
}

// How many units the room in the hold and the payer's stocks allow: a planet pays from
// its stock into the ship's free cargo; the ship pays from its cargo, which makes room
// as it goes.
long long UnitsPaidFor(const ShipRecord& ship, const HullSpec& hull, const UnitCost& cost, const PlanetRecord* planet) {
  long long room = 0;
  for (const Payment& goods : kPayments)
    if (goods.InHold) room += cost.*goods.Cost;
  if (room == 0) RaiseFault(kFaultDivisionByZero, "ammunition of no cargo");
  const long long hold = planet != nullptr ? FreeCargo(ship, hull)
                                           : hull.Cargo - (static_cast<long long>(ship.Colonists) + ship.Ammunition);
  long long units = CheckedDiv(hold, room);
  for (const Payment& goods : kPayments)
    units = AffordedBy(units, cost.*goods.Cost, planet != nullptr ? planet->*goods.OnPlanet : ship.*goods.InCargo);
  return units;
}

// The unload order may ask for what the ship holds, the transfer order for what the
// unload order leaves; an order without a target stays.
void ShrinkCargoOrders(ShipRecord& ship) {
  for (const Payment& goods : kPayments) {
    if (!goods.InHold) continue;
    int16_t& unload = ship.UnloadToPlanet[goods.OrderSlot];
    if (ship.UnloadToPlanet[kOrderTarget] >= 1) LimitOrder(unload, ship.*goods.InCargo);
    if (ship.TransferToShip[kOrderTarget] >= 1)
      LimitOrder(ship.TransferToShip[goods.OrderSlot], ship.*goods.InCargo - unload);
  }
}

std::string BuildReport(RunState& run, const ShipRecord& ship, bool torpedoes, long long units) {
  const std::string head = PlayerText(run, kTextFactory) + kCrLf + kCrLf + PlayerText(run, kTextStarship) +
                           FieldText(ship.Name) + kCrLf + kCrLf;
  if (torpedoes)
    return head + PlayerText(run, kTextTorpedoesBuilt) + PlainText(units) + kCrLf +
           WithoutLeadingBlanks(PlayerText(run, kTextTorpedoes));
  return head + PlayerText(run, kTextFightersBuilt) + SignedText(units) + kCrLf + PlayerText(run, kTextFighters);
}

}  // namespace

void BuildAmmunition(RunState& run, int buildType, int shipNumber, int gather, const UnitCost& fighterCost, int most) {
  try {
    // The ship is changed in a copy: what is not written stays as it was read.
    ShipRecord ship = run.CurrentShip;
    // 1. Step-by-step confirmation.
    if (!ConfirmAction(run, kConfirmBuildTorpsFighters, ship.Owner, buildType, shipNumber, gather, 0,
                       FieldText(ship.Name)))
      return;
    // 2. The hull.
    HullSpec hull;
    ReadHullSpec(run, ship.HullType, hull);
    // 3. The ship's equipment decides what it builds; launchers win over bays.
    int type = buildType;
    if (ship.FighterBays > 0 && type >= 1) type = kBuildFighters;
    if (ship.TorpedoLaunchers > 0 && type == kBuildFighters) type = kBuildTorpedoes;
    const bool torpedoes = type >= 1;
    // 4. The unit cost.
    UnitCost cost = fighterCost;
    if (torpedoes) {
      if (ship.TorpedoLaunchers <= 0 || ship.TorpedoType < 1 || ship.TorpedoType > kTorpedoTypes) return;
      TorpSpec torp;
      ReadTorpSpec(run, ship.TorpedoType, torp);
      cost = {.Tritanium = 1, .Duranium = 1, .Molybdenum = 1, .Supplies = 0, .Megacredits = torp.TorpedoCost};
    } else {
      if (ship.FighterBays <= 0) return;
      const int race =
          ship.Owner >= 1 && ship.Owner <= kPlayers ? run.World.PlayerRace[static_cast<size_t>(ship.Owner)] : 0;
      if (race == kLizardRace && WithoutTrailingBlanks(FieldText(ship.FriendlyCode)) == "LMF")
        SetFieldText(ship.FriendlyCode, "FML");
    }
    // 5. The planet pays only when it is the player's, an ally's, or shares the code.
    PlanetRecord planet;
    const int payingPlanet = gather == kPayFromPlanet ? PayingPlanet(run, shipNumber, ship, planet) : 0;
    // 6. How many.
    long long units = UnitsPaidFor(ship, hull, cost, payingPlanet >= 1 ? &planet : nullptr);
    if (most >= 1 && most < units) units = most;
    // With nothing built nothing is written, a changed friendly code included.
    if (units < 1) return;
    // 7. Build and pay.
    ship.Ammunition = CheckedWord(ship.Ammunition + units);
    for (const Payment& goods : kPayments) {
      const long long price = units * (cost.*goods.Cost);
      if (payingPlanet >= 1)
        planet.*goods.OnPlanet = CheckedLong(planet.*goods.OnPlanet - price);
      else
        ship.*goods.InCargo = CheckedWord(ship.*goods.InCargo - price);
    }
    // 8. The host's cargo orders may not ask for more than the ship still holds.
    ShrinkCargoOrders(ship);
    // 9. The report.
    const std::string report = BuildReport(run, ship, torpedoes, units);
    // 10. The ship, the planet that paid, then the report.
    WriteShip(run, shipNumber, ship);
    run.CurrentShip = ship;
    if (payingPlanet >= 1) WritePlanet(run, payingPlanet, planet);
    QueueMessage(run, ship.Owner, "sc", shipNumber, report);
  } catch (const Fault& fault) {
    ReportError(run, kErrorBuildAmmunition, fault.Code, shipNumber, 0, 0);
  }
}

}  // namespace ox
