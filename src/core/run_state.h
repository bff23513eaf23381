// The state of one add-on run. The driver creates it at start-up and passes it by
// reference to everything that needs it; a test builds a fresh one and fills what it
// needs. Nothing of it outlives the run: state between runs lives in files.
#pragma once
#include <array>
#include <cstdint>
#include <map>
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

// The planets by position and by owner: built from PlanetTable when first asked for, and
// built again whenever it differs from the copy it was built from, so it holds whatever
// changed the table and whenever (positions.h). Starbases are looked up in BaseOwner as
// it stands.
struct PlanetPlace {
  uint32_t Key = 0;    // x and y as one number
  int16_t Planet = 0;  // the lowest planet there; 0: the slot is free
};
constexpr size_t kPlanetPlaceSlots = 1024;  // a power of two, twice the planets and more

struct PlanetIndex {
  bool Built = false;
  std::array<PlanetEntry, kPlanets + 1> Planets{};  // the table it was built from
  std::array<PlanetPlace, kPlanetPlaceSlots> Places{};
  std::array<int16_t, kPlanets + 1> NextThere{};           // the next higher planet at the same place; 0: none
  std::array<std::vector<int16_t>, kPlayers + 1> Owned{};  // each player's planets, ascending
};

// The ships whose mission makes the planet they orbit happier (AUTOTAX), where they are:
// found from ShipTable when first asked for, and found again whenever ShipTable, the
// players' races, the mission or MaxShips differ from what they were found from.
struct HappinessShips {
  bool Built = false;
  int16_t Mission = 0;
  int MaxShips = 0;
  std::array<int16_t, kPlayers + 1> PlayerRace{};
  std::array<ShipEntry, kShipSlots + 1> Ships{};
  std::vector<std::array<int16_t, 2>> At;
};

// The configuration report as last built (config.h): the same for every player while
// the configuration, the race adjectives and the language pack in use stay as they were.
struct ConfigReportTexts {
  bool Built = false;
  std::vector<uint8_t> Config;  // the configuration block it shows, as stored
  int16_t LanguagePackMode = 0;
  std::array<std::string, kPlayers + 1> Adjectives{};
  std::vector<std::string> Messages;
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
  // The queue positions of the messages the add-on queued, in order: this run's, and in
  // a phase 1 run again before the host ran the last phase 1's, which the queue still
  // holds as that phase left it. The command scan passes over them.
  std::vector<int> OwnMessages;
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

// The game files the run reaches most often (the records, the message queue, the
// logs), each looked up by its path once: a file's id stays valid for the run.
enum KnownFile : uint8_t {
  kPlanetFile,         // PDATA.HST
  kShipFile,           // SHIP.HST
  kShipPositionFile,   // SHIPXY.HST
  kBaseFile,           // BDATA.HST
  kMinefieldFile,      // MINES.HST
  kAllianceFile,       // GREY.HST
  kMessageIndexFile,   // MESSPNT.TMP
  kMessageTextFile,    // MESS.TMP
  kErrorLogFile,       // ORBIXERR.LOG
  kHostLogFile,        // HOST.LOG
  kRemoteControlFile,  // REMOTE2.HST
  kKnownFileCount
};

// The ship part files and the name files, found where they are looked up first (the current
// folder or the game folder): their place in KnownFiles::Lookups.
enum LookedUpFile : uint8_t {
  kHullSpecLookup,
  kEngineSpecLookup,
  kBeamSpecLookup,
  kTorpSpecLookup,
  kTrueHullLookup,
  kPlanetNameLookup,
  kRaceNameLookup,
  kLookedUpCount
};

struct KnownFiles {
  const GameFiles* In = nullptr;  // the ids hold for these files and this game folder only
  std::string Folder;
  std::array<GameFileId, kKnownFileCount> Ids{};
  // What the texts come from, found once while the folder is held (GameFilesKept):
  // the player texts' LANG.PLN (-1 none, the built-in pack) and the console texts'
  // pack; -2 while not looked up yet.
  GameFileId PlayerPack = -2;
  // The player texts by number, where PlayerText leaves them; known: looked up while the
  // folder is held, so they hold for the rest of the run. A number outside the texts
  // has a place of its own.
  std::vector<std::string> PlayerTexts;
  std::vector<bool> PlayerTextKnown;
  std::map<int, std::string> OtherPlayerTexts;
  GameFileId ConsolePack = -2;
  int16_t ConsolePackMode = -1;  // the LanguagePackMode the console pack was found for
  // The ship part files and the name files, wherever they were found (-2: not yet);
  // kept, too, only while the folder is held.
  std::array<GameFileId, kLookedUpCount> Lookups{};
};

// A message of the turn as the command scan reads it, split once for all ten steps:
// each line without its leading blanks, with its keyword (upper case) and arguments
// split off, and the keyword's entry in the command table (-1: none). The line, its
// keyword (as typed) and its arguments are places in the message's decoded text.
struct ScannedLine {
  uint32_t Start = 0, Length = 0;                    // the line
  uint32_t KeywordLength = 0;                        // the keyword starts the line
  uint32_t ArgumentsStart = 0, ArgumentsLength = 0;  // its arguments
  int Command = -1;
};

struct ScannedMessage {
  bool Split = false;
  std::vector<uint8_t> Stored;  // the text as MESS.TMP held it
  std::string Text;             // decoded
  std::vector<ScannedLine> Lines;
  // The lines (by index) the scan reads as commands, and of those the ones with a known
  // keyword grouped by the step that carries them out: step s has
  // StepLines[StepStart[s]] up to StepLines[StepStart[s + 1]].
  std::vector<int> CommandLines;
  std::vector<int> StepLines;
  std::array<int, 12> StepStart{};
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
  KnownFiles Known;
  // The command scan's reading of each message of the turn, by message number.
  std::vector<ScannedMessage> ScannedMessages;
  // Lookups kept beside the universe tables (they check the tables on every use, so
  // they are refreshed behind a const reference, too).
  mutable PlanetIndex PlanetLookup;
  mutable HappinessShips HappyShips;
  ConfigReportTexts ConfigReport;
};

// A player number: 1..11.
constexpr bool IsPlayer(long long n) { return n >= 1 && n <= kPlayers; }
// The race a player plays (PlayerRace); 0 for anyone but players 1..11.
inline int RaceOf(const RunState& run, long long player) {
  return IsPlayer(player) ? run.World.PlayerRace[static_cast<size_t>(player)] : 0;
}

// Game file names: GameFolder + name.
inline std::string GamePath(const RunState& run, const std::string& name) { return run.GameFolder + name; }

// The known files of the run, found anew when the files or the game folder changed.
KnownFiles& RenewKnownFiles(RunState& run);
inline KnownFiles& KnownFilesOf(RunState& run) {
  KnownFiles& known = run.Known;
  if (known.In == &run.Files && known.Folder == run.GameFolder) return known;
  return RenewKnownFiles(run);
}
// The id of one of the known files of the game folder, looked up when not known yet.
GameFileId FindKnownFile(RunState& run, KnownFile file);
inline GameFileId KnownFileId(RunState& run, KnownFile file) {
  const KnownFiles& known = run.Known;
  const GameFileId id = known.Ids[file];
  if (id >= 0 && known.In == &run.Files && static_cast<size_t>(id) < run.Files.Files.size() &&
      known.Folder == run.GameFolder)
    return id;
  return FindKnownFile(run, file);
}

}  // namespace ox
