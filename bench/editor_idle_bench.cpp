// What an open Config Pad window costs while the game master reads it: processor time
// and wake-ups of the oxconfig process over ten seconds under Xvfb, on the main screen
// and with the line editor open (its cursor blinking), and the process's threads. And
// what a run without a window costs from start to end (a key script of one Esc on a
// folder with its ORBITAX.HST): the start of every scripted run.
//
//   build/ox_bench --benchmark_filter=Editor
//
// OXCONFIG names another oxconfig to measure (an older build, say); by default the one
// beside ox_bench. Needs Xvfb and xdotool (scripts/setup.sh installs them).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/x_server.h"

namespace {

using namespace std::chrono_literals;
using ox::testing::FirstLineOf;
using ox::testing::HaveProgram;
using ox::testing::StartOnDisplay;
using ox::testing::StopProgram;
using ox::testing::XServer;

constexpr auto kMeasured = 10s;

std::string Oxconfig() {
  if (const char* other = std::getenv("OXCONFIG")) return std::filesystem::absolute(other).string();
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "oxconfig").string();
}

// The process's processor time (user and system) in seconds.
double ProcessorSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command name in parentheses: utime and stime are 14 and 15.
  std::istringstream fields(all.substr(all.rfind(')') + 2));
  std::string f;
  unsigned long long user = 0, system = 0;
  for (int i = 3; fields >> f; ++i) {
    if (i == 14) user = std::stoull(f);
    if (i == 15) {
      system = std::stoull(f);
      break;
    }
  }
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// A line of /proc/PID/status as a number ("Threads", "voluntary_ctxt_switches").
long long StatusNumber(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1));
  return -1;
}

struct Cost {
  double CpuPercent = 0;
  double WakeupsPerSecond = 0;
};

Cost Measure(pid_t pid) {
  const double cpu = ProcessorSeconds(pid);
  const long long switches = StatusNumber(pid, "voluntary_ctxt_switches");
  const auto from = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(kMeasured);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  Cost c;
  c.CpuPercent = 100.0 * (ProcessorSeconds(pid) - cpu) / seconds;
  c.WakeupsPerSecond = static_cast<double>(StatusNumber(pid, "voluntary_ctxt_switches") - switches) / seconds;
  return c;
}

void BM_EditorIdle(benchmark::State& state) {
  for (const char* p : {"Xvfb", "xdotool"}) {
    if (!HaveProgram(p)) {
      state.SkipWithError((std::string(p) + " is not installed").c_str());
      return;
    }
  }
  const std::string work =
      (std::filesystem::temp_directory_path() / ("oxbench-idle-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(work + "/game");
  XServer x(work);
  if (x.Display.empty()) {
    std::filesystem::remove_all(work);
    state.SkipWithError("Xvfb did not start");
    return;
  }
  const pid_t editor = StartOnDisplay({Oxconfig(), work + "/game"}, work, x.Display, true);
  const std::string env = x.Env();
  std::string window;
  for (int i = 0; i < 300 && window.empty(); ++i) {
    window = FirstLineOf(env + "xdotool search --name '^OXCONFIG$' 2>/dev/null");
    if (window.empty()) std::this_thread::sleep_for(100ms);
  }
  if (window.empty()) {
    StopProgram(editor);
    StopProgram(x.Pid);
    x.Pid = -1;
    std::filesystem::remove_all(work);
    state.SkipWithError("the editor's window did not appear");
    return;
  }
  for (auto _ : state) {
    std::this_thread::sleep_for(1s);  // the start-up is over
    const Cost idle = Measure(editor);
    // Enter on the first option: the line editor with its blinking cursor.
    std::system((env + "xdotool windowfocus --sync " + window + " key Return").c_str());
    std::this_thread::sleep_for(500ms);
    const Cost editing = Measure(editor);
    state.counters["idle_cpu_percent"] = idle.CpuPercent;
    state.counters["idle_wakeups_per_s"] = idle.WakeupsPerSecond;
    state.counters["editing_cpu_percent"] = editing.CpuPercent;
    state.counters["editing_wakeups_per_s"] = editing.WakeupsPerSecond;
    state.counters["threads"] = static_cast<double>(StatusNumber(editor, "Threads"));
    state.counters["rss_kib"] = static_cast<double>(StatusNumber(editor, "VmRSS"));
  }
  // Esc leaves the line editor, Esc again the Config Pad (the folder is thrown away).
  std::system((env + "xdotool key --window " + window + " Escape Escape").c_str());
  std::this_thread::sleep_for(500ms);
  StopProgram(editor);
  StopProgram(x.Pid);
  x.Pid = -1;
  std::filesystem::remove_all(work);
}
BENCHMARK(BM_EditorIdle)->Iterations(1)->Unit(benchmark::kSecond);

void BM_EditorHeadlessRun(benchmark::State& state) {
  const std::string work =
      (std::filesystem::temp_directory_path() / ("oxbench-headless-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(work);
  std::ofstream(work + "/keys") << "Esc\n";
  const std::string program = Oxconfig();
  // The first run writes ORBITAX.HST and MISSION.INI; the measured ones read them.
  auto run = [&] {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(work.c_str()) != 0) ::_exit(127);
      ::setenv("OXCONFIG_SCRIPT", "keys", 1);
      if (!std::freopen("/dev/null", "w", stdout)) ::_exit(127);
      ::execl(program.c_str(), program.c_str(), ".", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  if (!run()) {
    state.SkipWithError("oxconfig did not run");
    std::filesystem::remove_all(work);
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(run());
  std::filesystem::remove_all(work);
}
BENCHMARK(BM_EditorHeadlessRun)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
