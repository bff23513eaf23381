// The icon file read for the window library from a game path.
#include "editor/icon_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/binfile.h"
#include "support/temp_folder.h"

namespace ox {
namespace {

using testing::TempFolder;

TEST(IconFile, ReadWhenItExistsNoneWhenMissing) {
  TempFolder folder;
  // Word 1 at offset 0 gives IconCount 1, and 1024 words of 12 follow it. They are not zero, so an
  // icon wrongly painted later could be told from the empty surface.
  std::vector<uint8_t> bytes(2 + 2048);
  PutWord(bytes.data(), 1);
  for (size_t i = 2; i < bytes.size(); i += 2) PutWord(bytes.data() + i, 12);
  testing::WriteBytes(folder.File("ICONS.DAT"), bytes);
  Surface s;
  Ui ui = UiFor(s);
  LoadIconFile(ui, folder.File("ICONS.DAT"));
  EXPECT_TRUE(ui.Icons.Present);
  EXPECT_EQ(IconCount(ui), 1);
  EXPECT_EQ(ui.Icons.Bytes, bytes);
  // The same ui still holds the first icon here, so a failed load must clear Present and not just
  // leave it alone.
  LoadIconFile(ui, folder.File("NOSUCH.DAT"));
  EXPECT_FALSE(ui.Icons.Present);
  DrawIcon(ui, 1, 50, 60, 32);  // nothing is painted
  int painted = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) painted += PixelAt(s, x, y) != 0 ? 1 : 0;
  EXPECT_EQ(painted, 0);
  LoadIconFile(ui, "");
  EXPECT_FALSE(ui.Icons.Present);
}

}  // namespace
}  // namespace ox
