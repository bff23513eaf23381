#include "formats/numbers.h"

#include <cstdlib>

namespace ox {

void AppendSigned(std::string& text, long long value) {
  // The digits written from the right into a buffer: no temporary strings.
  char buffer[24];
  char* const end = buffer + sizeof buffer;
  char* at = end;
  unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *--at = value < 0 ? '-' : ' ';
  text.append(at, static_cast<size_t>(end - at));
}

std::string SignedText(long long value) {
  std::string text;
  AppendSigned(text, value);
  return text;
}

std::string PlainText(long long value) { return std::to_string(value); }

namespace {

// The number a text begins with: *start to *end is its sign, digits, point and digits.
// True when it is a whole number of up to 15 digits, which a double holds exactly:
// whole is then its magnitude. False with *start == *end when there is no digit.
inline bool ReadLeadingNumber(std::string_view text, const char*& start, const char*& end, bool& negative,
                              unsigned long long& whole) {
  const char* p = text.data();
  const char* const e = p + text.size();
  while (p != e && *p == ' ') ++p;
  start = p;
  negative = p != e && *p == '-';
  if (p != e && (*p == '-' || *p == '+')) ++p;
  const char* const digits = p;
  whole = 0;  // wraps past 19 digits, and is only used up to 15
  while (p != e && static_cast<unsigned>(*p - '0') < 10) whole = whole * 10 + static_cast<unsigned>(*p++ - '0');
  const auto wholeDigits = static_cast<size_t>(p - digits);
  if (p == e || *p != '.') {
    end = wholeDigits == 0 ? start : p;
    return wholeDigits > 0 && wholeDigits <= 15;
  }
  const char* const fraction = ++p;
  while (p != e && static_cast<unsigned>(*p - '0') < 10) ++p;
  end = wholeDigits == 0 && p == fraction ? start : p;
  return false;
}

// strtod gives the correctly rounded value, and infinity for a number too large.
double StrtodOf(const char* start, const char* end) {
  const std::string number(start, end);
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

double LeadingNumber(std::string_view text) {
  const char *start, *end;
  bool negative;
  unsigned long long whole;
  if (ReadLeadingNumber(text, start, end, negative, whole)) {
    const auto value = static_cast<double>(whole);
    return negative ? -value : value;  // "-0" is a negative zero
  }
  return start == end ? 0 : StrtodOf(start, end);
}

long long RoundedLeadingNumber(std::string_view text) {
  const char *start, *end;
  bool negative;
  unsigned long long whole;
  if (ReadLeadingNumber(text, start, end, negative, whole)) {
    const auto value = static_cast<long long>(whole);  // a whole number rounds to itself
    return negative ? -value : value;
  }
  return start == end ? 0 : RoundHalfEven(StrtodOf(start, end));
}

}  // namespace ox
