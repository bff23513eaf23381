#include "core/storage.h"

#include <gtest/gtest.h>

namespace ox {
namespace {

TEST(Storage, CappedSum) {
  struct Case {
    int16_t A, B, Sum;
  };
  const Case cases[] = {
      {30000, 2700, 32677},  // over the ceiling
      {1, 2, 3},
      {32676, 1, 32677},
      {32677, 1, 32677},      // at the ceiling already
      {32000, 32000, 32677},  // beyond the 16-bit range: capped, not wrapped
      {32767, 32767, 32677},
      {-5, 3, -2},
      {-32768, -1, -32768},  // below the 16-bit range: held at -32768
      {-20000, -20000, -32768},
      {32767, -32768, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CappedSum(c.A, c.B), c.Sum) << c.A << " + " << c.B;
}

}  // namespace
}  // namespace ox
