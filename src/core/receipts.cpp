/*
 * Keeps one entry per command line and turns the entries into messages to the players. Lines are
 * entered first, then one is made current while it is carried out, and the outcome calls all go
 * through Decide to that current entry. At the end SettleReceipts gives the undecided lines a
 * reason, and SendCommandReceipts sorts the entries, packs them per player and queues them. The
 * book in the run is the only state shared between these steps.
 */
#include "core/receipts.h"

#include <algorithm>

#include "core/messages.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "platform/fault.h"

namespace ox {
namespace {

// The pointer goes into the Entries vector, so it must not be kept across EnterCommandLines, which
// can move the entries.
ReceiptEntry* CurrentEntry(RunState& run) {
  ReceiptBook& book = run.Receipts;
  if (book.Current < 0 || static_cast<size_t>(book.Current) >= book.Entries.size()) return nullptr;
  return &book.Entries[static_cast<size_t>(book.Current)];
}

void Decide(RunState& run, Outcome result, int textNumber, std::vector<std::string> values, bool overrides = false) {
  ReceiptEntry* entry = CurrentEntry(run);
  // The first outcome stays: after Refuse, the later Executed for the same line changes nothing.
  // Only Failed passes overrides.
  if (entry == nullptr || (entry->Result != Outcome::Pending && !overrides)) return;
  entry->Result = result;
  entry->TextNumber = textNumber;
  entry->Values = std::move(values);
}

// A text with its %1, %2, ... filled in; a mark without a value is left out.
std::string Filled(const std::string& text, const std::vector<std::string>& values) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A mark has one digit, so %10 is read as %1 followed by a 0. Values go straight to the output
    // and are not searched for marks themselves.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto k = static_cast<size_t>(text[i + 1] - '1');
      if (k < values.size()) out += values[k];
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// The command line as the receipt shows it: one line, at most the width of the
// players' message window.
std::string EchoedLine(RunState& run, const ReceiptEntry& entry) {
  std::string line = entry.Source.GameMaster ? PlayerText(run, kReceiptGameMaster) : std::string();
  line += entry.Text;
  // The test is made unsigned because a char of 128 or more can be negative and would otherwise be
  // blanked too.
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  // A line of 40 characters stays whole; one of 41 keeps its first 37 and gets three dots.
  if (line.size() > kReceiptLineWidth) line = line.substr(0, kReceiptLineWidth - 3) + "...";
  return line;
}

// Lines of a text as the message shows them (CR and CR LF both end a line).
int LineCount(const std::string& text) {
  int lines = 1;
  // A LF directly after a CR is not counted again, so "a", CR LF, "b" gives 2. An empty text
  // counts as one line.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) ++lines;
  return lines;
}

struct Part {
  std::string Body;
  int Lines = 0;
};

// The blocks (a command line and its outcome) packed into messages of at most
// kReceiptLines lines and kReceiptBytes bytes; headerLines and headerBytes are what each
// message's own head takes.
std::vector<Part> Packed(const std::vector<std::string>& blocks, int headerLines, size_t headerBytes) {
  std::vector<Part> parts(1);
  for (const std::string& block : blocks) {
    const int lines = LineCount(block);
    Part& last = parts.back();
    const bool fits = headerLines + last.Lines + lines <= kReceiptLines &&
                      headerBytes + last.Body.size() + block.size() + 1 <= static_cast<size_t>(kReceiptBytes);
    // A block too large for any message goes into a still empty part and exceeds the limit there,
    // since blocks are never split and an empty part would be sent as a bare header.
    if (!fits && last.Lines > 0) parts.emplace_back();
    // Fetched again because emplace_back can move the parts and leave the reference last dangling.
    Part& into = parts.back();
    into.Body += (into.Lines > 0 ? kCr : std::string()) + block;
    into.Lines += lines;
  }
  return parts;
}

void SendReceiptTo(RunState& run, int player, const std::vector<const ReceiptEntry*>& entries) {
  std::vector<std::string> blocks;
  for (const ReceiptEntry* e : entries) blocks.push_back(EchoedLine(run, *e) + kCr + OutcomeText(run, *e));
  const std::string title = PlayerText(run, kReceiptTitle);
  // The header QueueMessage puts in front of the text takes room in the message as well.
  const size_t tagBytes = 8;  // "(-a0003)"
  // One message if all fits; else every part says which it is.
  std::vector<Part> parts = Packed(blocks, LineCount(title) + 1, tagBytes + title.size() + 1);
  const bool several = parts.size() > 1;
  if (several) {
    // The part line is measured with two-digit numbers because the real count is known only after
    // packing. The blocks are then packed anew, as the longer head leaves less room for them.
    const std::string partLine = Filled(PlayerText(run, kReceiptPart), {"99", "99"});
    parts = Packed(blocks, LineCount(title) + LineCount(partLine) + 1, tagBytes + title.size() + partLine.size() + 2);
  }
  const std::string count = PlainText(static_cast<long long>(parts.size()));
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string text = title + kCr;
    if (several) text += Filled(PlayerText(run, kReceiptPart), {PlainText(static_cast<long long>(i + 1)), count}) + kCr;
    text += kCr + parts[i].Body;
    QueueMessage(run, player, "a0", player, text);
  }
}

}  // namespace

bool CollectsReceipts(const RunState& run, const CommandSource& source) { return run.Receipts.On || source.GameMaster; }

void EnterCommandLines(RunState& run, const CommandSource& source, int player,
                       const std::vector<std::pair<int, std::string>>& lines) {
  ReceiptBook& book = run.Receipts;
  // The source is marked as entered only when it is collected, and a second scan of the same
  // message adds no duplicate entries.
  if (!CollectsReceipts(run, source) || !book.Entered.insert(source).second) return;
  for (const auto& [line, text] : lines) {
    // The size before push_back is the new entry's index. An index stays valid when the vector
    // grows.
    book.ByLine[{source, line}] = book.Entries.size();
    ReceiptEntry entry;
    entry.Player = player;
    entry.Source = source;
    entry.Line = line;
    entry.Text = text;
    book.Entries.push_back(std::move(entry));
  }
}

long MakeLineCurrent(RunState& run, const CommandSource& source, int line) {
  ReceiptBook& book = run.Receipts;
  const long previous = book.Current;
  const auto found = book.ByLine.find({source, line});
  // With -1 for a line that was not entered, the outcome calls that follow do nothing.
  book.Current = found == book.ByLine.end() ? -1 : static_cast<long>(found->second);
  return previous;
}

// Takes the value MakeLineCurrent returned, so a line handled inside another gives the outer one
// back its place.
void EndCurrentLine(RunState& run, long previous) { run.Receipts.Current = previous; }

void NoteRelayed(RunState& run, const CommandSource& source, int line) {
  // emplace keeps the first relay line noted for a message; a later one does not move it.
  if (CollectsReceipts(run, source)) run.Receipts.RelayedAt.emplace(source, line);
}

void Refuse(RunState& run, Reason why) { Decide(run, Outcome::Refused, static_cast<int>(why), {}); }

void Done(RunState& run, Did what, long long a, long long b, long long c) {
  if (CurrentEntry(run) == nullptr) return;
  // All three numbers are passed each time; those the text has no mark for do not appear.
  Decide(run, Outcome::Done, static_cast<int>(what), {PlainText(a), PlainText(b), PlainText(c)});
}

void DoneWithText(RunState& run, Did what, const std::string& value) {
  Decide(run, Outcome::Done, static_cast<int>(what), {value});
}

void NotACommand(RunState& run) { Decide(run, Outcome::NotACommand, 0, {}); }

// Overrides even a line already done. TextNumber holds the fault code here, not the number of a
// text, so OutcomeText uses the fixed failure text.
void Failed(RunState& run, int faultCode) { Decide(run, Outcome::Failed, faultCode, {PlainText(faultCode)}, true); }

// Text number 0 makes OutcomeText say only that the line is done. It has to come after the line's
// own checks, or it would take the place of their outcome.
void Executed(RunState& run) { Decide(run, Outcome::Done, 0, {}); }

std::string OutcomeText(RunState& run, const ReceiptEntry& entry) {
  switch (entry.Result) {
    case Outcome::Done:
      if (entry.TextNumber == 0) return PlayerText(run, kReceiptDoneBare);
      if (entry.TextNumber == static_cast<int>(Did::AlliesNow) && (entry.Values.empty() || entry.Values[0].empty()))
        return PlayerText(run, kReceiptDone) +
               Filled(PlayerText(run, entry.TextNumber), {PlayerText(run, kReceiptNoAllies)});
      return PlayerText(run, kReceiptDone) + Filled(PlayerText(run, entry.TextNumber), entry.Values);
    case Outcome::Refused:
      return PlayerText(run, kReceiptRefused) + Filled(PlayerText(run, entry.TextNumber), entry.Values);
    case Outcome::NotACommand: return PlayerText(run, kReceiptNotACommand);
    case Outcome::NotCarriedOut:
      return PlayerText(run, kReceiptNotCarriedOut) + Filled(PlayerText(run, entry.TextNumber), entry.Values);
    case Outcome::Failed: return Filled(PlayerText(run, kReceiptFailed), entry.Values);
    case Outcome::Pending: break;
  }
  // An entry asked for before SettleReceipts reads as one that was never read.
  return PlayerText(run, kReceiptNotCarriedOut) + PlayerText(run, static_cast<int>(Reason::NotRead));
}

void SettleReceipts(RunState& run) {
  ReceiptBook& book = run.Receipts;
  for (ReceiptEntry& e : book.Entries) {
    if (e.Result != Outcome::Pending) continue;
    e.Result = Outcome::NotCarriedOut;
    const auto relayed = book.RelayedAt.find(e.Source);
    if (relayed == book.RelayedAt.end())
      e.TextNumber = static_cast<int>(Reason::NotRead);
    else
      e.TextNumber = static_cast<int>(e.Line > relayed->second ? Reason::InRelayedText : Reason::MessageWithdrawn);
  }
}

void SendCommandReceipts(RunState& run) {
  // The game master's lines can be in the book while receipts are off; they are then neither
  // settled nor sent here.
  if (!run.Receipts.On) return;
  SettleReceipts(run);
  std::vector<const ReceiptEntry*> ordered;
  for (const ReceiptEntry& e : run.Receipts.Entries) ordered.push_back(&e);
  std::stable_sort(ordered.begin(), ordered.end(), [](const ReceiptEntry* a, const ReceiptEntry* b) {
    // Message numbers order the players' lines, and the game master's come last because false
    // sorts before true.
    return std::tie(a->Source, a->Line) < std::tie(b->Source, b->Line);
  });
  for (int player = 1; player <= kPlayers; ++player) {
    std::vector<const ReceiptEntry*> his;
    for (const ReceiptEntry* e : ordered)
      if (e->Player == player) his.push_back(e);
    if (his.empty()) continue;
    // Each player's receipt is a fault boundary: a queue that takes no more is logged.
    try {
      // Parts queued before a fault stay in the queue, the player's remaining parts are dropped,
      // and the loop goes on with the next player.
      SendReceiptTo(run, player, his);
    } catch (const Fault& fault) {
      ReportError(run, kErrorCommandMessage, fault.Code, 0, 0, 0);
    }
  }
}

}  // namespace ox
