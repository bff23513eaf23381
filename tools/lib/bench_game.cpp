/*
 * Turns a game folder that already holds its files into a load for timing. ScaledGame gives the
 * sizes of such a game, and ApplyBenchOptions then patches the folder in place: first the
 * configuration, then the ships' missions, and last the queued player orders. The orders name
 * ships, planets and minefields found by reading the files back, so they mostly hit objects the
 * player owns. Choices come from one seeded number sequence handed from call to call, so an added,
 * dropped or moved draw changes the orders after it.
 */
#include "lib/bench_game.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/records.h"
#include "formats/config_block.h"
#include "platform/binfile.h"
#include "platform/game_files.h"

namespace ox {
namespace {

// Orders go out in messages of this many lines, as the players' programs write them.
constexpr size_t kLinesPerMessage = 40;

// A small, fixed sequence of numbers: the same options give the same game.
struct Sequence {
  // Wraps around at 64 bits, which unsigned arithmetic allows.
  uint64_t State;
  // Uses the upper 31 bits, because the low bits of such a generator repeat after short cycles.
  // For 1..100 the remainder is 0..99, plus 1. hi must not be below lo: hi = lo - 1 would divide
  // by zero.
  int Next(int lo, int hi) {  // lo..hi inclusive
    State = State * 6364136223846793005ull + 1442695040888963407ull;
    return lo + static_cast<int>((State >> 33) % static_cast<uint64_t>(hi - lo + 1));
  }
};

// Adds the separator that the file names need in front. An empty folder stays empty, so the names
// remain relative; a slash alone would point to the root.
std::string Folder(const std::string& folder) {
  std::string f = folder;
  if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
  return f;
}

// Starts from NewConfig and sets the switches listed here to 1. Fields not in the list, such as
// ExtendedMissionsStartAt, keep their default, so a new switch has to be added by hand.
ConfigBlock EverySwitchOn() {
  ConfigBlock c = NewConfig();
  for (int16_t* s : {&c.Autodestruct,
                     &c.Decommiss,
                     &c.BuildFighters,
                     &c.Maintain,
                     &c.StarfleetSummaryMessage,
                     &c.BaseLayMines,
                     &c.AlliancesMessage,
                     &c.BuildQueueMessage,
                     &c.ExtendedMissions,
                     &c.Extern,
                     &c.MessageRumor,
                     &c.Waypoint,
                     &c.RemoteShipControl,
                     &c.BasesTransferMoney,
                     &c.Refit,
                     &c.Give,
                     &c.Fix,
                     &c.AlternativeScore,
                     &c.Drill,
                     &c.ExactHyperjump,
                     &c.Detonate,
                     &c.AutoTax,
                     &c.BaseScoopMines,
                     &c.BaseSweepMines,
                     &c.HelpFromNatives,
                     &c.NativesJoinColonists,
                     &c.MultiMinefields,
                     &c.ExplorationMaps,
                     &c.RandomScan,
                     &c.ShareAllied,
                     &c.ShareScanned,
                     &c.Racename,
                     &c.Dump,
                     &c.BuildTorpedoes,
                     &c.LayMines,
                     &c.LayMinesIn,
                     &c.ScoopMines,
                     &c.SweepMines,
                     &c.TransferTorpedoes,
                     &c.TransferFighters,
                     &c.TransferCredits,
                     &c.TransferCrew,
                     &c.BeamUpCredits,
                     &c.BeamUpClans,
                     &c.BeamUpMultiple,
                     &c.BaseLayMinesIn,
                     &c.Allies,
                     &c.AllowDumpWholeBase})
    *s = 1;
  return c;
}

// The extended missions a ship is given in turn: all that act, but autodestruct and
// decommissioning, which would empty the game.
constexpr int kMissionsInTurn[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12,
                                   13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 25, 26};
// Counted, like the numbers above, from the configured start of the extended missions, which is
// added when a mission is stored.
constexpr int kSweepMission = 20;

// The lists hold record numbers counted from 1, as orders name them. Slot 0 of each is unused.
// Players must not be empty, since it is used as a divisor and to draw from, and its entries index
// lists of 12.
struct Fleet {
  std::vector<std::vector<int>> ShipsOf;  // by player 1..11
  std::vector<std::vector<int>> PlanetsOf;
  std::vector<std::vector<int>> FieldsOf;
  std::vector<int> Players;
};

// A game file read whole through the game-file layer (empty when missing).
std::vector<uint8_t> GameBytes(const std::string& path) {
  GameFiles files;
  return GameFileBytes(files, FindGameFile(files, path));
}

void ReplaceGameBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  GameFiles files;
  ReplaceGameFile(files, FindGameFile(files, path), bytes);
}

Fleet ReadFleet(const std::string& dir, const GameSpec& game) {
  Fleet f;
  f.ShipsOf.resize(12);
  f.PlanetsOf.resize(12);
  f.FieldsOf.resize(12);
  // Without active players, player 1 stands in, which keeps Players from being empty.
  f.Players = game.ActivePlayers.empty() ? std::vector<int>{1} : game.ActivePlayers;
  const std::vector<uint8_t> ships = GameBytes(dir + "SHIP.HST");
  // The records follow a 2-byte word. n counts unowned slots too, so it stays the ship's number:
  // with slots 1 and 3 owned by player 2, his list is {1, 3}. A missing file or a cut-off last
  // record just ends the loop.
  for (size_t at = 2, n = 1; at + kShipRecordSize <= ships.size(); at += kShipRecordSize, ++n) {
    const ShipRecord s = DecodeShip(ships.data() + at);
    if (s.Owner >= 1 && s.Owner <= 11) f.ShipsOf[static_cast<size_t>(s.Owner)].push_back(static_cast<int>(n));
  }
  const std::vector<uint8_t> planets = GameBytes(dir + "PDATA.HST");
  for (size_t at = 2, n = 1; at + kPlanetRecordSize <= planets.size(); at += kPlanetRecordSize, ++n) {
    const PlanetRecord p = DecodePlanet(planets.data() + at);
    if (p.Owner >= 1 && p.Owner <= 11) f.PlanetsOf[static_cast<size_t>(p.Owner)].push_back(static_cast<int>(n));
  }
  const std::vector<uint8_t> fields = GameBytes(dir + "MINES.HST");
  // Unlike the two files above, this one has its first record at offset 0.
  for (size_t at = 0, n = 1; at + kMinefieldRecordSize <= fields.size(); at += kMinefieldRecordSize, ++n) {
    const MinefieldRecord m = DecodeMinefield(fields.data() + at);
    if (m.Owner >= 1 && m.Owner <= 11) f.FieldsOf[static_cast<size_t>(m.Owner)].push_back(static_cast<int>(n));
  }
  return f;
}

// Rewrites the mission and its two arguments for every ship with an owner, leaving the other slots
// as they are, and replaces the file once at the end.
void SetMissions(const std::string& dir, BenchMissions missions, int startAt) {
  std::vector<uint8_t> ships = GameBytes(dir + "SHIP.HST");
  size_t k = 0;
  for (size_t at = 2; at + kShipRecordSize <= ships.size(); at += kShipRecordSize) {
    ShipRecord s = DecodeShip(ships.data() + at);
    if (s.Owner == 0) continue;
    // k moves on only for owned ships and only when missions are given in turn, so empty slots
    // don't use up a mission. It is already raised when the arguments below are made: the first
    // ship gets mission startAt + 0 with arguments 2 and 1, and the 25th starts the list again.
    const int q = missions == BenchMissions::Sweep ? kSweepMission : kMissionsInTurn[k++ % std::size(kMissionsInTurn)];
    s.Mission = static_cast<int16_t>(startAt + q);
    // Sweeping: fields of any race (0), every field in range (0). Otherwise small
    // arguments of the kind the players give.
    s.InterceptTarget = static_cast<int16_t>(missions == BenchMissions::Sweep ? 0 : 1 + static_cast<int>(k % 9));
    s.TowTarget = static_cast<int16_t>(missions == BenchMissions::Sweep ? 0 : static_cast<int>(k % 4));
    EncodeShip(s, ships.data() + at);
  }
  ReplaceGameBytes(dir + "SHIP.HST", ships);
}

// An empty list gives the fallback without using up a number, so what a player owns also affects
// the later draws.
int Pick(Sequence& seq, const std::vector<int>& from, int otherwise) {
  if (from.empty()) return otherwise;
  return from[static_cast<size_t>(seq.Next(0, static_cast<int>(from.size()) - 1))];
}

// One order line of player p, of the kinds players give most.
std::string OrderLine(Sequence& seq, const Fleet& f, int p, int startAt) {
  // These picks are made before the kind of line is known, so they use up numbers even when the
  // line doesn't need them. A player who owns no ship still gets orders, naming ship 1.
  const int ship = Pick(seq, f.ShipsOf[static_cast<size_t>(p)], 1);
  const int planet = Pick(seq, f.PlanetsOf[static_cast<size_t>(p)], 1);
  // Can be p himself, and always is when there is only one player.
  const int other = f.Players[static_cast<size_t>(seq.Next(0, static_cast<int>(f.Players.size()) - 1))];
  const int field = Pick(seq, f.FieldsOf[static_cast<size_t>(p)], 1);
  // The limits below add up, so each kind's share is the distance from the limit before it, and
  // they must stay in rising order. A roll of 46 to 50 gives JET, 5 lines in 100; only 100 reaches
  // the last line.
  const int roll = seq.Next(1, 100);
  const auto n = [](int v) { return std::to_string(v); };
  if (roll <= 25) return "W " + n(ship) + " " + n(seq.Next(1000, 3000)) + " " + n(seq.Next(1000, 3000));
  // 23 is the last index of kMissionsInTurn and has to change with its length.
  if (roll <= 45) return "E " + n(ship) + " " + n(startAt + kMissionsInTurn[seq.Next(0, 23)]) + " " + n(seq.Next(0, 9));
  if (roll <= 50) return "JET " + n(ship) + " " + n(seq.Next(1, 20));
  if (roll <= 60) return "EXTERN SCAN SECTOR " + n(seq.Next(1, 99));
  if (roll <= 65) return "REMOTE ALLOW " + n(ship) + " " + n(other);
  if (roll <= 70) return "ALLIES ADD " + n(other);
  if (roll <= 75) return "SENDMC " + n(planet) + " " + n(Pick(seq, f.PlanetsOf[static_cast<size_t>(p)], 1)) + " 10";
  if (roll <= 80) return std::string("AUTOTAX ") + (seq.Next(0, 1) ? "HAPPY" : "CALM");
  if (roll <= 85) return "FIX " + n(ship);
  if (roll <= 88) return "DETONATE " + n(field);
  if (roll <= 91) return "BASELAY " + n(planet) + " 2";
  if (roll <= 93) return "BASESCOOP " + n(planet);
  if (roll <= 95) return "BASESWEEP " + n(planet);
  if (roll <= 97) return "GIVE SHIP " + n(ship) + " TO " + n(other);
  if (roll <= 98) return "RACENAME GET";
  if (roll <= 99) return "CONFIG";
  return "FROBNICATE " + n(seq.Next(1, 99));
}

// Lines of player p as command messages (to his own race), kLinesPerMessage each.
void QueueOrders(std::vector<QueuedMessage>& queue, int p, const std::vector<std::string>& lines) {
  // 85 lines become messages of 40, 40 and 5; no lines, no message.
  for (size_t at = 0; at < lines.size(); at += kLinesPerMessage) {
    const std::vector<std::string> part(
        lines.begin() + static_cast<std::ptrdiff_t>(at),
        lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), at + kLinesPerMessage)));
    queue.push_back({static_cast<int16_t>(p), PlayerMessageText(p, p, part)});
  }
}

}  // namespace

// Ships, planets and minefields shrink with the scale, which is held to 0..1, while the ship slots
// stay at 999. A scale of 0.5 gives 500 ships, as lround takes 499.5 up, and 250 planets and 250
// minefields.
GameSpec ScaledGame(double scale) {
  scale = std::clamp(scale, 0.0, 1.0);
  GameSpec g;
  g.Seed = 999;
  g.HostKind = 3;
  g.HostVersion = "3.22.024.003";
  g.ShipSlots = 999;
  g.Ships = static_cast<int>(std::lround(999 * scale));
  g.Planets = static_cast<int>(std::lround(500 * scale));
  g.Minefields = static_cast<int>(std::lround(500 * scale));
  return g;
}

void ApplyBenchOptions(const std::string& folder, const GameSpec& game, const BenchOptions& options) {
  const std::string dir = Folder(folder);
  // Without AllSwitches the file is left alone and this default only supplies the start number of
  // the extended missions, so the folder's own configuration has to use the same one.
  const ConfigBlock config = options.AllSwitches ? EverySwitchOn() : NewConfig();
  if (options.AllSwitches) ReplaceGameBytes(dir + "ORBITAX.HST", EncodeConfig(config));
  if (options.Missions != BenchMissions::Unchanged) SetMissions(dir, options.Missions, config.ExtendedMissionsStartAt);
  const Fleet fleet = ReadFleet(dir, game);
  Sequence seq{game.Seed * 2654435761u + 17};
  std::vector<QueuedMessage> queue;
  if (options.OrderLines > 0) {
    std::vector<std::vector<std::string>> lines(12);
    // Lines are dealt out in turn: 10 lines for players 1, 4 and 7 make 4, 3 and 3. They are
    // queued player by player, so a player must be listed only once.
    for (int k = 0; k < options.OrderLines; ++k) {
      const int p = fleet.Players[static_cast<size_t>(k) % fleet.Players.size()];
      lines[static_cast<size_t>(p)].push_back(OrderLine(seq, fleet, p, config.ExtendedMissionsStartAt));
    }
    for (int p : fleet.Players) QueueOrders(queue, p, lines[static_cast<size_t>(p)]);
  }
  // The test also keeps a negative count from turning into a huge size. Both floods come from
  // player 1 and draw no numbers, so they leave the order lines above unchanged.
  if (options.WaypointFlood > 0)
    QueueOrders(queue, 1, std::vector<std::string>(static_cast<size_t>(options.WaypointFlood), "W 1 0 0 FF3"));
  if (options.UnknownFlood > 0) {
    std::vector<std::string> lines;
    for (int k = 0; k < options.UnknownFlood; ++k) lines.push_back("FROBNICATE " + std::to_string(k % 1000));
    QueueOrders(queue, 1, lines);
  }
  // Everything is appended in one go: the players' orders, then the waypoint flood, then the
  // unknown commands.
  if (!queue.empty()) AppendQueueMessages(folder, queue);
}

}  // namespace ox
