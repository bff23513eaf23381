#include "reports/alliance_report.h"

#include <string>

#include "core/alliances.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kShortName = 2;

bool TakesPart(const RunState& run, int player) { return run.World.PlayerActive[static_cast<size_t>(player)] > 0; }

// The two columns of a race's line: offered by us, offered by them.
std::string Marks(bool byUs, bool byThem) {
  return std::string("   [") + (byUs ? 'X' : ' ') + "]     [" + (byThem ? 'X' : ' ') + "]";
}

}  // namespace

void SendAllianceReport(RunState& run) {
  // 1. The progress line.
  LogLine(run, ConsoleText(run, 321));
  int player = 0;
  try {
    const std::string heading = ConsoleText(run, 322) + " " + PlayerText(run, 763) + std::string(16, ' ') +
                                PlayerText(run, 301) + std::string(4, ' ') + PlayerText(run, 196) + kCr +
                                std::string(39, '-') + kCr + kCr;
    // 2. One table for each taking-part player, a line for every other one.
    for (player = 1; player <= kPlayers; ++player) {
      if (!TakesPart(run, player)) continue;
      std::string body = heading;
      for (int race = 1; race <= kPlayers; ++race) {
        if (race == player || !TakesPart(run, race)) continue;
        body +=
            " " + RaceName(run, race, kShortName) + Marks(IsAlly(run, player, race), IsAlly(run, race, player)) + kCr;
      }
      QueueMessage(run, player, "a0", player, body);
    }
  } catch (const Fault& fault) {
    ReportError(run, kErrorAllianceReport, fault.Code, player, 0, 0);
  }
}

}  // namespace ox
