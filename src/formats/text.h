// Texts of code page 437 bytes, the same way everywhere: upper case (a..z only, every
// other byte as it is), blanks off either end, and the whole-word switches of a
// command line.
#pragma once
#include <string>
#include <string_view>

namespace ox {

// 'a'..'z' to 'A'..'Z'; every other byte as it is.
constexpr char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string UpperText(std::string text);

std::string WithoutLeadingBlanks(const std::string& text);
std::string WithoutTrailingBlanks(const std::string& text);
std::string WithoutBlanksAround(const std::string& text);
// Blanks and tabs off both ends: a value of a Linux text file, as a game master typed it.
std::string WithoutBlanksOrTabsAround(const std::string& text);

// Blanks out every blank-delimited word of text that equals word in any case; true
// when there was one. A word inside another ("/HOME" for "/H") does not count.
bool TakeWholeWord(std::string& text, std::string_view word);

}  // namespace ox
