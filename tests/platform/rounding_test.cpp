#include <cmath>
#include <limits>
#include <type_traits>

#include <gtest/gtest.h>

// The add-on's number helpers and the window library share the one RoundHalfEven, so a
// file may include both headers and every caller gets the same long long result.
#include "formats/numbers.h"
#include "platform/rounding.h"

namespace ox {
namespace {

static_assert(std::is_same_v<decltype(RoundHalfEven(0.0)), long long>);

TEST(Rounding, RoundHalfEvenGoesToTheNearestAndTiesToEven) {
  // clang-format off
  struct Case { double In; long long Out; };
  const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {12.5, 12}, {0.49, 0}, {2.6, 3}, {-0.5, 0},
                        {-1.5, -2}, {-2.6, -3},
                        // Beyond the range of a 32-bit int: the result is not cut to 32 bits.
                        {4294967296.5, 4294967296LL}, {-3000000000.5, -3000000000LL},
                        {1e300, std::numeric_limits<long long>::max()},
                        {-1e300, std::numeric_limits<long long>::min()}, {NAN, 0}};
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.In), c.Out) << c.In;
}

}  // namespace
}  // namespace ox
