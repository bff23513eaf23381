// The state of one add-on run. The driver creates it at start-up and passes it by
// reference to everything that needs it; a test builds a fresh one and fills what it
// needs. Nothing of it outlives the run: state between runs lives in files.
#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/receipts.h"
#include "core/records.h"
#include "formats/addon_settings.h"
#include "formats/config_block.h"
#include "platform/clock.h"
#include "platform/game_files.h"

namespace ox {

constexpr int kPlanets = 500;
constexpr int kMinefields = 500;
constexpr int kShipSlots = 999;
constexpr int kPlayers = 11;
constexpr int kHostConfigBytes = 338;

enum HostKindValue : int16_t {
  kHostUnknown = 0,
  kHostPlain = 1,      // HOST
  kHostSrace = 2,      // HOST.SRACE
  kHost999 = 3,        // HOST999
  kHostPortable = 10,  // PHOST
};

struct HostInfo {
  int16_t HostKind = kHostUnknown;
  double HostVersion = 0;
  std::string HostVersionText;
};

struct PlanetEntry {
  int16_t X = 0;
  int16_t Y = 0;
  int16_t Owner = 0;
};

struct ShipEntry {
  int16_t X = 0;
  int16_t Y = 0;
  int16_t Owner = 0;
  int16_t Mission = 0;
};

// The universe tables: a snapshot taken by the universe pass at start-up. Index 0 of
// every table is unused so that planet, ship, minefield and player numbers index directly.
struct Universe {
  std::array<PlanetEntry, kPlanets + 1> PlanetTable{};
  std::array<int16_t, kPlanets + 1> BaseOwner{};
  std::array<MinefieldRecord, kMinefields + 1> Minefields{};
  std::array<ShipEntry, kShipSlots + 1> ShipTable{};
  std::array<int16_t, kPlayers + 1> PlayerActive{};
  std::array<int16_t, kPlayers + 1> PlayerRace{};
  std::array<int16_t, kPlayers + 1> AllianceBits{};
  int16_t TurnNumber = 0;
  std::array<uint8_t, kHostConfigBytes> HostConfig{};
  bool ShortHostConfig = false;
};

// Sets that live for one run only.
struct PerRunSets {
  std::array<bool, kPlanets + 1> BaseSwept{};  // the starbase's once-a-turn service is used
  std::set<int> ConfigReportSent;              // players who already got the configuration report
  std::set<int> Helped;                        // players helped by natives this run
  // Unknown commands of each player this run: answered up to kUnknownRepliesAnswered,
  // the rest only counted and told in one last reply.
  std::array<int, kPlayers + 1> UnknownAnswered{};
  std::array<int, kPlayers + 1> UnknownNotAnswered{};
};

// A command message of the game master's (ORBITAX.INI GameMasterCommands): his lines for
// one race, carried out as if the race had written them to itself.
struct GameMasterMessage {
  int Race = 0;
  std::string Text;            // header, sender and addressee lines, then the command lines
  std::vector<int> FileLines;  // per command line (message line 4 on): its line in the file
  bool Withdrawn = false;      // relayed by a MESSAGE or RUMOUR line: no later step reads it
};

struct GameMasterCommands {
  std::string File;                         // the command file of this phase 1, as ORBITAX.INI names it; empty: none
  std::vector<GameMasterMessage> Messages;  // in race order
};

struct RunState {
  std::string GameFolder;  // upper case, empty or ending in a backslash
  int16_t Phase = 0;
  bool StepMode = false;
  int MaxShips = 500;
  int32_t ErrorCount = 0;
  int16_t LanguagePackMode = 0;  // 0 built-in texts, 1 GameFolder + ORBITAX.PLN, 2 current folder
  HostInfo Host;
  ConfigBlock Config;
  Universe World;
  // Every game file of the run: resolved once, read once, written through (the driver
  // registers the folder as typed, locks it and journals the phase).
  GameFiles Files;
  PerRunSets Once;
  RandomSource Random;
  // The current ship record: the extended-mission dispatcher reads a ship into it before
  // it calls a mission routine, which works on it and writes it back with WriteShip.
  ShipRecord CurrentShip;
  // ORBITAX.INI, read once a run; the receipts of phase 1; the game master's commands.
  AddonSettings Settings;
  ReceiptBook Receipts;
  GameMasterCommands GameMaster;
};

// A player number: 1..11.
constexpr bool IsPlayer(long long n) { return n >= 1 && n <= kPlayers; }
// The race a player plays (PlayerRace); 0 for anyone but players 1..11.
inline int RaceOf(const RunState& run, long long player) {
  return IsPlayer(player) ? run.World.PlayerRace[static_cast<size_t>(player)] : 0;
}

// Game file names: GameFolder + name.
inline std::string GamePath(const RunState& run, const std::string& name) { return run.GameFolder + name; }

}  // namespace ox
