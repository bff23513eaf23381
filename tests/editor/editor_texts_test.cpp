#include "editor/editor_texts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "formats/language_pack.h"
#include "platform/binfile.h"

namespace ox {
namespace {

using test::TempFolder;
using test::WriteBytes;

// Runs in a fresh current folder, so that no ORBITAX.PLN of another test is seen.
struct EditorTextsTest : ::testing::Test {
  TempFolder Work;
  std::string OldFolder;
  void SetUp() override {
    OldFolder = std::filesystem::current_path().string();
    std::filesystem::create_directory(Work / "game");
    std::filesystem::current_path(Work.Path);
  }
  void TearDown() override { std::filesystem::current_path(OldFolder); }
};

TEST_F(EditorTextsTest, BuiltInTextsWithoutPack) {
  EditorState st;
  st.GameFolder = "GAME\\";
  SelectEditorLanguagePack(st);
  EXPECT_EQ(st.LanguagePackMode, 0);
  EXPECT_EQ(EditorText(st, 652), "&Cancel");
  EXPECT_EQ(EditorText(st, 654), "");
  EXPECT_EQ(EditorText(st, 540), "Build Queque message");
  EXPECT_EQ(EditorText(st, 691),
            "Press ''Up/Down'' arrow keys to move between options and press ''Enter'' to insert a new value.");
}

TEST_F(EditorTextsTest, PackEntriesAndTheirOwnErrorTexts) {
  std::vector<uint8_t> pack = BuildPack({{651, "&Fine"}, {652, "&Stop"}, {653, ""}});
  // Text 651's length made 600, text 656 pointing below the text area.
  PutWord(pack.data() + 6 * 651 + 93 + 4, 600);
  PutLong(pack.data() + 6 * 656 + 93, 5999);
  PutWord(pack.data() + 6 * 656 + 93 + 4, 3);
  WriteBytes(Work / "game/orbitax.pln", pack);
  EditorState st;
  st.GameFolder = "GAME\\";
  SelectEditorLanguagePack(st);
  ASSERT_EQ(st.LanguagePackMode, 1);
  EXPECT_EQ(EditorText(st, 651), "Language Error Length:  651");
  // A bad entry does not switch the run back to English: the next lookups use the pack.
  EXPECT_EQ(EditorText(st, 652), "&Stop");
  EXPECT_EQ(EditorText(st, 653), "");
  EXPECT_EQ(EditorText(st, 656), "Language Pointer Error:  656");
  EXPECT_EQ(EditorText(st, 985), "Language Error  985");
  EXPECT_EQ(EditorText(st, 652), "&Stop");
}

// A pack made before the texts of the damage box, the save errors and the help's Linux
// lines existed shows those in English, and its own texts as before.
TEST_F(EditorTextsTest, TextsNewerThanThePackAreTheBuiltInOnes) {
  WriteBytes(Work / "game/orbitax.pln", BuildPack({{652, "&Annulla"}, {701, "Trovato in ORBITAX.HST:"}}));
  EditorState st;
  st.GameFolder = "GAME\\";
  SelectEditorLanguagePack(st);
  EXPECT_EQ(EditorText(st, 652), "&Annulla");
  EXPECT_EQ(EditorText(st, 701), "Trovato in ORBITAX.HST:");
  EXPECT_EQ(EditorText(st, 700), "Damaged ORBITAX.HST");
  EXPECT_EQ(EditorText(st, 698), "Error");
  EXPECT_EQ(EditorText(st, 714), BuiltInEditorText(714));
  EXPECT_EQ(EditorText(st, 651), "Language Pointer Error:  651");  // one of the pack's own
}

TEST_F(EditorTextsTest, GameFolderPackBeforeCurrentFolderPack) {
  WriteBytes(Work / "ORBITAX.PLN", BuildPack({{652, "current"}}));
  EditorState st;
  st.GameFolder = "GAME\\";
  SelectEditorLanguagePack(st);
  EXPECT_EQ(st.LanguagePackMode, 2);
  EXPECT_EQ(EditorText(st, 652), "current");
  WriteBytes(Work / "game/ORBITAX.PLN", BuildPack({{652, "game"}}));
  SelectEditorLanguagePack(st);
  EXPECT_EQ(st.LanguagePackMode, 1);
  EXPECT_EQ(EditorText(st, 652), "game");
}

}  // namespace
}  // namespace ox
