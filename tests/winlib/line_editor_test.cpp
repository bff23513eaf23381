// The line editor driven by a key script.
#include "winlib/line_editor.h"

#include <gtest/gtest.h>

#include "platform/png_writer.h"
#include "winlib_support.h"

namespace ox {
namespace {

using namespace test;

struct Edit {
  Surface Screen;
  Ui Gui = TestUi(Screen);
  Display Keys = HeadlessDisplay(Screen);

  std::string Run(const std::string& initial, std::vector<std::string> keys, int w = 100, int h = 19) {
    UseKeyScript(Keys, std::move(keys));
    return EditLine(Gui, Keys, 190, 105, w, h, initial);
  }
};

TEST(EditLine, TypingReplacesTheSelectedPreset) {
  Edit e;
  EXPECT_EQ(e.Run("5000", {"7", "Enter"}), "7");
}

TEST(EditLine, EndThenTypingAppends) {
  Edit e;
  EXPECT_EQ(e.Run("5000", {"End", "7", "Enter"}), "50007");
}

TEST(EditLine, EscReturnsThePresetAfterAnyEditing) {
  Edit e;
  EXPECT_EQ(e.Run("5000", {"End", "Backspace", "Backspace", "9", "Esc"}), "5000");
  EXPECT_EQ(e.Run("5000", {"Enter"}), "5000");
  EXPECT_EQ(e.Run("5000", {}), "5000");  // a used-up script answers Esc
}

TEST(EditLine, BackspaceAtTheStartAndDelAtTheEndChangeNothing) {
  Edit e;
  EXPECT_EQ(e.Run("5000", {"Home", "Backspace", "Enter"}), "5000");
  EXPECT_EQ(e.Run("5000", {"End", "Del", "Enter"}), "5000");
  EXPECT_EQ(e.Run("5000", {"Left", "Del", "Enter"}), "500");
  EXPECT_EQ(e.Run("5000", {"Home", "Right", "Backspace", "Enter"}), "000");
}

TEST(EditLine, DelOrBackspaceOnTheSelectionEmptiesIt) {
  Edit e;
  EXPECT_EQ(e.Run("5000", {"Del", "Enter"}), "");
  EXPECT_EQ(e.Run("5000", {"Backspace", "1", "Enter"}), "1");
}

TEST(EditLine, CursorMovesAndInserts) {
  Edit e;
  EXPECT_EQ(e.Run("", {"1", "2", "Left", "3", "Home", "4", "End", "5", "Enter"}), "41325");
  EXPECT_EQ(e.Run("", {"Left", "Backspace", "Del", "Enter"}), "");
  EXPECT_EQ(e.Run("12", {"Right", "Left", "Left", "Left", "9", "Enter"}), "912");  // Right at the end stays
  EXPECT_EQ(e.Run("", {"a", " ", "~", "Tab", "Alt+X", "Up", "b", "Enter"}), "a ~b");
}

TEST(EditLine, NoLengthLimitAndNoFiltering) {
  Edit e;
  std::vector<std::string> keys;
  for (int i = 0; i < 60; ++i) keys.push_back(i % 2 ? "x" : "9");
  keys.push_back("Enter");
  EXPECT_EQ(e.Run("", keys).size(), 60u);
}

// The box's inside as DrawText leaves it on the highlight background.
Surface Expected(const std::string& visible, bool selected, int w = 100, int h = 19) {
  Surface s;
  Ui ui = TestUi(s);
  DrawSunkenPanel(ui, 190, 105, w, h, "");
  FillBox(s, 192, 107, 190 + w - 3, 105 + h - 2, kHighlight);
  if (selected)
    DrawText(s, visible, 193, 105, kSelectionText, false, false, kSelectionBack, 0);
  else
    DrawText(s, visible, 193, 105, kText, false, true, 0, 0);
  return s;
}

TEST(EditLine, PresetIsShownSelectedFromItsFirstCharacter) {
  Edit e;
  e.Run("5000", {"Esc"});
  EXPECT_TRUE(Differences(e.Screen, Expected("5000", true)).empty());
  Edit f;
  f.Run("5000", {"End", "Esc"});
  EXPECT_TRUE(Differences(f.Screen, Expected("5000", false)).empty());
}

TEST(EditLine, EmptyPresetPaintsOnlyTheSunkenBox) {
  Edit e;
  e.Run("", {"Esc"});
  Surface want;
  Ui ui = TestUi(want);
  DrawSunkenPanel(ui, 190, 105, 100, 19, "");
  EXPECT_TRUE(Differences(e.Screen, want).empty());
}

TEST(EditLine, HeightBelow19IsTaken19) {
  Edit e;
  e.Run("", {"Esc"}, 100, 10);
  EXPECT_EQ(PixelAt(e.Screen, 290, 124), kHighlight);  // the bottom-right corner at y + 19
}

TEST(EditLine, LongTextScrollsToKeepTheCharacterBeforeTheCursor) {
  // w 100: the text must fit in 90 pixels. Widths with spacing: a7 b7 c6 d7 e7 f5 g7 h7
  // i2 j4 k6 l2 m10 n7 o7 p7 q7 r5 s6 t6.
  const std::string text = "abcdefghijklmnopqrst";
  std::vector<std::string> keys;
  for (char c : text) keys.push_back(std::string(1, c));
  keys.push_back("shot " + TempFile("scroll_end.png"));
  keys.push_back("Home");
  keys.push_back("shot " + TempFile("scroll_home.png"));
  for (int i = 0; i < 5; ++i) keys.push_back("Right");
  keys.push_back("shot " + TempFile("scroll_5.png"));
  keys.push_back("Enter");
  Edit e;
  EXPECT_EQ(e.Run("", keys), text);
  Surface end, home, middle;
  ASSERT_TRUE(ReadSurfacePng(TempFile("scroll_end.png"), end));
  ASSERT_TRUE(ReadSurfacePng(TempFile("scroll_home.png"), home));
  ASSERT_TRUE(ReadSurfacePng(TempFile("scroll_5.png"), middle));
  // At the end: from t leftwards while it fits: "fghijklmnopqrst" is 88 pixels, e would make 95.
  EXPECT_TRUE(Differences(end, Expected("fghijklmnopqrst", false)).empty());
  // At the start: "abcdefghijklmn" (84), the o would make 91.
  EXPECT_TRUE(Differences(home, Expected("abcdefghijklmn", false)).empty());
  // Cursor after e (5): from the e, the character before it: "efghijklmnopqrst" is 95, so
  // characters go from its right end until it fits: "efghijklmnopqrs" (89); the d would make 96.
  EXPECT_TRUE(Differences(middle, Expected("efghijklmnopqrs", false)).empty());
}

TEST(EditLine, CursorBlinksOnAt2500PollsAndOffAt5000) {
  // "1" counts as a poll of the blinking kind, Tab too (it is ignored).
  std::vector<std::string> keys = {"1"};
  for (int i = 0; i < 2498; ++i) keys.push_back("Tab");
  keys.push_back("shot " + TempFile("blink_2499.png"));
  keys.push_back("Tab");
  keys.push_back("shot " + TempFile("blink_2500.png"));
  for (int i = 0; i < 2500; ++i) keys.push_back("Tab");
  keys.push_back("shot " + TempFile("blink_5000.png"));
  keys.push_back("Enter");
  Edit e;
  EXPECT_EQ(e.Run("", keys), "1");
  Surface before, on, off;
  ASSERT_TRUE(ReadSurfacePng(TempFile("blink_2499.png"), before));
  ASSERT_TRUE(ReadSurfacePng(TempFile("blink_2500.png"), on));
  ASSERT_TRUE(ReadSurfacePng(TempFile("blink_5000.png"), off));
  // The cursor: x + 3 + TextWidth("1") = 199, from y + 3 to y + h - 3.
  EXPECT_TRUE(Differences(before, Expected("1", false)).empty());
  PixelSet line;
  for (int y = 108; y <= 121; ++y) line.insert({199, y});
  EXPECT_EQ(Differences(on, before), line);
  for (auto [x, y] : line) EXPECT_EQ(PixelAt(on, x, y), kText);
  for (auto [x, y] : line) EXPECT_EQ(PixelAt(off, x, y), kHighlight);
}

TEST(EditLine, CursorOfASelectedTextIsColour14) {
  std::vector<std::string> keys;
  for (int i = 0; i < 2500; ++i) keys.push_back("Tab");
  keys.push_back("shot " + TempFile("blink_selected.png"));
  for (int i = 0; i < 2500; ++i) keys.push_back("Tab");
  keys.push_back("shot " + TempFile("blink_selected_off.png"));
  Edit e;
  EXPECT_EQ(e.Run("12", keys), "12");
  Surface on, off;
  ASSERT_TRUE(ReadSurfacePng(TempFile("blink_selected.png"), on));
  ASSERT_TRUE(ReadSurfacePng(TempFile("blink_selected_off.png"), off));
  // After the whole preset: x + 3 + 6 + 7.
  EXPECT_EQ(PixelAt(on, 206, 108), 14);
  EXPECT_EQ(PixelAt(on, 206, 121), 14);
  EXPECT_EQ(PixelAt(off, 206, 110), kSelectionBack);
}

}  // namespace
}  // namespace ox
