// Named readings of the host configuration (HCONFIG.HST, held in run.World.HostConfig).
// Every word the add-on uses is read here, under the name of what it means, so that
// no other file knows a byte offset of the host's configuration.
#pragma once
#include <cstdint>

namespace ox {

struct RunState;

// The long scan range of ships and planets, in light years: what the exploration maps
// take as the distance within which a planet can be discovered.
int16_t LongScanRange(const RunState& run);

}  // namespace ox
