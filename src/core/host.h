// Which host program ran, read from the head of HOST.LOG, and the version gates.
#pragma once
#include <string>
#include <vector>

#include "core/run_state.h"

namespace ox {

HostInfo DetectHost(RunState& run);

// The refusal message for a host the add-on does not run with, or empty when it may run.
std::string HostRefusal(RunState& run, const HostInfo& host);

// Applies the gates to run.Host: returns only when the add-on may run; otherwise ends
// the run through FatalStop with the refusal.
void CheckHostVersion(RunState& run);

// The first three lines of a HOST.LOG as the host of the given kind (kHostPlain,
// kHostSrace, kHost999, kHostPortable) writes them, with its version ("3.22.012",
// "3.22.024.003", PHOST "4.1h") in the columns DetectHost reads. For test folders and
// the game-folder generator. Empty for any other kind.
std::vector<std::string> SampleHostLogHead(int hostKind, const std::string& version);

}  // namespace ox
