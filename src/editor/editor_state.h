// The Config Pad's program state: everything the editor holds for its whole run,
// owned by RunOxconfig and passed by reference to every part of the editor.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/options.h"
#include "formats/config_block.h"
#include "platform/display.h"
#include "platform/game_files.h"
#include "platform/surface.h"
#include "winlib/colour_scheme.h"

namespace ox {

// Indexes into HotkeyLetters (texts 670 to 675 in this order).
enum HotkeyIndex : int {
  kHotkeyDefault = 0,
  kHotkeyOk = 1,
  kHotkeyCancel = 2,
  kHotkeySelectAll = 3,
  kHotkeyDeselectAll = 4,
  kHotkeyAbout = 5,
};

struct EditorState {
  std::string GameFolder;  // empty (current folder) or ending in a separator
  // The game's files (and those of the current folder) through the game-file layer. Only
  // what the layer remembers changes when a file is read, so const parts read too.
  mutable GameFiles Files;
  size_t NoticesShown = 0;       // of Files.Notices, those the game master has seen
  bool StandardColours = false;  // /STDCOL: neutral greys for colours 7, 8 and 13
  int16_t LanguagePackMode = 0;  // 0 built-in texts, 1 GameFolder + ORBITAX.PLN, 2 current folder
  // The pack's texts looked up so far, by number: a page draws dozens of texts, and the
  // pack stays as it is while the editor runs (SelectEditorLanguagePack starts afresh).
  mutable std::vector<std::string> PackTexts;
  mutable std::vector<bool> PackTextKnown;
  ConfigBlock Config;     // the whole of ORBITAX.HST, edited in place
  std::string TitleText;  // what the loader found, for the main window's title
  std::string RaceTabs;   // the eleven race captions joined by "|"
  std::string HotkeyLetters = "FOCSDA";
  int CurrentPage = 1;    // 1..13
  int CurrentOption = 1;  // 1-based, within the current page

  // The screen: the surface, the window library's state over it, and the display
  // that shows it and delivers the keys. Set up by the start-up; the state is never
  // copied or moved once the screen is in use (Gui and View point at Screen).
  Surface Screen;
  Ui Gui;
  Display View;
};

// GameFolder + name: the path of a game file as the editor writes it.
inline std::string GameFile(const EditorState& st, const std::string& name) { return st.GameFolder + name; }
// The game folder's file of that name, and the current folder's.
inline GameFileId GameFolderFile(const EditorState& st, const std::string& name) {
  return FindGameFile(st.Files, GameFile(st, name));
}
inline GameFileId CurrentFolderFile(const EditorState& st, const std::string& name) {
  return FindGameFile(st.Files, name);
}

}  // namespace ox
