// Paying for starbase mines out of the base's torpedo storage.
#include "missions/mine_laying.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/records.h"
#include "platform/fault.h"

namespace ox {
namespace {

// Index 0 of the arrays is torpedo type 1, and types not listed are zero. Left is what the amount
// holds after the call, the part that could not be paid.
struct PayCase {
  const char* Name;
  std::array<int16_t, 10> Before;
  int32_t Amount;
  std::array<int16_t, 10> After;
  int32_t Left;
};

TEST(MineLaying, PayWithTorpedoes) {
  // A torpedo of type k is worth k x k. Payment starts with the cheapest type, and an overshoot
  // comes back as change in the dearest types that fit. For 5 out of 3x1 + 1x2, the three singles
  // pay 3 and the type 2 pays the last 2, returning two singles.
  const PayCase cases[] = {
      {"7 from 3x1 + 1x2", {3, 1}, 7, {}, 0},
      {"5 from 3x1 + 1x2", {3, 1}, 5, {2, 0}, 0},
      {"9 from 3x1 + 1x2", {3, 1}, 9, {}, 2},
      {"nothing to pay", {3, 1}, 0, {3, 1}, 0},
      {"negative amount pays nothing", {3, 1}, -4, {3, 1}, -4},
      {"exact type 1", {6}, 6, {}, 0},
      {"change in type 2 and 1", {0, 0, 1}, 2, {3, 1, 0}, 0},            // 9 - 2 = 7 = 1x4 + 3x1
      {"change partly stays in the paying type", {0, 5}, 9, {3, 2}, 0},  // 20 - 9 = 11 = 2x4 + 3x1
      {"cheapest first, gaps skipped", {2, 0, 0, 1}, 10, {0, 2}, 0},     // 2, then 16 - 8 = 2x4
      {"not covered", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 150, {}, 50},
      {"negative count is skipped", {-3, 2}, 4, {-3, 1}, 0},
  };
  for (const PayCase& c : cases) {
    BaseRecord base;
    base.Torpedoes = c.Before;
    int32_t amount = c.Amount;
    PayWithTorpedoes(base, amount);
    EXPECT_EQ(base.Torpedoes, c.After) << c.Name;
    EXPECT_EQ(amount, c.Left) << c.Name;
  }
}

TEST(MineLaying, PayWithTorpedoesFaultsWhenAValueLeaves16Bits) {
  BaseRecord base;
  // The amount of 10 is less than one such torpedo, so the fault comes from valuing the whole
  // stock.
  base.Torpedoes[9] = 400;  // 400 x 100 = 40000 does not fit a word
  int32_t amount = 10;
  try {
    PayWithTorpedoes(base, amount);
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.Code, kFaultOverflow);
  }
  // Both values are set anew, so nothing from the faulted call carries over. The limit of a word
  // is 32767.
  base.Torpedoes[9] = 327;  // 32700 fits
  amount = 32700;
  PayWithTorpedoes(base, amount);
  EXPECT_EQ(amount, 0);
  EXPECT_EQ(base.Torpedoes[9], 0);
}

}  // namespace
}  // namespace ox
