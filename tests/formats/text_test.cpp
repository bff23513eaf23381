// The text helpers every layer above uses: upper case of code page 437 bytes, blanks
// off the ends, whole-word switches.
#include <gtest/gtest.h>

#include <string>

#include "formats/text.h"

namespace ox {
namespace {

using namespace std::string_literals;

TEST(TextTest, UpperCaseTouchesOnlyLatinLetters) {
  // Accented code page 437 letters (0x81 u-umlaut, 0xA4 n-tilde), digits and signs stay.
  EXPECT_EQ(UpperText("abz AZ 09 {}`@\x81\xA4"), "ABZ AZ 09 {}`@\x81\xA4");
  EXPECT_EQ(UpperChar('q'), 'Q');
  EXPECT_EQ(UpperChar('\xE1'), '\xE1');
  EXPECT_EQ(UpperText(""), "");
}

TEST(TextTest, BlanksComeOffTheNamedEnds) {
  struct Case {
    std::string Text, Leading, Trailing, Around, AroundWithTabs;
  };
  const Case cases[] = {
      {"  a b  ", "a b  ", "  a b", "a b", "a b"},
      {"abc", "abc", "abc", "abc", "abc"},
      {"    ", "", "", "", ""},
      {"", "", "", "", ""},
      // Only blanks are blanks, and for the last tabs too: a NUL stays.
      {"\ta\t", "\ta\t", "\ta\t", "\ta\t", "a"},
      {" \t a\tb \t", "\t a\tb \t", " \t a\tb \t", "\t a\tb \t", "a\tb"},
      {"\t \t", "\t \t", "\t \t", "\t \t", ""},
      {" x\0 "s.substr(0, 3), "x\0"s.substr(0, 2), " x\0"s.substr(0, 3), "x\0"s.substr(0, 2), "x\0"s.substr(0, 2)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithoutLeadingBlanks(c.Text), c.Leading) << c.Text;
    EXPECT_EQ(WithoutTrailingBlanks(c.Text), c.Trailing) << c.Text;
    EXPECT_EQ(WithoutBlanksAround(c.Text), c.Around) << c.Text;
    EXPECT_EQ(WithoutBlanksOrTabsAround(c.Text), c.AroundWithTabs) << c.Text;
  }
}

TEST(TextTest, WholeWordsAreBlankedOutInAnyCase) {
  struct Case {
    std::string Text;
    const char* Word;
    bool Found;
    std::string After;
  };
  const Case cases[] = {
      {"/h game", "/H", true, "   game"},
      {"game /STEP /step", "/STEP", true, "game            "},
      {"/home/gm/game", "/H", false, "/home/gm/game"},
      {"x/H /Hx", "/H", false, "x/H /Hx"},
      {"", "/H", false, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.Text;
    EXPECT_EQ(TakeWholeWord(text, c.Word), c.Found) << c.Text;
    EXPECT_EQ(text, c.After) << c.Text;
  }
}

}  // namespace
}  // namespace ox
