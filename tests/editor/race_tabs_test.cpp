#include <gtest/gtest.h>

#include "editor/editor_program.h"
#include "editor/editor_state.h"
#include "editor_fixture.h"

namespace ox {
namespace {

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

}  // namespace
}  // namespace ox
