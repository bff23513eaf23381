// The games of the benchmark: the largest game scaled down, every switch of the add-on
// on, the ships on missions, and the players' orders, typical or hostile floods. Applied
// to a folder that WriteGameFolder has written.
#pragma once
#include <string>

#include "lib/game_writer.h"

namespace ox {

enum class BenchMissions {
  Unchanged,
  Extended,  // every ship on an extended mission, the missions taken in turn
  Sweep,     // every ship on the sweep mission, sweeping the fields of any race
};

struct BenchOptions {
  bool AllSwitches = false;  // writes ORBITAX.HST with every switch on
  BenchMissions Missions = BenchMissions::Unchanged;
  int OrderLines = 0;     // typical order lines, spread over the players' command messages
  int WaypointFlood = 0;  // group waypoint lines of player 1 ("W 1 0 0 FF3")
  int UnknownFlood = 0;   // lines of player 1 that are no command at all
};

// The largest game (HOST999, 999 ships, 500 planets, 500 minefields, 11 players) with
// its planets, ships and minefields scaled by scale (0 < scale <= 1).
GameSpec ScaledGame(double scale);

// Adds the options to the game written in folder.
void ApplyBenchOptions(const std::string& folder, const GameSpec& game, const BenchOptions& options);

}  // namespace ox
