// The hyperjump: a jump-capable hull leaps toward its waypoint by a distance the
// player chooses (mission argument I, 0 = 350 light years).
#pragma once
#include <cstdint>

namespace ox {

struct RunState;
struct ShipRecord;

constexpr int kDefaultJumpDistance = 350;  // light years
constexpr int16_t kJumpFuel = 50;          // neutronium a jump burns

// Moves the ship by distance light years toward its waypoint, or onto it when the
// waypoint lies within 10 light years of the jump's end: warp 0, waypoint cleared, 50
// neutronium spent. Returns false (the record unchanged) when the waypoint is not
// farther than 20 light years or the ship holds less than 50 neutronium. A position
// beyond the 16-bit range raises the overflow fault with the record unchanged.
bool JumpShip(ShipRecord& ship, int distance);

// Extended mission Hyperjump of ship, whose record is in run.CurrentShip: hulls 51, 77
// and 87 under warp, not in a tow beam. A hull other than 87 jumps at most 350 light
// years; HyperjumpMax limits every jump; with ExactHyperjump off, or I = 0, the jump is
// 350. A negative distance left after these limits is no jump: the ship stays. After a jump the
// mission arguments are 0 and ShipTable holds the new position; a fault is logged
// under kind 15 and nothing is written.
void HyperjumpShip(RunState& run, int ship, int distance);

}  // namespace ox
