// Small game folders for the cargo missions (beaming, transfers, building ammunition):
// an otherwise empty universe (mission_fixture.h) into which a test puts the exact
// planets, ships, bases, hulls and torpedo types it needs, loaded the way the driver
// loads a run.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/fixture.h"
#include "core/records.h"
#include "missions/mission_fixture.h"

namespace ox::cargo {

using namespace fixture;
using namespace mission_fixture;

// A record's bytes under the name of its kind, to compare records byte for byte.
inline std::vector<uint8_t> ShipBytes(const ShipRecord& r) { return Bytes(r); }
inline std::vector<uint8_t> PlanetBytes(const PlanetRecord& r) { return Bytes(r); }
inline std::vector<uint8_t> BaseBytes(const BaseRecord& r) { return Bytes(r); }

// A file as it was with one record replaced.
inline std::vector<uint8_t> WithRecord(std::vector<uint8_t> file, int64_t offset, const std::vector<uint8_t>& record) {
  if (file.size() < static_cast<size_t>(offset) + record.size())
    file.resize(static_cast<size_t>(offset) + record.size());
  std::copy(record.begin(), record.end(), file.begin() + offset);
  return file;
}

inline void PutPlanetAt(const TempFolder& f, int n, int x, int y, const PlanetRecord& p, const std::string& name) {
  PutPlanet(f, n, p);
  PutPlanetPosition(f, n, PlanetPosition{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
  std::string field = name;
  field.resize(20, ' ');
  PutBytes(f.File("PLANET.NM"), 20 * int64_t{n - 1}, TextBytes(field));
}

// A planet's stock, every field its own value: 333 supplies, 2000 megacredits, 501 to
// 504 of each mineral mined and 7001 to 7004 still in the ground (which no cargo
// mission may touch).
inline void FillStock(PlanetRecord& p) {
  p.Supplies = 333;
  p.Megacredits = 2000;
  p.MinedNeutronium = 501;
  p.MinedTritanium = 502;
  p.MinedDuranium = 503;
  p.MinedMolybdenum = 504;
  p.GroundNeutronium = 7001;
  p.GroundTritanium = 7002;
  p.GroundDuranium = 7003;
  p.GroundMolybdenum = 7004;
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
  PutAllianceMask(f, player, static_cast<int16_t>(mask));
}

// Loads the folder as the driver does, with the acting ship in the current ship record.
inline RunState LoadRun(const TempFolder& folder, int actingShip) {
  RunState run = LoadMissionRun(folder);
  ReadShip(run, actingShip, run.CurrentShip);
  return run;
}

// The decoded messages of the queue, each as its recipient and its text.
inline std::vector<QueuedMessage> Messages(const TempFolder& folder) {
  if (!Exists(folder.File("MESSPNT.TMP"))) return {};
  return ReadQueueMessages(folder.Path + "/");
}

}  // namespace ox::cargo
