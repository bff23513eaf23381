// Clock, calendar, free memory and the random source.
#pragma once
#include <cstdint>
#include <string>

namespace ox {

std::string DateText();     // month-day-year: 03-14-2000
std::string TimeText();     // hours:minutes:seconds: 21:05:11
int64_t FreeMemoryBytes();  // what the system reports as available

// A uniform source in [0, 1). Seeded from the clock, or from ORBITAX_SEED when it is set,
// so that a run can be repeated.
struct RandomSource {
  uint64_t State = 0x9E3779B97F4A7C15ull;
};
RandomSource SeededRandomSource();
RandomSource RandomSourceFromSeed(uint64_t seed);
double NextUniform(RandomSource& r);

}  // namespace ox
