// A run loaded the way the add-on loads it before the services of a phase: one call of
// LoadRunData (configuration, GEN.HST, the configuration-change check, HCONFIG.HST,
// REMOTE2.HST, races, alliances and the universe pass), its progress lines kept off the
// screen. Header-only, for every test that needs a loaded run.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "driver/driver.h"
#include "core/run_state.h"
#include "platform/clock.h"
#include "support/console_capture.h"

namespace ox::testing {

// Loads run with LoadRunData, the screen output swallowed (also when the load throws).
// run.GameFolder, Phase, Host and MaxShips are the caller's.
inline void LoadQuietly(RunState& run) {
  ConsoleCapture quiet;
  LoadRunData(run);
}

// The run of a phase on gameFolder (as the add-on has it, ending in a backslash) under
// the host kind given, loaded. The ship limit follows the host as at the add-on's start;
// a seed, when given, replaces the run's random source once the run is loaded.
inline RunState LoadedRun(const std::string& gameFolder, int phase, int hostKind = kHostPlain,
                          std::optional<uint64_t> seed = std::nullopt) {
  RunState run;
  run.GameFolder = gameFolder;
  run.Phase = static_cast<int16_t>(phase);
  run.Host.HostKind = static_cast<int16_t>(hostKind);
  run.MaxShips = hostKind == kHost999 ? 999 : 500;
  LoadQuietly(run);
  if (seed) run.Random = RandomSourceFromSeed(*seed);
  return run;
}

}  // namespace ox::testing
