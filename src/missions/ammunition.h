// Building ammunition in space: torpedoes for a ship's launchers or fighters for its
// bays, paid from the ship's own cargo or from the planet it orbits.
#pragma once

namespace ox {

struct RunState;

// What BuildAmmunition is asked to build and where it pays from.
enum AmmunitionBuild : int { kBuildFighters = 0, kBuildTorpedoes = 1 };
enum AmmunitionPayer : int { kPayFromCargo = 0, kPayFromPlanet = 1 };

// Builds ammunition for run.CurrentShip (ship number ship): buildType 1 torpedoes, 0
// fighters (the ship's equipment decides in the end); gather 1 pays from the planet at
// the ship's position when it may be used, else from the ship's cargo. tr..mc is the
// unit cost of a fighter (a torpedo's comes from TORPSPEC.DAT); i the most units to
// build (0 = no limit). Shrinks the ship's host cargo orders to what it still holds and
// reports the build to the owner. A fault, also a unit cost of no cargo at all, is
// logged as kind 7 and writes nothing.
void BuildAmmunition(RunState& run, int buildType, int ship, int gather, int tr, int du, int mo, int su, int mc, int i);

}  // namespace ox
