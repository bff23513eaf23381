// Texts of the game's files shown on a Linux screen by the tools: code page 437 as
// UTF-8, with the control codes drawn as their code page 437 glyphs, so that a
// player's text can never send a control sequence to the terminal.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ox {

// Code page 437 text for the screen; every byte stays visible.
std::string Shown(std::string_view cp437);

// True when the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view text);

// A path of the system for the screen: as it is when it is UTF-8 without control
// codes, else shown as code page 437.
std::string PathShown(const std::string& path);

// UTF-8 text (a program's screen output) with its control codes other than line
// feeds and tabs shown as their glyphs.
std::string TerminalSafe(std::string_view utf8);

// Trailing blanks and NULs removed.
std::string Trimmed(std::string s);

// Pads UTF-8 text with blanks to width characters (not bytes).
std::string Padded(std::string utf8, size_t width);

template <size_t N>
std::string FieldShown(const std::array<char, N>& f) {
  return Shown(Trimmed(std::string(f.data(), N)));
}

}  // namespace ox
