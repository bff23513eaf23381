// Loading the universe tables at start-up, and the repairs made on the way.
#pragma once

namespace ox {

struct RunState;

// GEN.HST: PlayerActive and TurnNumber.
void LoadGeneral(RunState& run);
// HCONFIG.HST: the first 338 bytes into HostConfig; ShortHostConfig when shorter than 337.
// The file is only read: a missing one is not created (all zeros, short).
void LoadHostConfig(RunState& run);
// PlayerRace: from FRIDAY.HST under HOST.SRACE when it exists, else race p for slot p.
void LoadPlayerRaces(RunState& run);
// The universe pass over slots 1..MaxShips, with a progress mark every 15 slots: planet
// positions and owners, the mined-mineral repair, minefields, base owners, ships, and in
// phase 1 (Allies off) the FF/EE friendly-code rotation.
void RunUniversePass(RunState& run);
// Race-6 starbases repair 10 points of their own damage.
void BaseSelfRepair(RunState& run);

}  // namespace ox
