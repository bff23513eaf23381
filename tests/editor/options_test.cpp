/*
 * Checks the option tables behind the editor's pages against the ConfigBlock they edit. An option
 * is reached by page and number, both counted from 1, and OptionField turns it into a reference to
 * a word of the block. The tests compare the addresses of those words to prove that the tables and
 * the block agree. The others cover what is built on the tables: reading typed values, highlight
 * positions, greying, check boxes and value texts.
 */
#include "editor/options.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "formats/config_block.h"
#include "platform/fault.h"

namespace ox {
namespace {

const OptionSpec& Option(int page, int k) { return PageOption(page, k); }

TEST(EditorOptions, TypedValuesAgainstTheRanges) {
  struct Case {
    int Page, Option;
    const char* Typed;
    int16_t Current, Expected;
  };
  // The text is read as a number, rounded half to even and held to 32000 at most; only then is the
  // range checked, and a value outside it gives back Current. So 40000 becomes 32000, which option
  // 1 of page 12 accepts, while 99999 on page 3 also becomes 32000 but is over 300 and leaves 7.
  // Rounding first lets 19.5 pass as 20 and -0.4 as 0.
  const Case cases[] = {
      {3, 9, "99999", 7, 7},  // megacredits per fighter: reads as 32000, out of range
      {3, 9, "300", 7, 300},
      {3, 9, "300.5", 7, 300},  // half to even
      {3, 9, "301", 7, 7},
      {2, 1, "12.5", 200, 12},  // fee rate
      {2, 1, "13.5", 200, 14},
      {2, 1, "", 200, 0},  // empty reads as 0, which is in range
      {2, 1, "abc", 200, 0},
      {2, 1, "42 %", 200, 42},
      {2, 1, "-0.4", 200, 0},
      {2, 1, "-1", 200, 200},
      {2, 4, "250", 10, 10},  // anti-scan bonus
      {2, 4, "80", 10, 80},
      {12, 1, "19", 20, 20},  // extended missions start at
      {12, 1, "19.5", 33, 20},
      {12, 1, "20", 33, 20},
      {12, 1, "32000", 20, 32000},
      {12, 1, "40000", 20, 32000},
      {12, 1, "99999999999999999999999", 20, 32000},
      {12, 1, "-99999999999999999999999", 20, 20},
      {12, 2, "0", 5000, 5000},  // transfer MCs up to max
      {12, 2, "10000", 5000, 10000},
      {12, 3, "349", 500, 500},  // hyperjump up to max
      {12, 3, "350", 500, 350},
      {12, 3, "500", 400, 500},
      {12, 3, "501", 400, 400},
      {12, 16, "29", 100, 100},  // low scan range
      {12, 16, "30", 100, 30},
      {12, 16, "300", 100, 300},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypedValue(c.Typed, Option(c.Page, c.Option), c.Current), c.Expected)
        << "page " << c.Page << " option " << c.Option << " typed " << c.Typed;
}

// Every word of the block from offset 8 is edited by exactly one option on one page.
TEST(EditorOptions, TablesCoverEveryFieldOnce) {
  std::map<int, int> editors;
  ConfigBlock c;
  std::map<const int16_t*, int> offsetOf;
  // Maps each word's address back to its offset, so a field can be recognised from the reference
  // OptionField returns.
  for (int offset = 8; offset < kConfigBytes; offset += 2) offsetOf[&ConfigWordAt(c, offset)] = offset;
  for (int page = 1; page <= kPageCount; ++page)
    for (int k = 1; k <= SelectableOptionCount(page); ++k) {
      int16_t& field = OptionField(c, page, Option(page, k));
      // Must stop the test here: the [] below would add an unknown address with offset 0.
      ASSERT_TRUE(offsetOf.count(&field)) << page << "/" << k;
      ++editors[offsetOf[&field]];
    }
  // The fighter costs of races 1 to 8 are on pages 1 to 8 only.
  EXPECT_EQ(editors.size(), 137u);
  // 137 different offsets, each counted once, cover the block: (282 - 8) / 2 = 137. By pages that
  // is 8 * 9 + 3 * 4 + 19 + 34.
  for (const auto& [offset, count] : editors) EXPECT_EQ(count, 1) << "offset " << offset;
  // Page 9 has an entry for option 5, a fighter cost, but the block has no such field for race 9,
  // so asking for it raises.
  EXPECT_THROW(OptionField(c, 9, Option(9, 5)), Fault);
}

// The names oxcfg takes are the block's field names: each option's name leads to the
// field of that name (on race pages, race 1's element on page 1), and no two options
// share one.
TEST(EditorOptions, NamesAreTheFieldNames) {
  // Only addresses within c are compared, so its values don't matter.
  ConfigBlock c;
  // clang-format off
  const std::map<std::string, const int16_t*> fields = {
      {"RefitEngineFee", &c.RefitEngineFee[0]}, {"RefitBeamFee", &c.RefitBeamFee[0]},
      {"RefitTubeFee", &c.RefitTubeFee[0]}, {"AntiScan", &c.AntiScan[0]},
      {"FighterTritanium", &c.FighterTritanium[0]}, {"FighterDuranium", &c.FighterDuranium[0]},
      {"FighterMolybdenum", &c.FighterMolybdenum[0]}, {"FighterSupplies", &c.FighterSupplies[0]},
      {"FighterMegacredits", &c.FighterMegacredits[0]},
      {"ExtendedMissionsStartAt", &c.ExtendedMissionsStartAt}, {"TransferMCsMax", &c.TransferMCsMax},
      {"HyperjumpMax", &c.HyperjumpMax}, {"AlternativeScore", &c.AlternativeScore},
      {"BasesTransferMoney", &c.BasesTransferMoney}, {"RemoteShipControl", &c.RemoteShipControl},
      {"AlliancesMessage", &c.AlliancesMessage}, {"BuildQueueMessage", &c.BuildQueueMessage},
      {"StarfleetSummaryMessage", &c.StarfleetSummaryMessage}, {"HelpFromNatives", &c.HelpFromNatives},
      {"NativesJoinColonists", &c.NativesJoinColonists}, {"MultiMinefields", &c.MultiMinefields},
      {"SingleAllianceGame", &c.SingleAllianceGame}, {"AllowDumpWholeBase", &c.AllowDumpWholeBase},
      {"ExplorationMaps", &c.ExplorationMaps}, {"LowScanRange", &c.LowScanRange},
      {"RandomScan", &c.RandomScan}, {"ShareAllied", &c.ShareAllied}, {"ShareScanned", &c.ShareScanned},
      {"ExtendedMissions", &c.ExtendedMissions}, {"Autodestruct", &c.Autodestruct},
      {"Decommiss", &c.Decommiss}, {"Drill", &c.Drill}, {"ExactHyperjump", &c.ExactHyperjump},
      {"BuildFighters", &c.BuildFighters}, {"Maintain", &c.Maintain}, {"BeamUpCredits", &c.BeamUpCredits},
      {"BeamUpClans", &c.BeamUpClans}, {"BeamUpMultiple", &c.BeamUpMultiple},
      {"BuildTorpedoes", &c.BuildTorpedoes}, {"LayMines", &c.LayMines}, {"LayMinesIn", &c.LayMinesIn},
      {"ScoopMines", &c.ScoopMines}, {"SweepMines", &c.SweepMines},
      {"TransferTorpedoes", &c.TransferTorpedoes}, {"TransferFighters", &c.TransferFighters},
      {"TransferCredits", &c.TransferCredits}, {"TransferCrew", &c.TransferCrew}, {"Extern", &c.Extern},
      {"AutoTax", &c.AutoTax}, {"Detonate", &c.Detonate}, {"Fix", &c.Fix}, {"Give", &c.Give},
      {"MessageRumor", &c.MessageRumor}, {"Refit", &c.Refit}, {"Waypoint", &c.Waypoint},
      {"Racename", &c.Racename}, {"Dump", &c.Dump}, {"BaseLayMines", &c.BaseLayMines},
      {"BaseLayMinesIn", &c.BaseLayMinesIn}, {"BaseScoopMines", &c.BaseScoopMines},
      {"BaseSweepMines", &c.BaseSweepMines}, {"Allies", &c.Allies},
  };
  // clang-format on
  std::set<std::string> seen;
  // Page 1 stands for the race pages, whose options share their names; going through the others
  // would report those names as repeated.
  for (int page : {1, 12, 13}) {
    for (const OptionSpec& o : PageOptions(page)) {
      ASSERT_TRUE(fields.count(o.Name)) << o.Name;
      EXPECT_EQ(&OptionField(c, page, o), fields.at(o.Name)) << o.Name;
      EXPECT_TRUE(seen.insert(o.Name).second) << o.Name;
    }
  }
  // Each name seen is in the map and none came twice, so equal sizes mean that no field was left
  // without an option.
  EXPECT_EQ(seen.size(), fields.size());
}

// Label is the number of the text to highlight, X and Y its place. Within a run the rows are 15
// apart, and the constants differ because k goes on counting from one column to the next.
TEST(EditorOptions, CursorRangesAndHighlightPositions) {
  EXPECT_EQ(SelectableOptionCount(5), 9);
  EXPECT_EQ(SelectableOptionCount(10), 4);
  EXPECT_EQ(SelectableOptionCount(12), 19);
  EXPECT_EQ(SelectableOptionCount(13), 34);
  // The highlight table, row by row.
  auto expect = [](int page, int k, int label, int x, int y) {
    const Highlight h = OptionHighlight(page, k);
    EXPECT_EQ(h.Label, label) << page << "/" << k;
    EXPECT_EQ(h.X, x) << page << "/" << k;
    EXPECT_EQ(h.Y, y) << page << "/" << k;
  };
  for (int k = 1; k <= 9; ++k) expect(4, k, 550 + k, 40, 90 + 15 * k);
  for (int k = 1; k <= 3; ++k) expect(12, k, 600 + k, 40, 90 + 15 * k);
  for (int k = 4; k <= 10; ++k) expect(12, k, 532 + k, 58, 125 + 15 * k);
  // The second column starts level with the first: k = 11 gives 20 + 165 = 185, as k = 4 gives 125
  // + 60.
  for (int k = 11; k <= 14; ++k) expect(12, k, 532 + k, 318, 20 + 15 * k);
  expect(12, 15, 547, 51, 307);
  expect(12, 16, 604, 40, 330);
  // Option 16 took label 604, outside the run, so option 17 goes on with 548, right after option
  // 15's 547.
  for (int k = 17; k <= 19; ++k) expect(12, k, 531 + k, 338, 76 + 15 * k);
  expect(13, 1, 501, 51, 92);
  for (int k = 2; k <= 11; ++k) expect(13, k, 500 + k, 58, 85 + 15 * k);
  for (int k = 12; k <= 19; ++k) expect(13, k, 500 + k, 218, 15 * k - 65);
  // Label 520 belongs to no option, so from here on the offset is 501: k = 20 gives 521. The three
  // columns that follow all start at y = 310.
  for (int k = 20; k <= 24; ++k) expect(13, k, 501 + k, 58, 10 + 15 * k);
  for (int k = 25; k <= 29; ++k) expect(13, k, 501 + k, 168, 15 * k - 65);
  for (int k = 30; k <= 34; ++k) expect(13, k, 501 + k, 318, 15 * k - 140);
}

// The state is 1 for on and 0 for off, plus 2 when greyed. A greyed box therefore still shows its
// own setting: 3 is greyed and on, 2 greyed and off.
TEST(EditorOptions, GreyingAndCheckBoxStates) {
  ConfigBlock c = NewConfig();
  c.ExtendedMissions = 0;
  c.Autodestruct = -1;
  EXPECT_EQ(CheckBoxState(c, 13, Option(13, 2)), 3);  // greyed, and -1 counts as on
  EXPECT_EQ(CheckBoxState(c, 13, Option(13, 3)), 2);
  EXPECT_EQ(CheckBoxState(c, 13, Option(13, 20)), 1);  // Extern: never greyed
  // The master switch too counts -1 as on, which takes the 2 off again: 3 becomes 1.
  c.ExtendedMissions = -1;
  EXPECT_EQ(CheckBoxState(c, 13, Option(13, 2)), 1);
  EXPECT_TRUE(OptionGreyed(c, Option(12, 2)));   // no base money transfer
  EXPECT_TRUE(OptionGreyed(c, Option(12, 3)));   // no exact hyperjump
  EXPECT_TRUE(OptionGreyed(c, Option(12, 17)));  // no exploration maps
  c.ExplorationMaps = 1;
  EXPECT_FALSE(OptionGreyed(c, Option(12, 16)));
}

TEST(EditorOptions, ValueTextsAndFlip) {
  // A value that is not negative gets a blank where the minus sign would stand; the unit comes
  // from the option.
  EXPECT_EQ(ValueText(200, Option(2, 1)), " 200 %");
  EXPECT_EQ(ValueText(-3, Option(2, 9)), "-3 MCs");
  EXPECT_EQ(ValueText(20, Option(12, 1)), " 20");
  // Starts from -1 because any nonzero word counts as on: it turns to 0, and switching on again
  // writes 1, not -1.
  int16_t w = -1;
  FlipSwitch(w);
  EXPECT_EQ(w, 0);
  FlipSwitch(w);
  EXPECT_EQ(w, 1);
}

}  // namespace
}  // namespace ox
