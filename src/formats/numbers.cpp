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
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    number += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      number += text[i++];
      digits = true;
    }
  }
  if (!digits) return 0;
  // A whole number of up to 15 digits is exact in a double: no need to ask strtod.
  const bool sign = number[0] == '-' || number[0] == '+';
  if (number.size() - (sign ? 1 : 0) <= 15 && number.find('.') == std::string::npos) {
    long long whole = 0;
    for (size_t k = sign ? 1 : 0; k < number.size(); ++k) whole = whole * 10 + (number[k] - '0');
    const auto value = static_cast<double>(whole);
    return number[0] == '-' ? -value : value;
  }
  // strtod gives the correctly rounded value, and infinity for a number too large.
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace ox
