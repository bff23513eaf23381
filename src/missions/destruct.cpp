#include "missions/destruct.h"

#include <array>
#include <cstdint>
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

constexpr int kBaseFighterLimit = 60;
constexpr int kTritaniumPerFighter = 3;  // what a fighter beyond the limit is broken into
constexpr int kMolybdenumPerFighter = 2;

// Empties the ship's slot: the record (written with WriteShip, which also clears its
// SHIPXY.HST entry) and its ShipTable entry, so later passes skip it.
void EmptyShipSlot(RunState& run, int ship, ShipRecord& rec) {
  ClearShipRecord(rec);
  WriteShip(run, ship, rec);
  run.World.ShipTable[static_cast<size_t>(ship)] = ShipEntry{};
}

// The storage entry of a 1-based component type; a type outside the table raises 9.
template <size_t N>
int16_t& StorageOf(std::array<int16_t, N>& storage, int type) {
  CheckIndex(type, 1, static_cast<long long>(N));
  return storage[static_cast<size_t>(type - 1)];
}

void AddTo(int16_t& field, long long amount) { field = CheckedWord(field + amount); }
void AddTo(int32_t& field, long long amount) { field = CheckedLong(field + amount); }

}  // namespace

void DestroyShip(RunState& run, int ship) {
  ShipRecord& rec = run.CurrentShip;
  // 1.
  const int owner = rec.Owner;
  if (!ConfirmAction(run, kConfirmAutodestruct, owner, ship, 0, 0, 0, FieldText(rec.Name))) return;
  try {
    // 2.
    std::string report =
        PlayerText(run, 353) + kCrLf + kCrLf + PlayerText(run, 258) + FieldText(rec.Name) + kCrLf + kCrLf;
    if (IsTowed(run, ship) != 0) {
      // 3. Held by a tow beam: nothing happens.
      report += ConsoleText(run, 43);
    } else if (rec.Neutronium > 0) {
      // 4.
      report += ConsoleText(run, 41);
      EmptyShipSlot(run, ship, rec);
    } else {
      // 5.
      report += ConsoleText(run, 42);
    }
    // 6.
    QueueMessage(run, owner, "sc", ship, report);
  } catch (const Fault& f) {
    ReportError(run, kErrorAutodestruct, f.Code, ship, owner, 0);
  }
}

void DecommissionShip(RunState& run, int ship) {
  ShipRecord& rec = run.CurrentShip;
  // 1.
  if (!ConfirmAction(run, kConfirmDecommission, rec.Owner, ship, 0, 0, 0, FieldText(rec.Name))) return;
  // 2. An allied starbase at the ship.
  const int p = BasePlanetAtShip(run, ship);
  if (p == 0) return;
  const int baseOwner = run.World.BaseOwner[static_cast<size_t>(p)];
  if (!IsAlly(run, rec.Owner, baseOwner)) return;
  try {
    // 3. The base owner must be able to build the hull.
    BaseRecord base;
    ReadBase(run, p, base);
    PlanetRecord planet;
    ReadPlanet(run, p, planet);
    HullSpec hull;
    ReadHullSpec(run, rec.HullType, hull);
    TrueHullRow row;
    ReadTrueHull(run, baseOwner, row);
    int slot = 0;
    for (int k = 1; k <= kHullSlots && slot == 0; ++k)
      if (row.HullType[static_cast<size_t>(k - 1)] == rec.HullType) slot = k;
    if (slot == 0) return;
    // 4. Into the base's storage.
    AddTo(base.Hulls[static_cast<size_t>(slot - 1)], 1);
    AddTo(StorageOf(base.Engines, rec.EngineType), hull.Engines);
    if (rec.BeamCount > 0) AddTo(StorageOf(base.Beams, rec.BeamType), rec.BeamCount);
    if (rec.TorpedoLaunchers > 0) {
      AddTo(StorageOf(base.Launchers, rec.TorpedoType), rec.TorpedoLaunchers);
      AddTo(StorageOf(base.Torpedoes, rec.TorpedoType), rec.Ammunition);
    }
    if (rec.FighterBays > 0 && rec.Ammunition > 0) {
      const long long fighters = base.Fighters + rec.Ammunition;
      if (fighters > kBaseFighterLimit) {
        // Fighters beyond what the base holds are broken down for the planet.
        const long long excess = fighters - kBaseFighterLimit;
        AddTo(planet.MinedTritanium, kTritaniumPerFighter * excess);
        AddTo(planet.MinedMolybdenum, kMolybdenumPerFighter * excess);
        base.Fighters = kBaseFighterLimit;
      } else {
        base.Fighters = static_cast<int16_t>(fighters);
      }
    }
    // 5. Onto the planet.
    AddTo(planet.MinedNeutronium, rec.Neutronium);
    AddTo(planet.MinedTritanium, rec.Tritanium);
    AddTo(planet.MinedDuranium, rec.Duranium);
    AddTo(planet.MinedMolybdenum, rec.Molybdenum);
    AddTo(planet.Colonists, rec.Colonists);
    AddTo(planet.Supplies, rec.Supplies);
    AddTo(planet.Megacredits, rec.Megacredits);
    // 6. A pending build order stays.
    base.ShipToFix = 0;
    base.ShipyardAction = 0;
    // 7. The reports.
    const std::string r1 =
        PlayerText(run, 653) + SignedText(p) + kCrLf + kCrLf + UpperText(FieldText(rec.Name)) + ConsoleText(run, 56);
    const std::string r2 = r1 + ConsoleText(run, 57) + FieldText(hull.Name) + kCrLf + ConsoleText(run, 58);
    // 8.
    const int shipOwner = rec.Owner;
    WritePlanet(run, p, planet);
    WriteBase(run, p, base);
    EmptyShipSlot(run, ship, rec);
    QueueMessage(run, baseOwner, "d0", p, r2);
    if (shipOwner != baseOwner) QueueMessage(run, shipOwner, "d0", p, r1);
  } catch (const Fault& f) {
    ReportError(run, kErrorDecommission, f.Code, ship, p, 0);
  }
}

}  // namespace ox
