// Small game folders for the extended missions: no ships, minefields or bases of their
// own, the records a test names written over them, the player texts, and a run loaded
// the way the driver loads it. The helpers every mission test shares live here;
// cargo_fixture.h and ship_mission_fixture.h add those of their own missions.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fixture.h"
#include "core/records.h"
#include "core/run_state.h"
#include "formats/config_block.h"
#include "lib/game_writer.h"
#include "support/run_loader.h"

namespace ox::mission_fixture {

using namespace fixture;

// A game of nothing but the planets asked for: no ships, bases, minefields or messages,
// players 1..11. The player texts come from the built LANG.PLN.
inline void WriteEmptyGame(const TempFolder& folder, int planets = 0, int hostKind = 1) {
  GameSpec setup;
  setup.Planets = planets;
  setup.Ships = 0;
  setup.Minefields = 0;
  setup.BasesPerPlayer = 0;
  setup.HostKind = hostKind;
  setup.CommandMessages = false;
  setup.PlayerMessages = false;
  WriteGameFolder(folder.Path, setup);
  std::filesystem::copy_file(OX_BINARY_DIR "/data/LANG.PLN", folder.File("LANG.PLN"),
                             std::filesystem::copy_options::overwrite_existing);
}

struct HostWord {
  int Offset;
  int16_t Value;
};

// Writes the folder of 20 planets with the configuration and host words given.
inline void WriteMissionGame(const TempFolder& folder, const ConfigBlock& config, const std::vector<HostWord>& words,
                             int hostKind = 1) {
  WriteEmptyGame(folder, 20, hostKind);
  WriteBytes(folder.File("ORBITAX.HST"), EncodeConfig(config));
  for (const HostWord& w : words) PutWordAt(folder.File("HCONFIG.HST"), w.Offset, w.Value);
}

// A ship record in SHIP.HST slot n with its position and owner in SHIPXY.HST.
inline void PutShipAt(const TempFolder& f, int n, const ShipRecord& s, int16_t fourthWord = 0) {
  PutShip(f, n, s);
  PutShipPosition(f, n, ShipPosition{s.X, s.Y, s.Owner, fourthWord});
}
// The same in the ship's own slot.
inline void PlaceShip(const TempFolder& folder, const ShipRecord& s) { PutShipAt(folder, s.ShipId, s); }

inline void PutHull(const TempFolder& f, int type, const HullSpec& h) {
  PutRecord<HullSpec, kHullSpecSize, EncodeHullSpec>(f.File("HULLSPEC.DAT"), int64_t{kHullSpecSize} * (type - 1), h);
}

// A phase 1 run of the folder under the host kind given, loaded the way the driver loads it.
inline RunState LoadMissionRun(const TempFolder& folder, int hostKind = kHostPlain) {
  return ox::testing::LoadedRun(GameFolderOf(folder), 1, hostKind);
}

// The texts queued for a player, in order.
inline std::vector<std::string> QueuedFor(const TempFolder& folder, int player) {
  std::vector<std::string> out;
  for (const QueuedMessage& m : ReadQueueMessages(folder.Path))
    if (m.Recipient == player) out.push_back(m.Text);
  return out;
}

// The lines of the error log that report errors (its header left out).
inline std::vector<std::string> ErrorLines(const TempFolder& folder) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(folder.File("ORBIXERR.LOG")))
    if (line.rfind("Error", 0) == 0) out.push_back(line);
  return out;
}

}  // namespace ox::mission_fixture
