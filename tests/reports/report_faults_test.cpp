// Each turn report is a fault boundary of its own: a message queue it cannot append to
// ends that report with one error line, and the caller goes on.
#include <gtest/gtest.h>

#include "reports/alliance_report.h"
#include "reports/fleet_reports.h"
#include "reports/report_fixture.h"
#include "reports/score_report.h"

namespace ox {
namespace {

using namespace reports_test;

TEST(TurnReports, ABrokenMessageQueueEndsTheReportWithOneError) {
  struct Case {
    const char* Name;
    void (*Send)(RunState&);
    const char* ErrorLine;
  };
  for (const Case& c : {Case{"scores", SendScores, "Error 75 in [SCORES]"},
                        Case{"starfleet", SendStarfleetSummary, "Error 75 in [STARFLEET SUMMARY] Player 5"},
                        Case{"build queue", SendBuildQueue, "Error 75 in [BUILD QUEUE] Base 0"},
                        Case{"alliances", SendAllianceReport, "Error 75 in [ALLIANCES] Player 2"}}) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    WriteSmallGame(folder, {{2, 5}, 0, 30});
    PutOwnedShip(folder, ShipOfHull(3, 5, 14));
    PutPlanetOf(folder, 8, 5);
    PutBaseOf(folder, 8, 5, 1);
    RunState run = LoadReportRun(folder);
    for (int i = 1; i <= run.MaxShips; ++i) run.World.ShipTable[static_cast<size_t>(i)].Owner = 5;
    const std::vector<uint8_t> brokenIndex = {0xFF, 0xFF};  // a count of -1
    WriteBytes(folder.File("MESSPNT.TMP"), brokenIndex);
    EXPECT_NO_THROW(Quietly([&] { c.Send(run); }));
    EXPECT_EQ(run.ErrorCount, 1);
    EXPECT_EQ(ErrorLines(folder), std::vector<std::string>{c.ErrorLine});
    EXPECT_EQ(ReadBytes(folder.File("MESSPNT.TMP")), brokenIndex);
  }
}

}  // namespace
}  // namespace ox
