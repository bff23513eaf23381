#include "missions/confirm.h"

#include "core/log.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/keys.h"

namespace ox {
namespace {

constexpr char kQuote = '"';
constexpr int kEnterKey = 13;

// The name as the prompt shows it: without blanks around it, in upper case. Names come
// from players (a command line, a ship's name) and the prompt goes to the game master's
// screen and to HOST.LOG: a control character (a line feed, an escape sequence) becomes a
// blank, so nothing a player typed starts a log line of its own or drives the terminal.
std::string PromptName(std::string name) {
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return UpperText(WithoutBlanksAround(name));
}

// The first character of a console text, or nothing when the text is empty.
std::string AnswerKey(RunState& run, int textNumber) { return ConsoleText(run, textNumber).substr(0, 1); }

std::string UpperLetter(std::string key) {
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

// A typed key answers as the answer key when both are the same letter in either case.
bool Answers(const std::string& typed, const std::string& key) {
  return !typed.empty() && UpperLetter(typed) == UpperLetter(key);
}

// One key as a character text. An extended key arrives as a zero byte and its scan
// code: both belong to one key press, so the scan code is read here and not left
// waiting to answer the next question.
std::string AnswerTyped() {
  const int key = ReadKey();
  if (key == kNoKey) return {};
  if (key == 0) {
    (void)ReadKey();
    return std::string(1, '\0');
  }
  return std::string(1, static_cast<char>(key));
}

}  // namespace

std::string ConfirmDescription(RunState& run, int kind, int player, int id, int value, int extra1, int extra2,
                               const std::string& rawName) {
  const std::string name = std::string(1, kQuote) + PromptName(rawName) + kQuote;
  const std::string ship = " " + name + " ID";  // " "SHIP NAME" ID"
  const std::string playerPart = ConsoleText(run, 263) + SignedText(player);
  switch (kind) {
    case kConfirmAutodestruct: return ConsoleText(run, 273) + ship + SignedText(id) + playerPart;
    case kConfirmBeamCargo: {
      const char* type = id == 1 ? " MCs Down" : id == 2 ? " MCs Up" : id == 3 ? " Clans" : id == 4 ? " Multiple" : "";
      return ConsoleText(run, 278) + type + ConsoleText(run, 266) + ship + SignedText(value) + playerPart;
    }
    case kConfirmBuildTorpsFighters:
      return ConsoleText(run, 279) + ship + SignedText(value) + playerPart + (id == 1 ? " Torps" : " Fighters") +
             (extra1 > 0 ? ConsoleText(run, 267) : std::string());
    case kConfirmDecommission: return ConsoleText(run, 281) + ship + SignedText(id) + playerPart;
    case kConfirmHyperjump:
      return ConsoleText(run, 287) + ship + SignedText(id) + playerPart + ConsoleText(run, 269) + SignedText(value) +
             ConsoleText(run, 270);
    case kConfirmMaintain:
      return ConsoleText(run, 289) + ship + SignedText(id) + playerPart +
             (value > 0 ? " Tow" + SignedText(value) : std::string());
    case kConfirmLayMines: {
      // A minefield number above 20 means the mines go into an existing field.
      const std::string actor = extra1 > 20
                                    ? ConsoleText(run, 292) + " ID" + SignedText(extra1 - 20) + ConsoleText(run, 266)
                                    : ConsoleText(run, 275) + ship;
      return actor + SignedText(id) + playerPart + " Mines" + SignedText(value) + (extra2 > 0 ? " Web" : "");
    }
    case kConfirmScoopSweep: {
      const bool sweep = extra2 != 0;
      const std::string actor =
          extra1 > 0 ? ConsoleText(run, sweep ? 294 : 293) + " ID" + SignedText(extra1) + ConsoleText(run, 266)
                     : ConsoleText(run, sweep ? 277 : 276) + ship;
      return actor + SignedText(id) + playerPart + " Mines" + SignedText(value);
    }
    case kConfirmShipTransfer: {
      const char* cargo = id == 1 ? " Torps" : id == 2 ? " Fighters" : id == 3 ? " Money" : id == 4 ? " Crew" : "";
      return ConsoleText(run, 295) + cargo + playerPart + ConsoleText(run, 266) + SignedText(value) +
             ConsoleText(run, 271) + SignedText(extra1);
    }
    case kConfirmLaserDrill:
      return ConsoleText(run, 296) + ship + SignedText(id) + playerPart + ConsoleText(run, 267) + SignedText(value);
    case kConfirmCommand: return ConsoleText(run, 288) + name + playerPart;
    case kConfirmBaseTransfer: {
      const char* cargo = id == 1 ? " Torps" : id == 2 ? " Fighters" : "";
      return ConsoleText(run, 295) + cargo + playerPart + ConsoleText(run, 266) + SignedText(value) + " " +
             ConsoleText(run, 73) + SignedText(extra1);
    }
    default: return {};
  }
}

bool ConfirmAction(RunState& run, int kind, int player, int id, int value, int extra1, int extra2,
                   const std::string& name) {
  // 1. Not in step-by-step mode: carry everything out. A run that is stopping asks no more.
  if (!run.StepMode) return true;
  if (StopSignal() != 0) return false;
  // 2, 3. The description line; an unknown kind is not asked about.
  const std::string line = ConfirmDescription(run, kind, player, id, value, extra1, extra2, name);
  if (line.empty()) return false;
  // 4. The action and the question.
  LogLine(run, line);
  const std::string question = ConsoleText(run, 300);
  const std::string allKey = AnswerKey(run, 408);
  const std::string yesKey = AnswerKey(run, 407);
  // The screen shows which keys answer; HOST.LOG keeps the question as it is.
  ConsolePrint(question + "[" + yesKey + "/N/" + allKey + ", Enter = " + yesKey + "] ");
  // 5. One key; a letter answers in either case (a blank key counts as nothing).
  const std::string typed = WithoutTrailingBlanks(AnswerTyped());
  // 6. All: this one and everything after it, without asking again.
  if (Answers(typed, allKey)) {
    LogLine(run, question + "..." + allKey, 0);
    ConsolePrintLine("..." + allKey);
    run.StepMode = false;
    return true;
  }
  // 7. Yes, or Enter.
  if (Answers(typed, yesKey) || typed == std::string(1, static_cast<char>(kEnterKey))) {
    LogLine(run, question + "..." + yesKey, 0);
    ConsolePrintLine("..." + yesKey);
    return true;
  }
  // 8. Anything else is no.
  LogLine(run, question + "...N", 0);
  ConsolePrintLine("...N");
  return false;
}

}  // namespace ox
