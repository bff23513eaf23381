#include "lib/message_text.h"

namespace ox {

std::string DecodedText(const std::vector<uint8_t>& stored) {
  std::string text;
  for (uint8_t b : stored) text += static_cast<char>(b >= 14 ? b - 13 : b);
  return text;
}

std::vector<std::string> MessageLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  bool open = true;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines.push_back(cur);
      cur.clear();
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      open = false;
    } else {
      cur += text[i];
      open = true;
    }
  }
  if (open) lines.push_back(cur);
  return lines;
}

}  // namespace ox
