// Writes a synthetic but consistent game folder: the host's log head, GEN.HST, the
// host configuration, every universe file, the component and name files, and a
// message queue with the players' command messages. The same seed gives the same bytes.
// It is the fixture of the tests, the sample game of the demo and the benchmarks' input.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ox {

struct GameSpec {
  uint64_t Seed = 1;
  int Planets = 500;    // planets 1..Planets exist (positions, names); the rest are zero
  int Ships = 300;      // occupied ship slots
  int ShipSlots = 500;  // 500, or 999 under HOST999
  int Minefields = 60;  // occupied minefield slots
  int BasesPerPlayer = 2;
  std::vector<int> ActivePlayers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  int HostKind = 1;  // 1 HOST, 2 HOST.SRACE, 3 HOST999, 10 PHOST
  std::string HostVersion = "3.22.020";
  int Turn = 12;
  bool CommandMessages = true;    // a command message of each active player
  bool PlayerMessages = true;     // ordinary messages between players
  bool MinefieldsAllowed = true;  // the host configuration's minefield switch
};

// Writes every file of the game into folder (created when missing).
void WriteGameFolder(const std::string& folder, const GameSpec& game);

// One message of the host's queue, as the host stores it.
struct QueuedMessage {
  int16_t Recipient = 0;
  std::string Text;  // decoded text, lines separated by CR
};

// The text of a message that player from wrote to player to, as the host puts it in
// the queue: a header line with marker "r" and the sender's race digit, the sender
// and addressee lines, then the lines of the body.
std::string PlayerMessageText(int from, int to, const std::vector<std::string>& body);

// Appends messages to folder's MESSPNT.TMP / MESS.TMP (creating them when missing).
void AppendQueueMessages(const std::string& folder, const std::vector<QueuedMessage>& messages);

// Reads the whole queue back, decoded; entries pointing past MESS.TMP read as zeros.
std::vector<QueuedMessage> ReadQueueMessages(const std::string& folder);

}  // namespace ox
