// Ship orders given by command: EXTMISSION, WAYPOINT and JETTISON change the orders of
// a ship of the player in SHIP.HST directly. Orders on ships that are not the player's,
// and numbers that fail their range tests, are ignored without a reply.
#pragma once
#include <string>

namespace ox {

struct RunState;

// WAYPOINT ship x y [code]: the ship's destination, as coordinates below 4001; x = -1
// with a ship number as y goes to that ship's position, y = -1 with a planet number as
// x to that planet's; a coordinate 0 keeps the ship's own. With a friendly code every
// ship of the player carrying it gets the destination, and a 0 coordinate is taken
// from the first of them for all.
void WaypointCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

// EXTMISSION ship mission [intercept [tow]]: an extended mission (at least
// ExtendedMissionsStartAt) with its two arguments, each 0..MaxShips; a token of four
// or more characters counts as 0. ShipTable learns the mission, so the mission passes
// of the same phase carry it out.
void ExtMissionCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

// JETTISON ship [count]: a warship throws away count torpedoes or fighters, the whole
// load when the count is 0, missing, above 10000 or above the load. A negative count
// does nothing.
void JettisonCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

}  // namespace ox
