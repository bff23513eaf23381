#include "editor/key_loop.h"

#include <cctype>
#include <algorithm>
#include <string>
#include <vector>

#include "editor/about_box.h"
#include "editor/config_file.h"
#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "editor/main_screen.h"
#include "editor/mission_list.h"
#include "editor/options.h"
#include "formats/numbers.h"
#include "platform/game_files.h"
#include "platform/fault.h"
#include "winlib/winlib.h"

namespace ox {
namespace {

int UpperKey(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

bool IsLetter(const EditorState& st, int key, HotkeyIndex which) {
  return key > 0 && key < kExtendedKey && UpperKey(key) == static_cast<unsigned char>(st.HotkeyLetters[which]);
}

// Up or Down: the highlight moves, wrapping within the page's options.
void MoveHighlight(EditorState& st, int step) {
  const int count = SelectableOptionCount(st.CurrentPage);
  DrawOptionLabel(st, st.CurrentOption, false);
  st.CurrentOption += step;
  if (st.CurrentOption < 1) st.CurrentOption = count;
  if (st.CurrentOption > count) st.CurrentOption = 1;
  DrawOptionLabel(st, st.CurrentOption, true);
}

// Enter: a number is typed in the line editor over its value, a switch flips.
void EditCurrentOption(EditorState& st) {
  const OptionSpec& o = PageOption(st.CurrentPage, st.CurrentOption);
  int16_t& field = OptionField(st.Config, st.CurrentPage, o);
  if (o.Kind == OptionKind::Number) {
    SetColourScheme(st.Gui, kInputScheme);
    const std::string typed = EditLine(st.Gui, st.View, o.ValueX, o.Y, 100, 19, PlainText(field));
    SetColourScheme(st.Gui, kAfterValuesScheme);
    field = TypedValue(typed, o, field);
  } else {
    FlipSwitch(field);
  }
  DrawPageValues(st);
}

void RepaintAfterBox(EditorState& st) {
  DrawMainScreen(st);
  DrawPage(st);
}

// Writes MISSION.INI, then ORBITAX.HST; the text of every failure goes to problems.
void WriteBothFiles(EditorState& st, std::string& problems) {
  for (const SaveProblem& p : SaveConfiguration(st.Files, st.GameFolder, st.Config)) {
    if (!problems.empty()) problems += "|";
    problems += SaveProblemLines(p.File + " " + EditorText(st, 699), p.Reason);
  }
}

void ShowSaveProblems(EditorState& st, const std::string& problems) {
  SetColourScheme(st.Gui, kStandardScheme);
  MessageBox(st.Gui, st.View, EditorText(st, 698), problems, 0, 0);
}

void WaitSecondsOrKey(EditorState& st, int seconds) {
  DiscardWaitingKeys(st.View);
  WaitKeyStroke(st.View, seconds * (1'000'000 / kEmptyPollMicroseconds));
}

// The longest start of text from 'from' that the box shows whole: at most kMostWidth
// pixels in its wide letters and kMostCharacters characters.
constexpr int kMostWidth = 440;
constexpr size_t kMostCharacters = 90;
size_t FittingLength(const std::string& text, size_t from) {
  size_t n = 0;
  while (from + n < text.size() && n < kMostCharacters &&
         TextWidth(std::string_view(text).substr(from, n + 1), true) <= kMostWidth)
    ++n;
  return std::max<size_t>(n, 1);
}

}  // namespace

std::vector<std::string> BoxLinePieces(const std::string& text) {
  // Broken after a blank or a folder separator where there is one.
  std::vector<std::string> pieces;
  for (size_t at = 0; at < text.size();) {
    size_t n = FittingLength(text, at);
    if (at + n < text.size()) {
      const size_t cut = text.find_last_of(" /\\", at + n - 1);
      if (cut != std::string::npos && cut >= at) n = cut + 1 - at;
    }
    pieces.push_back(text.substr(at, n));
    at += n;
  }
  return pieces;
}

std::string ListBoxBody(const EditorState& st, int headingText, const std::vector<std::string>& items, size_t most,
                        int closingText) {
  std::vector<std::vector<std::string>> pieces;
  size_t total = 0;
  for (const std::string& item : items) {
    pieces.push_back(BoxLinePieces(item));
    total += pieces.back().size();
  }
  // Too many for the box: the items that fit, and one line with the count of the rest.
  const size_t room = total <= most ? most : most - 1;
  std::vector<std::string> lines;
  size_t shown = 0;
  for (; shown < pieces.size() && lines.size() + pieces[shown].size() <= room; ++shown)
    lines.insert(lines.end(), pieces[shown].begin(), pieces[shown].end());
  if (shown < pieces.size())
    lines.push_back(EditorText(st, 708) + PlainText(static_cast<long long>(pieces.size() - shown)) +
                    EditorText(st, 709));
  std::string body = "^" + EditorText(st, headingText);
  for (const std::string& line : lines) body += "|" + line;
  body += "|";
  for (const std::string& piece : BoxLinePieces(EditorText(st, closingText))) body += "|" + piece;
  return body;
}

std::string FileNoticeBody(const EditorState& st, const std::vector<std::string>& notices) {
  std::vector<std::string> items;
  for (std::string notice : notices) {
    // A "|" in a file's name would start a line of the box: it shows as a blank.
    for (char& c : notice)
      if (c == '|') c = ' ';
    items.push_back(notice);
  }
  return ListBoxBody(st, 716, items, kMostNoticeLines, 717);
}

void ShowFileNotices(EditorState& st) {
  const std::vector<std::string>& all = st.Files.Notices;
  if (st.NoticesShown >= all.size()) return;
  const std::vector<std::string> fresh(all.begin() + static_cast<long>(st.NoticesShown), all.end());
  st.NoticesShown = all.size();
  SetColourScheme(st.Gui, kStandardScheme);
  MessageBox(st.Gui, st.View, EditorText(st, 715), FileNoticeBody(st, fresh), 0, 0);
}

std::string SaveProblemLines(const std::string& heading, const std::string& reason) {
  // The reason in pieces that fit; a reason of more than five lines keeps its first
  // two and last two.
  std::vector<std::string> pieces = BoxLinePieces(reason);
  if (pieces.size() > 5) {
    pieces.erase(pieces.begin() + 2, pieces.end() - 2);
    pieces.insert(pieces.begin() + 2, "...");
  }
  std::string lines = "^" + heading;
  for (const std::string& piece : pieces) lines += "|" + piece;
  return lines;
}

int AltLetter(int scanCode) {
  static constexpr char kTopRow[] = "QWERTYUIOP";
  static constexpr char kMiddleRow[] = "ASDFGHJKL";
  static constexpr char kBottomRow[] = "ZXCVBNM";
  if (scanCode >= 16 && scanCode <= 25) return kTopRow[scanCode - 16];
  if (scanCode >= 30 && scanCode <= 38) return kMiddleRow[scanCode - 30];
  if (scanCode >= 44 && scanCode <= 50) return kBottomRow[scanCode - 44];
  return 0;
}

LoopEnd HandleKey(EditorState& st, int key) {
  // 1. Tab or Right: the next page, after the last the first.
  if (key == kKeyTab || key == kExtendedKey + kScanRight) {
    st.CurrentPage = st.CurrentPage >= kPageCount ? 1 : st.CurrentPage + 1;
    DrawPage(st);
  }
  // 2. Left: the page before, before the first the last.
  if (key == kExtendedKey + kScanLeft) {
    st.CurrentPage = st.CurrentPage <= 1 ? kPageCount : st.CurrentPage - 1;
    DrawPage(st);
  }
  // 3. Up and Down move the highlight.
  if (key == kExtendedKey + kScanUp) MoveHighlight(st, -1);
  if (key == kExtendedKey + kScanDown) MoveHighlight(st, +1);
  // 4. Esc is the Cancel letter.
  if (key == kKeyEsc) key = static_cast<unsigned char>(st.HotkeyLetters[kHotkeyCancel]);
  // 5. Enter edits the current option; the key goes no further.
  if (key == kKeyEnter) {
    EditCurrentOption(st);
    return LoopEnd::Continue;
  }
  // 6. Select All and Deselect All, plain letters on pages 12 and 13 only.
  if (st.CurrentPage == kGlobalPage || st.CurrentPage == kMissionsPage) {
    if (IsLetter(st, key, kHotkeySelectAll)) {
      SetAllSwitches(st.Config, st.CurrentPage, 1);
      DrawPageValues(st);
    }
    if (IsLetter(st, key, kHotkeyDeselectAll)) {
      SetAllSwitches(st.Config, st.CurrentPage, 0);
      DrawPageValues(st);
    }
  }
  // 7. Alt+letter becomes the capital letter.
  if (key > kExtendedKey) {
    const int letter = AltLetter(key - kExtendedKey);
    if (letter != 0) key = letter;
  }
  // 8. The command letters.
  if (IsLetter(st, key, kHotkeyOk)) return LoopEnd::Ok;
  if (IsLetter(st, key, kHotkeyCancel)) return LoopEnd::Cancel;
  if (IsLetter(st, key, kHotkeyDefault)) {
    SetPageDefaults(st.Config, st.CurrentPage);
    DrawPageValues(st);
  }
  if (IsLetter(st, key, kHotkeyAbout)) {
    ShowAboutBox(st);
    RepaintAfterBox(st);
  }
  return LoopEnd::Continue;
}

LoopEnd RunKeyLoop(EditorState& st) {
  for (;;) {
    const int key = WaitKeyStroke(st.View, kWaitWithoutLimit);
    if (key == kNoKey) continue;
    const LoopEnd end = HandleKey(st, key);
    if (end == LoopEnd::Cancel) return end;
    if (end == LoopEnd::Ok) {
      if (SaveAndEnd(st)) return end;
      RepaintAfterBox(st);
    }
  }
}

bool SaveAndEnd(EditorState& st) {
  // 1. Stamp, the saving window with its bar at 0 %, the two files, the bar at 100 %.
  StampConfig(st.Config);
  SetColourScheme(st.Gui, kStandardScheme);
  DrawWindow(st.Gui, EditorText(st, 684), 200, 200, 200, 80, kWindowFrameAndTitleBar, true, 0);
  DrawProgressBar(st.Gui, 205, 250, 190, 14, "border", 0);
  std::string problems;
  WriteBothFiles(st, problems);
  if (!problems.empty()) {
    ShowSaveProblems(st, problems);
    ShowFileNotices(st);
    return false;
  }
  ShowFileNotices(st);
  DrawText(st.Gui, EditorText(st, 685), 230, 225, 0, false, true, 0, 0);
  DrawProgressBar(st.Gui, 205, 250, 190, 14, "", 100);
  PresentFrame(st.View);
  // 2. A moment to read it.
  WaitSecondsOrKey(st, 2);
  return true;
}

void CancelAndEnd(EditorState& st) {
  if (GameFileExists(st.Files, GameFolderFile(st, "ORBITAX.HST"))) return;
  StampConfig(st.Config);
  std::string problems;
  WriteBothFiles(st, problems);
  if (!problems.empty()) ShowSaveProblems(st, problems);
  ShowFileNotices(st);
}

}  // namespace ox
