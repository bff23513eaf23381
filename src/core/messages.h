// The host's outgoing message queue (MESSPNT.TMP index, MESS.TMP texts) and the
// add-on's error log ORBIXERR.LOG.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/game_files.h"

namespace ox {

struct RunState;

constexpr int16_t kWithdrawnRecipient = 50;

// The line ends of message texts: CR between the lines of a message, CR LF where a
// report is laid out in paragraphs.
inline const std::string kCr = "\r";
inline const std::string kCrLf = "\r\n";

// Appends one message for player recipient (1..11, else nothing happens). A non-empty
// tag puts the header "(-" tag number ")" in front of the text. A missing queue is
// created. A broken index changes nothing and raises a fault: a negative count, a last
// entry with a negative length or one that ends before position 1 (as one past the end
// of the index, which reads as zeros) the file access fault; a count, position, length or
// number that would not fit its 16 or 32 bits the overflow fault.
void QueueMessage(RunState& run, int recipient, const std::string& tag, int number, const std::string& text);

// The number of messages in MESSPNT.TMP (0 when there is none or the count is negative).
int QueuedMessageCount(RunState& run);

// The queue opened for reading the players' messages one by one: MESSPNT.TMP and
// MESS.TMP, and the count word as it stands (a negative count reads no message).
struct MessageQueue {
  GameFiles* Files = nullptr;
  GameFileId Index = -1;
  GameFileId Texts = -1;
  int16_t Count = 0;
};
bool MessageQueueExists(RunState& run);
MessageQueue OpenMessageQueue(RunState& run);
void CloseMessageQueue(MessageQueue& queue);
// The text of a message as MESS.TMP stores it, decoded: every code of 14 or more
// lowered by 13.
std::string DecodeMessageText(std::span<const uint8_t> stored);
// One character as MESS.TMP stores it (its code + 13), decoded.
constexpr char DecodedMessageChar(uint8_t stored) { return static_cast<char>(stored > 13 ? stored - 13 : stored); }
// Message k, decoded, and its recipient. An
// entry whose text lies outside MESS.TMP raises the file access fault.
std::string ReadQueuedMessage(MessageQueue& queue, int k, int16_t& recipient);
// The same, the text as MESS.TMP stores it (not decoded).
std::vector<uint8_t> ReadQueuedStoredText(MessageQueue& queue, int k, int16_t& recipient);
// The same without a copy: a view of MESS.TMP's bytes as the file layer holds them,
// valid until the next call into the layer. A text that runs past the end of the file
// is read into buffer instead, the bytes past the end as zeros.
std::span<const uint8_t> ViewQueuedStoredText(MessageQueue& queue, int k, int16_t& recipient,
                                              std::vector<uint8_t>& buffer);
// Message k's recipient becomes kWithdrawnRecipient.
void WithdrawQueuedMessage(MessageQueue& queue, int k);

// Drops the withdrawn entries (recipient 50) from MESSPNT.TMP; MESS.TMP stays as it is.
// Entries the count names past the end of the file read as zeros and are kept; a
// negative count raises the file access fault and changes nothing.
void DumpCommandMessages(RunState& run);

// The add-on's own messages in the queue and the command scan. A relayed copy keeps its
// sender's header, so a copy a player sent to himself reads as a command message: were
// phase 1 run again before the host (ORBITAX.TMP lost or set back), its text would be
// carried out as commands. Phase 1 therefore leaves a note in the game folder's hidden
// folder of where its messages stand in the queue it leaves; a phase 1 that finds the
// queue still as the note says passes over them (run.Once.OwnMessages).
bool IsOwnMessage(const RunState& run, int k);
// At the start of phase 1: the positions of the note, when the queue still holds them
// as that phase left them (its first messages, index and texts, byte for byte).
void FindOwnMessagesLeftQueued(RunState& run);
// At the end of phase 1, after DumpCommandMessages: the note of the queue as it is now.
void NoteOwnMessages(RunState& run);
// The file that note is kept in (-1 while no folder is locked).
GameFileId OwnMessagesNote(RunState& run);

// Creates or empties ORBIXERR.LOG and writes its five header lines.
void OpenErrorLog(RunState& run, const std::string& versionText);

// The kinds of the error log: the operation a fault ended, and with it the context its
// line names with the ids a, b and c of ReportError.
enum ErrorKind : int {
  kErrorAutodestruct = 1,       // ship a, player b
  kErrorAutoTax = 2,            // planet a, player b, happiness c
  kErrorLayMines = 3,           // ship a, starbase b, player c
  kErrorScoopMines = 4,         // ship a, starbase b, player c
  kErrorSweepMines = 5,         // ship a, starbase b, player c
  kErrorBeamCargo = 6,          // type a, ship b, planet c
  kErrorBuildAmmunition = 7,    // ship a
  kErrorCommandMessage = 8,     // message a of the command processor
  kErrorDecommission = 9,       // ship a, starbase b
  kErrorDetonate = 10,          // minefield a
  kErrorMission = 11,           // extended mission number a
  kErrorFix = 12,               // ship a, starbase b
  kErrorGiveShip = 13,          // ship a, player b to player c
  kErrorGivePlanet = 14,        // planet a, player b to player c
  kErrorHyperjump = 15,         // ship a, distance b
  kErrorCommand = 16,           // the command's keyword in text
  kErrorMaintain = 17,          // ship a
  kErrorScores = 18,            // the score report
  kErrorRemoteControl = 19,     // ship a
  kErrorLayMinefield = 20,      // minefield a, by ship (c = 0) or planet (c = 1) b
  kErrorScoopMinefield = 21,    // the same
  kErrorSweepMinefield = 22,    // the same
  kErrorShipTransfer = 23,      // type a, ship b to ship c
  kErrorBaseTransfer = 24,      // type a, ship b to base c
  kErrorStarfleetSummary = 25,  // player a
  kErrorBuildQueue = 26,        // base a
  kErrorAllianceReport = 27,    // player a
  kErrorNativeHelp = 28,        // planet a, player b, happiness c
  kErrorNativesJoin = 29,       // the same
  kErrorHappyStarbase = 30,     // the same
  kErrorExplorationMaps = 31,   // the exploration maps
  kErrorGameMaster = 32,        // the game master's command file, named in text
};

// One line "Error <code> in <context>" in ORBIXERR.LOG and one more in run.ErrorCount
// (a kind outside the table writes the line with an empty context).
void ReportError(RunState& run, ErrorKind kind, int faultCode, long a, long b, long c, const std::string& text = {});

// Not an error: the reply to a command the processor does not know, queued to player
// (nothing for anyone but players 1..11) with the command text.
// At most this many unknown commands of one player are answered in a run; one player
// writing thousands would otherwise fill the queue and every later report of every
// player would be lost.
constexpr int kUnknownRepliesAnswered = 50;
// One last reply to each player whose unknown commands were not all answered, saying
// how many more there were. The driver sends it after the command scan.
void SendUnknownCommandCount(RunState& run);
void UnknownCommand(RunState& run, long player, const std::string& commandText);

}  // namespace ox
