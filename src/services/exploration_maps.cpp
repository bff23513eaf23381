#include "services/exploration_maps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/alliances.h"
#include "core/host_config.h"
#include "core/log.h"
#include "core/remote_control.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "platform/binfile.h"
#include "platform/clock.h"

namespace ox {
namespace {

constexpr const char* kMapFile = "OXEXPMAP.HST";
constexpr int kMapFileBytes = kPlayers * kMapRowBytes;
constexpr int kPositionRecordBytes = 6;  // XYPLANn.DAT: x, y, a word 0

constexpr int kTextLoading = 215;
constexpr int kTextScanning = 216;
constexpr int kTextSharing = 217;
constexpr int kTextSaving = 218;
constexpr int kTextWriting = 219;  // + the player + text 220
constexpr int kTextWritingEnd = 220;

bool IsActive(const RunState& run, int player) {
  return IsPlayer(player) && run.World.PlayerActive[static_cast<size_t>(player)] > 0;
}

uint8_t& MapByte(ExplorationMap& map, int player, int planet) {
  return map[static_cast<size_t>(player)][static_cast<size_t>(planet - 1)];
}

// Known first hand: his own planet, or one he scanned himself.
bool KnownFirstHand(uint8_t b) { return b == kMapOwn || b == kMapScanned; }
bool Known(uint8_t b) { return b == kMapOwn || b == kMapScanned || b == kMapAllied || b == kMapShared; }

// A letter from a scan or from an ally never takes the place of an 'M': the player's
// own planets stay his, so that they are still shared with his allies.
void MarkFromOthers(uint8_t& b, char letter) {
  if (b != kMapOwn) b = static_cast<uint8_t>(letter);
}

ExplorationMap LoadMaps(RunState& run) {
  ExplorationMap map{};
  const std::string path = GamePath(run, kMapFile);
  if (!GamePathExists(run.Files, path)) return map;
  const std::vector<uint8_t> bytes = ReadGamePath(run.Files, path, 0, kMapFileBytes);  // a short file reads zeros
  for (int p = 1; p <= kPlayers; ++p)
    for (int c = 1; c <= kPlanets; ++c) MapByte(map, p, c) = bytes[static_cast<size_t>((p - 1) * kMapRowBytes + c - 1)];
  return map;
}

// For every ship, the player who scans with it besides its owner: its remote
// controller, while the ship still belongs to the player who granted it and the
// controller takes part in the game; else 0.
std::array<int, kShipSlots + 1> ScanningControllers(RunState& run) {
  std::array<int, kShipSlots + 1> controllers{};
  const RemoteTables tables = ReadRemoteTables(run);
  for (int j = 1; j <= kShipSlots; ++j) {
    const int controller = ControllerOf(tables, j);
    const bool stillGranted =
        run.World.ShipTable[static_cast<size_t>(j)].Owner == tables.GrantedBy[static_cast<size_t>(j)];
    if (controller > 0 && stillGranted && IsActive(run, controller)) controllers[static_cast<size_t>(j)] = controller;
  }
  return controllers;
}

// The ranges of a planet, with the squared distances in whole units beyond which a scan
// surely misses and within which it surely finds it: a unit away from each edge, where
// the distance in single precision (off by far less than that) cannot fall on the
// other side. Most scanners lie far out of reach of most planets.
struct Reach {
  ScanRange Range;
  int64_t Outer = 1;       // a unit beyond both ranges
  int64_t SurelyOut = 0;   // beyond both ranges (Outer squared)
  int64_t SurelyNear = 0;  // inside the near range
};

Reach ReachOf(const ScanRange& range) {
  const int64_t outer = std::max({range.Near, range.Far, 0}) + int64_t{1};
  const int64_t inner = range.Near >= 2 ? range.Near - int64_t{1} : 0;
  return {range, outer, outer * outer, inner * inner};
}

int64_t SquaredDistance(int16_t x, int16_t y, const PlanetEntry& target) {
  const int ix = int{x} - int{target.X};
  const int iy = int{y} - int{target.Y};
  return int64_t{ix} * ix + int64_t{iy} * iy;
}

// One scan from (x, y) to the planet.
bool ScanReaches(RunState& run, int16_t x, int16_t y, const PlanetEntry& target, const Reach& reach) {
  const int64_t squared = SquaredDistance(x, y, target);
  if (squared > reach.SurelyOut) return false;
  if (squared < reach.SurelyNear) return true;
  const int ix = int{x} - int{target.X};
  const int iy = int{y} - int{target.Y};
  const ScanRange& range = reach.Range;
  const auto dx = static_cast<float>(ix);
  const auto dy = static_cast<float>(iy);
  const float d = std::sqrt(dx * dx + dy * dy);
  if (d < static_cast<float>(range.Near)) return true;
  if (d > static_cast<float>(range.Far)) return false;
  if (run.Config.RandomScan <= 0) return true;
  // Far equal to near: the planet lies exactly on the near edge, where the chance is whole.
  if (range.Far == range.Near) return true;
  const int chance = ScanChance(d, range.Near, range.Far);
  const auto roll = static_cast<int>(NextUniform(run.Random) * 99 + 1);
  return roll <= chance;
}

// What of player b searches: his planets and his ships in the order of the slots (the
// planet of a number before the ship of that number), and of the ships those under
// remote control. Only these slots can find anything, and the scans (and with them the
// random draws) come in the same order as over all the slots.
struct Scanner {
  int Slot = 0;
  bool IsShip = false;
  int16_t X = 0;
  int16_t Y = 0;
  int Controller = 0;  // a ship's remote controller, 0 for none
  size_t Order = 0;    // its place among all of the player's scanners
};

// The scanners by square of the map, each square as wide as the farthest reach a
// planet can have: a planet can be found only by the scanners in its own square and
// the eight around it. The others lie surely out of reach, and a scan out of reach
// draws no random number, so passing over them changes nothing.
struct Squares {
  int64_t Side = 1;
  std::unordered_map<int64_t, std::vector<uint32_t>> Scanners;  // places in All, rising
};

int64_t SquareOf(int v, int64_t side) {
  const int64_t w = v;
  return w >= 0 ? w / side : -((-w + side - 1) / side);
}

int64_t SquareKey(int64_t column, int64_t row) { return column * (int64_t{1} << 32) + row; }

struct Scanners {
  std::vector<Scanner> All;         // planets and ships
  std::vector<Scanner> Controlled;  // the ships with a controller
  Squares Map;
};

void PlaceScanners(Scanners& scanners, int64_t side) {
  scanners.Map.Side = side;
  for (size_t k = 0; k < scanners.All.size(); ++k) {
    const Scanner& s = scanners.All[k];
    scanners.Map.Scanners[SquareKey(SquareOf(s.X, side), SquareOf(s.Y, side))].push_back(static_cast<uint32_t>(k));
  }
}

// The places in All of the scanners that may reach (x, y), rising.
void MayReach(const Scanners& scanners, int16_t x, int16_t y, std::vector<uint32_t>& out) {
  out.clear();
  const int64_t column = SquareOf(x, scanners.Map.Side);
  const int64_t row = SquareOf(y, scanners.Map.Side);
  for (int64_t c = column - 1; c <= column + 1; ++c)
    for (int64_t r = row - 1; r <= row + 1; ++r) {
      const auto it = scanners.Map.Scanners.find(SquareKey(c, r));
      if (it != scanners.Map.Scanners.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
  std::sort(out.begin(), out.end());
}

Scanners ScannersOf(const RunState& run, int b, const std::array<int, kShipSlots + 1>& controllers) {
  Scanners out;
  const int maxShips = std::min(run.MaxShips, kShipSlots);
  for (int j = 1; j <= maxShips; ++j) {
    if (j <= kPlanets) {
      const PlanetEntry& from = run.World.PlanetTable[static_cast<size_t>(j)];
      if (from.Owner == b) out.All.push_back({j, false, from.X, from.Y, 0});
    }
    const ShipEntry& ship = run.World.ShipTable[static_cast<size_t>(j)];
    if (ship.Owner != b) continue;
    const Scanner s{j, true, ship.X, ship.Y, controllers[static_cast<size_t>(j)], out.All.size()};
    out.All.push_back(s);
    if (s.Controller > 0) out.Controlled.push_back(s);
  }
  return out;
}

// Step 2 for player b and planet c.
void ScanPlanet(RunState& run, ExplorationMap& map, int b, int c, const Scanners& scanners,
                std::vector<uint32_t>& nearby) {
  const PlanetEntry& target = run.World.PlanetTable[static_cast<size_t>(c)];
  uint8_t& own = MapByte(map, b, c);
  // 1. His own planet.
  if (target.Owner == b) own = kMapOwn;
  // 2. The ranges follow the anti-scan of the planet's owner.
  const Reach reach = ReachOf(ScanRangesFor(run, target.Owner));
  // 3.-6. His planets and ships search while he does not know the planet first hand;
  // a ship under remote control finds it for its controller at the same time.
  size_t searched = 0;  // the scanners of All that searched, the first ones
  if (!KnownFirstHand(own)) {
    searched = scanners.All.size();
    MayReach(scanners, target.X, target.Y, nearby);
    for (const uint32_t k : nearby) {
      const Scanner& s = scanners.All[k];
      if (SquaredDistance(s.X, s.Y, target) > reach.SurelyOut || !ScanReaches(run, s.X, s.Y, target, reach)) continue;
      own = kMapScanned;
      if (s.IsShip && s.Controller > 0) MarkFromOthers(MapByte(map, s.Controller, c), kMapScanned);
      searched = k + size_t{1};
      break;
    }
  }
  // Ships under remote control scan for their controllers whatever their owner knows,
  // each once: one that searched above has had its scan.
  for (const Scanner& s : scanners.Controlled) {
    if (s.Order < searched) continue;
    uint8_t& theirs = MapByte(map, s.Controller, c);
    if (!KnownFirstHand(theirs) && ScanReaches(run, s.X, s.Y, target, reach)) MarkFromOthers(theirs, kMapScanned);
  }
}

// Step 3: what each player shares is taken from the maps as they stood after the
// scans, so a letter shared to one player is never passed on, and the order of the
// players changes nothing.
void ShareWithAllies(RunState& run, ExplorationMap& map) {
  const ExplorationMap scanned = map;
  const bool shareOwn = run.Config.ShareAllied > 0;
  const bool shareScans = run.Config.ShareScanned > 0;
  for (int b = 1; b <= kPlayers; ++b) {
    if (!IsActive(run, b)) continue;
    for (int c = 1; c <= kPlanets; ++c) {
      const uint8_t mine = scanned[static_cast<size_t>(b)][static_cast<size_t>(c - 1)];
      char letter = 0;
      if (mine == kMapOwn && shareOwn) letter = kMapAllied;
      if (mine == kMapScanned && shareScans) letter = kMapShared;
      if (letter == 0) continue;
      for (int k = 1; k <= kPlayers; ++k)
        if (k != b && IsActive(run, k) && IsAlly(run, b, k)) MarkFromOthers(MapByte(map, k, c), letter);
    }
  }
}

std::vector<uint8_t> MapFileBytes(const ExplorationMap& map) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kMapFileBytes);
  for (int p = 1; p <= kPlayers; ++p)
    bytes.insert(bytes.end(), map[static_cast<size_t>(p)].begin(), map[static_cast<size_t>(p)].end());
  return bytes;
}

// The player's planet positions: x always, y only for a planet he knows.
std::vector<uint8_t> PositionFileBytes(const RunState& run, const ExplorationMap& map, int player) {
  std::vector<uint8_t> bytes(static_cast<size_t>(kPlanets * kPositionRecordBytes), 0);
  for (int c = 1; c <= kPlanets; ++c) {
    const PlanetEntry& planet = run.World.PlanetTable[static_cast<size_t>(c)];
    const bool known = Known(map[static_cast<size_t>(player)][static_cast<size_t>(c - 1)]);
    uint8_t* record = bytes.data() + (c - 1) * kPositionRecordBytes;
    PutWord(record + 0, planet.X);
    PutWord(record + 2, known ? planet.Y : kUndiscoveredY);
    PutWord(record + 4, 0);
  }
  return bytes;
}

}  // namespace

ScanRange ScanRangesFor(const RunState& run, int owner) {
  const int longRange = LongScanRange(run);
  const int lowRange = run.Config.LowScanRange;
  if (IsPlayer(owner) && run.Config.RandomScan > 0) {
    const int seen = 100 - run.Config.AntiScan[static_cast<size_t>(owner - 1)];
    return {seen * lowRange / 100, seen * longRange / 100};
  }
  return {lowRange, longRange};
}

int ScanChance(float distance, int nearRange, int farRange) {
  const float share = (static_cast<float>(farRange) - distance) / static_cast<float>(farRange - nearRange);
  return static_cast<int>(RoundHalfEven(share * share * 100.0f));
}

void UpdateExplorationMaps(RunState& run) {
  // 1. The maps so far.
  LogLine(run, ConsoleText(run, kTextLoading));
  ExplorationMap map = LoadMaps(run);
  // 2. New discoveries of every active player.
  LogLine(run, ConsoleText(run, kTextScanning));
  const std::array<int, kShipSlots + 1> controllers = ScanningControllers(run);
  int64_t side = 1;  // the farthest reach of a planet of any owner
  for (int owner = 0; owner <= kPlayers; ++owner) side = std::max(side, ReachOf(ScanRangesFor(run, owner)).Outer);
  std::vector<uint32_t> nearby;
  for (int b = 1; b <= kPlayers; ++b) {
    if (!IsActive(run, b)) continue;
    Scanners scanners = ScannersOf(run, b, controllers);
    PlaceScanners(scanners, side);
    for (int c = 1; c <= kPlanets; ++c) ScanPlanet(run, map, b, c, scanners, nearby);
  }
  // 3. Sharing with allies.
  if (run.Config.ShareAllied > 0 || run.Config.ShareScanned > 0) {
    LogLine(run, ConsoleText(run, kTextSharing));
    ShareWithAllies(run, map);
  }
  // 4. All eleven rows, inactive players' too.
  LogLine(run, ConsoleText(run, kTextSaving));
  ReplaceGameFile(run.Files, FindGameFile(run.Files, GamePath(run, kMapFile)), MapFileBytes(map));
  // 5. The position file of every active player.
  for (int b = 1; b <= kPlayers; ++b) {
    if (!IsActive(run, b)) continue;
    LogLine(run, ConsoleText(run, kTextWriting) + PlainText(b) + ConsoleText(run, kTextWritingEnd));
    ReplaceGameFile(run.Files, FindGameFile(run.Files, GamePath(run, "XYPLAN" + PlainText(b) + ".DAT")),
                    PositionFileBytes(run, map, b));
  }
}

}  // namespace ox
