#include "formats/numbers.h"

#include <cstdlib>

namespace ox {

std::string SignedText(long long value) {
  // The digits written from the right into a buffer: no temporary strings.
  char buffer[24];
  char* end = buffer + sizeof buffer;
  char* at = end;
  unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *--at = value < 0 ? '-' : ' ';
  return std::string(at, end);
}

std::string PlainText(long long value) { return std::to_string(value); }

double LeadingNumber(std::string_view text) {
  const size_t size = text.size();
  size_t i = 0;
  while (i < size && text[i] == ' ') ++i;
  const size_t start = i;  // the number: sign, digits, point, digits
  const bool negative = i < size && text[i] == '-';
  const bool sign = i < size && (text[i] == '-' || text[i] == '+');
  if (sign) ++i;
  long long whole = 0;
  const size_t wholeStart = i;
  while (i < size && text[i] >= '0' && text[i] <= '9') {
    if (i - wholeStart < 15) whole = whole * 10 + (text[i] - '0');
    ++i;
  }
  const size_t wholeDigits = i - wholeStart;
  bool point = false;
  size_t fractionDigits = 0;
  if (i < size && text[i] == '.') {
    point = true;
    const size_t fractionStart = ++i;
    while (i < size && text[i] >= '0' && text[i] <= '9') ++i;
    fractionDigits = i - fractionStart;
  }
  if (wholeDigits + fractionDigits == 0) return 0;
  // A whole number of up to 15 digits is exact in a double: no need to ask strtod.
  if (!point && wholeDigits <= 15) {
    const auto value = static_cast<double>(whole);
    return negative ? -value : value;
  }
  // strtod gives the correctly rounded value, and infinity for a number too large.
  const std::string number(text.substr(start, i - start));
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace ox
