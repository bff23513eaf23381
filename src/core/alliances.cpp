/*
 * Answers alliance checks from the masks in run.World, changing nothing.
 */
#include "core/alliances.h"

#include "core/run_state.h"

namespace ox {

bool IsAlly(const RunState& run, int player, int race) {
  // Must precede the lookup: player indexes AllianceBits and race - 1 is the shift count.
  if (player < 1 || player > kPlayers || race < 1 || race > kPlayers) return false;
  if (race == player) return true;
  const auto mask = static_cast<uint16_t>(run.World.AllianceBits[static_cast<size_t>(player)]);
  return (mask >> (race - 1)) & 1u;
}

}  // namespace ox
