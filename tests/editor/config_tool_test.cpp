// oxcfg's names, pages and values, as the command line gives them.
#include "editor/config_tool.h"

#include <gtest/gtest.h>

#include "editor/editor_state.h"
#include "editor/options.h"
#include "editor_fixture.h"

namespace ox {
namespace {

// The position of a caption between the bars is its page number: Fed is page 1, Cyb page 6 and Col
// page 11. The lookups below by race or page name rely on this order.
EditorState WithBuiltInTabs() {
  EditorState st;
  st.RaceTabs = "Fed|Liz|Bir|Fas|Pri|Cyb|Cry|Emp|Rob|Reb|Col";
  return st;
}

// Every setting is found again by its own name, in any case: 137 names for the 137
// words of the block after its version text.
TEST(OxcfgNames, EverySettingByItsNameInAnyCase) {
  const EditorState st = WithBuiltInTabs();
  const std::vector<Setting> all = AllSettings();
  // The block has 282 bytes; less the 8 of the version text, 274 remain, which make 137 words of
  // 16 bits.
  EXPECT_EQ(all.size(), 137u);
  for (const Setting& s : all) {
    for (const std::string& name : {SettingName(s), test::Lowered(SettingName(s))}) {
      // Both are new for each name, so a result left over from the name before cannot make a
      // failed lookup look right.
      Setting found;
      std::string problem;
      ASSERT_TRUE(LookUpSetting(st, name, found, problem)) << name << ": " << problem;
      EXPECT_EQ(found.Page, s.Page) << name;
      EXPECT_EQ(found.Option, s.Option) << name;
    }
  }
  Setting found;
  std::string problem;
  // Blanks around the name, the brackets and the race are ignored, and the race in brackets picks
  // the page.
  ASSERT_TRUE(LookUpSetting(st, " RefitTubeFee [ Cyb ] ", found, problem)) << problem;
  EXPECT_EQ(found.Page, 6);
  EXPECT_EQ(found.Option, 3);
}

// Case is ignored, and a name may lack a letter or its whole end: lowscan is five letters short of
// LowScanRange. An empty result means that no name is near enough, as for Teleport or an empty
// word.
TEST(OxcfgNames, NearestNames) {
  const std::vector<std::string> names = {"HyperjumpMax", "ExactHyperjump", "LowScanRange", "Give", "Fix", "list"};
  struct Case {
    const char* Typed;
    const char* Nearest;
  };
  const Case cases[] = {
      {"hyperjumpmax", "HyperjumpMax"},
      {"Hyperjmp", "HyperjumpMax"},
      {"HyperJumpMx", "HyperjumpMax"},
      {"exacthyperjmp", "ExactHyperjump"},
      {"lowscan", "LowScanRange"},
      {"giv", "Give"},
      {"lst", "list"},
      {"FOO", ""},
      {"Teleport", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestName(c.Typed, names), c.Nearest) << c.Typed;
}

TEST(OxcfgValues, WholeNumbersInTheRangeAndSwitchWords) {
  const OptionSpec& hyperjump = PageOption(12, 3);  // 350 to 500
  const OptionSpec& give = PageOption(13, 24);      // a switch
  const OptionSpec& fee = PageOption(1, 1);         // 0 to 500
  struct Case {
    const OptionSpec* Option;
    const char* Typed;
    bool Taken;
    int16_t Value;
  };
  // The rows with twenty nines exceed even 64 bits, so they must be refused and neither wrap round
  // into the range nor throw.
  const Case cases[] = {
      {&hyperjump, "350", true, 350},
      {&hyperjump, "500", true, 500},
      {&hyperjump, "+420", true, 420},
      {&hyperjump, " 400 ", true, 400},
      {&hyperjump, "349", false, 0},
      {&hyperjump, "501", false, 0},
      {&hyperjump, "4e2", false, 0},
      {&hyperjump, "420.0", false, 0},
      {&hyperjump, "", false, 0},
      {&hyperjump, "99999999999999999999", false, 0},
      {&fee, "0", true, 0},
      {&fee, "-0", true, 0},
      {&fee, "-1", false, 0},
      {&fee, "-99999999999999999999", false, 0},
      {&give, "1", true, 1},
      {&give, "ON", true, 1},
      {&give, "yes", true, 1},
      {&give, "True", true, 1},
      {&give, "0", true, 0},
      {&give, "off", true, 0},
      {&give, "No", true, 0},
      {&give, "false", true, 0},
      {&give, "2", false, 0},
      {&give, "-1", false, 0},
      {&give, "maybe", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects -7, so a parser that reports success without storing a value is caught.
    int16_t value = -7;
    std::string problem;
    EXPECT_EQ(ParseSettingValue(*c.Option, "X", c.Typed, value, problem), c.Taken) << c.Typed;
    if (c.Taken) {
      EXPECT_EQ(value, c.Value) << c.Typed;
    } else {
      // A refusal has to begin with the name passed in, here X, followed by a blank.
      EXPECT_EQ(problem.rfind("X ", 0), 0u) << c.Typed << ": " << problem;
    }
  }
}

TEST(OxcfgPages, ByNumberCaptionOrName) {
  const EditorState st = WithBuiltInTabs();
  struct Case {
    const char* Typed;
    int Page;
  };
  // Page 13 answers to its whole caption or to either half of it, but the beginning of a word is
  // not enough: Globe finds nothing. 0 and 14 lie just outside the pages, and 0 is also the answer
  // for not found.
  const Case cases[] = {{"1", 1},         {"13", 13},       {"fed", 1},
                        {"COL", 11},      {"Global", 12},   {"global", 12},
                        {"missions", 13}, {"Commands", 13}, {"missions/commands", 13},
                        {"0", 0},         {"14", 0},        {"Globe", 0},
                        {"", 0}};
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(LookUpPage(st, c.Typed, problem), c.Page) << c.Typed;
    // A problem text must be there exactly when no page was found.
    EXPECT_EQ(problem.empty(), c.Page != 0) << c.Typed;
  }
}

}  // namespace
}  // namespace ox
