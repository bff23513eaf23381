/*
 * Replaces the Ui's icons with a game file's bytes, or clears them.
 */
#include "editor/icon_file.h"

#include "platform/game_files.h"

namespace ox {

void LoadIconFile(Ui& ui, const std::string& path) {
  GameFiles files;
  // An empty path gives -1, so nothing is looked up.
  const GameFileId icons = path.empty() ? -1 : FindGameFile(files, path);
  if (icons < 0 || !GameFileExists(files, icons)) {
    ClearIcons(ui);
    return;
  }
  SetIcons(ui, GameFileBytes(files, icons));
}

}  // namespace ox
