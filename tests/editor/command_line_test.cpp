/*
 * Runs a table of command tails through ParseEditorCommandLine and compares the help switch, the
 * colour switch and the game folder of each row. The folder keeps the case it was typed in and
 * gains a backslash unless it already ends in a slash or backslash. A switch counts only as a
 * whole word, in either case and before or after the folder, so /stdcolours remains a path.
 */
#include "editor/command_line.h"

#include <gtest/gtest.h>

namespace ox {
namespace {

struct TailCase {
  const char* Tail;
  bool Help;
  bool StandardColours;
  const char* GameFolder;
};

TEST(EditorCommandLine, DosAndLinuxTails) {
  // A lone backslash gives an empty folder, while a lone slash, the Linux root, stays as it is.
  const TailCase cases[] = {
      // DOS-style tails, as the game master typed them on DOS.
      {"C:\\GAME", false, false, "C:\\GAME\\"},
      {"C:\\GAME\\", false, false, "C:\\GAME\\"},
      {"  C:\\GAME  ", false, false, "C:\\GAME\\"},
      {"\\", false, false, ""},
      {"", false, false, ""},
      {"/STDCOL GAME1", false, true, "GAME1\\"},
      {"GAME1 /stdcol", false, true, "GAME1\\"},
      {"/H", true, false, ""},
      {"/? C:\\GAME", true, false, "C:\\GAME\\"},
      {"/h /STDCOL", true, true, ""},
      // Linux tails: a slash starts a path, not a switch.
      {"/home/gm/game", false, false, "/home/gm/game\\"},
      {"/home/gm/game/", false, false, "/home/gm/game/"},
      {"/STDCOL /home/gm/Hosts/Game", false, true, "/home/gm/Hosts/Game\\"},
      {"/Hosts/game /H", true, false, "/Hosts/game\\"},
      {"/stdcolours", false, false, "/stdcolours\\"},
      {"/", false, false, "/"},
      {"my game", false, false, "my game\\"},
  };
  for (const TailCase& c : cases) {
    const EditorCommandLine cl = ParseEditorCommandLine(c.Tail);
    EXPECT_EQ(cl.Help, c.Help) << c.Tail;
    EXPECT_EQ(cl.StandardColours, c.StandardColours) << c.Tail;
    EXPECT_EQ(cl.GameFolder, c.GameFolder) << c.Tail;
  }
}

}  // namespace
}  // namespace ox
