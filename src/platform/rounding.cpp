#include "platform/rounding.h"

#include <cmath>
#include <limits>

namespace ox {

long long RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kMax = 9.2e18;
  if (value >= kMax) return std::numeric_limits<long long>::max();
  if (value <= -kMax) return std::numeric_limits<long long>::min();
  const double r = std::nearbyint(value);  // default rounding mode: to nearest, ties to even
  return static_cast<long long>(r);
}

}  // namespace ox
