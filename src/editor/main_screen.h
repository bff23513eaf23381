// The Config Pad's screen: the palette, the colour schemes, the main window with its
// buttons and strips, and the pages (tab strip, labels, frames, values, highlight).
#pragma once
#include <array>
#include <string>

namespace ox {

struct EditorState;
struct Surface;

// The editor's four settings of the colour scheme (and the one set after values).
constexpr std::array<int, 16> kStandardScheme = {0, 0, 15, 7, 7, 0, 0, 1, 15, 8, 7, 13, 15, 0, 9, 8};
constexpr std::array<int, 16> kPageScheme = {0, 0, 15, 7, 7, 0, 0, 1, 15, 8, 8, 13, 15, 0, 9, 8};
constexpr std::array<int, 16> kInputScheme = kPageScheme;
// Check boxes of the value column get a white interior and grey edges.
constexpr std::array<int, 16> kValuesScheme = {0, 0, 15, 7, 15, 0, 0, 1, 15, 8, 15, 13, 7, 0, 9, 8};
constexpr std::array<int, 16> kAfterValuesScheme = {0, 0, 15, 7, 7, 0, 0, 1, 15, 8, 15, 13, 7, 0, 9, 8};

// Colours 6, 9, 10, 11, 12, 14, 15 and the three greys 7, 8, 13 (neutral ones with
// the standard colours).
void SetEditorPalette(Surface& s, bool standardColours);

// "Orbitax" + the TM sign + " " + the title text.
std::string MainWindowTitle(const EditorState& st);
// Text 683 and the game folder: an absolute folder as it is, a relative one behind
// the current folder.
std::string FolderLine(const EditorState& st);
// The folder line as the folder strip shows it, in wide letters within
// kFolderLineWidth pixels: a line too long loses the start of the folder, from the
// left, so that the game folder's own name stays in sight ("Folder: .../alpha/").
constexpr int kFolderLineWidth = 560;
std::string FittedFolderLine(const EditorState& st);

// The main window, its four buttons, the separator, the folder and help strips.
void DrawMainScreen(EditorState& st);
// The tab strip with CurrentPage raised, CurrentOption back to 1, the labels, frames
// and buttons of the page with option 1 highlighted, and the values.
void DrawPage(EditorState& st);
// The value column of the current page (numbers, fixed texts, check boxes); on pages
// 12 and 13 the check boxes' labels too, so that greying follows the group switches.
void DrawPageValues(EditorState& st);
// The label of option k of the current page, highlighted or normal.
void DrawOptionLabel(EditorState& st, int k, bool highlighted);

}  // namespace ox
