#include "core/storage.h"

#include <algorithm>
#include <limits>

namespace ox {

int16_t CappedSum(int16_t a, int16_t b) {
  // The sum is formed in int, which holds any two words exactly; it is then held to
  // the word's range with the host's ceiling of 32677: never wrapped, never a fault.
  constexpr int kCeiling = 32677;
  const int sum = int{a} + int{b};
  return static_cast<int16_t>(std::clamp(sum, int{std::numeric_limits<int16_t>::min()}, kCeiling));
}

}  // namespace ox
