/*
 * Prepares text for the terminal as UTF-8. The conversion from code page 437 works byte by byte,
 * with a table for the control codes and the console's converter for the rest, and the filters for
 * paths and program output hand it what they will not pass on unchanged. No state is kept between
 * calls, so they can come in any order.
 */
#include "lib/screen_text.h"

#include "platform/console.h"

namespace ox {
namespace {

// Code page 437 glyphs of the control codes, and of DEL, in UTF-8 (the rest of the
// code page is the console's Cp437ToUtf8).
constexpr const char* kControlGlyphs[32] = {
    " ",      "\u263A", "\u263B", "\u2665", "\u2666", "\u2663", "\u2660", "\u2022", "\u25D8", "\u25CB", "\u25D9",
    "\u2642", "\u2640", "\u266A", "\u266B", "\u263C", "\u25BA", "\u25C4", "\u2195", "\u203C", "\u00B6", "\u00A7",
    "\u25AC", "\u21A8", "\u2191", "\u2193", "\u2192", "\u2190", "\u221F", "\u2194", "\u25B2", "\u25BC",
};
constexpr const char* kDeleteGlyph = "\u2302";

}  // namespace

std::string Shown(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32)
      out += kControlGlyphs[c];
    else if (c == 127)
      out += kDeleteGlyph;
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
    // The lead byte fixes how many continuation bytes must follow: C3 A9 gives more = 1, A9 passes
    // the mask test, and i moves on by 2.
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
    // Keeps text[i + k] inside the text: a lone C3 at the end has more = 1 with 0 bytes left.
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
  // Text already at or over width comes back uncut; the test also keeps the unsigned subtraction
  // from wrapping.
  if (chars < width) utf8.append(width - chars, ' ');
  return utf8;
}

}  // namespace ox
