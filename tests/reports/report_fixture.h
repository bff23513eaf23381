// A small game for the turn reports: the generator's folder without ships, minefields
// or messages and with as many planets as a test asks for, known race names and the
// built LANG.PLN; then the records a test names written over it. LoadReportRun loads
// it the way the add-on does before phase 3, with the screen output swallowed.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/fixture.h"
#include "core/host.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/universe.h"
#include "formats/config_block.h"
#include "lib/game_writer.h"
#include "platform/binfile.h"
#include "support/console_capture.h"
#include "support/run_loader.h"

namespace ox::reports_test {

using namespace ox::fixture;

const std::string kDashes(39, '-');

// The header of a report: sender tag a0 and the number in three digits.
inline std::string Header(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "(-a0" + digits + ")";
}

// Short race names of different lengths, so a shifted column shows.
inline std::string ShortNameOf(int p) {
  std::string s = "Race" + std::string(static_cast<size_t>(p), '*') + std::to_string(p);
  s.resize(20, ' ');
  return s;
}

struct SmallGame {
  std::vector<int> ActivePlayers{1, 2, 3};
  int Planets = 0;
  int Turn = 12;
  std::string HostVersion = "3.22.020";
};

inline void WriteSmallGame(const TempFolder& folder, const SmallGame& game) {
  GameSpec setup;
  setup.Planets = game.Planets;
  setup.Ships = 0;
  setup.Minefields = 0;
  setup.BasesPerPlayer = 0;
  setup.ActivePlayers = game.ActivePlayers;
  setup.Turn = game.Turn;
  setup.HostVersion = game.HostVersion;
  setup.CommandMessages = false;
  setup.PlayerMessages = false;
  WriteGameFolder(folder.Path, setup);
  std::vector<uint8_t> names(682, ' ');
  for (int p = 1; p <= 11; ++p) {
    const std::string s = ShortNameOf(p);
    std::copy(s.begin(), s.end(), names.begin() + 330 + 20 * (p - 1));
  }
  WriteBytes(folder.File("RACE.NM"), names);
  std::filesystem::copy_file(OX_BINARY_DIR "/data/LANG.PLN", folder.File("LANG.PLN"),
                             std::filesystem::copy_options::overwrite_existing);
}

inline void PutHull(const TempFolder& f, int type, const std::string& name, int tech, int engines) {
  HullSpec h;
  SetFieldText(h.Name, name);
  h.TechLevel = static_cast<int16_t>(tech);
  h.Engines = static_cast<int16_t>(engines);
  PutRecord<HullSpec, kHullSpecSize, EncodeHullSpec>(f.File("HULLSPEC.DAT"), int64_t{kHullSpecSize} * (type - 1), h);
}
inline std::string HullName(const TempFolder& f, int type) {
  const HullSpec h =
      GetRecord<HullSpec, kHullSpecSize, DecodeHullSpec>(f.File("HULLSPEC.DAT"), int64_t{kHullSpecSize} * (type - 1));
  return FieldText(h.Name);
}
inline void PutEngineTech(const TempFolder& f, int type, int tech) {
  EngineSpec e;
  e.TechLevel = static_cast<int16_t>(tech);
  PutRecord<EngineSpec, kEngineSpecSize, EncodeEngineSpec>(f.File("ENGSPEC.DAT"), int64_t{kEngineSpecSize} * (type - 1),
                                                           e);
}
inline void PutBeamTech(const TempFolder& f, int type, int tech) {
  BeamSpec b;
  b.TechLevel = static_cast<int16_t>(tech);
  PutRecord<BeamSpec, kBeamSpecSize, EncodeBeamSpec>(f.File("BEAMSPEC.DAT"), int64_t{kBeamSpecSize} * (type - 1), b);
}
inline void PutTorpTech(const TempFolder& f, int type, int tech) {
  TorpSpec t;
  t.TechLevel = static_cast<int16_t>(tech);
  PutRecord<TorpSpec, kTorpSpecSize, EncodeTorpSpec>(f.File("TORPSPEC.DAT"), int64_t{kTorpSpecSize} * (type - 1), t);
}
// The hull types of a player's slots 1.., the rest of the row empty.
inline void PutTrueHull(const TempFolder& f, int player, const std::vector<int>& hullTypes) {
  TrueHullRow row;
  for (size_t s = 0; s < hullTypes.size(); ++s) row.HullType[s] = static_cast<int16_t>(hullTypes[s]);
  PutRecord<TrueHullRow, kTrueHullRowSize, EncodeTrueHull>(f.File("TRUEHULL.DAT"),
                                                           int64_t{kTrueHullRowSize} * (player - 1), row);
}

// A ship record in SHIP.HST with its owner in SHIPXY.HST.
inline void PutOwnedShip(const TempFolder& f, const ShipRecord& s) {
  PutShip(f, s.ShipId, s);
  PutShipPosition(f, s.ShipId, {s.X, s.Y, s.Owner, 0});
}
inline ShipRecord ShipOfHull(int id, int owner, int hullType) {
  ShipRecord s = MakeShip(id, owner, 1200 + id, 1300 + id, "abc");
  s.HullType = static_cast<int16_t>(hullType);
  return s;
}

inline void PutPlanetOf(const TempFolder& f, int n, int owner, const std::string& friendlyCode = "xyz") {
  PlanetRecord p;
  p.Owner = static_cast<int16_t>(owner);
  p.PlanetId = static_cast<int16_t>(n);
  SetFieldText(p.FriendlyCode, friendlyCode);
  PutPlanet(f, n, p);
}
inline void PutBaseOf(const TempFolder& f, int n, int owner, int buildSlot) {
  BaseRecord b;
  b.BaseId = static_cast<int16_t>(n);
  b.Owner = static_cast<int16_t>(owner);
  b.BuildHullSlot = static_cast<int16_t>(buildSlot);
  PutBase(f, n, b);
}

// Runs f with the screen output swallowed.
inline void Quietly(const std::function<void()>& f) {
  testing::ConsoleCapture quiet;
  f();
}

// The run of phase 3 on the folder, loaded as the add-on loads it, with the host it
// detects. The load itself runs as phase 1, as this fixture has always loaded it (the
// universe pass's phase 1 turn of the alliance codes included); the phase is set after.
inline RunState LoadReportRun(const TempFolder& folder) {
  RunState run = RunIn(folder);
  Quietly([&] { run.Host = DetectHost(run); });
  ox::testing::LoadQuietly(run);
  run.Phase = 3;
  return run;
}

// The queued messages of one recipient, in order.
inline std::vector<std::string> TextsFor(const TempFolder& folder, int recipient) {
  std::vector<std::string> texts;
  for (const QueueEntry& m : ReadQueue(folder))
    if (m.Recipient == recipient) texts.push_back(m.Text);
  return texts;
}

inline std::vector<int> Recipients(const TempFolder& folder) {
  std::vector<int> who;
  for (const QueueEntry& m : ReadQueue(folder)) who.push_back(m.Recipient);
  return who;
}

inline std::vector<std::string> ErrorLines(const TempFolder& folder) {
  return Exists(folder.File("ORBIXERR.LOG")) ? Lines(folder.File("ORBIXERR.LOG")) : std::vector<std::string>{};
}

}  // namespace ox::reports_test
