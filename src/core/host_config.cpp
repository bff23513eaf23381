/*
 * Decodes single settings of the host configuration in run.World.HostConfig, which has to be
 * loaded before the readings mean anything. Each named accessor hands its fixed offset to
 * HostConfigWord, which checks it and reads a signed 16-bit word; nothing is cached, so a changed
 * byte shows at the next call. Amounts come back raw, negative values included. Switches differ in
 * their test (non-zero, above zero or exactly 1), which matters for negative words and words above
 * 1.
 */
#include "core/host_config.h"

#include "core/run_state.h"
#include "platform/binfile.h"
#include "platform/fault.h"

namespace ox {
namespace {

// Byte offsets of the words in HCONFIG.HST.
constexpr int kRecycleRate = 0;
// Offsets count bytes, not words: the minefield word fills bytes 4 and 5, so the alchemy word
// starts at 6.
constexpr int kAllowMinefields = 4;
constexpr int kAllowAlchemy = 6;
constexpr int kRebelsBuildFighters = 132;
constexpr int kColoniesBuildFighters = 134;
constexpr int kRobotsBuildFighters = 136;
constexpr int kHappyStarbasePlanets = 146;
constexpr int kAllowWebMines = 152;
constexpr int kLongScanRangeOffset = 156;
constexpr int kMaxMinefieldRadius = 168;
constexpr int kMineScanRange = 182;
constexpr int kFighterSweepRate = 190;
constexpr int kFighterSweepsWeb = 192;
constexpr int kBeamSweepRate = 194;
constexpr int kBeamSweepRateWeb = 196;
constexpr int kStarbaseHappinessBonus = 198;
constexpr int kBeamSweepRange = 206;
constexpr int kBeamSweepRangeWeb = 208;
constexpr int kAllowScienceMissions = 210;
constexpr int kAllowHyperWarps = 290;
constexpr int kAllowChunneling = 308;
constexpr int kAllowGloryDevice = 314;
constexpr int kAllowAntiCloakShips = 316;
constexpr int kAllowGamblingShips = 318;
// Stands out of ascending order: 296 falls between the hyperwarp word at 290 and the chunnel word
// at 308.
constexpr int kRace7TemperaturePreference = 296;
constexpr int kAllowImperialAssault = 326;
constexpr int kRamScoopFuelPerLY = 328;
constexpr int kAllowAdvancedRefinery = 330;
constexpr int kAllowBioscanners = 332;
constexpr int kDamageSpeedLimitTech = 334;

// A negative word counts as on here, while the accessors that test > 0 read it as off.
bool WordNotZero(const RunState& run, int offset) { return HostConfigWord(run, offset) != 0; }

}  // namespace

int16_t HostConfigWord(const RunState& run, int offset) {
  // The last valid start is two bytes before the end, because a word takes two. The check has to
  // come before the pointer is formed, since data() + offset has no bounds check of its own.
  CheckIndex(offset, 0, kHostConfigBytes - 2);
  return GetWord(run.World.HostConfig.data() + offset);
}

int16_t LongScanRange(const RunState& run) { return HostConfigWord(run, kLongScanRangeOffset); }

bool HappyStarbasePlanetsOn(const RunState& run) { return HostConfigWord(run, kHappyStarbasePlanets) > 0; }
int16_t StarbaseHappinessBonus(const RunState& run) { return HostConfigWord(run, kStarbaseHappinessBonus); }

bool AlchemyShipsAllowed(const RunState& run) { return WordNotZero(run, kAllowAlchemy); }
bool ScienceMissionsAllowed(const RunState& run) { return WordNotZero(run, kAllowScienceMissions); }
// Reads the same word as HyperjumpMissionAllowed with a looser test: a word of -1 allows the hulls
// but not the mission, while 0 turns off both.
bool HyperdriveAllowed(const RunState& run) { return WordNotZero(run, kAllowHyperWarps); }
bool ChunnelingAllowed(const RunState& run) { return WordNotZero(run, kAllowChunneling); }
bool GloryDeviceAllowed(const RunState& run) { return WordNotZero(run, kAllowGloryDevice); }
bool AntiCloakShipsAllowed(const RunState& run) { return WordNotZero(run, kAllowAntiCloakShips); }
bool GamblingShipsAllowed(const RunState& run) { return WordNotZero(run, kAllowGamblingShips); }
bool ImperialAssaultAllowed(const RunState& run) { return WordNotZero(run, kAllowImperialAssault); }
// The word is an amount, but only its being non-zero counts here, so 1 and 50 give the same
// answer.
bool RamScoopFuelOn(const RunState& run) { return WordNotZero(run, kRamScoopFuelPerLY); }
bool AdvancedRefineryAllowed(const RunState& run) { return WordNotZero(run, kAllowAdvancedRefinery); }
bool BioscannersAllowed(const RunState& run) { return WordNotZero(run, kAllowBioscanners); }

bool HyperjumpMissionAllowed(const RunState& run) { return HostConfigWord(run, kAllowHyperWarps) > 0; }
bool RebelsBuildFighters(const RunState& run) { return HostConfigWord(run, kRebelsBuildFighters) > 0; }
bool ColoniesBuildFighters(const RunState& run) { return HostConfigWord(run, kColoniesBuildFighters) > 0; }
bool RobotsBuildFighters(const RunState& run) { return HostConfigWord(run, kRobotsBuildFighters) > 0; }
bool WebMinesAllowed(const RunState& run) { return HostConfigWord(run, kAllowWebMines) > 0; }
// For whole numbers >= 1 is the same test as > 0, so 0 and negative words both forbid minefields.
bool HostMinefieldsAllowed(const RunState& run) { return HostConfigWord(run, kAllowMinefields) >= 1; }
int16_t MaxMinefieldRadius(const RunState& run) { return HostConfigWord(run, kMaxMinefieldRadius); }
int16_t DamageLimitsWarpBelowTech(const RunState& run) { return HostConfigWord(run, kDamageSpeedLimitTech); }

int16_t MinefieldScanRange(const RunState& run) { return HostConfigWord(run, kMineScanRange); }
int16_t MinesSweptPerFighter(const RunState& run) { return HostConfigWord(run, kFighterSweepRate); }
// A switch among amounts: the number swept per fighter comes from MinesSweptPerFighter, and this
// word only says whether web mines are included.
bool FightersSweepWebMines(const RunState& run) { return HostConfigWord(run, kFighterSweepsWeb) > 0; }
int16_t MinesSweptPerBeam(const RunState& run) { return HostConfigWord(run, kBeamSweepRate); }
int16_t WebMinesSweptPerBeam(const RunState& run) { return HostConfigWord(run, kBeamSweepRateWeb); }
int16_t MineSweepRange(const RunState& run) { return HostConfigWord(run, kBeamSweepRange); }
int16_t WebMineSweepRange(const RunState& run) { return HostConfigWord(run, kBeamSweepRangeWeb); }

int16_t RecycleRate(const RunState& run) { return HostConfigWord(run, kRecycleRate); }
// Only the exact value 1 turns this on; 2 or -1, which other switches here would accept, reads as
// off.
bool Race7TemperaturePreferenceOn(const RunState& run) { return HostConfigWord(run, kRace7TemperaturePreference) == 1; }

}  // namespace ox
