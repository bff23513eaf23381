// The Config Pad from its command line to its end: start-up, the main screen, the key
// loop and the way out.
#pragma once
#include <string>

namespace ox {

struct EditorState;

// The race captions of the tab strip: the first three characters of each race's
// adjective in RACE.NM (the current folder's, else the game folder's), joined by "|";
// without RACE.NM "Fed|Liz|Bir|Fas|Pri|Cyb|Cry|Emp|Rob|Reb|Col". A "|" inside a name
// becomes a blank, so that a name never adds a tab. Captions too wide for the tab strip
// (a player may choose an adjective of wide letters) lose their last letters, widest
// first, until all thirteen tabs fit.
std::string BuildRaceTabs(const EditorState& st);

// The first character of texts 670 to 675 (a blank for an empty text), in upper case.
std::string BuildHotkeyLetters(const EditorState& st);

// One run of OXCONFIG. Keys come from the SDL window, or, when OXCONFIG_SCRIPT names
// a key-script file, from that file with no window (headless). Returns the exit status.
int RunOxconfig(const std::string& tail);

}  // namespace ox
