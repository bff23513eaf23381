#include "commands/race_name.h"

#include "commands/arguments.h"
#include "core/messages.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/texts.h"

namespace ox {
namespace {

constexpr int kTokenLimit = 15;
constexpr int kLongName = 1, kShortName = 2, kAdjective = 3;

void SendRaceNameReport(RunState& run, int player) {
  const std::string indent = "    ";
  QueueMessage(run, player, "a0", player,
               ConsoleText(run, 76) + ConsoleText(run, 77) + indent + RaceName(run, player, kLongName) + kCrLf +
                   ConsoleText(run, 78) + indent + RaceName(run, player, kShortName) + kCrLf + ConsoleText(run, 79) +
                   indent + RaceName(run, player, kAdjective));
}

}  // namespace

void RaceNameCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player) {
  // 1. The sub-command.
  const Arguments args = SplitArguments(argumentText, kTokenLimit);
  const std::string sub = Token(args, 1);
  // 2. The report.
  if (sub == "GET" || sub == "G") {
    SendRaceNameReport(run, player);
    Done(run, Did::RaceNameReportSent);
    return;
  }
  // 3. A new name: its words joined by single blanks.
  int form = 0;
  if (sub == "LONG" || sub == "L") form = kLongName;
  if (sub == "SHORT" || sub == "S") form = kShortName;
  if (sub == "ADJECTIVE" || sub == "A") form = kAdjective;
  if (form == 0) {
    // 4. Anything else.
    UnknownCommand(run, player, keyword + " " + argumentText);
    return;
  }
  std::string name = Token(args, 2);
  for (int n = 3; n <= kMaxTokens; ++n) name += " " + Token(args, n);
  // RACE.NM is shown by the host and by every player's program: a control character a
  // player typed (an escape sequence, a line feed) goes in as a blank.
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  SetRaceName(run, player, form, name);
  Done(run, Did::RaceNameSet);
}

}  // namespace ox
