#include <gtest/gtest.h>

#include "driver/driver.h"

namespace ox {
namespace {

TEST(CommandLine, FolderAndSwitches) {
  struct Case {
    const char* Tail;
    const char* Folder;
    bool Help;
    bool Step;
  };
  const Case cases[] = {
      {"", "", false, false},
      {"C:\\GAME", "C:\\GAME\\", false, false},
      {"C:\\GAME\\", "C:\\GAME\\", false, false},
      {"c:\\game", "C:\\GAME\\", false, false},
      {"/STEP C:\\GAME", "C:\\GAME\\", false, true},
      // A switch after the path no longer leaves blanks inside the folder name.
      {"C:\\GAME /STEP", "C:\\GAME\\", false, true},
      {"/step c:\\game", "C:\\GAME\\", false, true},
      {"/STEP", "", false, true},
      {"/H", "", true, false},
      {"/?", "", true, false},
      {"C:\\GAME /H", "C:\\GAME\\", true, false},
      // Linux paths: the /H of /HOME is part of the path, not the help switch.
      {"/home/gm/game", "/HOME/GM/GAME\\", false, false},
      {"/home/gm/game/", "/HOME/GM/GAME\\", false, false},
      {"/HOME/GM/GAME\\ /STEP", "/HOME/GM/GAME\\", false, true},
      {"/stepping/game", "/STEPPING/GAME\\", false, false},
      {"  G", "G\\", false, false},
      {"\\", "", false, false},
      {"my game", "MY GAME\\", false, false},
  };
  for (const auto& c : cases) {
    const CommandLine cl = ParseCommandLine(c.Tail);
    EXPECT_EQ(cl.GameFolder, c.Folder) << "tail: " << c.Tail;
    EXPECT_EQ(cl.Help, c.Help) << "tail: " << c.Tail;
    EXPECT_EQ(cl.StepMode, c.Step) << "tail: " << c.Tail;
  }
}

}  // namespace
}  // namespace ox
