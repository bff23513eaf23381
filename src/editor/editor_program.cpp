#include "editor/editor_program.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "editor/command_line.h"
#include "editor/config_file.h"
#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "editor/key_loop.h"
#include "editor/main_screen.h"
#include "formats/text.h"
#include "platform/binfile.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "winlib/winlib.h"

namespace ox {
namespace {

constexpr const char* kBuiltInRaceTabs = "Fed|Liz|Bir|Fas|Pri|Cyb|Cry|Emp|Rob|Reb|Col";
constexpr int kRaceAdjectivesAt = 550;  // 11 long names of 30, 11 short names of 20
constexpr int kRaceAdjectiveLength = 12;

// Where the keys come from: the key script named by OXCONFIG_SCRIPT (no window), or
// the window. False, with the reason on the console, when neither can be had.
bool OpenScreen(EditorState& st) {
  st.Gui = UiFor(st.Screen);
  const char* script = std::getenv("OXCONFIG_SCRIPT");
  if (script && *script) {
    st.View = HeadlessDisplay(st.Screen);
    if (!LoadKeyScript(st.View, script)) {
      ConsolePrintLine(std::string("OXCONFIG: the key script ") + script + " cannot be read.");
      return false;
    }
    return true;
  }
  if (!OpenWindow(st.View, st.Screen, 0, "OXCONFIG")) {
    ConsolePrintLine("OXCONFIG: no graphics window can be opened here (set OXCONFIG_SCRIPT to run from a key script).");
    return false;
  }
  return true;
}

// The tab strip is 491 pixels wide and its tabs start 2 pixels in; each caption takes
// its width and 10 more.
constexpr int kTabStripRoom = 490;

int StripWidth(const std::vector<std::string>& captions) {
  int width = 0;
  for (const std::string& c : captions) width += TextWidth(c, false) + 10;
  return width;
}

// Joins the race captions with "|". While the thirteen tabs (the race captions and the
// captions of text 686) would not fit into the strip, the widest race caption gives up
// its last character, down to one; captions that fit are left as they are.
std::string FittedRaceTabs(std::vector<std::string> races, const std::string& others) {
  std::vector<std::string> otherCaptions;
  for (size_t at = 0;;) {
    const size_t bar = others.find('|', at);
    otherCaptions.push_back(others.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  // The leading "|" of text 686 separates it from the last race: no caption of its own.
  if (!otherCaptions.empty() && otherCaptions.front().empty()) otherCaptions.erase(otherCaptions.begin());
  const int room = kTabStripRoom - StripWidth(otherCaptions);
  for (;;) {
    if (StripWidth(races) <= room) break;
    auto widest = races.begin();
    for (auto it = races.begin(); it != races.end(); ++it)
      if (TextWidth(*it, false) > TextWidth(*widest, false)) widest = it;
    if (widest->size() <= 1) break;
    widest->pop_back();
  }
  std::string tabs;
  for (size_t r = 0; r < races.size(); ++r) tabs += (r > 0 ? "|" : "") + races[r];
  return tabs;
}

}  // namespace

std::string BuildRaceTabs(const EditorState& st) {
  std::string path;
  if (FileExists("RACE.NM"))
    path = "RACE.NM";
  else if (FileExists(GameFile(st, "RACE.NM")))
    path = GameFile(st, "RACE.NM");
  else
    return kBuiltInRaceTabs;
  std::vector<uint8_t> adjectives;
  try {
    BinaryFile f = OpenBinaryForReading(path);
    adjectives = ReadAt(f, kRaceAdjectivesAt, 11 * kRaceAdjectiveLength);
    CloseBinary(f);
  } catch (const Fault&) {
    return kBuiltInRaceTabs;
  }
  std::vector<std::string> captions(11);
  for (int r = 0; r < 11; ++r) {
    for (int i = 0; i < 3; ++i) {
      const char c = static_cast<char>(adjectives[static_cast<size_t>(r * kRaceAdjectiveLength + i)]);
      captions[static_cast<size_t>(r)] += c == '|' ? ' ' : c;
    }
  }
  return FittedRaceTabs(captions, EditorText(st, 686));
}

std::string BuildHotkeyLetters(const EditorState& st) {
  std::string letters;
  for (int n = 670; n <= 675; ++n) {
    const std::string t = EditorText(st, n);
    letters += t.empty() ? ' ' : UpperChar(t[0]);
  }
  return letters;
}

int RunOxconfig(const std::string& tail) {
  // The state lives in one place for the whole run (the screen points into it).
  auto owned = std::make_unique<EditorState>();
  EditorState& st = *owned;
  const EditorCommandLine cl = ParseEditorCommandLine(tail);
  st.GameFolder = cl.GameFolder;
  st.StandardColours = cl.StandardColours;
  // 1. The language pack.
  SelectEditorLanguagePack(st);
  // 2. Help only.
  if (cl.Help) {
    PrintEditorHelp(st);
    return 0;
  }
  // 3. The command letters.
  st.HotkeyLetters = BuildHotkeyLetters(st);
  // 4. The configuration and the title.
  try {
    LoadEditorConfig(st);
  } catch (const Fault& f) {
    ConsolePrintLine(std::string("OXCONFIG: ORBITAX.HST cannot be read (error ") + std::to_string(f.Code) +
                     "): " + f.what());
    return 1;
  }
  // 5. The race captions.
  st.RaceTabs = BuildRaceTabs(st);
  // 6. The graphics screen and its palette.
  if (!OpenScreen(st)) return 1;
  SetEditorPalette(st.Screen, st.StandardColours);
  // 7. The standard scheme; 8. the main screen, page 1 and the key loop.
  SetColourScheme(st.Gui, kStandardScheme);
  DrawMainScreen(st);
  st.CurrentPage = 1;
  DrawPage(st);
  if (RunKeyLoop(st) == LoopEnd::Cancel) CancelAndEnd(st);
  // Back to the text screen.
  CloseDisplay(st.View);
  ConsoleClear();
  return 0;
}

}  // namespace ox
