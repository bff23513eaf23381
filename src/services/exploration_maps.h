// Exploration maps: every player sees only the planets he has discovered. The add-on
// keeps a map per player in OXEXPMAP.HST and gives each active player his own planet
// position file XYPLANn.DAT, in which an undiscovered planet has y = 9999.
//
// OXEXPMAP.HST: 11 rows of 500 bytes, player 1 first, byte c of a row for planet c:
//   'M' the player's own planet (kept after he loses it), 'S' scanned by him,
//   'A' an ally's own planet shared with him, 'C' a planet an ally scanned, shared;
//   anything else (0 in a new map) undiscovered.
// XYPLANn.DAT (n = the player, no blank: XYPLAN3.DAT, XYPLAN10.DAT): 500 records of
// 6 bytes, record c at 6(c-1): x, y (9999 when undiscovered), a word 0.
//
// Random draws (run.Random, one NextUniform per chance test) come in the order of the
// scans: players B = 1..11 (active), for each planet C = 1..500: first B's own search
// while he does not know C first hand ('M' or 'S'), J = 1..MaxShips, planet J of B
// before ship J of B, ending at the first success; then the ships of B under remote
// control that have not yet scanned C, in ship order, each for its controller while
// the controller does not know C first hand. A scan draws only when the distance lies
// in the band near <= d <= far with far > near and RandomScan on.
#pragma once
#include <array>
#include <cstdint>

#include "core/run_state.h"

namespace ox {

constexpr int kMapRowBytes = kPlanets;
constexpr char kMapOwn = 'M';
constexpr char kMapScanned = 'S';
constexpr char kMapAllied = 'A';
constexpr char kMapShared = 'C';
constexpr int16_t kUndiscoveredY = 9999;

// The maps of players 1..11 (row 0 unused), byte c - 1 of a row for planet c.
using ExplorationMap = std::array<std::array<uint8_t, kMapRowBytes>, kPlayers + 1>;

// Within far a planet can be discovered; within near it always is.
struct ScanRange {
  int Near = 0;
  int Far = 0;
};

// The ranges for a planet of owner: with RandomScan on and an owner 1..11, the long
// scan range and LowScanRange both shrunk by the owner's AntiScan percentage (whole
// division); else the long scan range and LowScanRange as they are.
ScanRange ScanRangesFor(const RunState& run, int owner);

// The chance in percent of discovering a planet at distance d between near and far
// (far > near): ((far - d) / (far - near))^2 * 100, rounded half to even.
int ScanChance(float distance, int nearRange, int farRange);

// Phase 3, under the ExplorationMaps switch: loads OXEXPMAP.HST, lets every active
// player's planets and ships (and ships he controls) scan for new planets, shares
// with allies under ShareAllied / ShareScanned, saves the maps and writes every active
// player's XYPLANn.DAT. Faults (a file that cannot be written) are not caught here.
void UpdateExplorationMaps(RunState& run);

}  // namespace ox
