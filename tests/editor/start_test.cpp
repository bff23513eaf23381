// How the Config Pad starts, or refuses to: its Linux options, the game folder, and a
// machine without a display, where it must end at once with the way out instead of
// waiting for keys no one can type.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "formats/config_block.h"

namespace ox {
namespace {

using test::FolderContents;
using test::OxconfigProgram;
using test::Quoted;
using test::RunProgramIn;
using test::TempFolder;

// Neither a key script nor any display the editor could find.
const std::string kNoDisplay = "-u OXCONFIG_SCRIPT -u DISPLAY -u WAYLAND_DISPLAY";

// No window can be shown: no DISPLAY, a DISPLAY with no server behind it, or one of
// SDL's drivers that draw nowhere. Each ends with status 1 (the generous limit only
// keeps a hanging editor from hanging the tests), names both ways out, and leaves a
// first-run folder as empty as it was.
TEST(NoDisplay, EndsAtOnceNamingTheWaysOut) {
  const std::string cases[] = {
      kNoDisplay,
      "-u OXCONFIG_SCRIPT -u WAYLAND_DISPLAY DISPLAY=" + test::DeadDisplay(),
      "-u OXCONFIG_SCRIPT SDL_VIDEODRIVER=offscreen",
      "-u OXCONFIG_SCRIPT SDL_VIDEODRIVER=dummy",
  };
  for (const std::string& env : cases) {
    TempFolder work;
    std::filesystem::create_directory(work / "game");
    const auto before = FolderContents(work / "game");
    const auto r = RunProgramIn(work.Path, env, OxconfigProgram() + " game", 30);
    EXPECT_EQ(r.Status, 1) << env << "\n" << r.Err;
    EXPECT_NE(r.Err.find("oxcfg"), std::string::npos) << env << "\n" << r.Err;
    EXPECT_NE(r.Err.find("OXCONFIG_SCRIPT"), std::string::npos) << env << "\n" << r.Err;
    EXPECT_EQ(FolderContents(work / "game"), before) << env;
  }
}

TEST(LinuxOptions, HelpVersionAndUnknownOptions) {
  struct Case {
    const char* Arguments;
    int Status;
    const char* Out;  // found in standard output
    const char* Err;  // found in standard error
  };
  const Case cases[] = {
      {"--help", 0, " OXCONFIG [/H,/?] [/STDCOL] path", ""},
      {"-h game", 0, "OXCONFIG_SCRIPT", ""},
      {"/H", 0, "oxcfg GAMEDIR", ""},
      {"--version", 0, "2.00.148", ""},
      {"--colour game", 2, "", "unknown option --colour"},
      {"-x", 2, "", "unknown option -x"},
  };
  for (const Case& c : cases) {
    TempFolder work;
    std::filesystem::create_directory(work / "game");
    const auto before = FolderContents(work.Path);
    // Without a display: none of these may try to open a window.
    const auto r = RunProgramIn(work.Path, kNoDisplay, OxconfigProgram() + " " + c.Arguments);
    EXPECT_EQ(r.Status, c.Status) << c.Arguments << "\n" << r.Err;
    EXPECT_NE(r.Out.find(c.Out), std::string::npos) << c.Arguments << "\n" << r.Out;
    EXPECT_NE(r.Err.find(c.Err), std::string::npos) << c.Arguments << "\n" << r.Err;
    EXPECT_EQ(FolderContents(work.Path), before) << c.Arguments;
  }
}

// A game folder that is missing, a file, or the root of the file system is refused
// before anything else happens (with a key script at hand, the editor would otherwise
// go on to create ORBITAX.HST and MISSION.INI on Esc).
TEST(GameFolder, MissingFileOrRootIsRefused) {
  TempFolder work;
  test::WriteText(work / "keys", "Esc\n");
  test::WriteText(work / "notes.txt", "not a folder");
  struct Case {
    std::string Folder;
    const char* Says;
  };
  const Case cases[] = {
      {"no-such-game", "there is no folder no-such-game"},
      {work / "gone/deeper", "there is no folder "},
      {"notes.txt", "notes.txt is not a folder"},
      {"/", "/ is the root of the file system"},
      {work.Path + "/../../../../../../../..", "the root of the file system"},
  };
  const auto before = FolderContents(work.Path);
  for (const Case& c : cases) {
    // The script is read only once the folder is accepted: a refusal never gets there.
    const auto r =
        RunProgramIn(work.Path, "OXCONFIG_SCRIPT=" + Quoted(work / "keys"), OxconfigProgram() + " " + Quoted(c.Folder));
    EXPECT_EQ(r.Status, 1) << c.Folder << "\n" << r.Err;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << c.Folder << "\n" << r.Err;
    EXPECT_EQ(FolderContents(work.Path), before) << c.Folder;
  }
}

}  // namespace
}  // namespace ox
