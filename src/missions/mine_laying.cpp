#include "missions/mine_laying.h"

#include <algorithm>
#include <cmath>

#include "core/host_config.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "missions/confirm.h"
#include "missions/report_texts.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kTextAllSlotsFull = 50;
constexpr int kRobots = 9;           // lay four times the mines
constexpr int kCrystals = 7;         // the only race that lays web mines
constexpr size_t kReportSize = 640;  // room for a laying report without growing

// Who lays, where, and what it sends.
struct Layer {
  int Number = 0;
  bool IsBase = false;
  int16_t X = 0;
  int16_t Y = 0;
  int Owner = 0;
  std::string FriendlyCode;
  std::string Name;     // the ship's name or the planet's
  int TorpedoType = 0;  // ship only
  ShipRecord Ship;      // ship: a copy of the current ship record
  BaseRecord Base;      // base only
};

// The field the mines go into (step 9), 0 when none may be used or none is free.
int ChooseMinefield(RunState& run, const Layer& layer, int named, int owner, int web) {
  auto fits = [&](const MinefieldRecord& f) {
    return f.Owner == owner && f.Kind == web &&
           MinefieldDistance(layer.X, layer.Y, f) <= static_cast<float>(MinefieldRadius(f.Units));
  };
  if (named >= 1 && named <= kMinefields) return fits(run.World.Minefields[named]) ? named : 0;
  const bool forceNew = run.Config.MultiMinefields > 0 && !layer.FriendlyCode.empty() && layer.FriendlyCode[0] == 'N';
  if (!forceNew)
    for (int k = 1; k <= kMinefields; ++k)
      if (fits(run.World.Minefields[k])) return k;
  for (int k = 1; k <= kMinefields; ++k) {
    MinefieldRecord& f = run.World.Minefields[k];
    if (f.Owner != 0) continue;
    f.X = layer.X;
    f.Y = layer.Y;
    f.Owner = static_cast<int16_t>(owner);
    f.Units = 0;
    f.Kind = static_cast<int16_t>(web);
    return k;
  }
  LogLine(run, ConsoleText(run, kTextAllSlotsFull));
  return 0;
}

// Step 10: lays u units into field k, gives back what did not fit, writes and reports.
void LayInto(RunState& run, Layer& layer, int k, int32_t u, int owner, int web) {
  MinefieldRecord& field = run.World.Minefields[k];
  const int32_t limit = CheckedLong(int64_t{MaxMinefieldRadius(run)} * MaxMinefieldRadius(run));
  // A field already at or above the limit (the host's largest radius was lowered) is
  // left as it is: nothing is laid and every torpedo comes back.
  int32_t laid = 0;
  if (field.Units >= limit) {
    laid = 0;
  } else if (int64_t{field.Units} + u > limit) {
    laid = limit - field.Units;
    field.Units = limit;
  } else {
    field.Units += u;
    laid = u;
  }
  const int radius = MinefieldRadius(field.Units);
  int32_t rest = u - laid;

  // The report, appended piece by piece into one buffer.
  std::string report;
  report.reserve(kReportSize);
  report += PlayerText(run, layer.IsBase ? 195 : 135);
  report += PlayerText(run, 136);
  report += layer.Name;
  report += kCrLf;
  report += PlayerText(run, 137);
  report += PlayerText(run, web > 0 ? 139 : 138);
  report += PlayerText(run, 140);
  report += PlayerText(run, 141);
  AppendSigned(report, field.X);
  report += " ,";
  AppendSigned(report, field.Y);
  report += " ).";
  report += kCrLf;
  AppendSigned(report, laid);
  report += PlayerText(run, 142);
  report += PlayerText(run, 143);
  AppendSigned(report, k);
  report += PlayerText(run, 144);
  AppendSigned(report, field.Units);
  report += PlayerText(run, 145);
  AppendSigned(report, radius);
  report += PlayerText(run, 146);
  if (owner != layer.Owner) {
    report += PlayerText(run, 147);
    report += UpperText(RaceName(run, owner, 3));
    report += PlayerText(run, 148);
  }

  // What was not laid goes back.
  if (layer.IsBase) {
    if (RaceOf(run, layer.Owner) == kRobots) laid /= 4;
    PayWithTorpedoes(layer.Base, laid);
  } else if (rest > 0) {
    if (RaceOf(run, layer.Owner) == kRobots) rest /= 4;
    const int worth = layer.TorpedoType * layer.TorpedoType;
    layer.Ship.Ammunition = CheckedWord(int64_t{layer.Ship.Ammunition} + rest / worth);
  }
  if (field.Units >= limit) report += PlayerText(run, 149);

  WriteMinefield(run, k, field);
  if (layer.IsBase) {
    WriteBase(run, layer.Number, layer.Base);
  } else {
    WriteShip(run, layer.Number, layer.Ship);
    run.CurrentShip = layer.Ship;
  }
  QueueMessage(run, layer.Owner, "m0", k, report);
}

}  // namespace

int MineDropCount(const std::string& friendlyCode, int count) {
  const std::string k = WithoutTrailingBlanks(friendlyCode);
  int result = count;
  if (k == "MD0") {
    result = 100;
  } else if (k.size() == 3 && k[0] == 'M' && k[1] == 'D' && k[2] >= '1' && k[2] <= '9') {
    result = 10 * (k[2] - '0');
  } else if (k == "MDH") {
    result = count / 2;
  } else if (k == "MDQ") {
    result = count / 4;
  }
  return std::min(result, count);
}

int MineIdentity(const std::string& friendlyCode, int defaultOwner) {
  const std::string k = WithoutTrailingBlanks(friendlyCode);
  if (k.size() == 3 && k[0] == 'M' && k[1] == 'I') {
    if (k[2] >= '1' && k[2] <= '9') return k[2] - '0';
    if (k[2] == 'A') return 10;
    if (k[2] == 'B') return 11;
  }
  return defaultOwner;
}

int MinefieldRadius(int32_t units) {
  if (units <= 0) return 0;
  int r = static_cast<int>(std::sqrt(static_cast<double>(units)));
  // Keep r*r <= units < (r+1)*(r+1) exactly, whatever the rounding of the root.
  while (int64_t{r} * r > units) --r;
  while (int64_t{r + 1} * (r + 1) <= units) ++r;
  return r;
}

float MinefieldDistance(int x, int y, const MinefieldRecord& field) {
  const auto dx = static_cast<float>(x - int{field.X});
  const auto dy = static_cast<float>(y - int{field.Y});
  return std::sqrt(dx * dx + dy * dy);
}

void LayMinefield(RunState& run, int layer, int n, int t, int web, bool isBase) {
  Layer who;
  who.Number = layer;
  who.IsBase = isBase;
  int k = 0;
  try {
    // 1. The layer.
    if (!isBase) {
      if (layer < 1 || layer > run.MaxShips || layer > kShipSlots) return;
      who.Ship = run.CurrentShip;
      who.Owner = who.Ship.Owner;
      who.Name = FieldText(who.Ship.Name);
      if (!ConfirmAction(run, kConfirmLayMines, who.Owner, layer, n, t, web, who.Name)) return;
      who.FriendlyCode = FieldText(who.Ship.FriendlyCode);
    } else {
      if (layer < 1 || layer > kPlanets) return;
      PlanetRecord planet;
      ReadPlanet(run, layer, planet);
      ReadBase(run, layer, who.Base);
      who.Owner = who.Base.Owner;
      who.Name = PlanetName(run, layer);
      who.FriendlyCode = FieldText(planet.FriendlyCode);
    }
    // 2. A named field; the mines then take the identity the friendly code asks for.
    int named = 0;
    if (t > kNamedFieldBase) {
      named = t - kNamedFieldBase;
      t = MineIdentity(who.FriendlyCode, who.Owner);
    }
    // 3. Position and units. A count of 0 means all; a negative count (a player's word)
    //    lays nothing.
    if (n < 0) return Refuse(run, Reason::NegativeCount);
    int32_t u = 0;
    if (!isBase) {
      const ShipEntry& entry = run.World.ShipTable[layer];
      who.X = entry.X;
      who.Y = entry.Y;
      if (who.Ship.TorpedoLaunchers < 1 || who.Ship.TorpedoType < 1 || who.Ship.TorpedoType > 10) return;
      who.TorpedoType = who.Ship.TorpedoType;
      n = MineDropCount(who.FriendlyCode, n);
      if (n == 0 || n > who.Ship.Ammunition) n = who.Ship.Ammunition;
      who.Ship.Ammunition = CheckedWord(int64_t{who.Ship.Ammunition} - n);
      u = CheckedLong(int64_t{n} * who.TorpedoType * who.TorpedoType);
    } else {
      const PlanetEntry& entry = run.World.PlanetTable[layer];
      who.X = entry.X;
      who.Y = entry.Y;
      n = MineDropCount(who.FriendlyCode, n);
      int64_t worth = 0;
      for (int type = 1; type <= 10; ++type) worth += int64_t{who.Base.Torpedoes[type - 1]} * type * type;
      const int64_t most = worth / 100;
      if (n == 0 || n > most) n = static_cast<int>(std::max<int64_t>(most, 0));
      u = CheckedLong(int64_t{n} * 100);
    }
    // 4. Nothing to lay.
    if (u <= 0) return Refuse(run, Reason::NoTorpedoesForMines);
    // 5. Robots lay four times the mines.
    if (RaceOf(run, who.Owner) == kRobots) u = CheckedLong(int64_t{u} * 4);
    // 6. Web mines only where the race and the host allow them.
    web = (RaceOf(run, who.Owner) == kCrystals && WebMinesAllowed(run) && web > 0) ? 1 : 0;
    // 7. Whose field it becomes.
    const int owner = (t >= 1 && t <= kPlayers) ? t : who.Owner;
    // 9. The field.
    k = ChooseMinefield(run, who, named, owner, web);
    if (k == 0) return Refuse(run, Reason::NoMinefieldFree);
    // 10. Lay; a fault here undoes the field in memory and writes nothing more.
    try {
      LayInto(run, who, k, u, owner, web);
      Done(run, Did::MinesLaid, u, k);
    } catch (const Fault& fault) {
      Failed(run, fault.Code);
      try {
        ReadMinefield(run, k, run.World.Minefields[k]);
      } catch (const Fault&) {
        // The entry stays as it was changed: the file cannot tell what it held.
      }
      ReportError(run, kErrorLayMinefield, fault.Code, k, layer, isBase ? 1 : 0);
    }
  } catch (const Fault& fault) {
    Failed(run, fault.Code);
    ReportError(run, kErrorLayMines, fault.Code, isBase ? 0 : layer, isBase ? layer : 0, who.Owner);
  }
}

void PayWithTorpedoes(BaseRecord& base, int32_t& amount) {
  // 1. Nothing to pay. A negative amount is not a payment either: it would hand out
  //    torpedoes, so it does nothing as well.
  if (amount <= 0) return;
  int change = 0;
  int paidAt = 0;  // the type that completed the payment, 0 while unpaid
  // 2. Cheapest type first; a type with no torpedoes (or a corrupt negative count) is skipped.
  for (int i = 1; i <= kTorpedoTypes; ++i) {
    int16_t& count = base.Torpedoes[static_cast<size_t>(i - 1)];
    if (count <= 0) continue;
    const int16_t v = CheckedWord(int64_t{count} * i * i);  // a 16-bit value: overflow faults
    if (amount > v) {
      amount -= v;
      count = 0;
      continue;
    }
    change = v - amount;
    amount = 0;
    count = static_cast<int16_t>(change / (i * i));
    change %= i * i;
    paidAt = i;
    break;
  }
  // 3. The change comes back as cheaper torpedoes; type 1 takes the last remainder.
  for (int j = paidAt; j >= 1 && change > 0; --j) {
    int16_t& count = base.Torpedoes[static_cast<size_t>(j - 1)];
    count = CheckedWord(int64_t{count} + change / (j * j));
    change %= j * j;
  }
  // 4. Unpaid: every type is 0 and amount holds the rest.
}

}  // namespace ox
