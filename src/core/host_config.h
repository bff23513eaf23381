// The host configuration's switches, read from the HCONFIG.HST words by name. Each
// accessor is defined once here, so the byte offsets of HCONFIG.HST live in one place.
#pragma once

namespace ox {

struct RunState;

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
