// The add-on's pieces on the largest game (HOST999: 999 ship slots, 500 planets, 500
// minefields, 11 players), with the game folder upper-cased and ending in a backslash
// as the host's hooks pass it: the universe pass, the record accessors, the texts, the
// message queue, a scan step over the turn's messages, a minefield report, and the
// Config Pad's page change. The whole turn is measured by `make bench` (scripts/bench.py).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "commands/command_scan.h"
#include "driver/driver.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "core/universe.h"
#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "editor/main_screen.h"
#include "formats/language_pack.h"
#include "lib/game_writer.h"
#include "missions/mine_sweeping.h"
#include "platform/binfile.h"
#include "platform/console.h"
#include "platform/file_journal.h"
#include "platform/folder_lock.h"
#include "platform/game_files.h"
#include "winlib/colour_scheme.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct FullGame {
  std::string Folder;     // as the system names it
  std::string DosFolder;  // as the add-on receives it
  FullGame() {
    // A lower-case folder under a lower-case parent: every component has to be found.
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
    // The player texts the reports use: every number, so no lookup falls back.
    std::vector<std::pair<int, std::string>> texts;
    for (int n = 1; n <= 900; ++n) texts.push_back({n, "text " + std::to_string(n) + " "});
    ox::WritePlainFile(Folder + "/LANG.PLN", ox::BuildPack(texts));
    DosFolder = Upper(Folder);
    for (char& c : DosFolder)
      if (c == '/') c = '\\';
    DosFolder += '\\';
    Pristine = Folder + "-pristine";
    std::filesystem::remove_all(Pristine);
    std::filesystem::copy(Folder, Pristine);
  }
  ~FullGame() {
    std::filesystem::remove_all(Folder);
    std::filesystem::remove_all(Pristine);
  }
  // The host's message queue as generated, for benchmarks that fill the queue.
  void ResetQueue() const {
    for (const char* name : {"MESSPNT.TMP", "MESS.TMP"})
      std::filesystem::copy_file(Pristine + "/" + name, Folder + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  std::string Pristine;
};

FullGame& Game() {
  static FullGame g;
  return g;
}

// The screen output of the add-on, silenced while a benchmark runs.
struct Quiet {
  std::FILE* Saved = stdout;
  Quiet() { stdout = std::fopen("/dev/null", "w"); }
  ~Quiet() {
    std::fclose(stdout);
    stdout = Saved;
  }
};

ox::RunState FreshRun(int16_t phase) {
  ox::RunState run;
  run.GameFolder = Game().DosFolder;
  run.MaxShips = 999;
  run.Host.HostKind = ox::kHost999;
  run.Phase = phase;
  // As the driver has it: the folder resolved from what was typed, and held, so that the
  // files are read once and served from memory.
  ox::OpenGameFolder(run.Files, run.GameFolder, Game().Folder);
  ox::LockGameFolder(run.Files, run.GameFolder, 5);
  return run;
}

// A run with everything loaded, as the driver has it before the phase's services.
ox::RunState LoadedRun() {
  Quiet q;
  ox::RunState run = FreshRun(2);
  ox::SelectLanguagePack(run);
  ox::LoadRunData(run);
  return run;
}

// Appends in a benchmark never reach the queue's limit of 32767 messages: the queue is
// put back while the clock is stopped.
void KeepQueueShort(benchmark::State& state, ox::GameFiles* files, int& appended, int perIteration) {
  appended += perIteration;
  if (appended < 30000) return;
  state.PauseTiming();
  Game().ResetQueue();
  ox::ForgetGameFiles(*files);
  appended = 0;
  state.ResumeTiming();
}

void BM_UniversePass(benchmark::State& state) {
  ox::RunState run = FreshRun(2);  // no friendly-code rotation: the pass only reads
  Quiet q;
  for (auto _ : state) {
    ox::RunUniversePass(run);
    benchmark::DoNotOptimize(run.World.ShipTable[999]);
  }
}
BENCHMARK(BM_UniversePass)->Unit(benchmark::kMillisecond);

void BM_ReadShip(benchmark::State& state) {
  ox::RunState run = FreshRun(2);
  ox::ShipRecord rec;
  int n = 0;
  for (auto _ : state) {
    ox::ReadShip(run, n++ % 999 + 1, rec);
    benchmark::DoNotOptimize(rec);
  }
}
BENCHMARK(BM_ReadShip)->Unit(benchmark::kMicrosecond);

void BM_WriteShip(benchmark::State& state) {
  ox::RunState run = FreshRun(2);
  ox::ShipRecord rec;
  ox::ReadShip(run, 17, rec);
  for (auto _ : state) ox::WriteShip(run, 17, rec);
}
BENCHMARK(BM_WriteShip)->Unit(benchmark::kMicrosecond);

void BM_ReadPlanet(benchmark::State& state) {
  ox::RunState run = FreshRun(2);
  ox::PlanetRecord rec;
  int n = 0;
  for (auto _ : state) {
    ox::ReadPlanet(run, n++ % 500 + 1, rec);
    benchmark::DoNotOptimize(rec);
  }
}
BENCHMARK(BM_ReadPlanet)->Unit(benchmark::kMicrosecond);

void BM_WritePlanet(benchmark::State& state) {
  ox::RunState run = FreshRun(2);
  ox::PlanetRecord rec;
  ox::ReadPlanet(run, 23, rec);
  for (auto _ : state) ox::WritePlanet(run, 23, rec);
}
BENCHMARK(BM_WritePlanet)->Unit(benchmark::kMicrosecond);

void BM_ReadHullSpec(benchmark::State& state) {
  ox::RunState run = FreshRun(2);
  ox::HullSpec rec;
  int n = 0;
  for (auto _ : state) {
    ox::ReadHullSpec(run, n++ % 105 + 1, rec);
    benchmark::DoNotOptimize(rec);
  }
}
BENCHMARK(BM_ReadHullSpec)->Unit(benchmark::kMicrosecond);

void BM_PlanetName(benchmark::State& state) {
  ox::RunState run = FreshRun(2);
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ox::PlanetName(run, n++ % 500 + 1));
}
BENCHMARK(BM_PlanetName)->Unit(benchmark::kMicrosecond);

void BM_PlayerText(benchmark::State& state) {
  ox::RunState run = FreshRun(2);
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ox::PlayerText(run, 700 + n++ % 50));
}
BENCHMARK(BM_PlayerText)->Unit(benchmark::kMicrosecond);

void BM_QueueMessage(benchmark::State& state) {
  ox::RunState run = FreshRun(2);
  const std::string text(400, 'x');
  Game().ResetQueue();
  int appended = 0;
  for (auto _ : state) {
    ox::QueueMessage(run, 3, "a0", 3, text);
    KeepQueueShort(state, &run.Files, appended, 1);
  }
  Game().ResetQueue();
}
BENCHMARK(BM_QueueMessage)->Unit(benchmark::kMicrosecond);

// Scan step 4 reads every message of the turn, finds the command messages and looks for
// its own commands (none in the generated orders), so nothing is queued or changed.
void BM_CommandScanStep(benchmark::State& state) {
  Game().ResetQueue();
  ox::RunState run = LoadedRun();
  const int hostMessages = ox::QueuedMessageCount(run);
  Quiet q;
  for (auto _ : state) ox::RunCommandStep(run, 4, hostMessages);
}
BENCHMARK(BM_CommandScanStep)->Unit(benchmark::kMicrosecond);

// One report of a ship that finds a foreign minefield in range without beams to sweep
// it: the field is only reported.
void BM_MinefieldReport(benchmark::State& state) {
  Game().ResetQueue();
  ox::RunState run = LoadedRun();
  const int ship = 2;
  ox::ReadShip(run, ship, run.CurrentShip);
  run.CurrentShip.BeamCount = 0;
  const int field = 7;
  ox::MinefieldRecord& m = run.World.Minefields[field];
  m.X = run.World.ShipTable[ship].X;
  m.Y = run.World.ShipTable[ship].Y;
  m.Owner = static_cast<int16_t>(run.CurrentShip.Owner % 11 + 1);
  m.Units = 10000;
  Quiet q;
  int appended = 0;
  for (auto _ : state) {
    ox::ScoopAndSweep(run, ship, 0, field, 1, false);
    KeepQueueShort(state, &run.Files, appended, 1);
  }
  Game().ResetQueue();
}
BENCHMARK(BM_MinefieldReport)->Unit(benchmark::kMicrosecond);

// What a phase's journal costs on the largest game: every host file that phase 1 changes
// journaled at once, a record written into each, and the phase completed (the files
// flushed, the journal turned into the undo level). range(0) = 0 writes the same records
// without a phase, for comparison.
void BM_PhaseJournal(benchmark::State& state) {
  ox::GameFiles files;
  const std::string prefix = Game().DosFolder;
  ox::OpenGameFolder(files, prefix, Game().Folder);
  ox::LockGameFolder(files, prefix, 5);
  const bool journal = state.range(0) != 0;
  std::vector<ox::GameFileId> ids;
  for (const char* name :
       {"PDATA.HST", "SHIP.HST", "SHIPXY.HST", "BDATA.HST", "MINES.HST", "GREY.HST", "MESSPNT.TMP", "MESS.TMP"})
    ids.push_back(ox::FindGameFile(files, prefix + name));
  const uint8_t record[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (auto _ : state) {
    if (journal) {
      ox::BeginPhase(files);
      ox::JournalAhead(files, ids);
    }
    for (ox::GameFileId id : ids) ox::WriteGameBytes(files, id, 2, record, sizeof record);
    if (journal) ox::CompletePhase(files);
  }
}
BENCHMARK(BM_PhaseJournal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The Config Pad's page change: the tab strip, the page's labels, frames and values.
// A folder of its own with a language pack of the Config Pad's texts, ORBITAX.PLN.
struct PackedEditorGame {
  std::string Folder;
  PackedEditorGame() {
    std::string pattern = (std::filesystem::temp_directory_path() / "oxbench-pack-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    Folder = pattern + "/";
    std::vector<std::pair<int, std::string>> texts;
    for (int n = 501; n <= 800; ++n)
      if (!ox::BuiltInEditorText(n).empty()) texts.emplace_back(n, ox::BuiltInEditorText(n));
    const std::vector<uint8_t> pack = ox::BuildPack(texts);
    std::ofstream(Folder + "ORBITAX.PLN", std::ios::binary)
        .write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
  }
  ~PackedEditorGame() {
    std::error_code ec;
    std::filesystem::remove_all(Folder, ec);
  }
};

// /0 the built-in texts; /1 a language pack in the game folder, read for every text as
// the Config Pad reads it.
void BM_EditorPageChange(benchmark::State& state) {
  static PackedEditorGame packed;
  ox::EditorState st;
  st.GameFolder = state.range(0) == 1 ? packed.Folder : Game().DosFolder;
  ox::SelectEditorLanguagePack(st);
  if (state.range(0) == 1 && st.LanguagePackMode != 1) state.SkipWithError("no language pack");
  st.Config = ox::NewConfig();
  st.Gui = ox::UiFor(st.Screen);
  ox::SetEditorPalette(st.Screen, false);
  ox::SetColourScheme(st.Gui, ox::kStandardScheme);
  ox::DrawMainScreen(st);
  int page = 0;
  for (auto _ : state) {
    st.CurrentPage = page++ % 13 + 1;
    ox::DrawPage(st);
    benchmark::DoNotOptimize(st.Screen.Pixels.data());
  }
}
BENCHMARK(BM_EditorPageChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
