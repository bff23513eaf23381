// Laying mines: ships turn torpedoes, starbases stored torpedoes, into mine units of a
// minefield in MINES.HST, steered by the "MD" (how many) and "MI" (whose field)
// friendly codes.
#pragma once
#include <cstdint>
#include <string>

namespace ox {

struct RunState;
struct BaseRecord;
struct MinefieldRecord;

// How many of count torpedoes a friendly code lays: "MD0" 100, "MD1".."MD9" ten times
// the digit, "MDH" half, "MDQ" a quarter, anything else all; never more than count.
int MineDropCount(const std::string& friendlyCode, int count);

// Whose minefield a friendly code asks for: "MI1".."MI9" players 1..9, "MIA" 10,
// "MIB" 11; anything else the default owner.
int MineIdentity(const std::string& friendlyCode, int defaultOwner);

// A t above this names the minefield t - 20 to lay into.
constexpr int kNamedFieldBase = 20;

// Lays mines from a ship (layer = ship number; works on run.CurrentShip, asks for
// confirmation in step-by-step mode) or from a starbase (layer = planet number, isBase).
// n: the torpedoes to use (ship) or hundreds of mine units (base), 0 = all, below 0
// none; t: 1..11 the race whose identity the mines take, above 20 the minefield t - 20
// to lay into; web > 0 asks for web mines. The owner gets a report with tag "m0" and the field number.
// Faults in the write step are error kind 20, others kind 3.
void LayMinefield(RunState& run, int layer, int n, int t, int web, bool isBase);

// The radius of a minefield: the square root of its units, rounded down (0 for none).
int MinefieldRadius(int32_t units);
// The distance from (x, y) to the centre of a minefield, in single precision.
float MinefieldDistance(int x, int y, const MinefieldRecord& field);

// Pays amount out of the base's torpedo storage (a type-i torpedo is worth i*i); the
// change comes back as cheaper torpedoes, an unpaid rest stays in amount. The value
// count*i*i of a type is a 16-bit value: one that does not fit raises the overflow
// fault. An amount <= 0 pays nothing; a type with a count <= 0 is skipped.
void PayWithTorpedoes(BaseRecord& base, int32_t& amount);

}  // namespace ox
