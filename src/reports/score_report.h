// The add-on's own score: every race's ships, planets, starbases and minefields are
// valued, the races ranked, and the same ranking table goes to every taking-part player.
#pragma once
#include <array>
#include <cstdint>

#include "core/records.h"

namespace ox {

struct RunState;

// The hull, engine, beam and torpedo tables and the players' hull slots, read once for a scoring.
// Index 0 (and any type the file does not hold) is a zero record.
struct ComponentTables {
  std::array<HullSpec, kHullTypes + 1> Hulls{};
  std::array<EngineSpec, kEngineTypes + 1> Engines{};
  std::array<BeamSpec, kBeamTypes + 1> Beams{};
  std::array<TorpSpec, kTorpedoTypes + 1> Torpedoes{};
  std::array<TrueHullRow, 12> TrueHulls{};  // players 1..11
};

ComponentTables LoadComponentTables(RunState& run);

// The points of one planet, starbase (of player owner, 1..11) or ship. Products of two
// 16-bit values are 16-bit values: one that does not fit raises the overflow fault.
int32_t PlanetScore(const PlanetRecord& planet);
int32_t BaseScore(const BaseRecord& base, int owner, const ComponentTables& parts);
int32_t ShipScore(const RunState& run, const ShipRecord& ship, const ComponentTables& parts);

// Phase 3: logs the progress line, scores and ranks the races and queues the score
// report ("a0", number = recipient) to every taking-part player. It is its own fault
// boundary: a fault while scoring one ship, planet, base or minefield drops that item's
// points and the report still goes out; any fault is logged once at the end as an
// error of kind 18 ("[SCORES]") with the code of the first fault.
void SendScores(RunState& run);

}  // namespace ox
