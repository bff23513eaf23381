/*
 * Drives the message queue and the error log against real files in temporary folders, then reads
 * the files back byte by byte or as parsed entries. MESSPNT.TMP holds a 16-bit count and 8-byte
 * entries of recipient, position and length; MESS.TMP holds the texts, each character raised by
 * 13. Positions count from 1, and a new text goes where the last entry ends. The fault tests also
 * check that a refused call leaves the files as they were. Most cases use a folder of their own,
 * so counts start from a known state.
 */
#include "core/messages.h"

#include <gtest/gtest.h>

#include "core/fixture.h"
#include "core/run_state.h"
#include "platform/fault.h"
#include "support/console_capture.h"

namespace ox {
namespace {

using namespace fixture;

// The fault code an operation raises; 0 when it raises none.
template <class F>
int FaultOf(F operation) {
  // Only Fault is caught; any other exception escapes and fails the test.
  try {
    operation();
  } catch (const Fault& f) {
    return f.Code;
  }
  return 0;
}

// The stored form of a text: 'H' (72) becomes 85. It holds for codes up to 241; above that
// QueueMessage stores a blank, which this helper does not imitate.
std::vector<uint8_t> Stored(const std::string& text) {
  std::vector<uint8_t> out;
  for (char c : text) out.push_back(static_cast<uint8_t>(static_cast<unsigned char>(c) + 13));
  return out;
}

// ---------------------------------------------------------------------------
// QueueMessage.
// ---------------------------------------------------------------------------

TEST(QueueMessage, FirstMessageIntoAMissingQueue) {
  TempFolder folder;
  RunState run = RunIn(folder);
  QueueMessage(run, 3, "g0", 7, "Hello\rplayer");
  const auto queue = ReadQueue(folder);
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].Recipient, 3);
  EXPECT_EQ(queue[0].Position, 1);
  // The header counts towards the length: 8 characters of (-g0007) and 12 of the body.
  EXPECT_EQ(queue[0].Length, 20);
  EXPECT_EQ(queue[0].Text, "(-g0007)Hello\rplayer");
  EXPECT_EQ(ReadBytes(folder.File("MESS.TMP")), Stored("(-g0007)Hello\rplayer"));
  // The count word plus one entry.
  EXPECT_EQ(Length(folder.File("MESSPNT.TMP")), 2 + 8);
}

TEST(QueueMessage, AppendsAfterTheLastMessage) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // The texts have 10 and 6 characters, so they lie at positions 1 and 11 and the next free
  // position is 17.
  WriteQueue(folder, {{4, "first text"}, {11, "second"}});
  const std::vector<uint8_t> textsBefore = ReadBytes(folder.File("MESS.TMP"));
  QueueMessage(run, 2, "m0", 123, "laid");
  QueueMessage(run, 11, "", 5, "plain");
  const auto queue = ReadQueue(folder);
  ASSERT_EQ(queue.size(), 4u);
  EXPECT_EQ(queue[0].Text, "first text");
  EXPECT_EQ(queue[1].Position, 11);
  EXPECT_EQ(queue[2].Recipient, 2);
  EXPECT_EQ(queue[2].Position, 17);
  EXPECT_EQ(queue[2].Text, "(-m0123)laid");
  // The text before it has 12 characters, 8 of them header, so this one starts at 29.
  EXPECT_EQ(queue[3].Position, 17 + 12);
  EXPECT_EQ(queue[3].Length, 5);
  EXPECT_EQ(queue[3].Text, "plain");  // no tag: no header
  const std::vector<uint8_t> texts = ReadBytes(folder.File("MESS.TMP"));
  EXPECT_TRUE(std::equal(textsBefore.begin(), textsBefore.end(), texts.begin()));
  EXPECT_EQ(texts.size(), textsBefore.size() + 12 + 5);
}

// Recipients outside 1 to 11 are dropped without a fault, and not even empty files are created for
// them.
TEST(QueueMessage, OnlyPlayersOneToEleven) {
  TempFolder folder;
  RunState run = RunIn(folder);
  for (int recipient : {0, -1, 12, 50}) QueueMessage(run, recipient, "a0", 1, "nobody");
  EXPECT_FALSE(Exists(folder.File("MESSPNT.TMP")));
  EXPECT_FALSE(Exists(folder.File("MESS.TMP")));
  QueueMessage(run, 1, "a0", 1, "x");
  QueueMessage(run, 11, "a0", 1, "y");
  EXPECT_EQ(ReadQueue(folder).size(), 2u);
}

// A header is "(-", up to two characters of the tag, the number filled with zeros to at least
// three characters, and ")". Longer numbers are not cut: sc with 4567 gives (-sc4567).
TEST(QueueMessage, Headers) {
  struct Case {
    const char* Tag;
    int Number;
    const char* Body;
  };
  const Case cases[] = {
      {"g0", 7, "(-g0007)."},
      {"a0", 0, "(-a0000)."},
      {"m0", 123, "(-m0123)."},
      {"sc", 4567, "(-sc4567)."},
      {"d0", 32767, "(-d032767)."},
      {"pcX", 5, "(-pc005)."},  // only the first two characters of the tag
      {"9", 3, "(-9003)."},     // a one-character tag as it is
      {"d0", -5, "(-d00-5)."},  // no sign blank, zeros in front up to three characters
      {"", 7, "."},             // no tag, no header
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps its message the only one in the queue.
    TempFolder folder;
    RunState run = RunIn(folder);
    QueueMessage(run, 5, c.Tag, c.Number, ".");
    const auto queue = ReadQueue(folder);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].Text, c.Body) << c.Tag << " " << c.Number;
  }
}

// An empty tag adds no header, so each stored byte lines up with the character code at the same
// index.
TEST(QueueMessage, CharactersAreStoredPlus13AndHighOnesAsBlanks) {
  TempFolder folder;
  RunState run = RunIn(folder);
  std::string all;
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  QueueMessage(run, 1, "", 0, all);
  const std::vector<uint8_t> stored = ReadBytes(folder.File("MESS.TMP"));
  ASSERT_EQ(stored.size(), 256u);
  for (int code = 0; code < 256; ++code) {
    // 254 is the highest value stored: code 241 gives 254, while 242 would give 255 and becomes a
    // blank, stored as 45.
    const int expected = code + 13 > 254 ? ' ' + 13 : code + 13;
    EXPECT_EQ(stored[static_cast<size_t>(code)], expected) << code;
  }
  EXPECT_EQ(stored[250], 45);  // 250 + 13 passes 254: stored as a blank (32 + 13)
  EXPECT_EQ(stored[13], 26);   // CR
  EXPECT_EQ(stored[241], 254);
}

// Bad queues: each keeps both files exactly as they were and raises the fault that the
// caller's fault boundary logs.
struct BadQueueCase {
  const char* Name;
  std::vector<uint8_t> Index;  // MESSPNT.TMP
  size_t TextLength;           // MESS.TMP, bytes of 0x41
  int Fault;
};

// One MESSPNT.TMP entry: recipient, position, length.
std::vector<uint8_t> Entry(int16_t recipient, int32_t position, int16_t length) {
  // Built field by field because the entry is packed: the position sits at offset 2, where a plain
  // struct would normally put padding.
  std::vector<uint8_t> b(8);
  PutWord(b.data(), recipient);
  PutLong(b.data() + 2, position);
  PutWord(b.data() + 6, length);
  return b;
}

// A MESSPNT.TMP of a count word and the entries given (which need not match the count).
std::vector<uint8_t> Index(int16_t count, std::vector<std::array<int32_t, 3>> entries) {
  // Taking the count apart from the entries lets a test claim more or fewer entries than the file
  // holds. Recipient and length are cut to 16 bits when written.
  std::vector<uint8_t> b(2);
  PutWord(b.data(), count);
  for (const auto& e : entries) {
    const auto bytes = Entry(static_cast<int16_t>(e[0]), e[1], static_cast<int16_t>(e[2]));
    b.insert(b.end(), bytes.begin(), bytes.end());
  }
  return b;
}

// The last entry decides where new text goes, so its position and length are checked, and so is
// the count, before either file is touched.
TEST(QueueMessage, BadIndexRaisesAFaultAndChangesNothing) {
  // Worked numbers: 2147483600 + 100 already passes 2147483647, the 32-bit maximum. A count of 5
  // with two entries makes the fifth read as zeros, and position 0 is invalid. A last entry at 5
  // with length -3 would place the new text at 2, inside the first message.
  const BadQueueCase cases[] = {
      {"negative_count", Index(-1, {{1, 1, 4}}), 4, kFaultFileAccess},
      {"count_beyond_entries_reads_a_zero_position", Index(5, {{1, 1, 4}, {2, 5, 4}}), 8, kFaultFileAccess},
      {"full_16_bit_count", Index(32767, {{1, 1, 4}}), 4, kFaultOverflow},
      {"position_before_1", Index(1, {{1, -10, 5}}), 4, kFaultFileAccess},
      {"position_overflows_32_bits", Index(1, {{1, 2147483600, 100}}), 4, kFaultOverflow},
      {"next_position_would_overflow", Index(1, {{1, 2147483000, 600}}), 4, kFaultOverflow},
      // A gap of two thousand million zeros is no game's message file.
      {"position_far_past_the_texts", Index(1, {{1, 2000000000, 4}}), 4, kFaultFileAccess},
      // A negative length would put the new text over the texts of earlier messages.
      {"negative_last_length", Index(2, {{1, 1, 4}, {2, 5, -3}}), 8, kFaultFileAccess},
  };
  for (const BadQueueCase& c : cases) {
    TempFolder folder;
    RunState run = RunIn(folder);
    WriteBytes(folder.File("MESSPNT.TMP"), c.Index);
    WriteBytes(folder.File("MESS.TMP"), std::vector<uint8_t>(c.TextLength, 0x41));
    // The length matters for the case at 2147483000: its entry ends at 2147483600, which still
    // fits, but 100 characters and an 8-character header pass the maximum.
    EXPECT_EQ(FaultOf([&] { QueueMessage(run, 3, "sc", 1, std::string(100, 'x')); }), c.Fault) << c.Name;
    EXPECT_EQ(ReadBytes(folder.File("MESSPNT.TMP")), c.Index) << c.Name;
    EXPECT_EQ(ReadBytes(folder.File("MESS.TMP")), std::vector<uint8_t>(c.TextLength, 0x41)) << c.Name;
  }
}

// Length and number are both kept to 16 bits. 32767 characters without a header just fit; 32768
// characters, or the number 40000, do not.
TEST(QueueMessage, ValuesThatDoNotFit16BitsRaiseOverflow) {
  TempFolder folder;
  RunState run = RunIn(folder);
  EXPECT_EQ(FaultOf([&] { QueueMessage(run, 3, "", 0, std::string(32768, 'x')); }), kFaultOverflow);
  EXPECT_EQ(FaultOf([&] { QueueMessage(run, 3, "a0", 40000, "x"); }), kFaultOverflow);
  EXPECT_EQ(FaultOf([&] { QueueMessage(run, 3, "", 0, std::string(32767, 'x')); }), 0);
  // The two failed calls left no entry behind.
  EXPECT_EQ(ReadQueue(folder).size(), 1u);
}

// A moderate gap is accepted, unlike the position of 2000000000 above. The entry ends at 1000 + 10
// = 1010, so the text starts at offset 1009 and bytes 20 to 1008 are filled with zeros.
TEST(QueueMessage, IndexPointingPastMessTmpLeavesAGapOfZeros) {
  TempFolder folder;
  RunState run = RunIn(folder);
  WriteBytes(folder.File("MESSPNT.TMP"), Index(1, {{2, 1000, 10}}));
  WriteBytes(folder.File("MESS.TMP"), std::vector<uint8_t>(20, 0x41));
  QueueMessage(run, 4, "", 0, "far");
  const auto queue = ReadQueue(folder);
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[1].Position, 1010);
  const std::vector<uint8_t> texts = ReadBytes(folder.File("MESS.TMP"));
  ASSERT_EQ(texts.size(), 1009u + 3u);
  EXPECT_EQ(std::count(texts.begin() + 20, texts.begin() + 1009, 0), 1009 - 20);
  EXPECT_EQ(std::vector<uint8_t>(texts.begin() + 1009, texts.end()), Stored("far"));
}

// 32767 is the largest count a signed 16-bit word can hold, so the queue must accept that message
// and refuse the one after it.
TEST(QueueMessage, CountRunsUpTo32767) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // Only the last entry matters for appending, so the 32765 before it are left as a gap instead of
  // being written out.
  WriteBytes(folder.File("MESSPNT.TMP"), Index(32766, {}));
  PutBytes(folder.File("MESSPNT.TMP"), 2 + 8 * int64_t{32765}, Entry(1, 1, 2));  // entry 32766
  QueueMessage(run, 6, "", 0, "last");
  EXPECT_EQ(WordAt(folder.File("MESSPNT.TMP"), 0), 32767);
  // Skips the count word, 32766 entries and the recipient to reach the new position: the last
  // entry starts at 1 with length 2, so the new one starts at 3.
  EXPECT_EQ(LongAt(folder.File("MESSPNT.TMP"), 2 + 8 * int64_t{32766} + 2), 3);
  EXPECT_EQ(FaultOf([&] { QueueMessage(run, 6, "", 0, "one more"); }), kFaultOverflow);
  EXPECT_EQ(WordAt(folder.File("MESSPNT.TMP"), 0), 32767);
}

// ---------------------------------------------------------------------------
// Reading the queue.
// ---------------------------------------------------------------------------

TEST(QueuedStoredText, TheViewHoldsWhatTheCopyHoldsAndFaultsAlike) {
  struct Case {
    const char* Name;
    int32_t Position;
    int16_t Length;
    int Fault;
  };
  // MESS.TMP holds 20 bytes.
  const Case cases[] = {
      {"inside", 3, 10, 0},
      {"the whole file", 1, 20, 0},
      {"running past the end", 15, 10, 0},
      {"starting past the end", 30, 4, 0},
      {"no text", 0, 0, 0},
      {"no position", 0, 5, kFaultFileAccess},
      {"negative length", 1, -2, kFaultFileAccess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    RunState run = RunIn(folder);
    std::vector<uint8_t> texts(20);
    // Each byte is different, so reading from a wrong offset cannot pass unnoticed.
    for (size_t b = 0; b < texts.size(); ++b) texts[b] = static_cast<uint8_t>(0x41 + b);
    WriteBytes(folder.File("MESSPNT.TMP"), Index(1, {{7, c.Position, c.Length}}));
    WriteBytes(folder.File("MESS.TMP"), texts);
    MessageQueue queue = OpenMessageQueue(run);
    int16_t copyRecipient = 0, viewRecipient = 0;
    std::vector<uint8_t> copy;
    EXPECT_EQ(FaultOf([&] { copy = ReadQueuedStoredText(queue, 1, copyRecipient); }), c.Fault);
    std::vector<uint8_t> buffer;
    std::vector<uint8_t> view;
    EXPECT_EQ(FaultOf([&] {
                const std::span<const uint8_t> v = ViewQueuedStoredText(queue, 1, viewRecipient, buffer);
                // A span owns nothing, so its bytes are copied while the queue and buffer behind
                // it are still alive.
                view.assign(v.begin(), v.end());
              }),
              c.Fault);
    if (c.Fault != 0) continue;
    EXPECT_EQ(view, copy);
    EXPECT_EQ(view.size(), static_cast<size_t>(c.Length));
    EXPECT_EQ(viewRecipient, 7);
    EXPECT_EQ(copyRecipient, 7);
    // Bytes past the end of the file read as zeros.
    for (size_t b = 0; b < view.size(); ++b) {
      // Turns the 1-based position into an offset. Position 15 with length 10 covers offsets 14 to
      // 23, of which 20 to 23 lie past the file. With position 0 the view is empty, so the
      // subtraction is never reached.
      const size_t at = static_cast<size_t>(c.Position) - 1 + b;
      EXPECT_EQ(view[b], at < texts.size() ? texts[at] : 0) << b;
    }
    CloseMessageQueue(queue);
  }
}

// ---------------------------------------------------------------------------
// DumpCommandMessages.
// ---------------------------------------------------------------------------

std::string Dump(RunState& run) {
  // The capture has to exist before the call and be read before it goes out of scope.
  testing::ConsoleCapture console;
  DumpCommandMessages(run);
  return console.Text();
}

// Entries for recipient 50 are the withdrawn ones. Only the index is rewritten; the texts stay
// where they are, which is why the surviving positions remain valid.
TEST(DumpCommandMessages, DropsWithdrawnEntriesKeepingOrderAndPositions) {
  TempFolder folder;
  RunState run = RunIn(folder);
  WriteQueue(folder, {{1, "one"}, {50, "GIVE"}, {3, "three"}, {50, "FIX"}, {5, "five"}});
  const auto before = ReadQueue(folder);
  const std::vector<uint8_t> texts = ReadBytes(folder.File("MESS.TMP"));
  // A leftover work file must neither leak its 100 bytes into the new index nor remain afterwards.
  WriteBytes(folder.File("MESSPNT.DEL"), std::vector<uint8_t>(100, 0x77));  // an old work file
  const std::string shown = Dump(run);
  const auto after = ReadQueue(folder);
  ASSERT_EQ(after.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    // The survivors 0, 1 and 2 were entries 0, 2 and 4 before the dump.
    const auto& old = before[k == 0 ? 0 : k == 1 ? 2 : 4];
    EXPECT_EQ(after[k].Recipient, old.Recipient);
    EXPECT_EQ(after[k].Position, old.Position);
    EXPECT_EQ(after[k].Length, old.Length);
    EXPECT_EQ(after[k].Text, old.Text);
  }
  EXPECT_EQ(Length(folder.File("MESSPNT.TMP")), 2 + 3 * 8);
  EXPECT_EQ(ReadBytes(folder.File("MESS.TMP")), texts);  // untouched
  EXPECT_FALSE(Exists(folder.File("MESSPNT.DEL")));
  EXPECT_NE(shown.find("   Dumping command processor's messages..."), std::string::npos);
  // The notice goes to the log as well as to the screen.
  const auto log = Lines(folder.File("HOST.LOG"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "   Dumping command processor's messages...");
}

// An index with nothing left is still written, as a bare count word of zero, and a missing one is
// created the same way.
TEST(DumpCommandMessages, AllWithdrawnOrMissingGivesAnEmptyIndex) {
  {
    TempFolder folder;
    RunState run = RunIn(folder);
    WriteQueue(folder, {{50, "a"}, {50, "b"}});
    Dump(run);
    EXPECT_EQ(ReadBytes(folder.File("MESSPNT.TMP")), (std::vector<uint8_t>{0, 0}));
  }
  {
    TempFolder folder;
    RunState run = RunIn(folder);
    Dump(run);
    EXPECT_EQ(ReadBytes(folder.File("MESSPNT.TMP")), (std::vector<uint8_t>{0, 0}));
  }
}

TEST(DumpCommandMessages, EntriesPastTheEndOfTheIndexReadAsZeros) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // The count claims four entries but two exist. The one for 50 goes; the two missing ones read as
  // recipient 0, which is not 50, so they are kept and the new count is 3.
  WriteBytes(folder.File("MESSPNT.TMP"), Index(4, {{2, 1, 3}, {50, 4, 3}}));
  Dump(run);
  EXPECT_EQ(ReadBytes(folder.File("MESSPNT.TMP")), Index(3, {{2, 1, 3}, {0, 0, 0}, {0, 0, 0}}));
}

// The count rules, not the file size: the third entry lies beyond it and does not survive the
// rewrite.
TEST(DumpCommandMessages, BytesBeyondTheCountAreDropped) {
  TempFolder folder;
  RunState run = RunIn(folder);
  WriteBytes(folder.File("MESSPNT.TMP"), Index(2, {{2, 1, 3}, {4, 4, 3}, {6, 7, 3}}));
  Dump(run);
  EXPECT_EQ(ReadBytes(folder.File("MESSPNT.TMP")), Index(2, {{2, 1, 3}, {4, 4, 3}}));
}

TEST(DumpCommandMessages, NegativeCountRaisesAFaultAndChangesNothing) {
  TempFolder folder;
  RunState run = RunIn(folder);
  const auto index = Index(-3, {{2, 1, 3}});
  WriteBytes(folder.File("MESSPNT.TMP"), index);
  testing::ConsoleCapture console;
  EXPECT_EQ(FaultOf([&] { DumpCommandMessages(run); }), kFaultFileAccess);
  EXPECT_EQ(ReadBytes(folder.File("MESSPNT.TMP")), index);
  // The fault must come before the work file is made, or at least leave none behind.
  EXPECT_FALSE(Exists(folder.File("MESSPNT.DEL")));
}

// ---------------------------------------------------------------------------
// The error log.
// ---------------------------------------------------------------------------

// Whether text is pattern with a digit wherever the pattern has '#'.
bool MatchesPattern(const std::string& text, const std::string& pattern) {
  // Comparing the sizes first keeps pattern[i] in range in the loop.
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A '#' accepts only a digit; any other pattern character must match exactly.
    if (pattern[i] == '#' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

TEST(ErrorLog, OpenWritesTheFiveHeaderLines) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // Opening starts a new log, so none of these old lines may remain among the five.
  WriteBytes(folder.File("ORBIXERR.LOG"), TextBytes("old line\r\nanother\r\n"));
  OpenErrorLog(run, "2.00.148");
  const auto lines = Lines(folder.File("ORBIXERR.LOG"));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "%%%%%%% Orbitax SE 2.00 build 148 - Error Log %%%%%%%");
  EXPECT_EQ(lines[1], std::string(55, '='));
  // The clock cannot be predicted, so only the layout of date and time is checked.
  EXPECT_TRUE(MatchesPattern(lines[2], "Date & Time    : ##-##-####  ##:##:##")) << lines[2];
  EXPECT_EQ(lines[3], "Current Folder : " + CurrentFolderText());
  EXPECT_EQ(lines[4], "Path Folder    : " + run.GameFolder);
  const auto bytes = ReadBytes(folder.File("ORBIXERR.LOG"));
  // The last header line is closed with CR LF, so the first error starts on a line of its own.
  EXPECT_EQ(std::string(bytes.end() - 2, bytes.end()), "\r\n");
}

// The three values differ in nearly all rows, so swapped arguments would show in the line. For
// kinds 20 to 22 the third value is not printed but chooses the word: 0 gives Ship, 1 gives
// Planet.
TEST(ErrorLog, EveryKindWritesItsLine) {
  struct Case {
    int Kind;
    long A, B, C;
    const char* Line;
  };
  // Numbers carry a blank in front unless negative, hence "Ship 12" but "Ship-4". The command text
  // is passed for each kind, yet appears only for 16 and 32.
  const Case cases[] = {
      {1, 12, 3, 0, "Error 11 in [AUTODESTRUCT] Ship 12 Player 3"},
      {2, 12, 3, 1, "Error 11 in [AUTOTAX] Planet 12 Player 3 Happyness 1"},
      {3, 12, 3, 1, "Error 11 in [LAYMINES] Ship 12 Starbase 3 Player 1"},
      {4, 12, 3, 1, "Error 11 in [SCOOPMINES] Ship 12 Starbase 3 Player 1"},
      {5, 12, 3, 1, "Error 11 in [SWEEPMINES] Ship 12 Starbase 3 Player 1"},
      {6, 12, 3, 1, "Error 11 in [BEAMCARGO] Type 12 Ship 3 Planet 1"},
      {7, 12, 3, 1, "Error 11 in [BUILD FIGHTERS/TORPS] Ship 12"},
      {8, 12, 3, 1, "Error 11 in [COMMAND PROCESSOR] Message 12"},
      {9, 12, 3, 1, "Error 11 in [DECOMMISS] Ship 12 Starbase 3"},
      {10, 12, 3, 1, "Error 11 in [DETONATE] Minefield 12"},
      {11, 12, 3, 1, "Error 11 in [EXTENDED MISSION] n\xF8 12"},
      {12, 12, 3, 1, "Error 11 in [FIX] Ship 12 Starbase 3"},
      {13, 12, 3, 1, "Error 11 in [GIVE] Ship 12 Player 3 to Player 1"},
      {14, 12, 3, 1, "Error 11 in [GIVE] Planet 12 Player 3 to Player 1"},
      {15, 12, 3, 1, "Error 11 in [HYPERJUMP] Ship 12 Distance 3 light years"},
      {16, 12, 3, 1, "Error 11 in [COMMAND PROCESSOR] Command GIVE PLANET 7 TO 4"},
      {17, 12, 3, 1, "Error 11 in [MANTAIN] Ship 12"},
      {18, 12, 3, 1, "Error 11 in [SCORES]"},
      {19, 12, 3, 1, "Error 11 in [REMOTE CONTROL] Ship 12"},
      {20, 12, 3, 0, "Error 11 in [LAYMINES] Minefield 12 Ship 3"},
      {20, 12, 3, 1, "Error 11 in [LAYMINES] Minefield 12 Planet 3"},
      {21, 12, 3, 0, "Error 11 in [SCOOPMINES] Minefield 12 Ship 3"},
      {21, 12, 3, 1, "Error 11 in [SCOOPMINES] Minefield 12 Planet 3"},
      {22, 12, 3, 0, "Error 11 in [SWEEPMINES] Minefield 12 Ship 3"},
      {22, 12, 3, 1, "Error 11 in [SWEEPMINES] Minefield 12 Planet 3"},
      {23, 12, 3, 1, "Error 11 in [TRANSFER CARGO] Type 12 Ship 3 to Ship 1"},
      {24, 12, 3, 1, "Error 11 in [TRANSFER CARGO] Type 12 Ship 3 to base ID 1"},
      {1, -4, 0, 0, "Error 11 in [AUTODESTRUCT] Ship-4 Player 0"},  // negative: no blank
      {20, 7, 2, 5, "Error 11 in [LAYMINES] Minefield 7 2"},        // c neither 0 nor 1
      {25, 4, 2, 3, "Error 11 in [STARFLEET SUMMARY] Player 4"},
      {26, 55, 2, 3, "Error 11 in [BUILD QUEUE] Base 55"},
      {27, 9, 2, 3, "Error 11 in [ALLIANCES] Player 9"},
      {28, 40, 2, 3, "Error 11 in [NATIVE HELP] Planet 40 Player 2 Happyness 3"},
      {29, 41, 2, 3, "Error 11 in [NATIVES JOIN] Planet 41 Player 2 Happyness 3"},
      {30, 42, 2, 3, "Error 11 in [HAPPY STARBASE] Planet 42 Player 2 Happyness 3"},
      {31, 1, 2, 3, "Error 11 in [EXPLORATION MAPS]"},
      {32, 1, 2, 3, "Error 11 in [GAME MASTER COMMANDS] GIVE PLANET 7 TO 4"},
      {33, 1, 2, 3, "Error 11 in "},  // a kind outside the table
  };
  TempFolder folder;
  RunState run = RunIn(folder);
  OpenErrorLog(run, "2.00.148");
  int32_t count = 0;
  for (const Case& c : cases) {
    ReportError(run, static_cast<ErrorKind>(c.Kind), 11, c.A, c.B, c.C, "GIVE PLANET 7 TO 4");
    ++count;
    const auto lines = Lines(folder.File("ORBIXERR.LOG"));
    // All cases share one log, so this shows that each report adds exactly one line after the five
    // headers.
    ASSERT_EQ(lines.size(), 5u + static_cast<size_t>(count));
    EXPECT_EQ(lines.back(), c.Line) << "kind " << c.Kind;
    EXPECT_EQ(run.ErrorCount, count);
  }
  // Reported errors go to the log only; no player gets a message.
  EXPECT_FALSE(Exists(folder.File("MESSPNT.TMP")));
}

// The log is not opened first, so it has no header lines. The code follows the same sign rule as
// the other numbers: "Error 6", but "Error-1".
TEST(ErrorLog, FaultCodesWithTheirSignedForm) {
  TempFolder folder;
  RunState run = RunIn(folder);
  ReportError(run, kErrorScores, 6, 0, 0, 0);
  ReportError(run, kErrorScores, 75, 0, 0, 0);
  ReportError(run, kErrorScores, -1, 0, 0, 0);
  const auto lines = Lines(folder.File("ORBIXERR.LOG"));  // a missing log is created
  EXPECT_EQ(lines, (std::vector<std::string>{"Error 6 in [SCORES]", "Error 75 in [SCORES]", "Error-1 in [SCORES]"}));
  EXPECT_EQ(run.ErrorCount, 3);
}

TEST(ErrorLog, UnknownCommandIsAnsweredNotLogged) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // The answer goes back to the sender through the queue with tag a0 and number 0, which gives the
  // (-a0000) header.
  UnknownCommand(run, 4, "FLY ME TO THE MOON");
  const auto queue = ReadQueue(folder);
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].Recipient, 4);
  EXPECT_EQ(queue[0].Text, "(-a0000)<<Command Processor>>\r\n\r\nCommand unknow:\r\nFLY ME TO THE MOON");
  EXPECT_EQ(run.ErrorCount, 0);
  EXPECT_FALSE(Exists(folder.File("ORBIXERR.LOG")));
  UnknownCommand(run, 12, "NOBODY");  // not a player: nothing
  // 4294967300 is 2^32 + 4, so cutting it to 32 bits before the player check would deliver the
  // message to player 4.
  UnknownCommand(run, 4294967300L, "NOBODY");
  EXPECT_EQ(ReadQueue(folder).size(), 1u);
}

}  // namespace
}  // namespace ox
