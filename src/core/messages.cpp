#include "core/messages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "core/log.h"
#include "core/receipts.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "platform/binfile.h"
#include "platform/check_sum.h"
#include "platform/clock.h"
#include "platform/fault.h"
#include "platform/file_journal.h"

namespace ox {
namespace {

// MESSPNT.TMP: the count word, then 8 bytes per message k (from 1).
constexpr int kIndexEntrySize = 8;
constexpr int64_t EntryOffset(int k) { return 2 + int64_t{kIndexEntrySize} * (k - 1); }
constexpr int kRecipientAt = 0;  // within an entry: recipient (word)
constexpr int kPositionAt = 2;   // position in MESS.TMP from 1 (long)
constexpr int kLengthAt = 6;     // length in bytes (word)

constexpr int kTextShift = 13;       // MESS.TMP stores every character as its code + 13
constexpr int kHighestStored = 254;  // a character that would be stored above this becomes a blank

// How MESS.TMP stores each character: its code + 13; one that would be stored above
// 254 becomes a blank. Written as a plain select so that the compiler does many
// characters at once.
constexpr uint8_t StoredChar(uint8_t code) {
  return static_cast<uint8_t>(code > kHighestStored - kTextShift ? ' ' + kTextShift : code + kTextShift);
}

// Blocks of 16 characters first: the compiler does each block at once.
constexpr size_t kBlock = 16;

// The rest after the blocks goes through one block of its own.
void EncodeBlocks(const uint8_t* __restrict in, uint8_t* __restrict out, size_t size) {
  size_t i = 0;
  for (; i + kBlock <= size; i += kBlock)
    for (size_t j = 0; j < kBlock; ++j) out[i + j] = StoredChar(in[i + j]);
  if (i == size) return;
  uint8_t block[kBlock] = {};
  std::memcpy(block, in + i, size - i);
  for (size_t j = 0; j < kBlock; ++j) block[j] = StoredChar(block[j]);
  std::memcpy(out + i, block, size - i);
}

void EncodeMessageText(std::string_view text, uint8_t* out) {
  EncodeBlocks(reinterpret_cast<const uint8_t*>(text.data()), out, text.size());
}

void DecodeBlocks(const uint8_t* __restrict in, uint8_t* __restrict out, size_t size) {
  size_t i = 0;
  for (; i + kBlock <= size; i += kBlock)
    for (size_t j = 0; j < kBlock; ++j) out[i + j] = static_cast<uint8_t>(DecodedMessageChar(in[i + j]));
  if (i == size) return;
  uint8_t block[kBlock] = {};
  std::memcpy(block, in + i, size - i);
  for (size_t j = 0; j < kBlock; ++j) block[j] = static_cast<uint8_t>(DecodedMessageChar(block[j]));
  std::memcpy(out + i, block, size - i);
}

// The header number: no sign blank, zeros on the left up to three characters.
// Written at out (room for 6 characters); returns the end.
char* PutHeaderNumber(char* out, int16_t number) {
  char digits[8];
  const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  for (auto length = end - digits; length < 3; ++length) *out++ = '0';
  for (const char* d = digits; d != end; ++d) *out++ = *d;
  return out;
}

// The message count of MESSPNT.TMP. A negative count is a broken index: the fault
// leaves both files as they are.
int16_t MessageCount(GameFiles& files, GameFileId index) {
  uint8_t word[2];
  ReadGameBytes(files, index, 0, word, sizeof word);
  const int16_t count = GetWord(word);
  if (count < 0) RaiseFault(kFaultFileAccess, "negative message count " + std::to_string(count) + " in MESSPNT.TMP");
  return count;
}

std::string Text(RunState& run, int n) { return ConsoleText(run, n); }

// The context of an error line; empty for a kind outside it.
std::string ErrorContext(RunState& run, int kind, long a, long b, long c, const std::string& text) {
  const std::string A = SignedText(a), B = SignedText(b), C = SignedText(c);
  switch (kind) {
    case 1: return Text(run, 273) + A + Text(run, 263) + B;
    case 2: return Text(run, 274) + A + Text(run, 263) + B + Text(run, 264) + C;
    case 3:
    case 4:
    case 5: return Text(run, 272 + kind) + A + Text(run, 265) + B + Text(run, 263) + C;
    case 6: return Text(run, 278) + A + Text(run, 266) + B + Text(run, 267) + C;
    case 7:
    case 8:
    case 10:
    case 11:
    case 17:
    case 19: return Text(run, 272 + kind) + A;
    case 9:
    case 12: return Text(run, 272 + kind) + A + Text(run, 265) + B;
    case 13:
    case 14: return Text(run, 272 + kind) + A + Text(run, 263) + B + Text(run, 268) + C;
    case 15: return Text(run, 287) + A + Text(run, 269) + B + Text(run, 270);
    case 16: return Text(run, 288) + text;
    case 18: return Text(run, 290);
    case 20:
    case 21:
    case 22: {
      // " Ship" (266) when c = 0, " Planet" (267) when c = 1; nothing for any other c.
      const std::string by = (c == 0 || c == 1) ? Text(run, 266 + static_cast<int>(c)) : std::string();
      return Text(run, 272 + kind) + A + by + B;
    }
    case 23: return Text(run, 295) + A + Text(run, 266) + B + Text(run, 271) + C;
    case 24: return Text(run, 295) + A + Text(run, 266) + B + " " + Text(run, 73) + C;
    // The turn reports without a kind of their own: starfleet summary (player),
    // build queue (base), alliance report (player).
    case 25:
    case 26:
    case 27: return Text(run, 272 + kind) + A;
    // The native services: planet, owner and happiness.
    case 28:
    case 29:
    case 30: return Text(run, 202 + kind - 28) + A + Text(run, 263) + B + Text(run, 264) + C;
    case 31: return Text(run, 205);  // the exploration maps
    case 32: return Text(run, 304) + text;
    default: return {};
  }
}

}  // namespace

void QueueMessage(RunState& run, int recipient, const std::string& tag, int number, const std::string& text) {
  // 1. Only players 1..11 get messages.
  if (recipient < 1 || recipient > kPlayers) return;
  // 2. The header, when there is a tag; the body is the header and the text.
  char header[16];  // "(-", two tag characters, up to six of the number, ")"
  size_t headerSize = 0;
  if (!tag.empty()) {
    char* at = header;
    *at++ = '(';
    *at++ = '-';
    for (size_t c = 0; c < 2 && c < tag.size(); ++c) *at++ = tag[c];
    at = PutHeaderNumber(at, CheckedWord(number));
    *at++ = ')';
    headerSize = static_cast<size_t>(at - header);
  }
  const int16_t length = CheckedWord(static_cast<long long>(headerSize + text.size()));

  // 3. The count N, and N + 1 (a full 16-bit count raises the overflow fault).
  GameFiles& files = run.Files;
  const GameFileId index = KnownFileId(run, kMessageIndexFile);
  const int16_t count = MessageCount(files, index);
  const int16_t newCount = CheckedWord(count + 1);

  // 4. The new text goes right after message N's (an index beyond its file reads zeros).
  int32_t position = 1;
  if (count >= 1) {
    uint8_t last[kIndexEntrySize];
    ReadGameBytes(files, index, EntryOffset(count), last, sizeof last);
    const int16_t lastLength = GetWord(last + kLengthAt);
    // A negative length would put the new text over the texts of the messages before it.
    if (lastLength < 0)
      RaiseFault(kFaultFileAccess,
                 "message " + std::to_string(count) + " of MESSPNT.TMP has the length " + std::to_string(lastLength));
    position = CheckedLong(int64_t{GetLong(last + kPositionAt)} + lastLength);
    if (position < 1)
      RaiseFault(kFaultFileAccess, "message " + std::to_string(count) + " of MESSPNT.TMP ends before position 1");
  }
  CheckedLong(int64_t{position} + length);  // where the next message would start

  // 6. Encode the body.
  std::vector<uint8_t> stored(headerSize + text.size());
  for (size_t c = 0; c < headerSize; ++c) stored[c] = StoredChar(static_cast<uint8_t>(header[c]));
  EncodeMessageText(text, stored.data() + headerSize);

  // 7, 5, 3. The text first, then its entry, then the count, so that a failing write
  // never leaves an entry pointing at text that is not there.
  WriteGameBytes(files, KnownFileId(run, kMessageTextFile), int64_t{position} - 1, stored.data(), stored.size());
  uint8_t entry[kIndexEntrySize];
  PutWord(entry + kRecipientAt, static_cast<int16_t>(recipient));
  PutLong(entry + kPositionAt, position);
  PutWord(entry + kLengthAt, length);
  WriteGameBytes(files, index, EntryOffset(newCount), entry, sizeof entry);
  uint8_t word[2];
  PutWord(word, newCount);
  WriteGameBytes(files, index, 0, word, sizeof word);
  run.Once.OwnMessages.push_back(newCount);
}

int QueuedMessageCount(RunState& run) {
  const std::string indexPath = GamePath(run, "MESSPNT.TMP");
  return std::max<int>(0, ReadGameWord(run.Files, FindGameFile(run.Files, indexPath), 0));
}

bool MessageQueueExists(RunState& run) { return GamePathExists(run.Files, GamePath(run, "MESSPNT.TMP")); }

MessageQueue OpenMessageQueue(RunState& run) {
  MessageQueue queue;
  queue.Files = &run.Files;
  queue.Index = FindGameFile(run.Files, GamePath(run, "MESSPNT.TMP"));
  queue.Texts = FindGameFile(run.Files, GamePath(run, "MESS.TMP"));
  queue.Count = ReadGameWord(run.Files, queue.Index, 0);
  return queue;
}

void CloseMessageQueue(MessageQueue& queue) { queue.Files = nullptr; }

std::string ReadQueuedMessage(MessageQueue& queue, int k, int16_t& recipient) {
  return DecodeMessageText(ReadQueuedStoredText(queue, k, recipient));
}

namespace {

// Where message k's text stands in MESS.TMP, by its index entry; a fault when the entry
// cannot name a place there. The recipient is given back too.
void ReadQueuedEntry(MessageQueue& queue, int k, int16_t& recipient, int32_t& position, int16_t& length) {
  uint8_t entry[kIndexEntrySize];
  ReadGameBytes(*queue.Files, queue.Index, EntryOffset(k), entry, sizeof entry);
  recipient = GetWord(entry + kRecipientAt);
  position = GetLong(entry + kPositionAt);
  length = GetWord(entry + kLengthAt);
  if (length < 0 || (length > 0 && position < 1))
    RaiseFault(kFaultFileAccess, "message " + std::to_string(k) + " of MESSPNT.TMP lies outside MESS.TMP");
}

}  // namespace

std::vector<uint8_t> ReadQueuedStoredText(MessageQueue& queue, int k, int16_t& recipient) {
  int32_t position = 0;
  int16_t length = 0;
  ReadQueuedEntry(queue, k, recipient, position, length);
  std::vector<uint8_t> stored(static_cast<size_t>(length));
  if (length > 0) ReadGameBytes(*queue.Files, queue.Texts, int64_t{position} - 1, stored.data(), stored.size());
  return stored;
}

std::span<const uint8_t> ViewQueuedStoredText(MessageQueue& queue, int k, int16_t& recipient,
                                              std::vector<uint8_t>& buffer) {
  int32_t position = 0;
  int16_t length = 0;
  ReadQueuedEntry(queue, k, recipient, position, length);
  if (length == 0) return {};
  const auto offset = static_cast<size_t>(position - 1);
  const auto size = static_cast<size_t>(length);
  const std::vector<uint8_t>& texts = GameFileBytes(*queue.Files, queue.Texts);
  if (offset + size <= texts.size()) return {texts.data() + offset, size};
  // A text that runs past the end of MESS.TMP: the bytes past it read as zeros.
  buffer.assign(size, 0);
  ReadGameBytes(*queue.Files, queue.Texts, int64_t{position} - 1, buffer.data(), size);
  return buffer;
}

std::string DecodeMessageText(std::span<const uint8_t> stored) {
  std::string text(stored.size(), '\0');
  static_assert(DecodedMessageChar(kTextShift + 'A') == 'A' && DecodedMessageChar(kTextShift) == kTextShift);
  DecodeBlocks(stored.data(), reinterpret_cast<uint8_t*>(text.data()), stored.size());
  return text;
}

void WithdrawQueuedMessage(MessageQueue& queue, int k) {
  uint8_t word[2];
  PutWord(word, kWithdrawnRecipient);
  WriteGameBytes(*queue.Files, queue.Index, EntryOffset(k) + kRecipientAt, word, sizeof word);
}

void DumpCommandMessages(RunState& run) {
  // 1.
  LogLine(run, ConsoleText(run, 206));
  const GameFileId index = FindGameFile(run.Files, GamePath(run, "MESSPNT.TMP"));
  const int16_t count = MessageCount(run.Files, index);
  std::vector<uint8_t> entries(size_t{kIndexEntrySize} * static_cast<size_t>(count));
  if (!entries.empty()) ReadGameBytes(run.Files, index, EntryOffset(1), entries.data(), entries.size());

  // 2.-3. The count, then every entry not withdrawn, in order.
  std::vector<uint8_t> kept(2, 0);
  int16_t keptCount = 0;
  // The add-on's messages where they stand after the compaction: the noted ones (rising,
  // as IsOwnMessage reads them) are walked alongside the index; next is the first noted
  // one not behind entry k.
  std::vector<int> own;
  const std::vector<int>& noted = run.Once.OwnMessages;
  size_t next = 0;
  kept.reserve(kept.size() + entries.size());
  for (int k = 0; k < count; ++k) {
    const uint8_t* entry = entries.data() + size_t{kIndexEntrySize} * static_cast<size_t>(k);
    while (next < noted.size() && noted[next] < k + 1) ++next;
    if (GetWord(entry + kRecipientAt) == kWithdrawnRecipient) continue;
    kept.insert(kept.end(), entry, entry + kIndexEntrySize);
    ++keptCount;
    if (next < noted.size() && noted[next] == k + 1) own.push_back(keptCount);
  }
  PutWord(kept.data(), keptCount);

  // 4. The compacted index replaces the old one in one step, keeping its name (the
  //    host's own MESSPNT.DEL step would leave no index at all if the run stopped
  //    between deleting and renaming). MESS.TMP is not touched.
  ReplaceGameFile(run.Files, index, kept);
  run.Once.OwnMessages = std::move(own);
  DeleteGameFile(run.Files, FindGameFile(run.Files, GamePath(run, "MESSPNT.DEL")));  // one an older run left
}

GameFileId OwnMessagesNote(RunState& run) {
  const std::string folder = JournalFolder(run.Files);
  return folder.empty() ? -1 : FindGameFile(run.Files, folder + "QUEUE");
}

namespace {

// The note of the add-on's own messages, in the hidden folder of the locked game folder
// (none while no folder is locked):
//   0  8 bytes  "OXOWNMSG"
//   8  16-bit   N, the messages of the queue the note speaks of (its first N)
//  10  64-bit   check sum of their index entries and of MESS.TMP up to their last text
//  18  16-bit   M, then M 16-bit positions (1..N, rising): the add-on's messages
constexpr char kOwnMessagesMagic[] = "OXOWNMSG";
constexpr size_t kOwnMessagesHead = 20;

// The first count messages of the queue: their index entries and every byte of MESS.TMP
// up to the end of the furthest of their texts, as one check sum.
// False when the index does not hold that many entries.
bool QueueCheckSum(RunState& run, int count, uint64_t& sum) {
  const std::vector<uint8_t>& index = GameFileBytes(run.Files, KnownFileId(run, kMessageIndexFile));
  const size_t indexEnd = static_cast<size_t>(EntryOffset(count + 1));
  if (count < 0 || index.size() < indexEnd) return false;
  int64_t textEnd = 0;
  for (int k = 1; k <= count; ++k) {
    const uint8_t* entry = index.data() + EntryOffset(k);
    const int64_t end = int64_t{GetLong(entry + kPositionAt)} - 1 + GetWord(entry + kLengthAt);
    textEnd = std::max(textEnd, end);
  }
  // The index's entries and the texts, each summed (the index before the texts are
  // fetched, which may move it), then the two sums together.
  const size_t indexStart = static_cast<size_t>(EntryOffset(1));
  const uint64_t indexSum = HashWords(index.data() + indexStart, indexEnd - indexStart);
  const std::vector<uint8_t>& texts = GameFileBytes(run.Files, KnownFileId(run, kMessageTextFile));
  if (static_cast<int64_t>(texts.size()) < textEnd) return false;
  const uint64_t sums[2] = {indexSum, HashWords(texts.data(), static_cast<size_t>(textEnd))};
  uint8_t both[16];
  for (size_t b = 0; b < 16; ++b) both[b] = static_cast<uint8_t>(sums[b / 8] >> (8 * (b % 8)));
  sum = HashWords(both, sizeof both);
  return true;
}

}  // namespace

bool IsOwnMessage(const RunState& run, int k) {
  return std::binary_search(run.Once.OwnMessages.begin(), run.Once.OwnMessages.end(), k);
}

void FindOwnMessagesLeftQueued(RunState& run) {
  run.Once.OwnMessages.clear();
  const GameFileId note = OwnMessagesNote(run);
  if (note < 0 || !GameFileExists(run.Files, note)) return;
  const std::vector<uint8_t> bytes = GameFileBytes(run.Files, note);
  if (bytes.size() < kOwnMessagesHead || !std::equal(bytes.begin(), bytes.begin() + 8, kOwnMessagesMagic)) return;
  const int count = GetWord(bytes.data() + 8);
  uint64_t noted = 0;
  for (int b = 0; b < 8; ++b) noted |= uint64_t{bytes[10 + static_cast<size_t>(b)]} << (8 * b);
  const int positions = GetWord(bytes.data() + 18);
  if (positions < 0 || bytes.size() != kOwnMessagesHead + 2 * static_cast<size_t>(positions)) return;
  uint64_t now = 0;
  if (!QueueCheckSum(run, count, now) || now != noted) return;  // the host has run since: a new turn
  std::vector<int> own;
  for (int i = 0; i < positions; ++i) {
    const int k = GetWord(bytes.data() + kOwnMessagesHead + 2 * static_cast<size_t>(i));
    if (k < 1 || k > count || (!own.empty() && k <= own.back())) return;
    own.push_back(k);
  }
  run.Once.OwnMessages = std::move(own);
}

void NoteOwnMessages(RunState& run) {
  const GameFileId note = OwnMessagesNote(run);
  if (note < 0) return;
  const int count = QueuedMessageCount(run);
  uint64_t sum = 0;
  if (!QueueCheckSum(run, count, sum)) {
    DeleteGameFile(run.Files, note);
    return;
  }
  std::vector<uint8_t> bytes(kOwnMessagesHead, 0);
  std::copy(kOwnMessagesMagic, kOwnMessagesMagic + 8, bytes.begin());
  PutWord(bytes.data() + 8, static_cast<int16_t>(count));
  for (int b = 0; b < 8; ++b) bytes[10 + static_cast<size_t>(b)] = static_cast<uint8_t>(sum >> (8 * b));
  std::vector<int> own;
  for (const int k : run.Once.OwnMessages)
    if (k <= count) own.push_back(k);
  PutWord(bytes.data() + 18, static_cast<int16_t>(own.size()));
  for (const int k : own) {
    uint8_t word[2];
    PutWord(word, static_cast<int16_t>(k));
    bytes.insert(bytes.end(), word, word + 2);
  }
  ReplaceGameFile(run.Files, note, bytes);
}

void OpenErrorLog(RunState& run, const std::string& versionText) {
  const std::string major = versionText.substr(0, 4);
  const std::string build = versionText.size() >= 3 ? versionText.substr(versionText.size() - 3) : versionText;
  WriteGameTextLines(run.Files, FindGameFile(run.Files, GamePath(run, "ORBIXERR.LOG")),
                     {
                         "%%%%%%% Orbitax SE " + major + " build " + build + " - Error Log %%%%%%%",
                         std::string(55, '='),
                         ConsoleText(run, 251) + DateText() + "  " + TimeText(),
                         ConsoleText(run, 252) + CurrentFolderText(),
                         ConsoleText(run, 253) + run.GameFolder,
                     });
}

void ReportError(RunState& run, ErrorKind kind, int faultCode, long a, long b, long c, const std::string& text) {
  const std::string line =
      ConsoleText(run, 272) + SignedText(faultCode) + " in " + ErrorContext(run, kind, a, b, c, text);
  AppendGameTextLine(run.Files, KnownFileId(run, kErrorLogFile), line);
  if (run.ErrorCount < std::numeric_limits<int32_t>::max()) ++run.ErrorCount;
  // The screen and HOST.LOG get the line with what the fault says about its cause.
  const std::string cause = CauseOfFaultInHand(faultCode);
  LogDiagnostic(run, cause.empty() ? line : line + " (" + cause + ")");
}

void UnknownCommand(RunState& run, long player, const std::string& commandText) {
  const int recipient = (player >= 1 && player <= kPlayers) ? static_cast<int>(player) : 0;  // anyone else gets nothing
  NotACommand(run);
  if (recipient == 0) return;
  const auto p = static_cast<size_t>(recipient);
  if (run.Once.UnknownAnswered[p] >= kUnknownRepliesAnswered) {
    ++run.Once.UnknownNotAnswered[p];
    return;
  }
  ++run.Once.UnknownAnswered[p];
  QueueMessage(run, recipient, "a0", 0, ConsoleText(run, 261) + ConsoleText(run, 262) + commandText);
}

void SendUnknownCommandCount(RunState& run) {
  for (int p = 1; p <= kPlayers; ++p) {
    const int rest = run.Once.UnknownNotAnswered[static_cast<size_t>(p)];
    if (rest <= 0) continue;
    QueueMessage(run, p, "a0", 0,
                 ConsoleText(run, 261) + PlainText(rest) + " more lines were not understood (only the first " +
                     PlainText(kUnknownRepliesAnswered) + " are answered in a turn).");
    run.Once.UnknownNotAnswered[static_cast<size_t>(p)] = 0;
  }
}

}  // namespace ox
