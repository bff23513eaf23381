#include "editor/editor_program.h"

#include <sys/stat.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "editor/command_line.h"
#include "editor/config_damage.h"
#include "editor/config_file.h"
#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "editor/key_loop.h"
#include "editor/main_screen.h"
#include "formats/text.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "platform/game_files.h"
#include "winlib/winlib.h"

namespace ox {
namespace {

constexpr const char* kBuiltInRaceTabs = "Fed|Liz|Bir|Fas|Pri|Cyb|Cry|Emp|Rob|Reb|Col";
constexpr int kRaceAdjectivesAt = 550;  // 11 long names of 30, 11 short names of 20
constexpr int kRaceAdjectiveLength = 12;

// Where the keys come from: the key script named by OXCONFIG_SCRIPT (no window), or
// the window. False, with the reason and the ways out on standard error, when neither
// can be had.
bool OpenScreen(EditorState& st) {
  st.Gui = UiFor(st.Screen);
  const char* script = std::getenv("OXCONFIG_SCRIPT");
  if (script && *script) {
    st.View = HeadlessDisplay(st.Screen);
    if (!LoadKeyScript(st.View, script)) {
      std::cerr << "OXCONFIG: the key script " << script << " cannot be read.\n";
      return false;
    }
    return true;
  }
  std::string why;
  if (!OpenWindow(st.View, st.Screen, why, 0, "OXCONFIG")) {
    std::cerr << "OXCONFIG: the Config Pad's window cannot be opened: " << why << ".\n"
              << "OXCONFIG: without a display, change the options from the shell with oxcfg\n"
              << "OXCONFIG: (oxcfg GAMEDIR list, oxcfg GAMEDIR set NAME=VALUE), or run the Config Pad\n"
              << "OXCONFIG: on keys from a file: OXCONFIG_SCRIPT=FILE oxconfig GAMEDIR.\n";
    return false;
  }
  return true;
}

bool GameFolderUsable(const EditorState& st) {
  const std::string problem = GameFolderProblem(st);
  if (problem.empty()) return true;
  std::cerr << "OXCONFIG: " << problem << ": give the folder of the game's files (oxconfig --help).\n";
  return false;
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

// RACE.NM of the current folder, else of the game folder; -1 when neither has one.
// Only looked at: a missing RACE.NM is never created.
GameFileId RaceNamesFile(const EditorState& st) {
  const GameFileId current = CurrentFolderFile(st, "RACE.NM");
  if (GameFileExists(st.Files, current)) return current;
  const GameFileId game = GameFolderFile(st, "RACE.NM");
  if (GameFileExists(st.Files, game)) return game;
  return -1;
}

}  // namespace

void LookAtSavedFiles(const EditorState& st) {
  for (const char* name : {"MISSION.INI", "MISSION.OLD", "ORBITAX.HST"})
    GameFileExists(st.Files, GameFolderFile(st, name));
}

std::string BuildRaceTabs(const EditorState& st) {
  const GameFileId names = RaceNamesFile(st);
  if (names < 0) return kBuiltInRaceTabs;
  std::vector<uint8_t> adjectives(11 * kRaceAdjectiveLength);
  try {
    ReadGameBytes(st.Files, names, kRaceAdjectivesAt, adjectives.data(), adjectives.size());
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

std::string GameFolderProblem(const EditorState& st) {
  std::string given = st.GameFolder.empty() ? std::string(".") : st.GameFolder;
  if (given.size() > 1 && (given.back() == '\\' || given.back() == '/')) given.pop_back();
  // The folder as the game-file layer finds it: the path as typed first.
  const int folder = FindGameFolder(st.Files, st.GameFolder);
  const std::string& native = GameFolderNative(st.Files, folder);
  std::string path = native.empty() ? std::string(".") : native;
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  struct stat found {};
  if (::stat(path.c_str(), &found) != 0) return "there is no folder " + given;
  if (!S_ISDIR(found.st_mode)) return given + " is not a folder";
  struct stat root {};
  if (::stat("/", &root) == 0 && root.st_dev == found.st_dev && root.st_ino == found.st_ino)
    return given + " is the root of the file system, not a game folder";
  return {};
}

std::string PageCaption(const EditorState& st, int page) {
  const std::string tabs = st.RaceTabs + EditorText(st, 686);
  size_t at = 0;
  for (int p = 1; p < page; ++p) {
    const size_t bar = tabs.find('|', at);
    if (bar == std::string::npos) return {};
    at = bar + 1;
  }
  return tabs.substr(at, tabs.find('|', at) == std::string::npos ? std::string::npos : tabs.find('|', at) - at);
}

std::vector<RaceNameSet> ReadRaceNames(const EditorState& st) {
  std::vector<RaceNameSet> names(11);
  const GameFileId file = RaceNamesFile(st);
  if (file < 0) return names;
  std::vector<uint8_t> bytes;
  try {
    bytes = GameFileBytes(st.Files, file);
  } catch (const Fault&) {
    return names;
  }
  auto field = [&](size_t at, size_t length) {
    std::string text;
    for (size_t i = at; i < at + length && i < bytes.size(); ++i) text += static_cast<char>(bytes[i]);
    const size_t end = text.find_last_not_of(" \0");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
  };
  for (size_t r = 0; r < 11; ++r) {
    names[r].Long = field(30 * r, 30);
    names[r].Short = field(330 + 20 * r, 20);
    names[r].Adjective = field(kRaceAdjectivesAt + kRaceAdjectiveLength * r, kRaceAdjectiveLength);
  }
  return names;
}

int RunOxconfig(const std::vector<std::string>& arguments) {
  // The state lives in one place for the whole run (the screen points into it).
  auto owned = std::make_unique<EditorState>();
  EditorState& st = *owned;
  const EditorCommandLine cl = ParseEditorArguments(arguments);
  st.GameFolder = cl.GameFolder;
  st.StandardColours = cl.StandardColours;
  if (!cl.UnknownOption.empty()) {
    std::cerr << "OXCONFIG: unknown option " << cl.UnknownOption << " (oxconfig --help shows the usage).\n";
    return 2;
  }
  if (cl.Version) {
    ConsolePrintLine(std::string("oxconfig (Orbitax SE Config Pad) ") + kProgramVersion);
    return 0;
  }
  // 1. The language pack.
  SelectEditorLanguagePack(st);
  // 2. Help only.
  if (cl.Help) {
    PrintEditorHelp(st, !cl.HelpAsked);
    return 0;
  }
  if (!GameFolderUsable(st)) return 1;
  // From here on, being asked to end is answered as Esc is.
  AnswerEndSignalsWithEsc();
  // 3. The command letters.
  st.HotkeyLetters = BuildHotkeyLetters(st);
  // 4. The configuration and the title.
  LoadedConfig loaded;
  try {
    loaded = LoadEditorConfig(st);
  } catch (const Fault& f) {
    std::cerr << "OXCONFIG: ORBITAX.HST cannot be read (error " << f.Code << "): " << f.what() << "\n";
    return 1;
  }
  // 5. The race captions.
  st.RaceTabs = BuildRaceTabs(st);
  LookAtSavedFiles(st);
  // 6. The graphics screen and its palette.
  if (!OpenScreen(st)) return 1;
  SetEditorPalette(st.Screen, st.StandardColours);
  // 7. The standard scheme; what was wrong with the file, if anything; 8. the main
  // screen, page 1 and the key loop.
  SetColourScheme(st.Gui, kStandardScheme);
  ShowFileNotices(st);
  const std::vector<ConfigFinding> damage = FindDamage(loaded);
  if (!damage.empty()) ShowDamageBox(st, damage);
  DrawMainScreen(st);
  st.CurrentPage = 1;
  DrawPage(st);
  if (RunKeyLoop(st) == LoopEnd::Cancel) CancelAndEnd(st);
  // Back to the text screen.
  const bool lost = WindowLost(st.View);
  CloseDisplay(st.View);
  ConsoleClear();
  if (lost) {
    std::cerr << "OXCONFIG: the window was lost (its X server reported an error on it, or the connection to the "
                 "server broke); the Config Pad ended as Esc ends it.\n";
    return 1;
  }
  return 0;
}

}  // namespace ox
