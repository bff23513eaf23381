#include "commands/message_relay.h"

#include <algorithm>
#include <vector>

#include "commands/arguments.h"
#include "commands/command_scan.h"
#include "core/alliances.h"
#include "core/messages.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/run_state.h"
#include "formats/numbers.h"
#include "formats/text.h"

namespace ox {
namespace {

constexpr int kTokenLimit = 12;  // at most 11 race numbers
constexpr int kLongName = 1;

// Where line n (from 1) starts, or npos when the message has fewer lines.
size_t LineStart(const std::string& text, int n) {
  size_t at = 0;
  for (int line = 1; line < n; ++line) {
    at = text.find(kCr, at);
    if (at == std::string::npos) return at;
    ++at;
  }
  return at;
}

// The end of the line that holds position at: its CR, or the end of the text.
size_t LineEnd(const std::string& text, size_t at) {
  const size_t end = text.find(kCr, at);
  return end == std::string::npos ? text.size() : end;
}

// RUMOUR: the header loses the sender's race and the sender line his name.
void HideSender(std::string& text) {
  const size_t headerEnd = LineEnd(text, 0);
  text.replace(0, std::min<size_t>(7, headerEnd), "(-r000)");
  const size_t senderLine = LineStart(text, 2);
  if (senderLine == std::string::npos) return;
  const size_t senderEnd = LineEnd(text, senderLine);
  const size_t colon = text.find(':', senderLine);
  if (colon == std::string::npos || colon >= senderEnd) return;
  for (size_t i = colon + 1; i < senderEnd; ++i) text[i] = ' ';
  if (colon + 2 < senderEnd) text[colon + 2] = '?';
}

// The command line goes from the copies. It is looked for from line 4 on, where
// command lines stand, so that the header, sender or addressee line is never cut.
void RemoveCommandLine(std::string& text, const std::string& commandText) {
  const std::string needle = WithoutTrailingBlanks(commandText);
  const size_t from = LineStart(text, 4);
  if (needle.empty() || from == std::string::npos) return;
  const size_t at = WithoutTrailingBlanks(text).find(needle, from);
  if (at == std::string::npos) return;     // written in lower case: the line stays
  text.erase(at, commandText.size() + 1);  // with the line end that follows
}

// The races that get a copy, in order; a race named twice is there twice.
std::vector<int> Recipients(const RunState& run, const Arguments& args, int player) {
  std::vector<int> races;
  const std::string group = Token(args, 1);
  if (group == "UNIVERSAL" || group == "U") {
    for (int r = 1; r <= kPlayers; ++r) races.push_back(r);
  } else if (group == "ALLIES" || group == "A") {
    for (int r = 1; r <= kPlayers; ++r)
      if (IsAlly(run, player, r)) races.push_back(r);
  } else if (group == "ENEMIES" || group == "E") {
    for (int r = 1; r <= kPlayers; ++r)
      if (!IsAlly(run, player, r)) races.push_back(r);
  } else {
    for (int n = 1; n < kTokenLimit; ++n) {
      const double v = TokenValue(args, n);
      if (!(v > 0 && v < 12)) continue;
      const long long race = RoundHalfEven(v);
      if (race >= 1 && race <= kPlayers) races.push_back(static_cast<int>(race));
    }
  }
  return races;
}

}  // namespace

void RelayMessage(RunState& run, std::string& messageText, const std::string& keyword, std::string& argumentText,
                  int player) {
  const CommandKeyword* command = FindCommand(keyword);
  const bool rumour = command != nullptr && command->Id == Command::Rumour;
  std::string& text = messageText;

  // 1. The header: a rumour hides where it comes from.
  if (rumour) {
    HideSender(text);
  } else {
    text.replace(0, std::min<size_t>(3, LineEnd(text, 0)), "(-r");
  }
  // 2. The command text, and the targets.
  const std::string commandText = UpperText(keyword + " " + argumentText);
  const Arguments args = SplitArguments(argumentText, kTokenLimit);
  // 3. The copies go without the command line.
  RemoveCommandLine(text, commandText);
  // 4. The addressee field: after the colon of line 3 and the character that follows it.
  const size_t addresseeLine = LineStart(text, 3);
  size_t fieldStart = std::string::npos;
  size_t fieldEnd = std::string::npos;
  if (addresseeLine != std::string::npos) {
    const size_t lineEnd = LineEnd(text, addresseeLine);
    const size_t colon = text.find(':', addresseeLine);
    if (colon != std::string::npos && colon < lineEnd) {
      fieldStart = std::min(colon + 2, lineEnd);
      fieldEnd = lineEnd;
    }
  }
  // 5. One copy per recipient, its addressee line naming him. The copy carries its
  //    own header line, so it is queued without a tag.
  const std::vector<int> recipients = Recipients(run, args, player);
  if (recipients.empty()) Refuse(run, Reason::NoRecipient);
  for (int race : recipients) {
    if (fieldStart != std::string::npos) {
      const std::string name = UpperText(RaceName(run, race, kLongName));
      text.replace(fieldStart, fieldEnd - fieldStart, name);
      fieldEnd = fieldStart + name.size();
    }
    QueueMessage(run, race, "", 0, text);
  }
  if (!recipients.empty()) Done(run, Did::Relayed, static_cast<long long>(recipients.size()));
}

}  // namespace ox
