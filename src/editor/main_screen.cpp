#include "editor/main_screen.h"

#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "editor/options.h"
#include "platform/game_files.h"
#include "winlib/winlib.h"

namespace ox {
namespace {

constexpr int kFace = 7;
constexpr int kSelection = 1;
constexpr int kValueColour = 1;

// Engraved text: colour 15 one pixel to the right, then colour 8 at its place.
void DrawEngraved(EditorState& st, const std::string& text, int x, int y) {
  DrawText(st.Gui, text, x + 1, y, 15, false, true, 0, 0);
  DrawText(st.Gui, text, x, y, 8, false, true, 0, 0);
}

std::string OptionLabelText(const EditorState& st, const OptionSpec& o) {
  std::string label = EditorText(st, o.Label);
  if (o.GroupSwitch) label += ": ";
  return label;
}

bool IsFixedOption(int page, int k) { return page >= 9 && page <= 11 && k > SelectableOptionCount(page); }

// A check box with its label, in the standard scheme, then its square again in the
// values scheme (white interior).
void DrawSwitchOption(EditorState& st, const OptionSpec& o) {
  const int state = CheckBoxState(st.Config, st.CurrentPage, o);
  SetColourScheme(st.Gui, kStandardScheme);
  DrawCheckBox(st.Gui, o.X, o.Y, OptionLabelText(st, o), state);
  SetColourScheme(st.Gui, kValuesScheme);
  DrawCheckBox(st.Gui, o.X, o.Y, "", state);
  SetColourScheme(st.Gui, kAfterValuesScheme);
}

void DrawNumberValue(EditorState& st, const OptionSpec& o) {
  const std::string text = ValueText(OptionField(st.Config, st.CurrentPage, o), o);
  if (OptionGreyed(st.Config, o))
    DrawEngraved(st, text, o.ValueX, o.Y);
  else
    DrawText(st.Gui, text, o.ValueX, o.Y, kValueColour, false, true, 0, 0);
}

void DrawRacePageLabels(EditorState& st) {
  const auto options = PageOptions(st.CurrentPage);
  for (int k = 1; k <= static_cast<int>(options.size()); ++k) {
    const OptionSpec& o = options[static_cast<size_t>(k - 1)];
    if (IsFixedOption(st.CurrentPage, k))
      DrawEngraved(st, EditorText(st, o.Label), o.X, o.Y);
    else
      DrawOptionLabel(st, k, k == st.CurrentOption);
  }
}

// Labels of the numbers, and every check box with its label, then the highlight.
void DrawSwitchPageLabels(EditorState& st) {
  const auto options = PageOptions(st.CurrentPage);
  for (int k = 1; k <= static_cast<int>(options.size()); ++k) {
    const OptionSpec& o = options[static_cast<size_t>(k - 1)];
    if (o.Kind == OptionKind::Switch)
      DrawSwitchOption(st, o);
    else if (k != st.CurrentOption)
      DrawOptionLabel(st, k, false);
  }
  DrawOptionLabel(st, st.CurrentOption, true);
}

void DrawSelectButtons(EditorState& st) {
  SetColourScheme(st.Gui, kStandardScheme);
  DrawPushButton(st.Gui, 300, 400, 90, 21, EditorText(st, 655), kButtonNormal);
  DrawPushButton(st.Gui, 400, 400, 90, 21, EditorText(st, 656), kButtonNormal);
}

void DrawGlobalPageFrames(EditorState& st) {
  SetColourScheme(st.Gui, kStandardScheme);
  DrawGroupBox(st.Gui, 30, 175, 478, 130, EditorText(st, 693) + ": ");
  DrawGroupBox(st.Gui, 30, 316, 478, 70, "     ");
}

void DrawMissionsPageFrames(EditorState& st) {
  SetColourScheme(st.Gui, kStandardScheme);
  DrawGroupBox(st.Gui, 30, 100, 478, 180, "     ");
  DrawGroupBox(st.Gui, 30, 291, 478, 103, EditorText(st, 520) + ": ");
}

}  // namespace

void SetEditorPalette(Surface& s, bool standardColours) {
  SetPaletteEntry(s, 6, 37, 18, 3);
  SetPaletteEntry(s, 9, 0, 0, 62);
  SetPaletteEntry(s, 10, 0, 60, 0);
  SetPaletteEntry(s, 11, 17, 17, 17);
  SetPaletteEntry(s, 12, 58, 0, 0);
  SetPaletteEntry(s, 14, 60, 59, 0);
  SetPaletteEntry(s, 15, 57, 57, 57);
  if (standardColours) {
    SetPaletteEntry(s, 7, 42, 42, 42);
    SetPaletteEntry(s, 8, 20, 19, 22);
    SetPaletteEntry(s, 13, 11, 11, 11);
  } else {
    SetPaletteEntry(s, 7, 50, 49, 47);
    SetPaletteEntry(s, 8, 38, 36, 31);
    SetPaletteEntry(s, 13, 28, 26, 21);
  }
}

std::string MainWindowTitle(const EditorState& st) { return std::string("Orbitax\xB8 ") + st.TitleText; }

std::string FolderLine(const EditorState& st) {
  // The folder is shown the way the system writes it: with slashes.
  std::string folder = st.GameFolder;
  const bool absolute =
      folder.find(':') != std::string::npos || (!folder.empty() && (folder[0] == '/' || folder[0] == '\\'));
  if (!absolute) folder = CurrentFolderText() + folder;
  for (char& c : folder)
    if (c == '\\') c = '/';
  return EditorText(st, 683) + folder;
}

std::string FittedFolderLine(const EditorState& st) {
  const std::string line = FolderLine(st);
  if (TextWidth(line, true) <= kFolderLineWidth) return line;
  const std::string head = EditorText(st, 683) + "...";
  std::string folder = line.substr(EditorText(st, 683).size());
  while (!folder.empty() && TextWidth(head + folder, true) > kFolderLineWidth) folder.erase(0, 1);
  // Cut where a folder's name begins, when that leaves more than the last separator.
  const size_t slash = folder.find('/');
  if (slash != std::string::npos && slash + 1 < folder.size()) folder.erase(0, slash);
  return head + folder;
}

void DrawMainScreen(EditorState& st) {
  Ui& ui = st.Gui;
  SetColourScheme(ui, kStandardScheme);
  DrawWindow(ui, MainWindowTitle(st), 20, 20, 600, 445, kWindowFrameAndTitleBar, true, 0);
  DrawPushButton(ui, 520, 90, 90, 21, EditorText(st, 651), kButtonNormal);
  DrawPushButton(ui, 520, 120, 90, 21, EditorText(st, 652), kButtonNormal);
  DrawLine(*ui.Screen, 520, 155, 610, 155, 8);
  DrawLine(*ui.Screen, 520, 156, 610, 156, 15);
  DrawPushButton(ui, 520, 170, 90, 21, EditorText(st, 653), kButtonNormal);
  DrawPushButton(ui, 520, 200, 90, 21, EditorText(st, 657), kButtonNormal);
  // The folder strip: the folder line in wide letters, with a shadow.
  FillBox(*ui.Screen, 25, 46, 615, 63, 8);
  DrawPlainBox(ui, 25, 46, 590, 17, true);
  const std::string folder = FittedFolderLine(st);
  DrawText(ui, folder, 31, 44, 7, true, true, 0, kFolderLineWidth);
  DrawText(ui, folder, 30, 44, 15, true, true, 0, kFolderLineWidth);
  // The help strip: two lines of key help.
  FillBox(*ui.Screen, 25, 432, 615, 462, 8);
  DrawPlainBox(ui, 25, 432, 590, 30, true);
  DrawText(ui, EditorText(st, 691), 28, 430, 15, false, true, 0, 585);
  DrawText(ui, EditorText(st, 692), 28, 444, 15, false, true, 0, 585);
}

void DrawPage(EditorState& st) {
  // 1. The tab strip; a page number past the last tab comes back as 1.
  if (st.CurrentPage < 1 || st.CurrentPage > kPageCount) st.CurrentPage = 1;
  SetColourScheme(st.Gui, kPageScheme);
  DrawTabStrip(st.Gui, 25, 70, 491, 360, st.RaceTabs + EditorText(st, 686), st.CurrentPage);
  if (st.CurrentPage < 1 || st.CurrentPage > kPageCount) st.CurrentPage = 1;
  // 2. Every page starts at its first option.
  st.CurrentOption = 1;
  // 3. Labels, frames and buttons, option 1 highlighted.
  if (st.CurrentPage <= 11) {
    SetColourScheme(st.Gui, kPageScheme);
    DrawRacePageLabels(st);
  } else {
    if (st.CurrentPage == kGlobalPage)
      DrawGlobalPageFrames(st);
    else
      DrawMissionsPageFrames(st);
    SetColourScheme(st.Gui, kPageScheme);
    DrawSwitchPageLabels(st);
    DrawSelectButtons(st);
  }
  // 4. The values.
  DrawPageValues(st);
}

void DrawPageValues(EditorState& st) {
  const int page = st.CurrentPage;
  Surface& s = *st.Gui.Screen;
  if (page <= 11) {
    SetColourScheme(st.Gui, kValuesScheme);
    FillBox(s, 190, 100, 310, 300, kFace);
    const auto options = PageOptions(page);
    for (int k = 1; k <= static_cast<int>(options.size()); ++k) {
      const OptionSpec& o = options[static_cast<size_t>(k - 1)];
      if (IsFixedOption(page, k))
        DrawEngraved(st, ValueText(OptionDefault(page, o), o), o.ValueX, o.Y);
      else
        DrawNumberValue(st, o);
    }
    SetColourScheme(st.Gui, kAfterValuesScheme);
    return;
  }
  // Pages 12 and 13: the check boxes with their labels (a group switch may have
  // changed the greying), the highlight, then the numbers of page 12.
  DrawSwitchPageLabels(st);
  SetColourScheme(st.Gui, kValuesScheme);
  if (page == kGlobalPage) {
    FillBox(s, 210, 105, 310, 165, kFace);
    FillBox(s, 210, 325, 310, 350, kFace);
    for (const OptionSpec& o : PageOptions(page))
      if (o.Kind == OptionKind::Number) DrawNumberValue(st, o);
  }
  SetColourScheme(st.Gui, kAfterValuesScheme);
}

void DrawOptionLabel(EditorState& st, int k, bool highlighted) {
  const OptionSpec& o = PageOption(st.CurrentPage, k);
  const Highlight h = OptionHighlight(st.CurrentPage, k);
  const std::string label = EditorText(st, h.Label);
  if (highlighted) {
    DrawText(st.Gui, label, h.X, h.Y, 15, false, false, kSelection, 0);
    // The bar reaches one pixel past the label's spacing, where the ":" of a group
    // switch begins: those two columns go back to the face and the ":" is drawn again.
    if (o.GroupSwitch) {
      const int end = h.X + TextWidth(label, false);
      FillBox(*st.Gui.Screen, end, h.Y + 2, end + 1, h.Y + 17, kFace);
      DrawText(st.Gui, ":", end, h.Y, 0, false, true, 0, 0);
    }
    return;
  }
  if (o.Kind == OptionKind::Number) {
    DrawText(st.Gui, label, h.X, h.Y, 0, false, false, kFace, 0);
    return;
  }
  // A check box's label: clear the highlight box, then the box and its label again.
  FillBox(*st.Gui.Screen, h.X - 1, h.Y + 2, h.X + TextWidth(label, false) + 1, h.Y + 17, kFace);
  DrawSwitchOption(st, o);
}

}  // namespace ox
