#include "missions/laser_drill.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/records.h"
#include "core/run_state.h"
#include "formats/text.h"
#include "missions/confirm.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int16_t kDrillFuel = 10;  // neutronium a drilling burns

bool IsDrillHull(int16_t hull) { return hull == 5 || hull == 22; }

// What the drill yields of one mineral: the density in percent of what the room takes.
int64_t Yield(int64_t room, int32_t ground, int16_t density) {
  return int64_t{density} * std::min<int64_t>(room, ground) / 100;
}

// Moves amount of a mineral from the ground into the hold.
void Move(int64_t amount, int32_t& ground, int16_t& hold) {
  ground = CheckedLong(ground - amount);
  hold = CheckedWord(hold + amount);
}

}  // namespace

void DrillPlanet(RunState& run, int ship, int planet) {
  // 1. The drill reads its ship itself.
  ShipRecord rec;
  ReadShip(run, ship, rec);
  if (!ConfirmAction(run, kConfirmLaserDrill, rec.Owner, ship, planet, 0, 0, FieldText(rec.Name))) return;
  // 2.
  if (!IsDrillHull(rec.HullType) || rec.Neutronium < kDrillFuel) return;
  // 3. The free cargo room; an overloaded hold has none.
  PlanetRecord world;
  ReadPlanet(run, planet, world);
  HullSpec hull;
  ReadHullSpec(run, rec.HullType, hull);
  const int64_t room = FreeCargo(rec, hull);
  if (room <= 0) return;
  // 4.
  rec.Neutronium = static_cast<int16_t>(rec.Neutronium - kDrillFuel);
  // 5.
  const std::string code = WithoutTrailingBlanks(FieldText(rec.FriendlyCode));
  if (code == "ALT") {
    Move(Yield(room, world.GroundTritanium, world.DensityTritanium), world.GroundTritanium, rec.Tritanium);
  } else if (code == "ALD") {
    Move(Yield(room, world.GroundDuranium, world.DensityDuranium), world.GroundDuranium, rec.Duranium);
  } else if (code == "ALM") {
    Move(Yield(room, world.GroundMolybdenum, world.DensityMolybdenum), world.GroundMolybdenum, rec.Molybdenum);
  } else {
    int64_t t = Yield(room, world.GroundTritanium, world.DensityTritanium);
    int64_t d = Yield(room, world.GroundDuranium, world.DensityDuranium);
    int64_t m = Yield(room, world.GroundMolybdenum, world.DensityMolybdenum);
    const int64_t sum = t + d + m;
    if (sum == 0) return;
    // More than the hold takes: each mineral gets its share of the room, rounded down.
    if (room < sum) {
      t = room * t / sum;
      d = room * d / sum;
      m = room * m / sum;
    }
    Move(t, world.GroundTritanium, rec.Tritanium);
    Move(d, world.GroundDuranium, rec.Duranium);
    Move(m, world.GroundMolybdenum, rec.Molybdenum);
  }
  // 6.
  WriteShip(run, ship, rec);
  WritePlanet(run, planet, world);
  run.CurrentShip = rec;
}

}  // namespace ox
