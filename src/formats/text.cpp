/*
 * Stateless helpers: the trimming functions find the first and last byte to keep and copy that
 * range, while the switch search edits its argument in place.
 */
#include "formats/text.h"

namespace ox {

std::string UpperText(std::string text) {
  for (char& c : text) c = UpperChar(c);
  return text;
}

std::string WithoutLeadingBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Without the npos check, substr would throw on an empty or all-blank text.
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string WithoutTrailingBlanks(const std::string& text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string WithoutBlanksAround(const std::string& text) { return WithoutLeadingBlanks(WithoutTrailingBlanks(text)); }

std::string WithoutBlanksOrTabsAround(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // For "\t ab " first is 2 and the last kept byte 3: 2 bytes.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool TakeWholeWord(std::string& text, std::string_view word) {
  bool found = false;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    if (UpperText(text.substr(i, end - i)) == UpperText(std::string(word))) {
      // Same-length blanks keep end valid and neighbouring words apart; the scan goes on, so
      // repeats are blanked too.
      text.replace(i, end - i, end - i, ' ');
      found = true;
    }
    i = end;
  }
  return found;
}

}  // namespace ox
