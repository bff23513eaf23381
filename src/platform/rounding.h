// Rounding of real values to whole numbers: to the nearest, ties to the even neighbour.
// The add-on's formulas and the window library's pixel arithmetic both round this way.
#pragma once

namespace ox {

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Values beyond the range of long long are clamped to it; NaN gives 0.
long long RoundHalfEven(double value);

}  // namespace ox
