#include <climits>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "formats/numbers.h"

namespace ox {
namespace {

TEST(Numbers, SignedTextPutsABlankBeforeNonNegativeNumbers) {
  EXPECT_EQ(SignedText(3), " 3");
  EXPECT_EQ(SignedText(0), " 0");
  EXPECT_EQ(SignedText(-7), "-7");
  EXPECT_EQ(SignedText(LLONG_MIN), "-9223372036854775808");
  EXPECT_EQ(SignedText(LLONG_MAX), " 9223372036854775807");
  EXPECT_EQ(PlainText(42), "42");
}

// The reports build their lines in one buffer: each number goes after what is there.
TEST(Numbers, AppendSignedAddsTheSignedTextToWhatTheTextHolds) {
  std::string text = "x";
  for (const long long v : {3LL, -7LL, 0LL, 32767LL, -32768LL, LLONG_MIN, LLONG_MAX}) AppendSigned(text, v);
  EXPECT_EQ(text, "x 3-7 0 32767-32768-9223372036854775808 9223372036854775807");
}

TEST(Numbers, LeadingNumberReadsWhatATokenBeginsWith) {
  struct Case {
    const char* In;
    double Out;
  };
  const Case cases[] = {{"12", 12}, {"12.5", 12.5}, {"2.6x", 2.6}, {"-3", -3}, {"+4", 4},  {"abc", 0}, {"", 0},
                        {"-", 0},   {".", 0},       {".5", 0.5},   {"  7", 7}, {"7 8", 7}, {"1e5", 1}, {"0012", 12}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.In), c.Out) << c.In;
  // A number of hundreds of digits is a huge value, never undefined behaviour.
  EXPECT_TRUE(std::isinf(LeadingNumber(std::string(400, '9'))));
  EXPECT_GT(LeadingNumber("99999999999999999999"), 9e19);
  // Whole numbers short and long give what strtod gives for them, to the last bit.
  for (const char* n : {"999999999999999", "-999999999999999", "1000000000000000", "9007199254740993",
                        "18446744073709551617", "0", "-0", "+0", "000000000000000000001"})
    EXPECT_EQ(LeadingNumber(n), std::strtod(n, nullptr)) << n;
  EXPECT_TRUE(std::signbit(LeadingNumber("-0")));
}

TEST(Numbers, RoundedLeadingNumberIsTheLeadingNumberRoundedHalfToEven) {
  // Whole numbers take the short way; the others must still round as the double does.
  // clang-format off
  const char* const numbers[] = {
      "12", "-3", "+4", "abc", "", "-", ".", "0", "-0", "0012", "7 8",
      "999999999999999", "-999999999999999", "1000000000000000", "9007199254740993",
      "2.5", "3.5", "-2.5", "0.5", "-0.5", "2.4999", ".5", "12.", "1e5",
      "99999999999999999999", "-99999999999999999999"};
  // clang-format on
  for (const char* n : numbers) EXPECT_EQ(RoundedLeadingNumber(n), RoundHalfEven(LeadingNumber(n))) << n;
  EXPECT_EQ(RoundedLeadingNumber("2.5"), 2);
  EXPECT_EQ(RoundedLeadingNumber("-3.5"), -4);
  EXPECT_EQ(RoundedLeadingNumber(std::string(400, '9')), LLONG_MAX);
  EXPECT_EQ(RoundedLeadingNumber("-" + std::string(400, '9')), LLONG_MIN);
}

}  // namespace
}  // namespace ox
