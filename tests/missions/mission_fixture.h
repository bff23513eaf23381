// A small game folder for the extended missions: no ships, minefields or bases of its
// own, the ships and fields a test sets, the player texts, and a run loaded the way
// the driver loads it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/alliances.h"
#include "core/config.h"
#include "core/driver.h"
#include "core/fixture.h"
#include "core/records.h"
#include "core/universe.h"
#include "formats/config_block.h"
#include "lib/game_writer.h"

namespace ox::mission_fixture {

using namespace fixture;

struct HostWord {
  int Offset;
  int16_t Value;
};

// Writes the folder with the configuration and host words given.
inline void WriteMissionGame(const TempFolder& folder, const ConfigBlock& config, const std::vector<HostWord>& words,
                             int hostKind = 1) {
  GameSpec setup;
  setup.Planets = 20;
  setup.Ships = 0;
  setup.Minefields = 0;
  setup.BasesPerPlayer = 0;
  setup.HostKind = hostKind;
  setup.CommandMessages = false;
  setup.PlayerMessages = false;
  WriteGameFolder(folder.Path, setup);
  WriteBytes(folder.File("ORBITAX.HST"), EncodeConfig(config));
  for (const HostWord& w : words) PutWordAt(folder.File("HCONFIG.HST"), w.Offset, w.Value);
  std::filesystem::copy_file(OX_BINARY_DIR "/data/LANG.PLN", folder.File("LANG.PLN"),
                             std::filesystem::copy_options::overwrite_existing);
}

// A ship placed in SHIP.HST and SHIPXY.HST.
inline void PlaceShip(const TempFolder& folder, const ShipRecord& s) {
  PutShip(folder, s.ShipId, s);
  PutShipPosition(folder, s.ShipId, {s.X, s.Y, s.Owner, 0});
}

inline RunState LoadMissionRun(const TempFolder& folder, int hostKind = kHostPlain) {
  RunState run = RunIn(folder);
  run.Host.HostKind = static_cast<int16_t>(hostKind);
  if (hostKind == kHostSrace) run.MaxShips = 500;
  ::testing::internal::CaptureStdout();
  LoadConfig(run, kProgramVersion);
  LoadGeneral(run);
  LoadHostConfig(run);
  LoadPlayerRaces(run);
  LoadAlliances(run);
  RunUniversePass(run);
  ::testing::internal::GetCapturedStdout();
  return run;
}

// The texts queued for a player, in order.
inline std::vector<std::string> QueuedFor(const TempFolder& folder, int player) {
  std::vector<std::string> out;
  for (const QueuedMessage& m : ReadQueueMessages(folder.Path))
    if (m.Recipient == player) out.push_back(m.Text);
  return out;
}

}  // namespace ox::mission_fixture
