#include <cmath>

#include <gtest/gtest.h>

#include "formats/numbers.h"

namespace ox {
namespace {

TEST(Numbers, SignedTextPutsABlankBeforeNonNegativeNumbers) {
  EXPECT_EQ(SignedText(3), " 3");
  EXPECT_EQ(SignedText(0), " 0");
  EXPECT_EQ(SignedText(-7), "-7");
  EXPECT_EQ(PlainText(42), "42");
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
}

}  // namespace
}  // namespace ox
