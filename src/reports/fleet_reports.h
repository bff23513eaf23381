// Two phase-3 reports about the players' fleets: the starfleet summary (how many ships
// of each hull type a player owns) and, when every ship slot is taken, the build queue
// (the order in which the host serves the starbases' build orders).
#pragma once
#include <array>

namespace ox {

struct RunState;

// Error kinds of the two reports' fault boundaries (player / base worked on as a).

// The build priority of a planet friendly code: d for "PB" followed by a digit d in
// 1..maxPriority, else 0.
int BuildPriority(const std::array<char, 3>& friendlyCode, int maxPriority);

// Logs the progress line and queues each taking-part player's starfleet summary ("a0",
// number = the player), at most 14 hull lines a message, each message with the heading.
// A player without ships gets nothing. Its own fault boundary: a fault ends the report
// and is logged as kErrorStarfleetSummary with the player.
void SendStarfleetSummary(RunState& run);

// Logs the progress line; when no ship slot is free, queues to each taking-part player
// the lines of his starbases with build orders, in the host's build order for this
// turn ("a0", number = TurnNumber), at most 14 lines a message. The caller checks
// TurnNumber > 0. Its own fault boundary: a fault ends the report and is logged as
// kErrorBuildQueue with the base.
void SendBuildQueue(RunState& run);

}  // namespace ox
