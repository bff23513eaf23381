// Command receipts: what became of each command line of the turn. The scanner enters
// every command line of a command message once; while a line is carried out it is the
// current line, and the checks of the command families name their outcome at the place
// they are made: Refuse(run, Reason::NotYourShip) beside the early return, Done(run,
// Did::PlanetGiven, 77, 5) where the command has done its work. At the end of phase 1
// every player who sent command lines gets one receipt (more when it is long).
//
// The book collects only when the game master asked for receipts (CommandReceipts = 1
// in ORBITAX.INI) or for the game master's own command lines, whose outcomes go to
// HOST.LOG; otherwise Refuse and Done do nothing and no file changes.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ox {

struct RunState;

// The numbers are those of the player texts (LANG.PLN) that say it.
// clang-format off
enum class Reason : int {
  SwitchOff = 910, NoHostMinefields = 911, Declined = 912, InRelayedText = 913, MessageWithdrawn = 914,
  NotYourShip = 915, NotYourPlanet = 916, NotYourStarbase = 917, NotYourMinefield = 918,
  NoSuchShip = 919, NoSuchPlanet = 920, NoSuchMinefield = 921, BadRace = 922,
  NotAtStarbase = 923, NotAllied = 924, RaceNotPlaying = 925, NoColonistShip = 926, PlanetOfOtherRace = 927,
  NotExtendedMission = 928, NoAmmunition = 929, NegativeCount = 930, NotLentByYou = 931, OutOfRange = 932,
  SamePlanet = 933, NeedsTwoStarbases = 934, CannotBuild = 935, SameParts = 936, HullTakesNone = 937,
  BestEngines = 938, BaseServiceUsed = 939, NothingToRecycle = 940, WholeBaseOff = 941, WebMinefield = 942,
  NoTorpedoesForMines = 943, NoMinefieldFree = 944, NoShipWithCode = 945, NoRecipient = 946,
  ReportSentAlready = 947, NotRead = 948, NothingInRange = 949,
};

enum class Did : int {
  ExternPassedOn = 950, AlliesNow = 951, ConfigReportSent = 953, Relayed = 954,
  RaceNameReportSent = 955, RaceNameSet = 956, ShipLent = 957, ShipTakenBack = 958,
  ShipHeading = 959, ShipsHeading = 960, MissionSet = 961, Jettisoned = 962,
  ShipRepaired = 963, ShipCrewed = 964, ShipCrewedNotRepaired = 965, PartsRecycled = 966,
  StarbaseDismantled = 967, MoneySent = 968, ShipGiven = 969, PlanetGiven = 970, MinefieldGiven = 971,
  MinefieldDetonated = 972, RingDetonated = 973, TaxesSet = 974, MinesLaid = 975, MinesScooped = 976,
  MinesSwept = 977, Refitted = 978,
};
// clang-format on

// The texts of the receipt itself.
enum ReceiptText : int {
  kReceiptTitle = 900,          // "<<< Command Receipt >>>"
  kReceiptPart = 901,           // "Part %1 of %2"
  kReceiptDone = 902,           // "  done: " before what it did
  kReceiptRefused = 903,        // "  refused: " before the reason
  kReceiptNotACommand = 904,    // "  not a command"
  kReceiptNotCarriedOut = 905,  // "  not carried out: " before the reason
  kReceiptFailed = 906,         // "  failed: error %1 (see the error log)"
  kReceiptGameMaster = 907,     // "(game master) " before a line of the game master's
  kReceiptDoneBare = 908,       // "  done"
  kReceiptNoAllies = 952,       // "none", in Did::AlliesNow
};

enum class Outcome : uint8_t { Pending, Done, Refused, NotACommand, NotCarriedOut, Failed };

// Where a command line came from: a message of the turn's queue, or the game master's
// command file (one message per race).
struct CommandSource {
  bool GameMaster = false;
  int Message = 0;  // the queue entry; for the game master the race
  auto operator<=>(const CommandSource&) const = default;
};

struct ReceiptEntry {
  int Player = 0;
  CommandSource Source;
  int Line = 0;      // the line of the message, from 1
  std::string Text;  // the command line as written, leading blanks removed
  Outcome Result = Outcome::Pending;
  int TextNumber = 0;               // the reason's or the deed's text; the fault code when Failed
  std::vector<std::string> Values;  // %1, %2, ... of that text
};

struct ReceiptBook {
  bool On = false;  // CommandReceipts
  std::vector<ReceiptEntry> Entries;
  std::set<CommandSource> Entered;         // messages whose lines are in Entries
  std::map<CommandSource, int> RelayedAt;  // a message withdrawn by its MESSAGE/RUMOUR line
  std::map<std::pair<CommandSource, int>, size_t> ByLine;
  long Current = -1;  // the entry of the line being carried out; -1 for none
};

// The scanner's side. Whether the lines of a message are collected at all.
bool CollectsReceipts(const RunState& run, const CommandSource& source);
// Enters the command lines of a command message once (line number, text).
void EnterCommandLines(RunState& run, const CommandSource& source, int player,
                       const std::vector<std::pair<int, std::string>>& lines);
// Makes the entry of the line current (none when it was not entered); returns the old one.
long MakeLineCurrent(RunState& run, const CommandSource& source, int line);
void EndCurrentLine(RunState& run, long previous);
// The message was withdrawn by the relay line: the lines after it are its text.
void NoteRelayed(RunState& run, const CommandSource& source, int line);

// The checks' side: the outcome of the current line. The first outcome named counts;
// a fault overrides what the line had done so far.
void Refuse(RunState& run, Reason why);
void Done(RunState& run, Did what, long long a = 0, long long b = 0, long long c = 0);
void DoneWithText(RunState& run, Did what, const std::string& value);
void NotACommand(RunState& run);
void Failed(RunState& run, int faultCode);
// The line was carried out: a line no check spoke for is done.
void Executed(RunState& run);

// The words of an entry's outcome as the receipt shows it (without the command line).
std::string OutcomeText(RunState& run, const ReceiptEntry& entry);
// Gives the lines nothing decided their final outcome (text of a relayed message, lines
// of a withdrawn one, lines of a message that could not be read).
void SettleReceipts(RunState& run);
// The receipts, at the end of phase 1: one message per player who sent command lines,
// more when long (at most kReceiptLines lines and kReceiptBytes bytes each, an entry
// never split). Nothing unless receipts are on.
constexpr int kReceiptLines = 24;
constexpr int kReceiptBytes = 1200;
constexpr size_t kReceiptLineWidth = 40;
void SendCommandReceipts(RunState& run);

}  // namespace ox
