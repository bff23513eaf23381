// The alliance report: every taking-part player learns, for each other taking-part
// race, whether he offers it an alliance and whether it offers him one.
#pragma once

namespace ox {

struct RunState;

// Error kind of the report's fault boundary (the player worked on as a).

// Logs the progress line and queues to each taking-part player g ("a0", number g) one
// line per other taking-part race: "[X]" under the first column when g counts it as an
// ally, under the second when it counts g. Its own fault boundary: a fault ends the
// report and is logged as kErrorAllianceReport with the player.
void SendAllianceReport(RunState& run);

}  // namespace ox
