#include <gtest/gtest.h>

#include "editor/editor_program.h"
#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "winlib/font.h"

namespace ox {
namespace {

using test::BarLines;
using test::TempFolder;
using test::WriteBytes;

// A RACE.NM whose adjectives start with the given texts.
std::vector<uint8_t> RaceNames(const std::vector<std::string>& adjectives) {
  std::vector<uint8_t> bytes(682, ' ');
  for (size_t r = 0; r < adjectives.size(); ++r)
    std::copy(adjectives[r].begin(), adjectives[r].end(), bytes.begin() + 550 + static_cast<long>(12 * r));
  return bytes;
}

TEST(RaceTabs, CurrentFolderFirstThenGameFolderElseBuiltIn) {
  TempFolder work;
  const std::string oldFolder = std::filesystem::current_path().string();
  std::filesystem::create_directory(work / "game");
  std::filesystem::current_path(work.Path);
  EditorState st;
  st.GameFolder = "GAME\\";
  EXPECT_EQ(BuildRaceTabs(st), "Fed|Liz|Bir|Fas|Pri|Cyb|Cry|Emp|Rob|Reb|Col");
  // A name a player chose with a "|" in it must not add a tab.
  WriteBytes(work / "game/race.nm", RaceNames({"Solarian", "A|B", "Ke"}));
  EXPECT_EQ(BuildRaceTabs(st), "Sol|A B|Ke |   |   |   |   |   |   |   |   ");
  WriteBytes(work / "RACE.NM", RaceNames({"Northern", "Southern"}));
  EXPECT_EQ(BuildRaceTabs(st).substr(0, 8), "Nor|Sou|");
  std::filesystem::current_path(oldFolder);
}

// A player may make his adjective as wide as the font allows (RACENAME ADJECTIVE): the
// race captions then give up their last letters, widest first, until the thirteen tabs
// fit into the strip (491 pixels, 10 between captions, drawn from 2 pixels in).
TEST(RaceTabs, WideNamesGiveWayUntilTheStripFits) {
  TempFolder work;
  const std::string oldFolder = std::filesystem::current_path().string();
  std::filesystem::create_directory(work / "game");
  std::filesystem::current_path(work.Path);
  EditorState st;
  st.GameFolder = "GAME\\";
  std::vector<std::string> names(11, "WWWarriors");
  names[1] = "Fed";
  names[4] = "il";
  WriteBytes(work / "game/RACE.NM", RaceNames(names));
  const std::string tabs = BuildRaceTabs(st);
  std::filesystem::current_path(oldFolder);
  const std::vector<std::string> captions = BarLines(tabs);
  ASSERT_EQ(captions.size(), 11u);
  int strip = 0;
  for (const std::string& c : captions) strip += TextWidth(c, false) + 10;
  strip += TextWidth("Global", false) + 10 + TextWidth("Missions/Commands", false) + 10;
  EXPECT_LE(strip, 490) << tabs;
  EXPECT_EQ(captions[1], "Fed");  // narrow captions keep their three letters
  EXPECT_EQ(captions[4], "il ");
  for (size_t r : {0u, 2u, 3u, 5u, 6u, 7u, 8u, 9u, 10u}) {
    EXPECT_FALSE(captions[r].empty()) << r;
    EXPECT_EQ(std::string("WWW").substr(0, captions[r].size()), captions[r]) << r;
  }
}

}  // namespace
}  // namespace ox
