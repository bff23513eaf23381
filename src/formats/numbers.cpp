#include "formats/numbers.h"

#include <cstdlib>

namespace ox {

std::string SignedText(long long value) { return value < 0 ? std::to_string(value) : " " + std::to_string(value); }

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
  // strtod gives the correctly rounded value, and infinity for a number too large.
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace ox
