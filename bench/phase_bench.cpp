// How long the add-on's loading takes on the largest games: the universe pass over
// 999 ship slots, 500 planets and 500 minefields, and the message queue append.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/messages.h"
#include "core/run_state.h"
#include "core/universe.h"
#include "lib/game_writer.h"
#include "platform/console.h"

namespace {

struct FullGame {
  std::string Folder;
  FullGame() {
    Folder = (std::filesystem::temp_directory_path() / "oxbench-full").string();
    std::filesystem::remove_all(Folder);
    ox::GameSpec g;
    g.Seed = 99;
    g.Planets = 500;
    g.Ships = 999;
    g.ShipSlots = 999;
    g.Minefields = 500;
    g.HostKind = 3;
    g.HostVersion = "3.22.024.003";
    ox::WriteGameFolder(Folder, g);
  }
  ~FullGame() { std::filesystem::remove_all(Folder); }
};

FullGame& Game() {
  static FullGame g;
  return g;
}

void BM_UniversePass(benchmark::State& state) {
  ox::RunState run;
  run.GameFolder = Game().Folder + "/";
  run.MaxShips = 999;
  run.Phase = 2;  // no friendly-code rotation: the pass only reads
  std::FILE* saved = stdout;
  for (auto _ : state) {
    stdout = std::fopen("/dev/null", "w");
    ox::RunUniversePass(run);
    std::fclose(stdout);
    stdout = saved;
    benchmark::DoNotOptimize(run.World.ShipTable[999]);
  }
}
BENCHMARK(BM_UniversePass)->Unit(benchmark::kMillisecond);

void BM_QueueMessage(benchmark::State& state) {
  ox::RunState run;
  run.GameFolder = Game().Folder + "/";
  const std::string text(400, 'x');
  for (auto _ : state) ox::QueueMessage(run, 3, "a0", 3, text);
}
// The queue holds at most 32767 messages: a fixed number of appends stays below it.
BENCHMARK(BM_QueueMessage)->Unit(benchmark::kMicrosecond)->Iterations(5000);

}  // namespace
