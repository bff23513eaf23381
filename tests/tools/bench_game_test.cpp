// The benchmark's games: the options of mkgame do to the folder what they say.
#include "lib/bench_game.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/records.h"
#include "formats/config_block.h"
#include "platform/binfile.h"
#include "support/temp_folder.h"

namespace ox::testing {
namespace {

// Builds small benchmark games in temporary folders, applies BenchOptions to them and reads the
// written files back to check ships, configuration and queued messages. Ships skips the first two
// bytes of SHIP.HST and decodes one record per kShipRecordSize bytes, ignoring an incomplete tail.
// OrderLines sorts the command lines by player. WriteGameFolder has to come before
// ApplyBenchOptions, which works on the folder it filled.
std::vector<ShipRecord> Ships(const std::string& folder) {
  const std::vector<uint8_t> bytes = ReadBytes(folder + "/SHIP.HST");
  std::vector<ShipRecord> out;
  for (size_t at = 2; at + kShipRecordSize <= bytes.size(); at += kShipRecordSize)
    out.push_back(DecodeShip(bytes.data() + at));
  return out;
}

// The lines of the command messages (to one's own race) after the header lines, by player.
std::map<int, std::vector<std::string>> OrderLines(const std::string& folder) {
  std::map<int, std::vector<std::string>> out;
  for (const QueuedMessage& m : ReadQueueMessages(folder)) {
    // The length test comes first, as the next characters are read by index.
    if (m.Text.size() < 4 || m.Text[2] != 'r') continue;
    const char digit = m.Text[3];
    // One character holds the race: '9' gives 9, 'A' gives 10 and 'B' gives 11.
    const int race = digit <= '9' ? digit - '0' : digit - 'A' + 10;
    if (race != m.Recipient) continue;
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < m.Text.size()) {
      const size_t end = m.Text.find('\r', at);
      // At the last line end is npos; substr then clips the huge count to the rest of the text.
      lines.push_back(m.Text.substr(at, end - at));
      at = end == std::string::npos ? m.Text.size() : end + 1;
    }
    if (lines.size() > 3 && lines[3].rfind("MESSAGE", 0) == 0) continue;  // a relayed message
    out[m.Recipient].insert(out[m.Recipient].end(), lines.begin() + 3, lines.end());
  }
  return out;
}

TEST(BenchGames, TheLargestGameScalesItsShipsPlanetsAndFields) {
  struct Case {
    double Scale;
    int Ships, Planets, Fields;
  };
  // The expected numbers are rounded to the nearest, halves up: 999 * 0.125 = 124.875 gives 125
  // and 500 * 0.125 = 62.5 gives 63. Slots and host kind stay the same at each scale.
  for (const Case& c : {Case{0.125, 125, 63, 63}, Case{0.5, 500, 250, 250}, Case{1.0, 999, 500, 500}}) {
    const GameSpec g = ScaledGame(c.Scale);
    EXPECT_EQ(g.Ships, c.Ships) << c.Scale;
    EXPECT_EQ(g.Planets, c.Planets) << c.Scale;
    EXPECT_EQ(g.Minefields, c.Fields) << c.Scale;
    EXPECT_EQ(g.ShipSlots, 999);
    EXPECT_EQ(g.HostKind, 3);
  }
}

TEST(BenchGames, EveryShipGetsItsMissionAndEverySwitchIsOn) {
  TempFolder t;
  GameSpec g = ScaledGame(0.125);
  WriteGameFolder(t.Path, g);
  BenchOptions o;
  o.AllSwitches = true;
  o.Missions = BenchMissions::Sweep;
  ApplyBenchOptions(t.Path, g, o);
  const ConfigBlock c = DecodeConfig(ReadBytes(t.File("ORBITAX.HST")).data());
  EXPECT_EQ(c.SweepMines, 1);
  EXPECT_EQ(c.AllowDumpWholeBase, 1);
  EXPECT_EQ(c.SingleAllianceGame, 0);  // a mode, not a service
  EXPECT_EQ(c.ExtendedMissionsStartAt, 20);
  int occupied = 0;
  for (const ShipRecord& s : Ships(t.Path)) {
    // Owner 0 marks an empty slot, which carries no mission to check.
    if (s.Owner == 0) continue;
    ++occupied;
    EXPECT_EQ(s.Mission, 40) << s.ShipId;
    EXPECT_EQ(s.InterceptTarget, 0) << s.ShipId;
  }
  EXPECT_EQ(occupied, g.Ships);

  o.AllSwitches = false;
  o.Missions = BenchMissions::Extended;
  ApplyBenchOptions(t.Path, g, o);
  std::map<int, int> missions;
  for (const ShipRecord& s : Ships(t.Path))
    if (s.Owner != 0) ++missions[s.Mission - 20];
  EXPECT_EQ(missions.size(), 24u);  // every extended mission but autodestruct, decommissioning and 10
  EXPECT_EQ(missions.count(23) + missions.count(24) + missions.count(10), 0u);
}

TEST(BenchGames, OrdersAndFloodsArriveAsCommandMessages) {
  TempFolder t;
  GameSpec g = ScaledGame(0.25);
  // With the game's own command messages off, the total below can be exact: 1100 + 85 + 7 = 1192
  // lines.
  g.CommandMessages = false;
  WriteGameFolder(t.Path, g);
  BenchOptions o;
  o.OrderLines = 1100;
  o.WaypointFlood = 85;
  o.UnknownFlood = 7;
  ApplyBenchOptions(t.Path, g, o);
  const auto lines = OrderLines(t.Path);
  size_t orders = 0;
  for (const auto& [player, list] : lines) orders += list.size();
  EXPECT_EQ(orders, 1100u + 85u + 7u);
  EXPECT_EQ(lines.size(), 11u);  // spread over every player
  const auto& first = lines.at(1);
  // The whole waypoint flood lands on player 1, and the unknown commands end that player's list,
  // the seventh of them being numbered 6.
  EXPECT_EQ(std::count(first.begin(), first.end(), "W 1 0 0 FF3"), 85);
  EXPECT_EQ(first.back(), "FROBNICATE 6");
  // No message is longer than the players' programs write them.
  for (const QueuedMessage& m : ReadQueueMessages(t.Path))
    EXPECT_LE(std::count(m.Text.begin(), m.Text.end(), '\r'), 43);
}

}  // namespace
}  // namespace ox::testing
