#include "core/host_config.h"

#include "core/run_state.h"

namespace ox {
namespace {

// Byte offsets of the words in HCONFIG.HST.
constexpr int kLongScanRangeOffset = 156;

}  // namespace

int16_t LongScanRange(const RunState& run) { return HostConfigWord(run, kLongScanRangeOffset); }

}  // namespace ox
