#include "commands/command_scan.h"

#include <algorithm>

#include "commands/allies_remote.h"
#include "commands/auto_tax.h"
#include "commands/base_services.h"
#include "commands/message_relay.h"
#include "commands/minefield_commands.h"
#include "commands/ownership.h"
#include "commands/race_name.h"
#include "commands/refit.h"
#include "commands/ship_orders.h"
#include "core/config.h"
#include "core/host_config.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/receipts.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "missions/confirm.h"
#include "platform/binfile.h"
#include "platform/fault.h"

namespace ox {
namespace {

// Error-log kinds: "[COMMAND PROCESSOR] Message" and the number, "[COMMAND PROCESSOR] Command " and the keyword.

// NEXTTURN.HST: the 18-character time stamp, then the turn word.
constexpr int kTimeStampLength = 18;

// The keywords in the order they are tested, every alias its own entry.
constexpr CommandKeyword kCommands[] = {
    {"EXTERN", Command::Extern, 1, &ConfigBlock::Extern, false},
    {"X", Command::Extern, 1, &ConfigBlock::Extern, false},
    {"ALLIES", Command::Allies, 1, &ConfigBlock::Allies, false},
    {"A", Command::Allies, 1, &ConfigBlock::Allies, false},
    {"CONFIG", Command::Config, 1, &ConfigBlock::Allies, false},
    {"CFG", Command::Config, 1, &ConfigBlock::Allies, false},
    {"RACENAME", Command::Racename, 1, &ConfigBlock::Racename, false},
    {"RA", Command::Racename, 1, &ConfigBlock::Racename, false},
    {"MESSAGE", Command::Message, 2, &ConfigBlock::MessageRumor, false},
    {"MESS", Command::Message, 2, &ConfigBlock::MessageRumor, false},
    {"M", Command::Message, 2, &ConfigBlock::MessageRumor, false},
    {"RUMOUR", Command::Rumour, 2, &ConfigBlock::MessageRumor, false},
    {"RUMOR", Command::Rumour, 2, &ConfigBlock::MessageRumor, false},
    {"RU", Command::Rumour, 2, &ConfigBlock::MessageRumor, false},
    {"REMOTE", Command::Remote, 3, &ConfigBlock::RemoteShipControl, false},
    {"RE", Command::Remote, 3, &ConfigBlock::RemoteShipControl, false},
    {"EXTMISSION", Command::ExtMission, 4, &ConfigBlock::ExtendedMissions, false},
    {"E", Command::ExtMission, 4, &ConfigBlock::ExtendedMissions, false},
    {"WAYPOINT", Command::Waypoint, 4, &ConfigBlock::Waypoint, false},
    {"W", Command::Waypoint, 4, &ConfigBlock::Waypoint, false},
    {"SENDMC", Command::SendMc, 4, &ConfigBlock::BasesTransferMoney, false},
    {"SMC", Command::SendMc, 4, &ConfigBlock::BasesTransferMoney, false},
    {"REFIT", Command::Refit, 4, &ConfigBlock::Refit, false},
    {"RF", Command::Refit, 4, &ConfigBlock::Refit, false},
    {"FIX", Command::Fix, 4, &ConfigBlock::Fix, false},
    {"JETTISON", Command::Jettison, 5, nullptr, false},
    {"JET", Command::Jettison, 5, nullptr, false},
    {"DUMP", Command::Dump, 5, nullptr, false},  // its handler tests the Dump switch
    {"GIVE", Command::Give, 6, &ConfigBlock::Give, false},
    {"G", Command::Give, 6, &ConfigBlock::Give, false},
    {"DETONATE", Command::Detonate, 7, &ConfigBlock::Detonate, false},
    {"DTN", Command::Detonate, 7, &ConfigBlock::Detonate, false},
    {"AUTOTAX", Command::AutoTax, 7, &ConfigBlock::AutoTax, false},
    {"ATX", Command::AutoTax, 7, &ConfigBlock::AutoTax, false},
    {"BASELAY", Command::BaseLay, 8, &ConfigBlock::BaseLayMines, true},
    {"BASELAYWEB", Command::BaseLay, 8, &ConfigBlock::BaseLayMines, true},
    {"BASELAYIN", Command::BaseLayIn, 8, &ConfigBlock::BaseLayMinesIn, true},
    {"BASELAYWEBIN", Command::BaseLayIn, 8, &ConfigBlock::BaseLayMinesIn, true},
    {"BASESCOOP", Command::BaseScoop, 9, &ConfigBlock::BaseScoopMines, true},
    {"BASESWEEP", Command::BaseSweep, 10, &ConfigBlock::BaseSweepMines, true},
};

// The group of commands each step carries out, as its banner shows it.
constexpr std::string_view kStepGroups[] = {
    "",
    "Extern, Allies, Config, Racename",
    "Message, Rumor",
    "Remote",
    "Extmission, Waypoint, Sendmc, Refit, Fix",
    "Dump, Jettison",
    "Give",
    "Detonate, Autotax",
    "BaseLay, BaseLayIn, BaseLayWeb, BaseLayWebIn",
    "BaseScoop",
    "BaseSweep",
};

// A text that an outside tool reads as exactly one line: control characters (a lone
// LF, a form feed, ...) become blanks, so nothing can start a line of its own.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return text;
}

// XTERNCMD.EXT starts each turn with the turn word of NEXTTURN.HST and its time stamp.
void StartExternFile(RunState& run) {
  const std::string nextTurn = GamePath(run, "NEXTTURN.HST");
  std::vector<uint8_t> head(kTimeStampLength + 2, 0);  // a missing file reads as zeros and is not created
  head = ReadGamePath(run.Files, nextTurn, 0, head.size());
  const std::string stamp(head.begin(), head.begin() + kTimeStampLength);
  const int16_t turn = GetWord(head.data() + kTimeStampLength);
  WriteGameTextLines(run.Files, FindGameFile(run.Files, GamePath(run, "XTERNCMD.EXT")),
                     {PlainText(turn) + " " + OneLine(stamp)});
}

// EXTERN: the line for the outside tools, in the player's name.
void AppendExternLine(RunState& run, const std::string& argumentText, int player) {
  AppendGameTextLine(run.Files, FindGameFile(run.Files, GamePath(run, "XTERNCMD.EXT")),
                     PlainText(player) + ": " + OneLine(UpperText(WithoutLeadingBlanks(argumentText))));
}

void LogStepBanner(RunState& run, int step) {
  int passBanner = 0;
  if (step == 1) passBanner = 51;
  if (step == 6) passBanner = 52;
  if (step == 9) passBanner = 53;
  if (step == 10) passBanner = 54;
  if (passBanner > 0) LogLine(run, ConsoleText(run, passBanner));
  LogLine(run, ConsoleText(run, 55) + std::string(kStepGroups[step]));
}

// A command message starts with a header whose third character is "r" and whose race
// digit is the message's recipient.
bool IsCommandHeader(std::string_view line, int recipient) {
  if (line.size() < 4 || line[2] != 'r' || recipient == 0) return false;
  return HeaderRace(line[3]) == recipient;
}

std::string_view LineText(const ScannedMessage& m, const ScannedLine& l) {
  return std::string_view(m.Text).substr(l.Start, l.Length);
}

std::string_view ArgumentsText(const ScannedMessage& m, const ScannedLine& l) {
  return std::string_view(m.Text).substr(l.ArgumentsStart, l.ArgumentsLength);
}

// The keyword of a line, upper case.
std::string KeywordOf(const ScannedMessage& m, const ScannedLine& l) {
  std::string keyword(std::string_view(m.Text).substr(l.Start, l.KeywordLength));
  for (char& c : keyword) c = UpperChar(c);
  return keyword;
}

// No keyword is longer than this.
constexpr size_t kLongestKeyword = [] {
  size_t longest = 0;
  for (const CommandKeyword& c : kCommands) longest = std::max(longest, c.Keyword.size());
  return longest;
}();

// The lines of a decoded message, each without its leading blanks; from line 4 on the
// keyword (upper case), the arguments and the keyword's entry in the command table.
// One pass over the text: a line ends at CR, and a LF right after a CR is skipped.
void SplitScannedLines(ScannedMessage& m) {
  m.Lines.clear();
  m.CommandLines.clear();
  m.StepLines.clear();
  m.StepStart.fill(0);
  const std::string_view text = m.Text;
  m.Lines.reserve(text.size() / 16 + 4);  // room for most messages' lines at once
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\r', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    size_t first = start;
    while (first < end && text[first] == ' ') ++first;
    ScannedLine& l = m.Lines.emplace_back();
    l.Start = static_cast<uint32_t>(first);
    l.Length = static_cast<uint32_t>(end - first);
    if (m.Lines.size() > 3 && first < end) {
      const std::string_view line = text.substr(first, end - first);
      // The keyword runs to the first blank; it is upper-cased on the way for the look-up.
      char keyword[kLongestKeyword];
      size_t blank = 0;
      for (; blank < line.size() && line[blank] != ' '; ++blank)
        if (blank < kLongestKeyword) keyword[blank] = UpperChar(line[blank]);
      l.KeywordLength = static_cast<uint32_t>(blank);
      if (blank < line.size()) {
        size_t arguments = blank + 1;
        while (arguments < line.size() && line[arguments] == ' ') ++arguments;
        l.ArgumentsStart = static_cast<uint32_t>(first + arguments);
        l.ArgumentsLength = static_cast<uint32_t>(line.size() - arguments);
      }
      // Only a keyword no longer than the longest one can be known.
      if (blank <= kLongestKeyword) {
        const CommandKeyword* command = FindCommand(std::string_view(keyword, blank));
        l.Command = command == nullptr ? -1 : static_cast<int>(command - CommandKeywords().data());
      }
    }
    if (last) break;
    start = end + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  // The lines read as commands: from line 4 on, not blank; none in an ordinary message
  // (a fourth line starting with "<").
  const bool ordinary = m.Lines.size() >= 4 && m.Lines[3].Length > 0 && text[m.Lines[3].Start] == '<';
  m.CommandLines.reserve(m.Lines.size());
  for (size_t i = 3; i < m.Lines.size() && !ordinary; ++i)
    if (m.Lines[i].Length > 0) m.CommandLines.push_back(static_cast<int>(i));
  // Those with a known keyword, by step (in the order of the message within each step).
  std::array<int, 12> count{};
  for (const int i : m.CommandLines) {
    const int command = m.Lines[static_cast<size_t>(i)].Command;
    if (command >= 0) ++count[static_cast<size_t>(CommandKeywords()[static_cast<size_t>(command)].Step)];
  }
  for (size_t step = 1; step < count.size(); ++step) m.StepStart[step] = m.StepStart[step - 1] + count[step - 1];
  std::array<int, 12> next = m.StepStart;
  m.StepLines.resize(m.CommandLines.size());
  for (const int i : m.CommandLines) {
    const int command = m.Lines[static_cast<size_t>(i)].Command;
    if (command >= 0)
      m.StepLines[static_cast<size_t>(
          next[static_cast<size_t>(CommandKeywords()[static_cast<size_t>(command)].Step)]++)] = i;
  }
  m.Split = true;
}

// The first line of a stored message, without its leading blanks, is the header of a
// command message for recipient (read straight from the stored bytes).
bool StoredCommandHeader(std::span<const uint8_t> stored, int recipient) {
  size_t i = 0;
  while (i < stored.size() && DecodedMessageChar(stored[i]) == ' ') ++i;
  char header[4];
  for (size_t n = 0; n < 4; ++n, ++i) {
    if (i >= stored.size()) return false;
    header[n] = DecodedMessageChar(stored[i]);
    if (header[n] == '\r') return false;
  }
  return IsCommandHeader(std::string_view(header, 4), recipient);
}

// The lines of message k as MESS.TMP stores it: decoded and split once, and kept for
// the later steps while the message holds the same bytes. Nullptr for a message that
// is no command message (it is not decoded whole).
const ScannedMessage* ScannedLinesOf(RunState& run, int k, std::span<const uint8_t> stored, int recipient) {
  auto& all = run.ScannedMessages;
  if (all.size() > static_cast<size_t>(k)) {
    const ScannedMessage& m = all[static_cast<size_t>(k)];
    if (m.Split && std::equal(m.Stored.begin(), m.Stored.end(), stored.begin(), stored.end())) return &m;
  }
  if (!StoredCommandHeader(stored, recipient)) return nullptr;
  if (all.size() <= static_cast<size_t>(k)) all.resize(static_cast<size_t>(k) + 1);
  ScannedMessage& m = all[static_cast<size_t>(k)];
  m.Stored.assign(stored.begin(), stored.end());
  m.Text = DecodeMessageText(m.Stored);
  SplitScannedLines(m);
  return &m;
}

// The command lines of a message (its line number and text), by the rules the scan
// reads them with; none when it is no command message.
std::vector<std::pair<int, std::string>> CommandLinesOf(const ScannedMessage& message, int recipient) {
  std::vector<std::pair<int, std::string>> found;
  if (message.Lines.empty() || !IsCommandHeader(LineText(message, message.Lines[0]), recipient)) return found;
  found.reserve(message.CommandLines.size());
  for (const int i : message.CommandLines)
    found.emplace_back(i + 1, std::string(LineText(message, message.Lines[static_cast<size_t>(i)])));
  return found;
}

// While a command line is carried out its receipt entry is the current one.
struct CurrentLine {
  RunState& Run;
  long Previous;
  CurrentLine(RunState& run, const CommandSource& source, int line)
      : Run(run), Previous(MakeLineCurrent(run, source, line)) {}
  ~CurrentLine() { EndCurrentLine(Run, Previous); }
  CurrentLine(const CurrentLine&) = delete;
  CurrentLine& operator=(const CurrentLine&) = delete;
};

// Why a known command with its switches off is passed over.
Reason SwitchedOffBecause(const RunState& run, const CommandKeyword& command) {
  if (command.Switch != nullptr && run.Config.*command.Switch < 1) return Reason::SwitchOff;
  return Reason::NoHostMinefields;
}

enum class AfterScan { Kept, Withdrawn };

void ExecuteKnownCommand(RunState& run, std::string& messageText, const CommandKeyword* command,
                         const std::string& keyword, std::string& argumentText, int player);

// Reads the command lines of a message and carries out those of this step. Withdrawn:
// the message is to be withdrawn (relayed, or scanned in step 10).
AfterScan ScanCommandMessage(RunState& run, int step, const ScannedMessage& message, int16_t recipient,
                             const CommandSource& source) {
  // Line 1, the header: the message must be addressed to the race that wrote it.
  if (message.Lines.empty() || !IsCommandHeader(LineText(message, message.Lines[0]), recipient)) return AfterScan::Kept;
  if (CollectsReceipts(run, source) && run.Receipts.Entered.count(source) == 0)
    EnterCommandLines(run, source, recipient, CommandLinesOf(message, recipient));
  // Lines 2 and 3 are the sender and the addressee; blank lines are passed over, and an
  // ordinary message has no command lines. Step 1 reads every command line (it answers
  // the unknown ones, and stops at a relay); a later step only the lines it carries out,
  // in their order.
  const int* lines = message.CommandLines.data();
  const int* linesEnd = lines + message.CommandLines.size();
  if (step > 1) {
    lines = message.StepLines.data() + message.StepStart[static_cast<size_t>(step)];
    linesEnd = message.StepLines.data() + message.StepStart[static_cast<size_t>(step) + 1];
  }
  for (; lines != linesEnd; ++lines) {
    const ScannedLine& scannedLine = message.Lines[static_cast<size_t>(*lines)];
    const int lineNumber = *lines + 1;
    const CommandKeyword* command =
        scannedLine.Command < 0 ? nullptr : &CommandKeywords()[static_cast<size_t>(scannedLine.Command)];
    if (command == nullptr) {
      if (step == 1) {
        const CurrentLine current(run, source, lineNumber);
        UnknownCommand(run, recipient,
                       KeywordOf(message, scannedLine) + " " + std::string(ArgumentsText(message, scannedLine)));
      }
      continue;
    }
    const bool relay = command->Id == Command::Message || command->Id == Command::Rumour;
    // The lines after a MESSAGE or RUMOUR line are the text to relay, not commands:
    // the step before the relay stops reading there too.
    if (relay && step < command->Step && CommandEnabled(run, *command)) return AfterScan::Kept;
    if (command->Step != step) continue;
    const CurrentLine current(run, source, lineNumber);
    if (!CommandEnabled(run, *command)) {
      Refuse(run, SwitchedOffBecause(run, *command));
      continue;
    }
    const std::string keyword(command->Keyword);                    // the keyword as the line has it
    std::string argumentText(ArgumentsText(message, scannedLine));  // the command may change its copy
    // Only the relay reads (and rewrites) the whole message: a copy of its own.
    std::string text;
    if (relay) text = message.Text;
    ExecuteKnownCommand(run, text, command, keyword, argumentText, recipient);
    // A relayed message is withdrawn at once; nothing more of it is read.
    if (relay) {
      NoteRelayed(run, source, lineNumber);
      return AfterScan::Withdrawn;
    }
  }
  // Step 10 withdraws every message with a command line.
  return step == 10 && !message.CommandLines.empty() ? AfterScan::Withdrawn : AfterScan::Kept;
}

// Message k of the queue.
void ScanQueuedMessage(RunState& run, int step, MessageQueue& queue, int k) {
  int16_t recipient = 0;
  std::vector<uint8_t> buffer;
  const std::span<const uint8_t> stored = ViewQueuedStoredText(queue, k, recipient, buffer);
  // Only a command message is decoded whole.
  const ScannedMessage* message = ScannedLinesOf(run, k, stored, recipient);
  if (message == nullptr) return;
  if (ScanCommandMessage(run, step, *message, recipient, CommandSource{false, k}) == AfterScan::Withdrawn)
    WithdrawQueuedMessage(queue, k);
}

// The keywords by their first letter, for FindCommand.
struct KeywordsByLetter {
  std::array<std::array<uint8_t, std::size(kCommands)>, 26> Entries{};
  std::array<uint8_t, 26> Count{};
};
constexpr KeywordsByLetter kByLetter = [] {
  KeywordsByLetter table;
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    const auto letter = static_cast<size_t>(kCommands[i].Keyword.front() - 'A');
    table.Entries[letter][table.Count[letter]++] = static_cast<uint8_t>(i);
  }
  return table;
}();

}  // namespace

std::span<const CommandKeyword> CommandKeywords() { return kCommands; }

const CommandKeyword* FindCommand(std::string_view keyword) {
  // Keywords are unique, so only those of the same first letter and length can match.
  if (keyword.empty() || keyword.front() < 'A' || keyword.front() > 'Z') return nullptr;
  const auto letter = static_cast<size_t>(keyword.front() - 'A');
  for (size_t n = 0; n < kByLetter.Count[letter]; ++n) {
    const CommandKeyword& c = kCommands[kByLetter.Entries[letter][n]];
    if (c.Keyword.size() != keyword.size()) continue;
    size_t i = 1;
    while (i < keyword.size() && c.Keyword[i] == keyword[i]) ++i;
    if (i == keyword.size()) return &c;
  }
  return nullptr;
}

bool CommandEnabled(const RunState& run, const CommandKeyword& command) {
  if (command.Switch != nullptr && run.Config.*command.Switch < 1) return false;
  if (command.NeedsHostMinefields && !HostMinefieldsAllowed(run)) return false;
  return true;
}

void RunCommandStep(RunState& run, int step, int hostMessages) {
  if (step < 1 || step > 10) return;
  LogStepBanner(run, step);
  if (step == 1) StartExternFile(run);
  if (step == 9) run.Once.BaseSwept.fill(false);

  if (MessageQueueExists(run)) {
    MessageQueue queue = OpenMessageQueue(run);
    const int count = std::min<int>(queue.Count, hostMessages);
    for (int k = 1; k <= count; ++k) {
      if (IsOwnMessage(run, k)) continue;  // a report or a relayed copy of the add-on's
      // Each message is a fault boundary: a fault ends it, the scan goes on with the next.
      try {
        ScanQueuedMessage(run, step, queue, k);
      } catch (const Fault& fault) {
        ReportError(run, kErrorCommandMessage, fault.Code, k, 0, 0);
      }
    }
    CloseMessageQueue(queue);
  }
  // The game master's commands come after the turn's messages, one message per race.
  for (GameMasterMessage& m : run.GameMaster.Messages) {
    if (m.Withdrawn) continue;
    try {
      ScannedMessage message;
      message.Text = m.Text;
      SplitScannedLines(message);
      const CommandSource source{true, m.Race};
      if (ScanCommandMessage(run, step, message, static_cast<int16_t>(m.Race), source) == AfterScan::Withdrawn)
        m.Withdrawn = true;
    } catch (const Fault& fault) {
      ReportError(run, kErrorGameMaster, fault.Code, 0, 0, 0, run.GameMaster.File);
    }
  }
  // The lines are split in memory; a scratch file an older run left behind goes.
  DeleteGameFile(run.Files, FindGameFile(run.Files, GamePath(run, "OXMESS.TMP")));
}

void ExecuteCommand(RunState& run, std::string& messageText, const std::string& keyword, std::string& argumentText,
                    int player) {
  ExecuteKnownCommand(run, messageText, FindCommand(keyword), keyword, argumentText, player);
}

namespace {

// ExecuteCommand with the keyword's entry already found (nullptr: none).
void ExecuteKnownCommand(RunState& run, std::string& messageText, const CommandKeyword* command,
                         const std::string& keyword, std::string& argumentText, int player) {
  // The fault boundary of one command: what it wrote before the fault stays written.
  try {
    // 1. In step-by-step mode the game master decides (the question's text is only
    //    built then).
    if (run.StepMode && !ConfirmAction(run, kConfirmCommand, player, 0, 0, 0, 0, keyword + " " + argumentText)) {
      Refuse(run, Reason::Declined);
      return;
    }
    // 2. The family of the keyword. The other commands' families are not part of the add-on yet:
    //    their keywords are known, so they are not answered as unknown, and do nothing.
    if (command == nullptr) return;
    switch (command->Id) {
      case Command::Extern:
        AppendExternLine(run, argumentText, player);
        Done(run, Did::ExternPassedOn);
        break;
      case Command::Allies: AlliesCommand(run, keyword, argumentText, player); break;
      case Command::Config: SendConfigReport(run, player); break;
      case Command::Racename: RaceNameCommand(run, keyword, argumentText, player); break;
      case Command::Message:
      case Command::Rumour: RelayMessage(run, messageText, keyword, argumentText, player); break;
      case Command::Remote: RemoteCommand(run, keyword, argumentText, player); break;
      case Command::Refit: RefitCommand(run, keyword, argumentText, player); break;
      case Command::Detonate: DetonateCommand(run, keyword, argumentText, player); break;
      case Command::BaseLay:
      case Command::BaseLayIn:
      case Command::BaseScoop:
      case Command::BaseSweep: BaseMineCommand(run, keyword, argumentText, player); break;
      case Command::Give: GiveCommand(run, keyword, argumentText, player); break;
      case Command::AutoTax: AutoTaxCommand(run, keyword, argumentText, player); break;
      case Command::ExtMission: ExtMissionCommand(run, keyword, argumentText, player); break;
      case Command::Waypoint: WaypointCommand(run, keyword, argumentText, player); break;
      case Command::Jettison: JettisonCommand(run, keyword, argumentText, player); break;
      case Command::Fix: FixCommand(run, keyword, argumentText, player); break;
      case Command::Dump: DumpCommand(run, keyword, argumentText, player); break;
      case Command::SendMc: SendMcCommand(run, keyword, argumentText, player); break;
      default: break;
    }
    Executed(run);
  } catch (const Fault& fault) {
    // 3. The fault is logged with the command's keyword.
    Failed(run, fault.Code);
    ReportError(run, kErrorCommand, fault.Code, 0, 0, 0, keyword);
  }
}

}  // namespace

std::vector<std::string> SplitMessageLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\r', start);
    if (end == std::string::npos) break;
    lines.emplace_back(text, start, end - start);
    start = end + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  lines.emplace_back(text, start);
  return lines;
}

int HeaderRace(char digit) {
  if (digit >= '1' && digit <= '9') return digit - '0';
  if (digit == 'A') return 10;
  if (digit == 'B') return 11;
  return 0;
}

}  // namespace ox
