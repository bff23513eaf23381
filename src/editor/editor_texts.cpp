#include "editor/editor_texts.h"

#include "editor/editor_state.h"
#include "formats/language_pack.h"
#include "formats/numbers.h"
#include "platform/fault.h"
#include "platform/game_files.h"

namespace ox {
namespace {

struct NumberedText {
  int Number;
  const char* Text;
};

// The built-in English texts. Texts drawn in graphics mode use two apostrophes for a
// double quote: the window font has none.
constexpr NumberedText kBuiltInTexts[] = {
    // clang-format off
    {501, "Extended missions"}, {502, "Autodestruct"}, {503, "Decommiss"}, {504, "Drill"},
    {505, "Exact HyperJump"}, {506, "Build fighters"}, {507, "Maintain"},
    {508, "Beam up credits"}, {509, "Beam up clans"}, {510, "Beam up multiple"},
    {511, "Build torpedoes"}, {512, "Lay Mines/Lay Web Mines"},
    {513, "Lay Mines In/Lay Web Mines In"}, {514, "Scoop Mines"}, {515, "Sweep Mines"},
    {516, "Transfer torpedoes"}, {517, "Transfer fighters"}, {518, "Transfer credits"},
    {519, "Transfer crew"}, {520, "Command Processor commands"}, {521, "Extern"},
    {522, "AutoTax"}, {523, "Detonate"}, {524, "Fix"}, {525, "Give"}, {526, "Message/Rumor"},
    {527, "Refit"}, {528, "Waypoint"}, {529, "Racename"}, {530, "Dump"},
    {531, "Base Lay Mines"}, {532, "Base Lay Mines In"}, {533, "Base Scoop Mines"},
    {534, "Base Sweep Mines"}, {535, "Allies"}, {536, "Alternative score system"},
    {537, "Bases can transfer money"}, {538, "Remote Ship Control"},
    {539, "Alliances message"}, {540, "Build Queque message"},
    {541, "Starfleet summary message"}, {542, "Receive help from natives"},
    {543, "Natives join colonists"}, {544, "Multi-minefields"}, {545, "Single-alliance game"},
    {546, "Allow dumping whole starbase"}, {547, "Exploration maps"}, {548, "Random scan"},
    {549, "Share allied"}, {550, "Share scanned"}, {551, "Refit Engines Fee Rate"},
    {552, "Refit Beams Fee Rate"}, {553, "Refit Tubes Fee Rate"}, {554, "Anti-scan bonus"},
    {555, "Tritanium per fighter"}, {556, "Duranium per fighter"},
    {557, "Molybdenum per fighter"}, {558, "Supplies per fighter"},
    {559, "Megacredits per fighter"}, {601, "Extended Missions Start At"},
    {602, "Transfer MCs up to max"}, {603, "Hyperjump up to max"}, {604, "Low scan range"},
    {640, "Second Edition Config Pad    [orbitax.hst version "}, {641, " found]"},
    {642, "Second Edition Config Pad    [orbitax.hst not found]"}, {643, "Second Edition"},
    {651, "&Ok"}, {652, "&Cancel"}, {653, "De&fault"}, {655, "&Select All"},
    {656, "&Deselect All"}, {657, "&About..."}, {670, "F"}, {671, "O"}, {672, "C"},
    {673, "S"}, {674, "D"}, {675, "A"}, {681, "No warranty."},
    {682, "Free memory available: "}, {683, "Folder: "}, {684, "Saving config file"},
    {685, "File successfully saved..."}, {686, "|Global|Missions/Commands"},
    // clang-format on
    {691, "Press ''Up/Down'' arrow keys to move between options and press ''Enter'' to insert a new value."},
    {692, "Press ''Tab'' or ''Left/Right'' arrow keys to browse pages."},
    {693, "Global options"},
    {694, "Free software under the MIT licence (see LICENSE), no warranty."},
    {695, "     path     - .HST files game folder."},
    {696, "     /STDCOL  - Apply standard colors"},
    {697, "     /H /?    - This Help"},
    // The saving window's report of a file that could not be written.
    {698, "Error"},
    {699, "could not be saved:"},
    // The box shown before the main screen when ORBITAX.HST is damaged.
    {700, "Damaged ORBITAX.HST"},
    {701, "What was found in ORBITAX.HST:"},
    {702, "The file ends after "},
    {703, " of the "},
    {704, " bytes its version writes; what is missing reads as 0 or takes its default."},
    {705, " in the file, now "},
    {706, ", accepted: "},
    {707, " to "},
    {708, "... and "},
    {709, " more"},
    {710, "Ok saves the values shown; Cancel leaves the file as it is."},
    // The help screen's lines for a Linux shell.
    {711, "     -h --help  - This Help"},
    {712, "     --version  - The version"},
    {713, " Without a display: oxcfg GAMEDIR lists and sets the options from the shell,"},
    {714, " and OXCONFIG_SCRIPT=FILE runs the Config Pad on the keys in FILE."},
    // The box shown when a file of the game is there in two spellings.
    {715, "Two spellings of one file"},
    {716, "Found in the folders of the game:"},
    {717, "The Config Pad reads and saves the newer file of each name; the other is left as it is."},
};

constexpr int kFirstLinuxText = 698;

// The pack of the mode: the game folder's ORBITAX.PLN or the current folder's.
GameFileId PackFile(const EditorState& st) {
  return st.LanguagePackMode == 1 ? GameFolderFile(st, "ORBITAX.PLN") : CurrentFolderFile(st, "ORBITAX.PLN");
}

}  // namespace

void SelectEditorLanguagePack(EditorState& st) {
  st.PackTexts.clear();
  st.PackTextKnown.clear();
  st.LanguagePackMode = 0;
  if (GameFileExists(st.Files, GameFolderFile(st, "ORBITAX.PLN")))
    st.LanguagePackMode = 1;
  else if (GameFileExists(st.Files, CurrentFolderFile(st, "ORBITAX.PLN")))
    st.LanguagePackMode = 2;
}

std::string BuiltInEditorText(int n) {
  for (const auto& t : kBuiltInTexts)
    if (t.Number == n) return t.Text;
  return {};
}

namespace {

std::string PackEditorText(const EditorState& st, int n) {
  // 2.-4. Look the number up in the pack; each faulty entry has its own error text.
  PackText found;
  try {
    found = LookUpPackText(st.Files, PackFile(st), n);
  } catch (const Fault&) {
    // A pack that cannot be read at all: the same answer as an entry out of range.
    found.Result = PackLookup::IndexOutOfRange;
  }
  // Texts from 698 on came with the Linux Config Pad: a pack made before has no entry
  // for them, and they are shown in English rather than as an error.
  if (n >= kFirstLinuxText && found.Result != PackLookup::Found && !BuiltInEditorText(n).empty())
    return BuiltInEditorText(n);
  switch (found.Result) {
    case PackLookup::Found: return found.Text;
    case PackLookup::IndexOutOfRange: return "Language Error " + SignedText(n);
    case PackLookup::BadLength: return "Language Error Length: " + SignedText(n);
    case PackLookup::BadPosition: return "Language Pointer Error: " + SignedText(n);
  }
  return {};
}

constexpr int kCachedTexts = 1024;  // the editor's texts are numbered below this

}  // namespace

std::string EditorText(const EditorState& st, int n) {
  // 1. Without a pack, the built-in text.
  if (st.LanguagePackMode == 0) return BuiltInEditorText(n);
  if (n < 0 || n >= kCachedTexts) return PackEditorText(st, n);
  const auto k = static_cast<size_t>(n);
  if (st.PackTextKnown.size() < kCachedTexts) {
    st.PackTextKnown.resize(kCachedTexts, false);
    st.PackTexts.resize(kCachedTexts);
  }
  if (!st.PackTextKnown[k]) {
    st.PackTexts[k] = PackEditorText(st, n);
    st.PackTextKnown[k] = true;
  }
  return st.PackTexts[k];
}

}  // namespace ox
