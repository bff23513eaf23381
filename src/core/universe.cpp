#include "core/universe.h"

#include <algorithm>

#include "core/records.h"
#include "core/run_state.h"
#include "formats/text.h"
#include "platform/binfile.h"
#include "platform/console.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int64_t kPlayerActiveOffset = 46;  // GEN.HST, a word per player 1..11
constexpr int64_t kTurnNumberOffset = 448;   // GEN.HST
constexpr int kShortHostConfigBelow = 337;   // HCONFIG.HST shorter than this is short
constexpr int kSelfRepairingRace = 6;        // the race whose starbases repair themselves
constexpr int kSelfRepairPoints = 10;        // per run, down to 0
constexpr char kProgressMark = '\xB1';       // code 177, a shading block
constexpr int kProgressEvery = 15;           // slots per progress mark

// The first two characters of the code, trailing blanks removed, are "FF" or "EE"
// (case matters: "ff3" is not an alliance code).
bool IsAllianceCode(const uint8_t* code) { return code[0] == code[1] && (code[0] == 'F' || code[0] == 'E'); }

// One place to the right: the last character moves to the front (FF3 -> 3FF).
void RotateRight(std::array<char, 3>& code) { code = {code[2], code[0], code[1]}; }

struct UniverseFiles {
  GameFileId PlanetPositions;  // XYPLAN.HST
  GameFileId Planets;          // PDATA.HST
  GameFileId Minefields;       // MINES.HST
  GameFileId Bases;            // BDATA.HST
  GameFileId Ships;            // SHIP.HST
};

void LoadPlanetSlot(RunState& run, UniverseFiles& files, int i) {
  std::array<uint8_t, kPlanetPositionSize> position{};
  ReadGameBytes(run.Files, files.PlanetPositions, PlanetPositionOffset(i), position.data(), position.size());
  const PlanetPosition xy = DecodePlanetPosition(position.data());
  PlanetEntry& entry = run.World.PlanetTable[static_cast<size_t>(i)];
  entry.X = xy.X;
  entry.Y = xy.Y;
  entry.Owner = xy.Third;

  // The mined-mineral repair: a negative tritanium, duranium or molybdenum count
  // becomes 0 (neutronium is left as it is); the record goes back only when changed.
  std::array<uint8_t, kPlanetRecordSize> planetBytes{};
  ReadGameBytes(run.Files, files.Planets, PlanetRecordOffset(i), planetBytes.data(), planetBytes.size());
  const uint8_t* mined = planetBytes.data() + kPlanetMinedTritaniumAt;
  if (GetLong(mined) < 0 || GetLong(mined + 4) < 0 || GetLong(mined + 8) < 0) {
    PlanetRecord planet = DecodePlanet(planetBytes.data());
    for (int32_t* count : {&planet.MinedTritanium, &planet.MinedDuranium, &planet.MinedMolybdenum})
      if (*count < 0) *count = 0;
    EncodePlanet(planet, planetBytes.data());
    WriteGameBytes(run.Files, files.Planets, PlanetRecordOffset(i), planetBytes.data(), planetBytes.size());
  }
  entry.Owner = GetWord(planetBytes.data() + kPlanetOwnerAt);

  std::array<uint8_t, kMinefieldRecordSize> mineBytes{};
  ReadGameBytes(run.Files, files.Minefields, MinefieldRecordOffset(i), mineBytes.data(), mineBytes.size());
  run.World.Minefields[static_cast<size_t>(i)] = DecodeMinefield(mineBytes.data());

  std::array<uint8_t, 2> baseOwner{};
  ReadGameBytes(run.Files, files.Bases, BaseRecordOffset(i) + kBaseOwnerAt, baseOwner.data(), baseOwner.size());
  run.World.BaseOwner[static_cast<size_t>(i)] = GetWord(baseOwner.data());
}

void LoadShipSlot(RunState& run, UniverseFiles& files, int i, bool rotateAllianceCodes) {
  std::array<uint8_t, kShipRecordSize> bytes{};
  ReadGameBytes(run.Files, files.Ships, ShipRecordOffset(i), bytes.data(), bytes.size());
  const uint8_t* b = bytes.data();
  const int16_t owner = GetWord(b + kShipOwnerAt);
  if (owner > 0)
    run.World.ShipTable[static_cast<size_t>(i)] = {GetWord(b + kShipXAt), GetWord(b + kShipYAt), owner,
                                                   GetWord(b + kShipMissionAt)};
  if (rotateAllianceCodes && IsAllianceCode(b + kShipFriendlyCodeAt)) {
    // Only the friendly code changes, so SHIPXY.HST (x, y, owner) needs no update.
    ShipRecord ship = DecodeShip(b);
    RotateRight(ship.FriendlyCode);
    EncodeShip(ship, bytes.data());
    WriteGameBytes(run.Files, files.Ships, ShipRecordOffset(i), bytes.data(), bytes.size());
  }
}

}  // namespace

void LoadGeneral(RunState& run) {
  const auto gen = ReadGamePath(run.Files, HostFilePath(run, "GEN.HST"), 0, kTurnNumberOffset + 2);
  for (int p = 1; p <= kPlayers; ++p)
    run.World.PlayerActive[static_cast<size_t>(p)] = GetWord(gen.data() + kPlayerActiveOffset + 2 * (p - 1));
  run.World.TurnNumber = GetWord(gen.data() + kTurnNumberOffset);
}

void LoadHostConfig(RunState& run) {
  // HCONFIG.HST is read, never written: a missing file is not created, it reads as
  // zeros and counts as short.
  const std::string path = HostFilePath(run, "HCONFIG.HST");
  run.World.HostConfig.fill(0);
  const GameFileId file = FindGameFile(run.Files, path);
  const int64_t length = GameFileLength(run.Files, file);
  run.World.ShortHostConfig = length < kShortHostConfigBelow;
  if (length <= 0) return;
  ReadGameBytes(run.Files, file, 0, run.World.HostConfig.data(), run.World.HostConfig.size());
}

void LoadPlayerRaces(RunState& run) {
  for (int p = 1; p <= kPlayers; ++p) run.World.PlayerRace[static_cast<size_t>(p)] = static_cast<int16_t>(p);
  const std::string path = HostFilePath(run, "FRIDAY.HST");
  if (run.Host.HostKind != kHostSrace || !GamePathExists(run.Files, path)) return;
  const auto friday = ReadGamePath(run.Files, path, 0, 2 * kPlayers);
  for (int p = 1; p <= kPlayers; ++p) {
    const int16_t race = GetWord(friday.data() + 2 * (p - 1));
    if (race >= 1 && race <= kPlayers) run.World.PlayerRace[static_cast<size_t>(p)] = race;
  }
}

void RunUniversePass(RunState& run) {
  CheckIndex(run.MaxShips, 0, kShipSlots);
  GameFiles& f = run.Files;
  UniverseFiles files{FindGameFile(f, HostFilePath(run, "XYPLAN.HST")), FindGameFile(f, HostFilePath(run, "PDATA.HST")),
                      FindGameFile(f, HostFilePath(run, "MINES.HST")), FindGameFile(f, HostFilePath(run, "BDATA.HST")),
                      FindGameFile(f, HostFilePath(run, "SHIP.HST"))};
  const bool rotateAllianceCodes = run.Phase == 1 && run.Config.Allies == 0;
  for (int i = 1; i <= run.MaxShips; ++i) {
    if (i % kProgressEvery == 0) ConsolePrint(std::string(1, kProgressMark));
    if (i <= kPlanets) LoadPlanetSlot(run, files, i);
    LoadShipSlot(run, files, i, rotateAllianceCodes);
  }
}

void BaseSelfRepair(RunState& run) {
  for (int i = 1; i <= kPlanets; ++i) {
    const int owner = run.World.BaseOwner[static_cast<size_t>(i)];
    if (owner < 1 || owner > kPlayers) continue;
    if (run.World.PlayerRace[static_cast<size_t>(owner)] != kSelfRepairingRace) continue;
    BaseRecord base;
    ReadBase(run, i, base);
    if (base.Damage <= 0) continue;
    base.Damage = static_cast<int16_t>(std::max(0, base.Damage - kSelfRepairPoints));
    WriteBase(run, i, base);
  }
}

}  // namespace ox
