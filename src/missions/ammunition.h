// Building ammunition in space: torpedoes for a ship's launchers or fighters for its
// bays, paid from the ship's own cargo or from the planet it orbits.
#pragma once
#include <cstdint>

namespace ox {

struct RunState;

// What BuildAmmunition is asked to build and where it pays from.
enum AmmunitionBuild : int { kBuildFighters = 0, kBuildTorpedoes = 1 };
enum AmmunitionPayer : int { kPayFromCargo = 0, kPayFromPlanet = 1 };

// What one torpedo or fighter costs.
struct UnitCost {
  int16_t Tritanium = 0;
  int16_t Duranium = 0;
  int16_t Molybdenum = 0;
  int16_t Supplies = 0;
  int16_t Megacredits = 0;
};

// Builds ammunition for run.CurrentShip (ship number shipNumber): buildType 1 torpedoes, 0
// fighters (the ship's equipment decides in the end); gather 1 pays from the planet at
// the ship's position when it may be used, else from the ship's cargo. fighterCost is
// what a fighter costs (a torpedo's cost comes from TORPSPEC.DAT); most the most units
// to build (0 = no limit). Shrinks the ship's host cargo orders to what it still holds
// and reports the build to the owner. A fault, also a unit cost of no cargo at all, is
// logged as kind 7 and writes nothing.
void BuildAmmunition(RunState& run, int buildType, int shipNumber, int gather, const UnitCost& fighterCost, int most);

}  // namespace ox
