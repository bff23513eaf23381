/*
 * Reads host configuration words by byte offset, up to 336, the last that fits.
 */
#include "core/run_state.h"

#include "platform/binfile.h"
#include "platform/fault.h"

namespace ox {

int16_t HostConfigWord(const RunState& run, int offset) {
  CheckIndex(offset, 0, kHostConfigBytes - 2);
  return GetWord(run.World.HostConfig.data() + offset);
}

}  // namespace ox
