// The Config Pad in a real X server: Xvfb, keys typed with xdotool, the window's
// picture taken with ImageMagick, the window closed or lost, and the saved files read
// back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "editor/mission_list.h"
#include "editor_fixture.h"
#include "formats/config_block.h"
#include "platform/png_writer.h"
#include "support/x_server.h"
#include "x_client.h"

extern char** environ;

namespace ox {
namespace {

using namespace std::chrono_literals;
using test::ReadBytes;
using test::SavedBytes;
using test::TempFolder;
using test::WriteBytes;
using testing::FirstLineOf;
using testing::HaveProgram;
using testing::StartOnDisplay;
using testing::StopProgram;
using testing::XServer;

// The editor's window (xdotool's id), once it has appeared; empty when it does not.
// SDL may replace the first window it opens with one of its own: a window counts once
// the same one is found twice, half a second apart.
std::string EditorWindow(const XServer& x, pid_t editor) {
  std::string window;
  for (int i = 0, seen = 0; i < 300 && seen < 2; ++i) {
    if (::waitpid(editor, nullptr, WNOHANG) == editor) return {};  // it ended without one
    const std::string found = FirstLineOf(x.Env() + "xdotool search --name '^OXCONFIG$' 2>/dev/null");
    seen = !found.empty() && found == window ? seen + 1 : (found.empty() ? 0 : 1);
    window = found;
    std::this_thread::sleep_for(seen == 1 ? 500ms : 100ms);
  }
  return window;
}

// How many pixels of the window's picture differ from the surface (palette scaled to
// 8 bits); -1 when no 640x480 picture could be taken.
int DifferentPixels(const XServer& x, const std::string& window, const Surface& expected, const std::string& work) {
  // (import waits for ever on a window that has gone)
  std::system((x.Env() + "timeout 20 import -window " + window + " '" + work + "/x.png' 2>/dev/null").c_str());
  std::system(("convert '" + work + "/x.png' -depth 8 'rgb:" + work + "/x.rgb' 2>/dev/null").c_str());
  const auto rgb = ReadBytes(work + "/x.rgb");
  if (rgb.size() != size_t{640 * 480 * 3}) return -1;
  int different = 0;
  for (size_t i = 0; i < expected.Pixels.size(); ++i) {
    const PaletteEntry& p = expected.Palette[expected.Pixels[i]];
    auto eight = [](int six) { return (six * 255 + 31) / 63; };
    different += rgb[3 * i] != eight(p.Red) || rgb[3 * i + 1] != eight(p.Green) || rgb[3 * i + 2] != eight(p.Blue);
  }
  return different;
}

// The editor has handled the keys once its window shows what the same keys give
// headless; on a busy machine that takes a while, so the picture is taken again.
int DifferentPixelsOnceSettled(const XServer& x, const std::string& window, const Surface& expected,
                               const std::string& work) {
  int different = -1;
  for (int attempt = 0; attempt < 30 && different != 0; ++attempt) {
    std::this_thread::sleep_for(attempt == 0 ? 700ms : 300ms);
    different = DifferentPixels(x, window, expected, work);
  }
  return different;
}

// The editor's window on an X server of its own. On a busy machine SDL now and then
// fails to reach a server that has just said it takes connections, falls back to a
// driver that shows nothing, and the editor refuses to start: then the server and the
// editor are started again (at most three times). Window is empty when all failed;
// a fresh game folder for each try is made by prepare.
struct EditorOnX {
  std::unique_ptr<XServer> X;
  pid_t Editor = -1;
  std::string Window;
};

template <class Prepare>
EditorOnX StartEditorOnX(const std::string& work, const std::vector<std::string>& argv, Prepare prepare) {
  EditorOnX e;
  for (int attempt = 0; attempt < 3 && e.Window.empty(); ++attempt) {
    e.X.reset();
    prepare();
    e.X = std::make_unique<XServer>(work);
    if (e.X->Display.empty()) continue;
    e.Editor = StartOnDisplay(argv, work, e.X->Display, false);
    e.Window = EditorWindow(*e.X, e.Editor);
    if (e.Window.empty()) StopProgram(e.Editor);
  }
  return e;
}

// The exit status once the process has ended, -1 when it was still running after limit
// (it is then stopped).
int EndStatus(pid_t pid, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(50ms);
  }
  StopProgram(pid);
  return -1;
}

bool HaveXTools() {
  for (const char* p : {"Xvfb", "xdotool", "import", "convert"})
    if (!HaveProgram(p)) return false;
  return true;
}

TEST(XServer, TypedKeysReachTheFileAndTheWindowShowsTheSurface) {
  if (!HaveXTools()) GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed (scripts/setup.sh installs them)";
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

  const EditorOnX on = StartEditorOnX(work.Path, {OX_BINARY_DIR "/oxconfig", game}, [&] {
    WriteBytes(game + "/ORBITAX.HST", SavedBytes(NewConfig()));
    std::filesystem::remove(game + "/MISSION.INI");
  });
  ASSERT_FALSE(on.Window.empty()) << "the editor's window did not appear";
  const XServer& x = *on.X;
  const pid_t editor = on.Editor;
  const std::string& window = on.Window;
  std::system(
      (x.Env() + "xdotool windowfocus --sync " + window + " key --delay 40 Left Left Return 1 0 0 Return").c_str());
  const int different = DifferentPixelsOnceSettled(x, window, expected, work.Path);
  std::system((x.Env() + "xdotool key --window " + window + " alt+o").c_str());
  ASSERT_EQ(EndStatus(editor, 30s), 0) << "the editor did not end after Alt+O";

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

// Whatever ends the window from outside, the editor ends as Esc ends it: a value typed
// and taken stays in the files of a first run, an existing ORBITAX.HST is left alone.
// The files are those of a key script that types the same keys and then Esc.
TEST(XServer, EveryWayOfEndingTheWindowIsEsc) {
  if (!HaveXTools()) GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed (scripts/setup.sh installs them)";
  enum How { WindowManagerClose, Terminate, HangUp, WindowDestroyed, ServerGone };
  struct Case {
    const char* What;
    How Ending;
    bool FirstRun;  // no ORBITAX.HST yet
    int Status;
  };
  const Case cases[] = {
      {"the window manager's close", WindowManagerClose, true, 0},
      {"the window manager's close, existing file", WindowManagerClose, false, 0},
      {"SIGTERM", Terminate, true, 0},
      {"SIGHUP", HangUp, false, 0},
      // The window gone under the editor: the same files, and status 1 to say so.
      {"the window destroyed", WindowDestroyed, true, 1},
      {"the X server gone", ServerGone, true, 1},
  };
  for (const Case& c : cases) {
    // The key script runs first in the very folder the window will show (the folder
    // line is part of the picture); its files are then kept aside as the expected ones.
    TempFolder work;
    const std::string game = work / "game";
    const std::string expected = work / "expected";
    auto fresh = [&] {
      std::filesystem::create_directory(game);
      if (!c.FirstRun) WriteBytes(game + "/ORBITAX.HST", SavedBytes(NewConfig()));
    };
    fresh();
    ASSERT_EQ(test::RunOxconfigScript(work.Path, "game", {"Enter", "5", "5", "Enter", "Down", "shot typed.png", "Esc"}),
              0);
    Surface typed;
    ASSERT_TRUE(ReadSurfacePng(work / "typed.png", typed));
    std::filesystem::rename(game, expected);

    EditorOnX on = StartEditorOnX(work.Path, {OX_BINARY_DIR "/oxconfig", "game"}, [&] {
      std::filesystem::remove_all(game);
      fresh();
    });
    ASSERT_FALSE(on.Window.empty()) << c.What << ": the editor's window did not appear";
    XServer& x = *on.X;
    const pid_t editor = on.Editor;
    const std::string& window = on.Window;
    std::system((x.Env() + "xdotool windowfocus --sync " + window + " key --delay 40 Return 5 5 Return Down").c_str());
    EXPECT_EQ(DifferentPixelsOnceSettled(x, window, typed, work.Path), 0) << c.What;
    switch (c.Ending) {
      case WindowManagerClose: EXPECT_TRUE(test::AskWindowToClose(x.Display, window)) << c.What; break;
      case Terminate: ::kill(editor, SIGTERM); break;
      case HangUp: ::kill(editor, SIGHUP); break;
      case WindowDestroyed: std::system((x.Env() + "xdotool windowclose " + window).c_str()); break;
      case ServerGone:
        StopProgram(x.Pid);
        x.Pid = -1;
        break;
    }
    EXPECT_EQ(EndStatus(editor, 30s), c.Status) << c.What;
    EXPECT_EQ(test::FolderContents(game), test::FolderContents(expected)) << c.What;
  }
}

}  // namespace
}  // namespace ox
