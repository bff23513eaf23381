// What a starbase's storage (and a planet's part stock) holds at most: the host caps every
// stored count at 32677. The natives' gifts and the torpedoes a refit takes off a ship
// both add to storage this way.
#pragma once
#include <cstdint>

namespace ox {

// a + b in 16-bit arithmetic, at most 32677: the exact sum held to -32768..32677, so a
// sum beyond the word's range is capped (never wrapped, never a fault).
int16_t CappedSum(int16_t a, int16_t b);

}  // namespace ox
