/*
 * Checks the alliance message by writing a small game folder, loading it into a run, sending the
 * report and comparing the queued texts character for character. Each taking-part player gets one
 * message, with a row for every other taking-part player and none for itself. The masks live in
 * the folder's files, so after one is changed the run is loaded again before the next report is
 * sent.
 */
#include "reports/alliance_report.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

namespace ox {
namespace {

using namespace reports_test;

const std::string kAllianceHeading =
    std::string("<<< Alliance Report >>>\r\n\r\n Race                By us    By them\r") + kDashes + "\r\r";

// In marks the first box is the recipient's own offer and the second is the other player's.
std::string Row(int race, const char* marks) { return " " + ShortNameOf(race) + marks + "\r"; }

TEST(SendAllianceReport, OffersBothWaysAmongTakingPartPlayers) {
  TempFolder folder;
  WriteSmallGame(folder, {{1, 2, 4, 7}});
  // Bit n - 1 of a mask names player n.
  PutAllianceMask(folder, 1, 0b000'0000'0110);  // 1 offers to 2 and 3
  PutAllianceMask(folder, 2, 0b000'0000'0001);  // 2 offers to 1
  PutAllianceMask(folder, 3, 0b000'0000'1001);  // 3 does not take part
  PutAllianceMask(folder, 4, 0b000'0100'0000);  // 4 offers to 7
  PutAllianceMask(folder, 7, 0b000'0100'1000);  // 7 names itself and 4
  RunState run = LoadReportRun(folder);
  Quietly([&] { SendAllianceReport(run); });

  EXPECT_EQ(Recipients(folder), (std::vector<int>{1, 2, 4, 7}));
  EXPECT_EQ(TextsFor(folder, 1), std::vector<std::string>{Header(1) + kAllianceHeading + Row(2, "   [X]     [X]") +
                                                          Row(4, "   [ ]     [ ]") + Row(7, "   [ ]     [ ]")});
  EXPECT_EQ(TextsFor(folder, 4), std::vector<std::string>{Header(4) + kAllianceHeading + Row(1, "   [ ]     [ ]") +
                                                          Row(2, "   [ ]     [ ]") + Row(7, "   [X]     [X]")});
  PutAllianceMask(folder, 7, 0);
  run = LoadReportRun(folder);
  Quietly([&] { SendAllianceReport(run); });
  // Player 7 has withdrawn its offer but 4 still makes one, so only the second box stays marked.
  EXPECT_EQ(TextsFor(folder, 7).back(), Header(7) + kAllianceHeading + Row(1, "   [ ]     [ ]") +
                                            Row(2, "   [ ]     [ ]") + Row(4, "   [ ]     [X]"));
  EXPECT_EQ(Lines(folder.File("HOST.LOG")).back(), "   Send alliances status messages...");
}

TEST(SendAllianceReport, ALonePlayerGetsTheHeadingOnly) {
  TempFolder folder;
  WriteSmallGame(folder, {{9}});
  RunState run = LoadReportRun(folder);
  Quietly([&] { SendAllianceReport(run); });
  EXPECT_EQ(Recipients(folder), std::vector<int>{9});
  EXPECT_EQ(TextsFor(folder, 9), std::vector<std::string>{Header(9) + kAllianceHeading});
}

}  // namespace
}  // namespace ox
