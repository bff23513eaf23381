// Named readings of the host configuration (HCONFIG.HST, held in run.World.HostConfig).
// Every word the add-on uses is read here, under the name of what it means, so that
// no other file knows a byte offset of the host's configuration.
#pragma once
#include <cstdint>

namespace ox {

struct RunState;

// The long scan range of ships and planets, in light years: what the exploration maps
// take as the distance within which a planet can be discovered.
int16_t LongScanRange(const RunState& run);

// Happy starbase planets: on when the word is greater than 0; planets with a starbase
// of a race-2 player then gain the happiness bonus in colonist and native happiness.
bool HappyStarbasePlanetsOn(const RunState& run);
int16_t StarbaseHappinessBonus(const RunState& run);

// Special abilities of ship hulls that the host allows or not; each is on when its
// word is not 0.
bool AlchemyShipsAllowed(const RunState& run);       // merlin and neutronic refinery hulls
bool ScienceMissionsAllowed(const RunState& run);    // terraforming hulls
bool HyperdriveAllowed(const RunState& run);         // hyperwarp hulls
bool ChunnelingAllowed(const RunState& run);         // chunnel hulls
bool GloryDeviceAllowed(const RunState& run);        // glory device hulls
bool AntiCloakShipsAllowed(const RunState& run);     // anti-cloak hull
bool GamblingShipsAllowed(const RunState& run);      // gambling hull
bool ImperialAssaultAllowed(const RunState& run);    // imperial assault hull
bool RamScoopFuelOn(const RunState& run);            // the ram scoop makes fuel per light year
bool AdvancedRefineryAllowed(const RunState& run);   // advanced refinery hull
bool BioscannersAllowed(const RunState& run);        // bioscanner hulls

}  // namespace ox
