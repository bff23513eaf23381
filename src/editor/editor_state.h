// The Config Pad's program state: everything the editor holds for its whole run,
// owned by RunOxconfig and passed by reference to every part of the editor.
#pragma once
#include <cstdint>
#include <string>

#include "editor/options.h"
#include "formats/config_block.h"
#include "platform/display.h"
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
  std::string GameFolder;        // empty (current folder) or ending in a separator
  bool StandardColours = false;  // /STDCOL: neutral greys for colours 7, 8 and 13
  int16_t LanguagePackMode = 0;  // 0 built-in texts, 1 GameFolder + ORBITAX.PLN, 2 current folder
  ConfigBlock Config;            // the whole of ORBITAX.HST, edited in place
  std::string TitleText;         // what the loader found, for the main window's title
  std::string RaceTabs;          // the eleven race captions joined by "|"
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

// GameFolder + name: the DOS-style path of a game file for the resolver.
inline std::string GameFile(const EditorState& st, const std::string& name) { return st.GameFolder + name; }

}  // namespace ox
