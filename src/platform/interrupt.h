// Stopping a run from outside: Ctrl-C (SIGINT) or SIGTERM. The first one is only noted,
// and the add-on stops at the next boundary between two operations, so no record is left
// half written; a second one ends the program at once.
#pragma once

namespace ox {

// Installs the handlers for SIGINT and SIGTERM.
void CatchStopSignals();

// 0 while no stop was asked for, else the number of the signal that asked.
int StopSignal();

// "SIGINT", "SIGTERM", or "a signal" for any other.
const char* StopSignalName(int signal);

}  // namespace ox
