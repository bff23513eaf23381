// Loading ORBITAX.HST (created, completed and repaired here) and the check against
// OLDORBIX.HST that tells the players when the configuration changed.
#pragma once
#include <string>

namespace ox {

struct RunState;

// Loads run.Config from GameFolder + ORBITAX.HST, creating it with the new values when
// missing, filling fields an older file lacks, stamping the version and writing it back.
void LoadConfig(RunState& run, const std::string& versionText);

// Compares run.Config with OLDORBIX.HST; on a change every active player gets the
// notice and the configuration report. Then OLDORBIX.HST is rewritten.
void CheckConfigChange(RunState& run);

// The seven configuration-report messages to one player.
void SendConfigReport(RunState& run, int player);

}  // namespace ox
