#include "commands/ownership.h"

#include "commands/arguments.h"
#include "core/host_config.h"
#include "core/messages.h"
#include "core/positions.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/remote_control.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "platform/fault.h"

namespace ox {
namespace {

// GIVE S 12 TO 3 carries four tokens; the word TO may be left out.
constexpr int kGiveTokenLimit = 5;
constexpr int16_t kTakenOverMission = 1;
constexpr int kTextPlanet = 195, kTextColon = 136, kTextHandedOver = 542;

// Ship b is of the race, at (x, y), and carries at least one clan of colonists.
bool ColonistShipAt(RunState& run, int b, int race, int16_t x, int16_t y) {
  const ShipEntry& s = run.World.ShipTable[static_cast<size_t>(b)];
  if (s.Owner != race || s.X != x || s.Y != y) return false;
  ShipRecord ship;
  ReadShip(run, b, ship);
  return ship.Colonists >= 1;
}

// The first colonist-carrying ship of the race at (x, y), 0 when there is none.
int FirstColonistShipAt(RunState& run, int race, int16_t x, int16_t y) {
  for (int b = 1; b <= run.MaxShips && b <= kShipSlots; ++b)
    if (ColonistShipAt(run, b, race, x, y)) return b;
  return 0;
}

// Taking over a ship: the new owner starts it with no orders.
void TakeOverShip(RunState& run, int ship, int race) {
  ShipRecord rec;
  ReadShip(run, ship, rec);
  rec.Owner = static_cast<int16_t>(race);
  rec.Mission = 0;
  rec.PrimaryEnemy = 0;
  rec.TowTarget = 0;
  rec.InterceptTarget = 0;
  rec.WaypointDx = 0;
  rec.WaypointDy = 0;
  WriteShip(run, ship, rec);
  ShipEntry& entry = run.World.ShipTable[static_cast<size_t>(ship)];
  entry.Owner = static_cast<int16_t>(race);
  entry.Mission = kTakenOverMission;
}

void GiveShip(RunState& run, int ship, int race, int player) {
  try {
    // A ship lent to another race belongs to the race that lent it.
    if (RemoteShipOwner(run, ship) != player) return Refuse(run, Reason::NotYourShip);
    const int p = PlanetAtShip(run, ship);
    if (p > 0) {
      // 1. At a planet the planet's owner takes the ship over.
      if (run.World.PlanetTable[static_cast<size_t>(p)].Owner != race) return Refuse(run, Reason::PlanetOfOtherRace);
    } else {
      // 2. In space a colonist ship of the race at the same point takes it over.
      const ShipEntry& s = run.World.ShipTable[static_cast<size_t>(ship)];
      if (FirstColonistShipAt(run, race, s.X, s.Y) == 0) return Refuse(run, Reason::NoColonistShip);
    }
    TakeOverShip(run, ship, race);
    Done(run, Did::ShipGiven, ship, race);
  } catch (const Fault& fault) {
    Failed(run, fault.Code);
    ReportError(run, kErrorGiveShip, fault.Code, ship, player, race);
  }
}

void GivePlanet(RunState& run, int p, int race, int player) {
  PlanetEntry& entry = run.World.PlanetTable[static_cast<size_t>(p)];
  if (entry.Owner != player) return Refuse(run, Reason::NotYourPlanet);
  try {
    if (FirstColonistShipAt(run, race, entry.X, entry.Y) == 0) return Refuse(run, Reason::NoColonistShip);
    // 1. The planet, and its starbase when the planet's owner owns it.
    PlanetRecord planet;
    ReadPlanet(run, p, planet);
    const bool withBase = run.World.BaseOwner[static_cast<size_t>(p)] == player;
    BaseRecord base;
    if (withBase) {
      ReadBase(run, p, base);
      base.Owner = static_cast<int16_t>(race);
      base.LastWord = 0;
      HandOverHulls(run, planet, base, player, race);
    }
    // 2. The new owner.
    planet.Owner = static_cast<int16_t>(race);
    // 3. The base first, then the planet; each table entry follows its record.
    if (withBase) {
      WriteBase(run, p, base);
      run.World.BaseOwner[static_cast<size_t>(p)] = static_cast<int16_t>(race);
    }
    WritePlanet(run, p, planet);
    entry.Owner = static_cast<int16_t>(race);
    // 4. The receiving race hears of it.
    QueueMessage(run, race, "pc", p,
                 PlayerText(run, kTextPlanet) + PlayerText(run, kTextColon) + PlanetName(run, p) + "\r\n" +
                     PlayerText(run, kTextHandedOver));
    Done(run, Did::PlanetGiven, p, race);
  } catch (const Fault& fault) {
    Failed(run, fault.Code);
    ReportError(run, kErrorGivePlanet, fault.Code, p, player, race);
  }
}

void GiveMinefield(RunState& run, int m, int race, int player) {
  MinefieldRecord& entry = run.World.Minefields[static_cast<size_t>(m)];
  if (entry.Owner != player) return Refuse(run, Reason::NotYourMinefield);
  MinefieldRecord field;
  ReadMinefield(run, m, field);
  field.Owner = static_cast<int16_t>(race);
  WriteMinefield(run, m, field);
  entry.Owner = static_cast<int16_t>(race);
  Done(run, Did::MinefieldGiven, m, race);
}

// The receiving race's first hull slot (1..20) of a hull type, 0 when it has none.
int SlotOfHull(const TrueHullRow& row, int16_t hull) {
  for (int j = 1; j <= kHullSlots; ++j)
    if (row.HullType[static_cast<size_t>(j - 1)] == hull) return j;
  return 0;
}

// count hulls of the type go back to the planet as minerals; a hull type without a
// data sheet gives nothing.
void ScrapHulls(RunState& run, PlanetRecord& planet, int16_t hull, int16_t count) {
  if (count <= 0) return;
  HullSpec sheet;
  ReadHullSpec(run, hull, sheet);
  const long long rate = RecycleRate(run);
  planet.MinedTritanium =
      CheckedLong(planet.MinedTritanium + count * static_cast<long long>(sheet.Tritanium) * rate / 100);
  planet.MinedDuranium =
      CheckedLong(planet.MinedDuranium + count * static_cast<long long>(sheet.Duranium) * rate / 100);
  planet.MinedMolybdenum =
      CheckedLong(planet.MinedMolybdenum + count * static_cast<long long>(sheet.Molybdenum) * rate / 100);
}

}  // namespace

void HandOverHulls(RunState& run, PlanetRecord& planet, BaseRecord& base, int oldOwner, int race) {
  TrueHullRow oldRow, newRow;
  ReadTrueHull(run, oldOwner, oldRow);
  ReadTrueHull(run, race, newRow);
  const int orderSlot = base.BuildHullSlot;
  const int16_t orderedHull =
      orderSlot >= 1 && orderSlot <= kHullSlots ? newRow.HullType[static_cast<size_t>(orderSlot - 1)] : 0;
  // Storage is indexed by the owner's hull slots: a hull that stays moves to the slot
  // that holds its type in the receiving race's list, so that it stays the same hull.
  std::array<int16_t, kHullSlots> kept{};
  auto keep = [&kept](int slot, int16_t count) {
    int16_t& k = kept[static_cast<size_t>(slot - 1)];
    k = CheckedWord(static_cast<long long>(k) + count);
  };
  for (int i = 1; i <= kHullSlots; ++i) {
    const int16_t hull = oldRow.HullType[static_cast<size_t>(i - 1)];
    const int16_t count = base.Hulls[static_cast<size_t>(i - 1)];
    if (hull < 1) {
      // No hull of the old owner's list: the slot is left as it is.
      keep(i, count);
      continue;
    }
    // The first rule that applies: the receiving race's first hull stays; the hull of
    // its construction order is scrapped and the order cleared; any other hull of its
    // list stays; every other hull is scrapped.
    const int slot = SlotOfHull(newRow, hull);
    const bool ordered = slot != 1 && orderSlot >= 1 && hull == orderedHull;
    if (ordered) {
      base.BuildHullSlot = 0;
      base.BuildEngineType = 0;
      base.BuildBeamType = 0;
      base.BuildBeamCount = 0;
      base.BuildTorpedoType = 0;
      base.BuildLauncherCount = 0;
      base.LastWord = 0;
      ScrapHulls(run, planet, hull, count);
    } else if (slot >= 1) {
      keep(slot, count);
    } else {
      ScrapHulls(run, planet, hull, count);
    }
  }
  base.Hulls = kept;
}

void GiveObject(RunState& run, GiveKind kind, int id, int race, int player) {
  if (!IsPlayer(race) || race == player) return Refuse(run, Reason::BadRace);
  switch (kind) {
    case GiveKind::Ship:
      if (id >= 1 && id <= run.MaxShips && id <= kShipSlots) return GiveShip(run, id, race, player);
      return Refuse(run, Reason::NoSuchShip);
    case GiveKind::Planet:
      if (id >= 1 && id <= kPlanets) return GivePlanet(run, id, race, player);
      return Refuse(run, Reason::NoSuchPlanet);
    case GiveKind::Minefield:
      if (id >= 1 && id <= kMinefields) return GiveMinefield(run, id, race, player);
      return Refuse(run, Reason::NoSuchMinefield);
  }
}

void GiveCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player) {
  const Arguments args = SplitArguments(argumentText, kGiveTokenLimit);
  const std::string object = Token(args, 1);
  GiveKind kind;
  if (object == "SHIP" || object == "S") {
    kind = GiveKind::Ship;
  } else if (object == "PLANET" || object == "P") {
    kind = GiveKind::Planet;
  } else if (object == "MINEFIELD" || object == "M") {
    kind = GiveKind::Minefield;
  } else {
    UnknownCommand(run, player, keyword + " " + argumentText);
    return;
  }
  // The id and the race as whole numbers; a value no object or race has fails the range tests.
  const long long id = TokenWhole(args, 2);
  const std::string third = Token(args, 3);
  const long long race = TokenWhole(args, third == "TO" || third == "T" ? 4 : 3);
  if (!IsPlayer(race)) return Refuse(run, Reason::BadRace);
  // An id that no object has is id 0, which GiveObject refuses as no such object.
  GiveObject(run, kind, id >= 1 && id <= kShipSlots ? static_cast<int>(id) : 0, static_cast<int>(race), player);
}

}  // namespace ox
