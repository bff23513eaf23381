// mkgame: writes a sample game folder for trying the add-on, for tests and benchmarks.
// mkgame --help lists the options with their defaults.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/config_block.h"
#include "lib/bench_game.h"
#include "lib/game_writer.h"
#include "lib/tool_command_line.h"
#include "platform/fault.h"

namespace {

// The usage with every option and its default, the defaults taken from GameSpec itself.
std::string Usage() {
  const ox::GameSpec d;
  std::string players;
  for (int p : d.ActivePlayers) players += (players.empty() ? "" : ",") + std::to_string(p);
  // These numbers must match the ones the --host branch in main assigns, or the help names the
  // wrong default.
  const char* host = d.HostKind == 2 ? "SRACE" : d.HostKind == 3 ? "999" : d.HostKind == 10 ? "PHOST" : "HOST";
  auto option = [](const std::string& name, const std::string& what, const std::string& value) {
    std::string line = "  " + name;
    // Descriptions start at column 26; a name too long for that still gets one blank after it,
    // because the width is then the line's own length plus 1.
    line.resize(std::max<size_t>(line.size() + 1, 26), ' ');
    return line + what + " (default " + value + ")\n";
  };
  return "usage: mkgame FOLDER [OPTION...]\n"
         "       mkgame --help | --version\n"
         "Writes a consistent sample game folder FOLDER (made when missing; new files get\n"
         "upper-case names, files there already keep theirs), for trying the add-on, tests\n"
         "and benchmarks.\n"
         "\n" +
         option("--seed N", "dice of the game, 0 to 2147483647", std::to_string(d.Seed)) +
         option("--planets N", "planets 1..N exist, 0 to 500", std::to_string(d.Planets)) +
         option("--ships N", "occupied ship slots, 0 to 999", std::to_string(d.Ships)) +
         option("--slots 500|999", "ship slots of the files", std::to_string(d.ShipSlots)) +
         option("--minefields N", "occupied minefield slots, 0 to 500", std::to_string(d.Minefields)) +
         option("--players LIST", "active players, numbers 1 to 11 with commas", players) +
         option("--host KIND", "HOST, SRACE, 999 (sets --slots 999) or PHOST", host) +
         option("--host-version V", "host version in HOST.LOG (999: 3.22.024.003)", d.HostVersion) +
         option("--turn N", "turn number, 0 to 32767", std::to_string(d.Turn)) +
         option("--no-commands", "no command message of each active player", "one each") +
         option("--no-messages", "no ordinary messages between players", "some") +
         "\nExit status: 0 done, 1 the folder could not be written, 2 bad usage.\n";
}

int UsageError(const std::string& why) { return ox::ToolUsageError("mkgame", why, Usage().c_str()); }

// Accepts a decimal number only when nothing follows it, so "12x" is refused; out is left alone on
// failure. A number too large for long is clamped by strtol and then fails the range test, given
// the limits used here.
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
  // For "1/8" the first strtod stops at the slash with v = 1, the second reads 8 and moves end to
  // the end of the text, and v becomes 0.125. A zero or negative divisor sets v to 0, which the
  // range test below refuses.
  double v = std::strtod(s, &end);
  if (end && *end == '/') {
    const double d = std::strtod(end + 1, &end);
    v = d > 0 ? v / d : 0;
  }
  // Written as !(v > 0) so that a NaN, which strtod can return for "nan", is refused as well.
  if (!end || *end || !(v > 0) || v > 1) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Help is looked for over the whole command line before any option is parsed, so it is answered
  // even when other arguments are bad.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    }
    // "--version" first asks for the version; after FOLDER it is the older spelling of
    // --host-version.
    if (a == "--version" && i == 1) {
      ox::PrintToolVersion("mkgame");
      return ox::kToolDone;
    }
  }
  if (argc < 2 || argv[1][0] == '-') return UsageError(argc < 2 ? "FOLDER is missing" : "FOLDER comes first");
  ox::GameSpec game;
  ox::BenchOptions bench;
  const std::string folder = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // Reads the number after the current option and steps i past it, so the loop does not take the
    // number for an option. The lambda returns the value itself and cannot return a status from
    // main, hence the exit on bad input; nothing has been written by then.
    auto value = [&](long lo, long hi) {
      long v = 0;
      if (i + 1 >= argc || !Number(argv[i + 1], lo, hi, v)) {
        std::exit(UsageError(a + " needs a number from " + std::to_string(lo) + " to " + std::to_string(hi)));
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
    else if ((a == "--host-version" || a == "--version") && i + 1 < argc) game.HostVersion = argv[++i];
    else if (a == "--scale") {
      double f = 0;
      if (i + 1 >= argc || !Scale(argv[i + 1], f)) return UsageError("--scale needs a fraction above 0 and at most 1 (1/8, 0.5)");
      ++i;
      // ScaledGame replaces the whole specification and only the seed is carried over. Sizes,
      // turn, host and players given before --scale are therefore lost, while those given after it
      // change the scaled game. The bench options live in their own object and are not touched.
      const uint64_t seed = game.Seed;
      game = ox::ScaledGame(f);
      game.Seed = seed;
    }
    else if (a == "--all-switches") bench.AllSwitches = true;
    else if (a == "--missions" && i + 1 < argc) {
      const std::string m = argv[++i];
      if (m == "extended") bench.Missions = ox::BenchMissions::Extended;
      else if (m == "sweep") bench.Missions = ox::BenchMissions::Sweep;
      else return UsageError("--missions is extended or sweep");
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
      else return UsageError("unknown host kind " + h);
    } else if (a == "--players" && i + 1 < argc) {
      // The list replaces the default players instead of adding to them; a number given twice is
      // stored twice.
      game.ActivePlayers.clear();
      std::string list = argv[++i];
      size_t at = 0;
      // The <= lets the item after a trailing comma be examined too: "1," yields an empty item,
      // which reads as 0 and fails the range from 1 to 11. With "1,11" the items start at 0 and 2,
      // and at = 5 then ends the loop.
      while (at <= list.size()) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        long p = 0;
        if (!Number(list.substr(at, comma - at).c_str(), 1, 11, p))
          return UsageError("players are numbers from 1 to 11, separated by commas");
        game.ActivePlayers.push_back(static_cast<int>(p));
        at = comma + 1;
      }
    } else {
      return UsageError("unknown option " + a);
    }
    // clang-format on
  }
  // Done after the loop so that the order of --ships and --slots does not matter: 999 ships with
  // 500 slots become 500 ships.
  if (game.Ships > game.ShipSlots) game.Ships = game.ShipSlots;
  try {
    // Every usage error has returned before this point, so a bad command line leaves the folder
    // untouched. The bench options are applied second, to the folder just written and with the
    // same specification.
    ox::WriteGameFolder(folder, game);
    ox::ApplyBenchOptions(folder, game, bench);
  } catch (const ox::Fault& f) {
    std::fprintf(stderr, "mkgame: %s (error %d)\n", f.what(), f.Code);
    return 1;
  }
  return 0;
}
