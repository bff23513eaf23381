// Numbers in texts, the same way everywhere: the usual signed decimal form (a blank
// before a number that is not negative), rounding to the nearest with ties to even,
// and the value of a number typed by a user or a player.
#pragma once
#include <string>
#include <string_view>

#include "platform/rounding.h"  // RoundHalfEven: the window library rounds the same way

namespace ox {

// " 42", "-7", " 0".
std::string SignedText(long long value);
// The same appended to text (for reports built in one buffer).
void AppendSigned(std::string& text, long long value);
// "42", "-7": the same without the blank.
std::string PlainText(long long value);
// The decimal number a text begins with, after leading blanks: an optional sign,
// digits, an optional point and digits ("12.5x" -> 12.5, "abc" -> 0, "" -> 0).
// Huge numbers come back as large doubles (or infinity); never undefined behaviour.
double LeadingNumber(std::string_view text);
// RoundHalfEven(LeadingNumber(text)), a whole number without the way through a double.
long long RoundedLeadingNumber(std::string_view text);

}  // namespace ox
