// Which host program ran, read from the head of HOST.LOG, and the version gates.
#pragma once
#include <string>

#include "core/run_state.h"

namespace ox {

HostInfo DetectHost(RunState& run);

// The refusal message for a host the add-on does not run with, or empty when it may run.
std::string HostRefusal(RunState& run, const HostInfo& host);

// Applies the gates to run.Host: returns only when the add-on may run; otherwise ends
// the run through FatalStop with the refusal.
void CheckHostVersion(RunState& run);

}  // namespace ox
