// Small game folders for the cargo missions (beaming, transfers, building ammunition):
// an otherwise empty universe into which a test puts the exact planets, ships, bases,
// hulls and torpedo types it needs, loaded the way the driver loads a run.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/alliances.h"
#include "core/config.h"
#include "core/fixture.h"
#include "core/records.h"
#include "core/universe.h"
#include "lib/game_writer.h"

namespace ox::cargo {

using namespace fixture;

// A copy of a record's bytes, to compare records byte for byte.
inline std::vector<uint8_t> ShipBytes(const ShipRecord& r) {
  std::vector<uint8_t> b(kShipRecordSize);
  EncodeShip(r, b.data());
  return b;
}
inline std::vector<uint8_t> PlanetBytes(const PlanetRecord& r) {
  std::vector<uint8_t> b(kPlanetRecordSize);
  EncodePlanet(r, b.data());
  return b;
}
inline std::vector<uint8_t> BaseBytes(const BaseRecord& r) {
  std::vector<uint8_t> b(kBaseRecordSize);
  EncodeBase(r, b.data());
  return b;
}

// A game of nothing: no planets, ships, bases, minefields or messages, players 1..11.
// The player texts come from the built LANG.PLN.
inline void WriteEmptyGame(const TempFolder& folder) {
  GameSpec spec;
  spec.Planets = 0;
  spec.Ships = 0;
  spec.Minefields = 0;
  spec.BasesPerPlayer = 0;
  spec.CommandMessages = false;
  spec.PlayerMessages = false;
  WriteGameFolder(folder.Path, spec);
  std::filesystem::copy_file(OX_BINARY_DIR "/data/LANG.PLN", folder.File("LANG.PLN"),
                             std::filesystem::copy_options::overwrite_existing);
}

inline void PutPlanetAt(const TempFolder& f, int n, int x, int y, const PlanetRecord& p, const std::string& name) {
  PutPlanet(f, n, p);
  PutPlanetPosition(f, n, PlanetPosition{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
  std::string field = name;
  field.resize(20, ' ');
  PutBytes(f.File("PLANET.NM"), 20 * int64_t{n - 1}, TextBytes(field));
}

inline void PutShipAt(const TempFolder& f, int n, const ShipRecord& s) {
  PutShip(f, n, s);
  PutShipPosition(f, n, ShipPosition{s.X, s.Y, s.Owner, 0});
}

inline void PutHull(const TempFolder& f, int n, const HullSpec& h) {
  PutRecord<HullSpec, kHullSpecSize, EncodeHullSpec>(f.File("HULLSPEC.DAT"), 60 * int64_t{n - 1}, h);
}
inline HullSpec Hull(int cargo, int fuelTank, int crew) {
  HullSpec h;
  SetFieldText(h.Name, "TEST HULL");
  h.Cargo = static_cast<int16_t>(cargo);
  h.FuelTank = static_cast<int16_t>(fuelTank);
  h.Crew = static_cast<int16_t>(crew);
  return h;
}

inline void PutTorpedoCost(const TempFolder& f, int type, int cost) {
  TorpSpec t;
  SetFieldText(t.Name, "TEST TORPEDO");
  t.TorpedoCost = static_cast<int16_t>(cost);
  t.LauncherCost = 77;
  PutRecord<TorpSpec, kTorpSpecSize, EncodeTorpSpec>(f.File("TORPSPEC.DAT"), 38 * int64_t{type - 1}, t);
}

// The race adjective of a player in RACE.NM (12 characters).
inline void PutAdjective(const TempFolder& f, int player, const std::string& adjective) {
  std::string field = adjective;
  field.resize(12, ' ');
  PutBytes(f.File("RACE.NM"), 550 + 12 * int64_t{player - 1}, TextBytes(field));
}

// The alliance word of a player in GREY.HST: the players he counts as allies.
inline void PutAllies(const TempFolder& f, int player, const std::vector<int>& allies) {
  int mask = 0;
  for (int a : allies) mask |= 1 << (a - 1);
  PutWordAt(f.File("GREY.HST"), 1822 + 2 * (player - 1), static_cast<int16_t>(mask));
}

// Loads the folder as the driver does, with the acting ship in the current ship record.
inline RunState LoadRun(const TempFolder& folder, int actingShip) {
  RunState run = RunIn(folder);
  ::testing::internal::CaptureStdout();
  LoadConfig(run, kProgramVersion);
  LoadGeneral(run);
  LoadHostConfig(run);
  LoadPlayerRaces(run);
  LoadAlliances(run);
  RunUniversePass(run);
  ::testing::internal::GetCapturedStdout();
  ReadShip(run, actingShip, run.CurrentShip);
  return run;
}

// The decoded messages of the queue, each as its recipient and its text.
inline std::vector<QueuedMessage> Messages(const TempFolder& folder) {
  if (!Exists(folder.File("MESSPNT.TMP"))) return {};
  return ReadQueueMessages(folder.Path + "/");
}

// The lines of the error log that report errors.
inline std::vector<std::string> ErrorLines(const TempFolder& folder) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(folder.File("ORBIXERR.LOG")))
    if (line.rfind("Error", 0) == 0) out.push_back(line);
  return out;
}

}  // namespace ox::cargo
