#include "reports/fleet_reports.h"

#include <algorithm>
#include <string>

#include "core/log.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kLinesPerMessage = 14;
constexpr double kNinePriorityHost = 322026;  // hosts from this version know PB7 to PB9

std::string Dashes() { return std::string(39, '-'); }

std::string PaddedTo(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

bool TakesPart(const RunState& run, int player) {
  return player >= 1 && player <= kPlayers && run.World.PlayerActive[static_cast<size_t>(player)] >= 1;
}

// A report of one player split into messages of at most 14 lines, each with the heading.
struct SplitReport {
  std::string Heading;
  std::string Text;
  int Lines = 0;
};

void StartReport(SplitReport& report, const std::string& heading) {
  report.Heading = heading;
  report.Text = heading;
  report.Lines = 0;
}

void AddLine(RunState& run, SplitReport& report, int player, int number, const std::string& line) {
  report.Text += line;
  if (++report.Lines < kLinesPerMessage) return;
  QueueMessage(run, player, "a0", number, report.Text);
  StartReport(report, report.Heading);
}

void FinishReport(RunState& run, SplitReport& report, int player, int number) {
  if (report.Lines > 0) QueueMessage(run, player, "a0", number, report.Text);
  StartReport(report, report.Heading);
}

}  // namespace

int BuildPriority(const std::array<char, 3>& friendlyCode, int maxPriority) {
  if (friendlyCode[0] != 'P' || friendlyCode[1] != 'B') return 0;
  const int d = friendlyCode[2] - '0';
  return d >= 1 && d <= maxPriority ? d : 0;
}

void SendStarfleetSummary(RunState& run) {
  // 1. The progress line.
  LogLine(run, ConsoleText(run, 101));
  int player = 0;
  try {
    const std::string heading = PlayerText(run, 425) + ConsoleText(run, 102) + Dashes() + kCrLf + kCrLf;
    const int slots = std::min(run.MaxShips, kShipSlots);
    for (player = 1; player <= kPlayers; ++player) {
      if (!TakesPart(run, player)) continue;
      // 2.1 His ships by hull type.
      std::array<int, kHullTypes + 1> count{};
      for (int i = 1; i <= slots; ++i) {
        if (run.World.ShipTable[static_cast<size_t>(i)].Owner != player) continue;
        ShipRecord ship;
        ReadShip(run, i, ship);
        if (ship.HullType >= 1 && ship.HullType <= kHullTypes) ++count[static_cast<size_t>(ship.HullType)];
      }
      // 2.2, 2.3 One line per hull type he flies, fourteen to a message.
      SplitReport report;
      StartReport(report, heading);
      for (int t = 1; t <= kHullTypes; ++t) {
        if (count[static_cast<size_t>(t)] < 1) continue;
        HullSpec hull;
        ReadHullSpec(run, t, hull);
        AddLine(run, report, player, player,
                " " + PaddedTo(SignedText(count[static_cast<size_t>(t)]), 6) + FieldText(hull.Name) + kCrLf);
      }
      FinishReport(run, report, player, player);
    }
  } catch (const Fault& fault) {
    ReportError(run, kErrorStarfleetSummary, fault.Code, player, 0, 0);
  }
}

void SendBuildQueue(RunState& run) {
  // 1. The progress line.
  LogLine(run, ConsoleText(run, 96));
  int base = 0;
  try {
    // 2. While a ship slot is free the host builds every order: nothing to report.
    const int slots = std::min(run.MaxShips, kShipSlots);
    for (int i = 1; i <= slots; ++i)
      if (run.World.ShipTable[static_cast<size_t>(i)].Owner == 0) return;
    // 3. Each player's first starbase planet with each build priority code.
    const int maxPriority = run.Host.HostVersion >= kNinePriorityHost ? 9 : 6;
    std::array<std::array<int, 10>, kPlayers + 1> priorityBase{};  // [player][d]: the planet
    for (int n = 1; n <= kPlanets; ++n) {
      const int owner = run.World.PlanetTable[static_cast<size_t>(n)].Owner;
      if (!TakesPart(run, owner) || run.World.BaseOwner[static_cast<size_t>(n)] < 1) continue;
      PlanetRecord planet;
      ReadPlanet(run, n, planet);
      const int d = BuildPriority(planet.FriendlyCode, maxPriority);
      int& taken = priorityBase[static_cast<size_t>(owner)][static_cast<size_t>(d)];
      if (d > 0 && taken == 0) taken = n;
    }
    // 4. The players' hull slots and the heading of every report.
    const std::string heading = ConsoleText(run, 97) + Dashes() + kCrLf + kCrLf;
    std::array<TrueHullRow, kPlayers + 1> hullSlots{};
    std::array<SplitReport, kPlayers + 1> reports{};
    for (int p = 1; p <= kPlayers; ++p) {
      ReadTrueHull(run, p, hullSlots[static_cast<size_t>(p)]);
      StartReport(reports[static_cast<size_t>(p)], heading);
    }
    // 5. The bases in the host's order: after the turn number's planet, then from 1.
    const int turn = run.World.TurnNumber;
    int position = 0;
    auto visit = [&](int n) {
      base = n;
      const int owner = run.World.BaseOwner[static_cast<size_t>(n)];
      if (!TakesPart(run, owner)) return;
      BaseRecord record;
      ReadBase(run, n, record);
      if (record.BuildHullSlot == 0) return;
      ++position;
      // A slot outside 1..20 names no hull, like an empty slot: the order keeps its place.
      const int slot = record.BuildHullSlot;
      const int hullType = slot >= 1 && slot <= kHullSlots
                               ? hullSlots[static_cast<size_t>(owner)].HullType[static_cast<size_t>(slot - 1)]
                               : 0;
      if (hullType < 1 || hullType > kHullTypes) return;
      HullSpec hull;
      ReadHullSpec(run, hullType, hull);
      std::string line = PaddedTo(SignedText(n), 7) + FieldText(hull.Name).substr(0, 20) + "  " + SignedText(position);
      for (int d = 1; d <= 9; ++d)
        if (priorityBase[static_cast<size_t>(owner)][static_cast<size_t>(d)] == n)
          line += " <PB" + std::to_string(d) + ">";
      AddLine(run, reports[static_cast<size_t>(owner)], owner, turn, line + kCrLf);
    };
    for (int n = std::max(turn + 1, 1); n <= kPlanets; ++n) visit(n);
    for (int n = 1; n <= std::min<int>(turn, kPlanets); ++n) visit(n);
    // 6. What is left of every report.
    base = 0;
    for (int p = 1; p <= kPlayers; ++p) FinishReport(run, reports[static_cast<size_t>(p)], p, turn);
  } catch (const Fault& fault) {
    ReportError(run, kErrorBuildQueue, fault.Code, base, 0, 0);
  }
}

}  // namespace ox
