// Argument lists and message lines of the command processor, and the value of the
// numbers players type.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "commands/arguments.h"
#include "commands/command_scan.h"

namespace ox {
namespace {

std::vector<std::string> TokensOf(const Arguments& args) {
  std::vector<std::string> out;
  for (int n = 1; n <= kMaxTokens; ++n)
    if (!Token(args, n).empty()) out.push_back(Token(args, n));
  return out;
}

TEST(SplitArgumentsTest, TokenLimitsAndSeparators) {
  struct Case {
    std::string Text;
    int Limit;
    std::vector<std::string> Tokens;
  };
  const Case cases[] = {
      // The limit n gives at most n - 1 tokens.
      {"100  200 ,300 400 500", 5, {"100", "200", "300", "400"}},
      {"A 5 4 9", 4, {"A", "5", "4"}},
      // Blanks and commas mix; a run of them is one separator; trailing ones add nothing.
      {"1,2 3", 15, {"1", "2", "3"}},
      {"1,,, ,2  ", 15, {"1", "2"}},
      {",5", 15, {"5"}},
      {"", 15, {}},
      // Never more than 14, whatever the limit.
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
       15,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}},
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
       40,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}},
      {"1 2 3", 1, {}},
      // Other characters belong to the token, upper-cased.
      {"add 2.5;x -3\tq", 15, {"ADD", "2.5;X", "-3\tQ"}},
  };
  for (const Case& c : cases) {
    std::string text = c.Text;
    EXPECT_EQ(TokensOf(SplitArguments(text, c.Limit)), c.Tokens) << c.Text << " limit " << c.Limit;
  }
}

TEST(SplitArgumentsTest, TokensStayInTheirPlaces) {
  std::string text = "long  the,big";
  const Arguments args = SplitArguments(text, 15);
  EXPECT_EQ(Token(args, 1), "LONG");
  EXPECT_EQ(Token(args, 2), "THE");
  EXPECT_EQ(Token(args, 3), "BIG");
  EXPECT_EQ(Token(args, 4), "");
  EXPECT_EQ(Token(args, 0), "");
  EXPECT_EQ(Token(args, 15), "");
}

TEST(SplitArgumentsTest, TheTextBecomesUpperCaseWithoutLeadingBlanks) {
  std::string text = "   drop 3, 4  ";
  SplitArguments(text, 13);
  EXPECT_EQ(text, "DROP 3, 4  ");
}

TEST(TokenValueTest, WhatPlayersType) {
  struct Case {
    std::string Token;
    long long Whole;
  };
  const Case cases[] = {
      // clang-format off
      {"7", 7},          {"2.6", 3},      {"2.5", 2},     {"3.5", 4},      {"-7.5", -8},
      {"-0.4", 0},       {"+3", 3},       {"12ABC", 12},  {"ABC", 0},      {".", 0},
      {"-", 0},          {"1E5", 1},      {"0X1F", 0},    {".5", 0},       {"1.5.5", 2},
      {"99999999999999999999", std::numeric_limits<long long>::max()},
      {"-99999999999999999999", std::numeric_limits<long long>::min()},
      {std::string(400, '9'), std::numeric_limits<long long>::max()},
      // clang-format on
  };
  for (const Case& c : cases) {
    std::string text = c.Token;
    const Arguments args = SplitArguments(text, 15);
    EXPECT_EQ(TokenWhole(args, 1), c.Whole) << c.Token;
  }
  std::string empty;
  EXPECT_EQ(TokenWhole(SplitArguments(empty, 15), 1), 0);
}

TEST(SplitMessageLinesTest, LinesEndAtCrAndALineFeedAfterItIsSkipped) {
  struct Case {
    std::string Text;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"A\rB", {"A", "B"}},       {"A\r\nB\r", {"A", "B", ""}},
      {"A\nB\rC", {"A\nB", "C"}},  // a lone LF stays in its line
      {"A\r\n\nB", {"A", "\nB"}},  // only one LF is skipped
      {"\r\r", {"", "", ""}},     {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitMessageLines(c.Text), c.Lines);
}

TEST(HeaderRaceTest, DigitsAndLetters) {
  EXPECT_EQ(HeaderRace('1'), 1);
  EXPECT_EQ(HeaderRace('9'), 9);
  EXPECT_EQ(HeaderRace('A'), 10);
  EXPECT_EQ(HeaderRace('B'), 11);
  EXPECT_EQ(HeaderRace('a'), 0);
  EXPECT_EQ(HeaderRace('0'), 0);
  EXPECT_EQ(HeaderRace('C'), 0);
}

}  // namespace
}  // namespace ox
