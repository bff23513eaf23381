// mkgame: writes a sample game folder for trying the add-on, for tests and benchmarks.
//   mkgame FOLDER [--seed N] [--planets N] [--ships N] [--slots 500|999] [--minefields N]
//                 [--players 1,2,3] [--host HOST|SRACE|999|PHOST] [--version V] [--turn N]
//                 [--no-commands] [--no-messages]
//   benchmark games: [--scale F] the largest game (HOST999, 999 ships, 500 planets and
//   minefields) scaled by F (1/8, 0.25, 1 ...); [--all-switches] every switch of the
//   add-on on; [--missions extended|sweep] every ship on an extended mission, or on the
//   sweep mission; [--orders N] typical order lines; [--waypoint-flood N] group
//   waypoint lines; [--unknown-flood N] lines that are no command
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lib/bench_game.h"
#include "lib/game_writer.h"
#include "platform/fault.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: mkgame FOLDER [--seed N] [--planets N] [--ships N] [--slots 500|999]\n"
               "              [--minefields N] [--players 1,2,3] [--host HOST|SRACE|999|PHOST]\n"
               "              [--version V] [--turn N] [--no-commands] [--no-messages]\n"
               "              [--scale F] [--all-switches] [--missions extended|sweep] [--orders N]\n"
               "              [--waypoint-flood N] [--unknown-flood N]\n");
}

bool Number(const char* s, long lo, long hi, long& out) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (!end || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// A scale as a fraction ("1/8") or a decimal ("0.125"), above 0 and at most 1.
bool Scale(const char* s, double& out) {
  char* end = nullptr;
  double v = std::strtod(s, &end);
  if (end && *end == '/') {
    const double d = std::strtod(end + 1, &end);
    v = d > 0 ? v / d : 0;
  }
  if (!end || *end || !(v > 0) || v > 1) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    Usage();
    return 1;
  }
  ox::GameSpec game;
  ox::BenchOptions bench;
  const std::string folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](long lo, long hi) {
      long v = 0;
      if (i + 1 >= argc || !Number(argv[i + 1], lo, hi, v)) {
        std::fprintf(stderr, "mkgame: %s needs a number from %ld to %ld\n", a.c_str(), lo, hi);
        std::exit(1);
      }
      ++i;
      return v;
    };
    // clang-format off
    if (a == "--seed") game.Seed = static_cast<uint64_t>(value(0, 2147483647));
    else if (a == "--planets") game.Planets = static_cast<int>(value(0, 500));
    else if (a == "--ships") game.Ships = static_cast<int>(value(0, 999));
    else if (a == "--slots") game.ShipSlots = static_cast<int>(value(500, 999));
    else if (a == "--minefields") game.Minefields = static_cast<int>(value(0, 500));
    else if (a == "--turn") game.Turn = static_cast<int>(value(0, 32767));
    else if (a == "--no-commands") game.CommandMessages = false;
    else if (a == "--no-messages") game.PlayerMessages = false;
    else if (a == "--version" && i + 1 < argc) game.HostVersion = argv[++i];
    else if (a == "--scale") {
      double f = 0;
      if (i + 1 >= argc || !Scale(argv[i + 1], f)) { std::fprintf(stderr, "mkgame: --scale needs a fraction above 0 and at most 1 (1/8, 0.5)\n"); return 1; }
      ++i;
      const uint64_t seed = game.Seed;
      game = ox::ScaledGame(f);
      game.Seed = seed;
    }
    else if (a == "--all-switches") bench.AllSwitches = true;
    else if (a == "--missions" && i + 1 < argc) {
      const std::string m = argv[++i];
      if (m == "extended") bench.Missions = ox::BenchMissions::Extended;
      else if (m == "sweep") bench.Missions = ox::BenchMissions::Sweep;
      else { Usage(); return 1; }
    }
    else if (a == "--orders") bench.OrderLines = static_cast<int>(value(0, 1000000));
    else if (a == "--waypoint-flood") bench.WaypointFlood = static_cast<int>(value(0, 1000000));
    else if (a == "--unknown-flood") bench.UnknownFlood = static_cast<int>(value(0, 1000000));
    else if (a == "--host" && i + 1 < argc) {
      const std::string h = argv[++i];
      if (h == "HOST") game.HostKind = 1;
      else if (h == "SRACE") game.HostKind = 2;
      else if (h == "999") { game.HostKind = 3; game.ShipSlots = 999; if (game.HostVersion == "3.22.020") game.HostVersion = "3.22.024.003"; }
      else if (h == "PHOST") game.HostKind = 10;
      else { Usage(); return 1; }
    } else if (a == "--players" && i + 1 < argc) {
      game.ActivePlayers.clear();
      std::string list = argv[++i];
      size_t at = 0;
      while (at <= list.size()) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        long p = 0;
        if (!Number(list.substr(at, comma - at).c_str(), 1, 11, p)) {
          std::fprintf(stderr, "mkgame: players are numbers from 1 to 11, separated by commas\n");
          return 1;
        }
        game.ActivePlayers.push_back(static_cast<int>(p));
        at = comma + 1;
      }
    } else {
      Usage();
      return 1;
    }
    // clang-format on
  }
  if (game.Ships > game.ShipSlots) game.Ships = game.ShipSlots;
  try {
    ox::WriteGameFolder(folder, game);
    ox::ApplyBenchOptions(folder, game, bench);
  } catch (const ox::Fault& f) {
    std::fprintf(stderr, "mkgame: %s (error %d)\n", f.what(), f.Code);
    return 1;
  }
  return 0;
}
