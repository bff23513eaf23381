// Check sums of bytes kept on disk beside what they describe (the phase journal, the
// note of the add-on's own messages): a changed byte shows as a changed sum.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ox {

// FNV-1a, 64 bits: the check sum of the records of a journal of the first form.
uint64_t HashBytes(const uint8_t* data, size_t count, uint64_t seed = 14695981039346656037ull);
// Eight bytes at a time, read as little-endian words: fast enough for the megabytes a
// phase adds to the message texts.
uint64_t HashWords(const uint8_t* data, size_t count);

}  // namespace ox
