// The Config Pad in a real X server: Xvfb, keys typed with xdotool, the window's
// picture taken with ImageMagick, and the saved files read back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "editor/mission_list.h"
#include "editor_fixture.h"
#include "formats/config_block.h"
#include "platform/png_writer.h"

extern char** environ;

namespace ox {
namespace {

using namespace std::chrono_literals;
using test::ReadBytes;
using test::SavedBytes;
using test::TempFolder;
using test::WriteBytes;

bool HaveProgram(const char* name) {
  return std::system(("command -v " + std::string(name) + " > /dev/null 2>&1").c_str()) == 0;
}

// The first line a shell command prints.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out.substr(0, out.find('\n'));
}

// The software OpenGL driver the window's renderer loads, when the machine has one.
// It keeps memory through pointers in its own data and is unloaded when the window
// closes, so that the sanitizer build's leak check, at the end of the process, would
// take that memory for a leak; loaded with the program, the driver stays to the end.
std::string SoftwareGlDriver() {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                           "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
    if (test::Exists(path)) return path;
  return {};
}

// Starts argv in folder cwd with DISPLAY set and without a key script; preload is a
// library loaded with the program (none when empty).
pid_t Start(const std::vector<std::string>& argv, const std::string& cwd, const std::string& display,
            const std::string& preload = "") {
  std::fflush(nullptr);  // nothing buffered is written twice by the child
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    ::setenv("DISPLAY", display.c_str(), 1);
    if (!preload.empty()) {
      ::setenv("LD_PRELOAD", preload.c_str(), 1);
      // The sanitizer runtime insists on coming first otherwise.
      const char* asan = std::getenv("ASAN_OPTIONS");
      ::setenv("ASAN_OPTIONS", ((asan ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0").c_str(),
               1);
    }
    ::unsetenv("OXCONFIG_SCRIPT");
    ::freopen("/dev/null", "w", stdout);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  return pid;
}

// Waits up to limit for the process to end; true when it did (with status 0).
bool Ended(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

TEST(XServer, TypedKeysReachTheFileAndTheWindowShowsTheSurface) {
  for (const char* p : {"Xvfb", "xdotool", "import", "convert"})
    if (!HaveProgram(p)) GTEST_SKIP() << p << " is not installed (scripts/setup.sh installs it)";
  TempFolder work;
  const std::string game = work / "game";
  std::filesystem::create_directory(game);
  WriteBytes(game + "/ORBITAX.HST", SavedBytes(NewConfig()));
  // The surface the same keys give headless (Esc leaves the existing file alone).
  const std::vector<std::string> keys = {"Left", "Left", "Enter", "1", "0", "0", "Enter"};
  std::vector<std::string> script = keys;
  script.push_back("shot headless.png");
  ASSERT_EQ(test::RunOxconfigScript(work.Path, "'" + game + "'", script), 0);
  Surface expected;
  ASSERT_TRUE(ReadSurfacePng(work / "headless.png", expected));

  // A free display number.
  int n = 40 + static_cast<int>(::getpid() % 200);
  while (test::Exists("/tmp/.X11-unix/X" + std::to_string(n)) || test::Exists("/tmp/.X" + std::to_string(n) + "-lock"))
    ++n;
  const std::string display = ":" + std::to_string(n);
  const pid_t xvfb = Start({"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, work.Path, display);
  for (int i = 0; i < 300 && !test::Exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
    std::this_thread::sleep_for(50ms);
  const pid_t editor = Start({OX_BINARY_DIR "/oxconfig", game}, work.Path, display, SoftwareGlDriver());
  const std::string env = "DISPLAY=" + display + " ";
  // The renderer may replace the first window SDL opens with one of its own: a window
  // counts once the same one is found twice, half a second apart.
  std::string window;
  for (int i = 0, seen = 0; i < 300 && seen < 2; ++i) {
    const std::string found = Output(env + "xdotool search --name '^OXCONFIG$' 2>/dev/null");
    seen = !found.empty() && found == window ? seen + 1 : (found.empty() ? 0 : 1);
    window = found;
    std::this_thread::sleep_for(seen == 1 ? 500ms : 100ms);
  }
  if (window.empty()) {
    Stop(editor);
    Stop(xvfb);
    FAIL() << "the editor's window did not appear";
  }
  std::system((env + "xdotool windowfocus --sync " + window + " key --delay 40 Left Left Return 1 0 0 Return").c_str());
  // The window shows the typed value once the editor has handled the keys: on a busy
  // machine that takes a while, so the screenshot is taken again until it shows it.
  auto differentPixels = [&] {
    // (import waits for ever on a window that has gone)
    std::system((env + "timeout 20 import -window " + window + " '" + (work / "x.png") + "'").c_str());
    std::system(("convert '" + (work / "x.png") + "' -depth 8 'rgb:" + (work / "x.rgb") + "'").c_str());
    const auto rgb = ReadBytes(work / "x.rgb");
    if (rgb.size() != size_t{640 * 480 * 3}) return -1;
    int different = 0;
    for (size_t i = 0; i < expected.Pixels.size(); ++i) {
      const PaletteEntry& p = expected.Palette[expected.Pixels[i]];
      auto eight = [](int six) { return (six * 255 + 31) / 63; };
      different += rgb[3 * i] != eight(p.Red) || rgb[3 * i + 1] != eight(p.Green) || rgb[3 * i + 2] != eight(p.Blue);
    }
    return different;
  };
  int different = -1;
  for (int attempt = 0; attempt < 30 && different != 0; ++attempt) {
    std::this_thread::sleep_for(attempt == 0 ? 700ms : 300ms);
    different = differentPixels();
  }
  std::system((env + "xdotool key --window " + window + " alt+o").c_str());
  const bool ended = Ended(editor, 30s);
  if (!ended) Stop(editor);
  Stop(xvfb);
  ASSERT_TRUE(ended) << "the editor did not end after Alt+O";

  // The window showed the surface pixel for pixel (palette scaled to 8 bits).
  ASSERT_NE(different, -1) << "no 640x480 screenshot of the window";
  EXPECT_EQ(different, 0);
  // Alt+O saved the new start value and renumbered the mission list.
  ConfigBlock c = NewConfig();
  c.ExtendedMissionsStartAt = 100;
  EXPECT_EQ(ReadBytes(game + "/ORBITAX.HST"), SavedBytes(c));
  const auto ini = ReadBytes(game + "/MISSION.INI");
  std::string lines;
  for (const auto& l : GeneratedMissionLines(100)) lines += l + "\r\n";
  EXPECT_EQ(std::string(ini.begin(), ini.end()), lines);
}

}  // namespace
}  // namespace ox
