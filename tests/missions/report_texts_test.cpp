// The pieces the mine reports are built from: remembered player texts and race names.
#include "missions/report_texts.h"

#include <string>

#include <gtest/gtest.h>

#include "core/run_state.h"
#include "core/text_fixture.h"
#include "core/texts.h"
#include "formats/numbers.h"

namespace ox {
namespace {

using fixture::CurrentFolderIs;
using fixture::TempFolder;

TEST(ReportPiecesTest, RememberedTextsAreThePlayerTexts) {
  TempFolder game;
  TempFolder here;
  CurrentFolderIs cwd{here.Path};
  RunState run;
  fixture::UseGameFolder(run, game);
  ReportTexts texts;
  texts.First = 709;
  // Inside and outside the directly found numbers, asked for again and again in a
  // changing order, past the first room of the list, and numbers without a text.
  std::string built;
  std::string expected;
  for (int round = 0; round < 3; ++round) {
    for (int n = 700; n <= 790; n += round + 1) {
      built += ReportText(run, texts, n);
      built += '|';
      expected += PlayerText(run, n);
      expected += '|';
    }
    for (const int n : {33, 37, 34, 709, 772, 773, 708, 985, -1, 741, 33}) {
      EXPECT_EQ(ReportText(run, texts, n), PlayerText(run, n)) << n;
    }
  }
  EXPECT_EQ(built, expected);
  // Each number is looked up once.
  EXPECT_EQ(texts.Texts.size(), 91U + 5U);
}

}  // namespace
}  // namespace ox
