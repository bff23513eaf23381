#include "lib/screen_text.h"

#include "platform/console.h"

namespace ox {
namespace {

// Code page 437 glyphs of the control codes.
constexpr char16_t kControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

void AppendUtf8(std::string& out, char16_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

std::string Shown(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32)
      AppendUtf8(out, kControlGlyphs[c]);
    else if (c == 127)
      AppendUtf8(out, 0x2302);
    else
      out += Cp437ToUtf8(std::string_view(&ch, 1));
  }
  return out;
}

bool IsUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t more = 0;
    if (c >= 0x80) {
      if (c >= 0xC2 && c <= 0xDF)
        more = 1;
      else if (c >= 0xE0 && c <= 0xEF)
        more = 2;
      else if (c >= 0xF0 && c <= 0xF4)
        more = 3;
      else
        return false;
    }
    if (more > text.size() - i - 1) return false;
    for (size_t k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

std::string PathShown(const std::string& path) {
  bool plain = IsUtf8(path);
  for (char c : path)
    if (static_cast<unsigned char>(c) < 32 || c == 127) plain = false;
  return plain ? path : Shown(path);
}

std::string TerminalSafe(std::string_view utf8) {
  std::string out;
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 32 && c != '\n' && c != '\t') || c == 127)
      out += Shown(std::string_view(&ch, 1));
    else
      out += ch;
  }
  return out;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

std::string Padded(std::string utf8, size_t width) {
  // Width in characters: count the bytes that start a UTF-8 character.
  size_t chars = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  if (chars < width) utf8.append(width - chars, ' ');
  return utf8;
}

}  // namespace ox
