// Named readings of the host configuration (HCONFIG.HST, held in run.World.HostConfig).
// Every word the add-on uses is read here, under the name of what it means, so that
// no other file knows a byte offset of the host's configuration.
#pragma once
#include <cstdint>

namespace ox {

struct RunState;

// The word of HCONFIG.HST at a byte offset (0..336; another offset raises the index
// fault). Only the accessors below name offsets.
int16_t HostConfigWord(const RunState& run, int offset);

// The long scan range of ships and planets, in light years: what the exploration maps
// take as the distance within which a planet can be discovered.
int16_t LongScanRange(const RunState& run);

// Happy starbase planets: on when the word is greater than 0; planets with a starbase
// of a race-2 player then gain the happiness bonus in colonist and native happiness.
bool HappyStarbasePlanetsOn(const RunState& run);
int16_t StarbaseHappinessBonus(const RunState& run);

// Special abilities of ship hulls that the host allows or not; each is on when its
// word is not 0.
bool AlchemyShipsAllowed(const RunState& run);      // merlin and neutronic refinery hulls
bool ScienceMissionsAllowed(const RunState& run);   // terraforming hulls
bool HyperdriveAllowed(const RunState& run);        // hyperwarp hulls
bool ChunnelingAllowed(const RunState& run);        // chunnel hulls
bool GloryDeviceAllowed(const RunState& run);       // glory device hulls
bool AntiCloakShipsAllowed(const RunState& run);    // anti-cloak hull
bool GamblingShipsAllowed(const RunState& run);     // gambling hull
bool ImperialAssaultAllowed(const RunState& run);   // imperial assault hull
bool RamScoopFuelOn(const RunState& run);           // the ram scoop makes fuel per light year
bool AdvancedRefineryAllowed(const RunState& run);  // advanced refinery hull
bool BioscannersAllowed(const RunState& run);       // bioscanner hulls

// Extended missions and the minefields. Each is on when its word is greater than 0.
bool HyperjumpMissionAllowed(const RunState& run);  // the hyperwarp word, for the hyperjump mission
bool RebelsBuildFighters(const RunState& run);      // race 10 builds fighters in space
bool ColoniesBuildFighters(const RunState& run);    // race 11 builds fighters in space
bool RobotsBuildFighters(const RunState& run);      // race 9 builds fighters in space
bool WebMinesAllowed(const RunState& run);
// Players may lay minefields at all (the word is 1 or more): the starbase mine commands need it.
bool HostMinefieldsAllowed(const RunState& run);
// The largest minefield radius in light years: a field holds at most its square in units.
int16_t MaxMinefieldRadius(const RunState& run);
// Damage also limits the warp of ships whose hull's tech level is below this word.
int16_t DamageLimitsWarpBelowTech(const RunState& run);

// Sweeping: the range within which ships and bases look at minefields, the units a
// fighter sweeps, whether fighters sweep web mines (> 0), the units a beam sweeps per
// beam type squared (normal and web) and the beams' sweep range (normal and web).
int16_t MinefieldScanRange(const RunState& run);
int16_t MinesSweptPerFighter(const RunState& run);
bool FightersSweepWebMines(const RunState& run);
int16_t MinesSweptPerBeam(const RunState& run);
int16_t WebMinesSweptPerBeam(const RunState& run);
int16_t MineSweepRange(const RunState& run);
int16_t WebMineSweepRange(const RunState& run);

// Ownership and taxes: the share of a scrapped hull's minerals that comes back, in
// percent, and whether race 7's liking for hot planets is in force (the word is 1).
int16_t RecycleRate(const RunState& run);
bool Race7TemperaturePreferenceOn(const RunState& run);

}  // namespace ox
