// A small game for the command processor: the generator's folder without ships or
// messages, then what a test names written over it: the configuration switches,
// RACE.NM with known names, alliance masks, ships, and the turn's messages. The built
// add-on runs phase 1 on it; the test reads the files back.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "app/run_support.h"
#include "core/fixture.h"
#include "core/messages.h"
#include "core/records.h"
#include "formats/config_block.h"
#include "lib/game_writer.h"
#include "platform/binfile.h"
#include "support/temp_folder.h"

namespace ox::testing {

// Names in RACE.NM: mixed case, so that an upper-cased copy shows.
inline std::string Padded(const std::string& s, size_t width) {
  std::string out = s.substr(0, width);
  out.resize(width, ' ');
  return out;
}
inline std::string LongName(int p) { return Padded("Long name of race " + std::to_string(p), 30); }
inline std::string ShortName(int p) { return Padded("Short " + std::to_string(p), 20); }
inline std::string Adjective(int p) { return Padded("Adj " + std::to_string(p), 12); }
inline std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

inline char RaceDigitOf(int race) {
  return race <= 9 ? static_cast<char>('0' + race) : static_cast<char>('A' + race - 10);
}

// A message as the host queues it: the header names the race that wrote it, then the
// sender and addressee lines, then the body, every line ending in CR.
inline std::string MessageText(int from, int to, const std::vector<std::string>& body) {
  std::string t = std::string("(-r") + RaceDigitOf(from) + "000)<<< Sub Space Message >>>\r";
  t += "FROM: " + LongName(from) + "\r";
  t += "  TO: " + LongName(to) + "\r";
  for (const std::string& line : body) t += line + "\r";
  return t;
}
// A command message: written to one's own race.
inline QueuedMessage Commands(int player, const std::vector<std::string>& body) {
  return {static_cast<int16_t>(player), MessageText(player, player, body)};
}

// The reply to a command line the processor does not know.
inline std::string UnknownReply(const std::string& command) {
  return std::string("(-a0000)<<Command Processor>>\r\n\r\nCommand unknow:\r\n") + command;
}

struct CommandGame {
  ConfigBlock Config = NewConfig();
  std::vector<int> ActivePlayers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  std::array<int16_t, 12> Alliances{};  // [p]: player p's mask
  bool MinefieldsAllowed = true;
  std::vector<ShipRecord> Ships;  // written at their ShipId
  std::vector<QueuedMessage> Messages;
};

inline void WriteCommandGame(const TempFolder& folder, const CommandGame& game) {
  GameSpec setup;
  setup.Planets = 10;
  setup.Ships = 0;
  setup.Minefields = 0;
  setup.BasesPerPlayer = 0;
  setup.ActivePlayers = game.ActivePlayers;
  setup.CommandMessages = false;
  setup.PlayerMessages = false;
  setup.MinefieldsAllowed = game.MinefieldsAllowed;
  WriteGameFolder(folder.Path, setup);

  WriteBytes(folder.File("ORBITAX.HST"), EncodeConfig(game.Config));

  std::vector<uint8_t> names(682, ' ');
  for (int p = 1; p <= 11; ++p) {
    const std::string l = LongName(p), s = ShortName(p), a = Adjective(p);
    std::copy(l.begin(), l.end(), names.begin() + 30 * (p - 1));
    std::copy(s.begin(), s.end(), names.begin() + 330 + 20 * (p - 1));
    std::copy(a.begin(), a.end(), names.begin() + 550 + 12 * (p - 1));
  }
  WriteBytes(folder.File("RACE.NM"), names);

  for (int p = 1; p <= 11; ++p) fixture::PutAllianceMask(folder, p, game.Alliances[static_cast<size_t>(p)]);

  std::vector<uint8_t> ships = ReadBytes(folder.File("SHIP.HST"));
  std::vector<uint8_t> positions = ReadBytes(folder.File("SHIPXY.HST"));
  for (const ShipRecord& s : game.Ships) {
    EncodeShip(s, ships.data() + 2 + kShipRecordSize * (s.ShipId - 1));
    PutWord(positions.data() + 8 * (s.ShipId - 1) + 4, s.Owner);
  }
  WriteBytes(folder.File("SHIP.HST"), ships);
  WriteBytes(folder.File("SHIPXY.HST"), positions);

  AppendQueueMessages(folder.Path, game.Messages);
}

inline ShipRecord ShipOf(int id, int owner) {
  ShipRecord s;
  s.ShipId = static_cast<int16_t>(id);
  s.Owner = static_cast<int16_t>(owner);
  s.X = 1500;
  s.Y = 1500;
  SetFieldText(s.FriendlyCode, "abc");
  SetFieldText(s.Name, "SHIP " + std::to_string(id));
  return s;
}

// Phase 1 on the folder, run from inside it. keys: what standard input holds.
inline ProgramResult RunPhaseOneOn(const TempFolder& folder, const std::string& switches = {},
                                   const std::string& keys = {}) {
  return RunProgram(Orbitax(), switches + (switches.empty() ? "" : " ") + Quote(folder.Path), keys, folder.Path);
}

inline int16_t WordOf(const std::string& path, size_t offset) {
  const std::vector<uint8_t> b = ReadBytes(path);
  return offset + 1 < b.size() ? GetWord(b.data() + offset) : 0;
}
inline int16_t AllianceMask(const TempFolder& folder, int p) {
  return WordOf(folder.File("GREY.HST"), 1822 + 2 * static_cast<size_t>(p - 1));
}

// The messages of the queue for one recipient, in order.
inline std::vector<std::string> TextsFor(const TempFolder& folder, int recipient) {
  std::vector<std::string> texts;
  for (const QueuedMessage& m : ReadQueueMessages(folder.Path))
    if (m.Recipient == recipient) texts.push_back(m.Text);
  return texts;
}

inline std::vector<std::string> FileLines(const std::string& path) { return CrLfLines(ReadText(path)); }

}  // namespace ox::testing
