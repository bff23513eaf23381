// The argument list of a command: the text after the keyword, upper-cased and split
// into at most 14 tokens, and the values of its tokens. Every command family reads its
// arguments through these.
#pragma once
#include <array>
#include <string>

namespace ox {

constexpr int kMaxTokens = 14;

struct Arguments {
  std::array<std::string, kMaxTokens + 1> Tokens{};  // tokens 1..14; [0] unused; absent ones empty
};

// Replaces the argument text by its upper-case form without leading blanks and splits
// it at blanks and commas (a run of them is one separator). A command with token limit
// n receives at most n - 1 tokens, and never more than 14.
Arguments SplitArguments(std::string& argumentText, int tokenLimit);

// Token n (empty outside 1..14).
const std::string& Token(const Arguments& args, int n);
// The decimal number token n begins with (0 for an empty or non-numeric token).
double TokenValue(const Arguments& args, int n);
// The same rounded to the nearest whole number, halves to even; a huge value stays huge
// (clamped to the range of long long), so it fails any range test.
long long TokenWhole(const Arguments& args, int n);

}  // namespace ox
