// The Config Pad from its command line to its end: start-up, the main screen, the key
// loop and the way out.
#pragma once
#include <string>
#include <vector>

namespace ox {

struct EditorState;

// The race captions of the tab strip: the first three characters of each race's
// adjective in RACE.NM (the current folder's, else the game folder's; only read, never
// created), joined by "|";
// without RACE.NM "Fed|Liz|Bir|Fas|Pri|Cyb|Cry|Emp|Rob|Reb|Col". A "|" inside a name
// becomes a blank, so that a name never adds a tab. Captions too wide for the tab strip
// (a player may choose an adjective of wide letters) lose their last letters, widest
// first, until all thirteen tabs fit.
std::string BuildRaceTabs(const EditorState& st);

// Looks at the files that saving writes (MISSION.INI, MISSION.OLD, ORBITAX.HST), so
// that two spellings of one of them are among st.Files.Notices before anything is edited.
void LookAtSavedFiles(const EditorState& st);

// Why the game folder cannot be the game's (it is missing, is no folder, or is the
// root of the file system), for a refusal before anything is read or written; empty
// when it can.
std::string GameFolderProblem(const EditorState& st);

// The caption of a page's tab: the race caption of pages 1 to 11, "Global" and
// "Missions/Commands" (text 686) for pages 12 and 13.
std::string PageCaption(const EditorState& st, int page);

// The names RACE.NM gives a race (blanks at the end dropped); empty without RACE.NM.
struct RaceNameSet {
  std::string Long;       // 30 characters at 30 (r - 1)
  std::string Short;      // 20 characters at 330 + 20 (r - 1)
  std::string Adjective;  // 12 characters at 550 + 12 (r - 1)
};
// The eleven races' names, from the RACE.NM that BuildRaceTabs reads.
std::vector<RaceNameSet> ReadRaceNames(const EditorState& st);

// The first character of texts 670 to 675 (a blank for an empty text), in upper case.
std::string BuildHotkeyLetters(const EditorState& st);

// One run of OXCONFIG on its arguments. Keys come from the SDL window, or, when
// OXCONFIG_SCRIPT names a key-script file, from that file with no window (headless).
// Returns the exit status: 0, or 1 when the editor cannot start (no such game folder,
// no window to open and no key script, ORBITAX.HST unreadable) or its display went
// away under it, 2 for an unknown option.
int RunOxconfig(const std::vector<std::string>& arguments);

}  // namespace ox
