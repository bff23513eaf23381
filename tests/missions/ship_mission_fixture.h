// A small game for the ship missions: the generator's folder without ships, planets,
// minefields or messages, with the built LANG.PLN, and the records a test names written
// over it. LoadMissionRun loads it the way the add-on does before the mission passes,
// with the screen output swallowed.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/alliances.h"
#include "core/config.h"
#include "core/fixture.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/universe.h"
#include "formats/config_block.h"
#include "lib/game_writer.h"

namespace ox::ship_missions_test {

using namespace ox::fixture;

inline const std::string kCrLf = "\r\n";

inline void WriteMissionGame(const TempFolder& folder) {
  GameSpec setup;
  setup.Planets = 0;
  setup.Ships = 0;
  setup.Minefields = 0;
  setup.BasesPerPlayer = 0;
  setup.CommandMessages = false;
  setup.PlayerMessages = false;
  WriteGameFolder(folder.Path, setup);
  std::filesystem::copy_file(OX_BINARY_DIR "/data/LANG.PLN", folder.File("LANG.PLN"),
                             std::filesystem::copy_options::overwrite_existing);
}

// Loads configuration, GEN.HST, HCONFIG.HST, races, alliances and the universe tables.
inline RunState LoadMissionRun(const TempFolder& folder) {
  RunState run = RunIn(folder);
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

// A ship record in SHIP.HST with its position and owner in SHIPXY.HST (fourth word 77).
inline void PutOwnedShip(const TempFolder& f, const ShipRecord& s) {
  PutShip(f, s.ShipId, s);
  PutShipPosition(f, s.ShipId, {s.X, s.Y, s.Owner, 77});
}

inline void PutHull(const TempFolder& f, int type, const HullSpec& h) {
  PutRecord<HullSpec, kHullSpecSize, EncodeHullSpec>(f.File("HULLSPEC.DAT"), int64_t{kHullSpecSize} * (type - 1), h);
}

inline void PutTrueHull(const TempFolder& f, int player, const std::vector<int>& hullTypes) {
  TrueHullRow row;
  for (size_t s = 0; s < hullTypes.size(); ++s) row.HullType[s] = static_cast<int16_t>(hullTypes[s]);
  PutRecord<TrueHullRow, kTrueHullRowSize, EncodeTrueHull>(f.File("TRUEHULL.DAT"),
                                                          int64_t{kTrueHullRowSize} * (player - 1), row);
}

// The bytes of a ship record, so a whole record compares at once and a difference
// names its offset.
inline std::vector<uint8_t> Bytes(const ShipRecord& s) {
  std::vector<uint8_t> b(kShipRecordSize);
  EncodeShip(s, b.data());
  return b;
}
inline std::vector<uint8_t> Bytes(const PlanetRecord& p) {
  std::vector<uint8_t> b(kPlanetRecordSize);
  EncodePlanet(p, b.data());
  return b;
}
inline std::vector<uint8_t> Bytes(const BaseRecord& r) {
  std::vector<uint8_t> b(kBaseRecordSize);
  EncodeBase(r, b.data());
  return b;
}

// A 20-character ship name as stored.
inline std::string Name20(const std::string& s) {
  std::string n = s;
  n.resize(20, ' ');
  return n;
}

// The message header of a tag and number: "(-sc012)".
inline std::string Header(const std::string& tag, int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "(-" + tag + digits + ")";
}

// The lines of the error log after its header.
inline std::vector<std::string> ErrorLines(const TempFolder& f) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(f.File("ORBIXERR.LOG")))
    if (line.rfind("Error", 0) == 0) out.push_back(line);
  return out;
}

}  // namespace ox::ship_missions_test
