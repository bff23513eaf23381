#include "commands/arguments.h"

#include <algorithm>

#include "formats/numbers.h"
#include "formats/text.h"

namespace ox {

Arguments SplitArguments(std::string& argumentText, int tokenLimit) {
  argumentText = UpperText(WithoutLeadingBlanks(argumentText));
  Arguments args;
  const int lastToken = std::min(tokenLimit, kMaxTokens + 1) - 1;
  int counter = 1;
  bool afterSeparator = true;  // the text starts with no token behind it
  for (char c : argumentText) {
    if (counter > lastToken) break;
    if (c == ' ' || c == ',') {
      // A run of separators ends one token.
      if (!afterSeparator) ++counter;
      afterSeparator = true;
      continue;
    }
    args.Tokens[static_cast<size_t>(counter)] += c;
    afterSeparator = false;
  }
  return args;
}

std::string Token(const Arguments& args, int n) {
  if (n < 1 || n > kMaxTokens) return {};
  return args.Tokens[static_cast<size_t>(n)];
}

double TokenValue(const Arguments& args, int n) { return LeadingNumber(Token(args, n)); }

long long TokenWhole(const Arguments& args, int n) { return RoundHalfEven(TokenValue(args, n)); }

}  // namespace ox
