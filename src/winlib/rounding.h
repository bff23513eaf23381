// Rounding as the Parts use it: to the nearest integer, ties to the even one.
#pragma once
#include <cmath>

namespace ox {

inline int RoundHalfEven(double v) {
  const double f = std::floor(v);
  const double diff = v - f;
  if (diff > 0.5) return static_cast<int>(f) + 1;
  if (diff < 0.5) return static_cast<int>(f);
  const int down = static_cast<int>(f);
  return down % 2 == 0 ? down : down + 1;
}

}  // namespace ox
