#include "commands/arguments.h"

#include <algorithm>

#include "formats/numbers.h"
#include "formats/text.h"

namespace ox {

Arguments SplitArguments(std::string& argumentText, int tokenLimit) {
  // The text itself loses its leading blanks and is upper-cased in place, on the way.
  size_t first = 0;
  while (first < argumentText.size() && argumentText[first] == ' ') ++first;
  if (first > 0) argumentText.erase(0, first);

  Arguments args;
  const int lastToken = std::min(tokenLimit, kMaxTokens + 1) - 1;
  char* const text = argumentText.data();
  const size_t size = argumentText.size();
  size_t i = 0;
  // Each token is a run of characters between separators (a run of blanks and commas).
  for (int counter = 1; counter <= lastToken; ++counter) {
    while (i < size && (text[i] == ' ' || text[i] == ',')) ++i;
    if (i == size) break;
    const size_t start = i;
    for (; i < size && text[i] != ' ' && text[i] != ','; ++i) text[i] = UpperChar(text[i]);
    args.Tokens[static_cast<size_t>(counter)].assign(text + start, i - start);
  }
  for (; i < size; ++i) text[i] = UpperChar(text[i]);
  return args;
}

namespace {
const std::string kAbsentToken;  // what a token outside 1..14 reads as
}  // namespace

const std::string& Token(const Arguments& args, int n) {
  if (n < 1 || n > kMaxTokens) return kAbsentToken;
  return args.Tokens[static_cast<size_t>(n)];
}

double TokenValue(const Arguments& args, int n) { return LeadingNumber(Token(args, n)); }

long long TokenWhole(const Arguments& args, int n) { return RoundedLeadingNumber(Token(args, n)); }

}  // namespace ox
