// The laser drill: a mining hull pulls minerals out of the planet it orbits straight
// into its free cargo room.
#pragma once

namespace ox {

struct RunState;

// Extended mission Drill! of ship at planet (the planet at the ship's position). Hulls
// 5 and 22 with at least 10 neutronium, which the drilling burns. Friendly code "ALT",
// "ALD" or "ALM" drills only tritanium, duranium or molybdenum; any other code all
// three, shared out by what the ground yields when the hold cannot take it all. The
// yield of a mineral is its density in percent of what the free room would take. A
// ship with no free room (or overloaded) drills nothing. No report; a fault reaches the
// caller.
void DrillPlanet(RunState& run, int ship, int planet);

}  // namespace ox
