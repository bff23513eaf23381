#include "core/texts.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/run_state.h"
#include "formats/language_pack.h"
#include "formats/numbers.h"
#include "platform/binfile.h"
#include "platform/fault.h"

// kBuiltInPlayerPack: data/lang/LANG.TXT as the build compiles it into LANG.PLN.
#include "builtin_player_texts.inc"

namespace ox {
namespace {

// One built-in console text. Width > 0 marks a fixed-width label of the configuration
// report: the text is padded with blanks to that many characters.
struct BuiltInText {
  int Number;
  std::string_view Text;
  int Width;
};

// "\034" is the character 28 that marks a sub-option label, "\370" the degree sign 248.
#define CRLF "\r\n"
#define SUB " \034"
constexpr BuiltInText kBuiltInTexts[] = {
    // Start, host check and summary.
    {1, "Orbitax SE failed to run.", 0},
    {2, "Incompatible HOST version detected ( ", 0},
    {3, "Orbitax SE requires HOST 3.22.012 or higher.", 0},
    {4, "Incompatible HOST.SRACE version detected ( ", 0},
    {5, "Orbitax SE requires HOST.SRACE 3.22.012 or higher.", 0},
    {6, "Incompatible HOST999 version detected ( ", 0},
    {7, "Orbitax SE requires HOST999 3.22.024.003 or higher.", 0},
    {8, "A PHOST version has been detected ( ", 0},
    {9, "Unknow Host Program detected.", 0},
    {10, "Orbitax SE was designed for HOST, HOST.SRACE and HOST999", 0},
    {11, "Orbitax SE is free software under the MIT licence, without any warranty." CRLF, 0},
    {14, "Orbitax SE: free software under the MIT licence (see LICENSE), no warranty.", 0},
    {15, "Run : ", 0},
    {16, "  Free memory : ", 0},
    {17, "HOST detected...", 0},
    {18, "HOST.SRACE detected...", 0},
    {19, "HOST999 detected...", 0},
    {21, "Reading HCONFIG.HST file... ", 0},
    {22, "Reading universe data files... ", 0},
    {23, "Checking for...", 0},
    {30, "Errors in ", 0},
    {31, " errors detected.", 0},
    {32, " Details in ", 0},
    {33, " If you need help contact the author at ", 0},
    {34, CRLF "Press a key or wait 5 seconds...", 0},
    {35,
     CRLF "     path     - .HST files game folder." CRLF "     /STEP    - Enable 'Step by step' mode" CRLF
          "     /H /?    - This help" CRLF,
     0},
    // Extended missions and command work.
    {41, "Autodestruction engaged." CRLF "We are launching our escape pods.", 0},
    {42, "Autodestruction failed." CRLF "We are out of energy.", 0},
    {43, "Autodestruction failed." CRLF "We are trapped by a tow beam.", 0},
    {46, "Base is firing beam weapons at" CRLF "random, wide setting to clear mines." CRLF, 0},
    {50, "   WARNING: ALL 500 MINEFIELD SLOTS ARE FULL!!!", 0},
    {51, "   Command processor (1/4): scanning command's messages...", 0},
    {52, "   Command processor (2/4): scanning command's messages...", 0},
    {53, "   Command processor (3/4): scanning command's messages...", 0},
    {54, "   Command processor (4/4): scanning command's messages...", 0},
    {55, "", 28},
    {56, " decommissioned." CRLF CRLF, 0},
    {57, "It's ", 0},
    {58, "hull has been stored in the base." CRLF, 0},
    {61, "   Extended missions (1/6): prioritary missions...", 0},
    {62, "                     (2/6): primary missions...", 0},
    {63, "                     (3/6): secondary missions...", 0},
    {64, "   Extended missions (4/6): ships scoop mission...", 0},
    {65, "   Extended missions (5/6): ships sweep mission...", 0},
    {66, "   Extended missions (6/6): standard spy mission...", 0},
    {71, "<< Megacredits Transfer >>" CRLF CRLF, 0},
    {72, "We have transfered", 0},
    {73, "to base ID", 0},
    {74, " on planet" CRLF, 0},
    {76, "<<< Race Name Report >>>" CRLF CRLF, 0},
    {77, "Long name:" CRLF, 0},
    {78, "Short name:" CRLF, 0},
    {79, "Adjective name:" CRLF, 0},
    {81, "<<< Repair Report >>>" CRLF CRLF, 0},
    {82, "FROM: ", 0},
    {83, "Repairing             Damage Remainig" CRLF, 0},
    {84, "  No damaged ships detected...", 0},
    // Reports and services.
    {86, "   Figuring new scores...", 0},
    {87, "<<< Orbitax SE Scores >>>" CRLF CRLF, 0},
    {88, "              POINTS:" CRLF, 0},
    {91, "   Remote ships command to original player...", 0},
    {92, "   Remote ships command to remote player...", 0},
    {96, "   Sending Build Queque messages...", 0},
    {97, "<< Build Queque Report >>" CRLF CRLF "Base    Building ship         Order" CRLF, 0},
    {101, "   Sending Starfleet Summary messages...", 0},
    {102, " N#     Hull type" CRLF, 0},
    {201, "Orbitax SE configuration has" CRLF "been changed from last turn.", 0},
    {202, "[NATIVE HELP] Planet", 0},
    {203, "[NATIVES JOIN] Planet", 0},
    {204, "[HAPPY STARBASE] Planet", 0},
    {205, "[EXPLORATION MAPS]", 0},
    {206, "   Dumping command processor's messages...", 0},
    {211, "We have recycled all old parts." CRLF "Minerals recovered:" CRLF, 0},
    {215, "   Exploration Maps: loading scanned planets...", 0},
    {216, "                     scanning for new planets...", 0},
    {217, "                     sharing allied/scanned planets...", 0},
    {218, "                     saving scanned planets...", 0},
    {219, "                     writing XYPLAN", 0},
    {220, ".DAT file...", 0},
    {231, "   Receiving help from native populations...", 0},
    {232, "<< Help from Natives >>" CRLF CRLF, 0},
    {233, "Extra funds:", 0},
    {234, "A new starbase has been built!", 0},
    {235, "Mines production increased. ", 0},
    {236, "Hull Tech Level increased.", 0},
    {237, "Engine Tech Level increased.", 0},
    {238, "Beam Tech Level increased.", 0},
    {239, "Torp Tech Level increased.", 0},
    {240, "Starbase repaired.", 0},
    {241, "Starbase defenses increased.", 0},
    {242, "New ship parts constructed.", 0},
    {243, "New fighters constructed.", 0},
    {244, "New torpedoes constructed.", 0},
    {251, "Date & Time    : ", 0},
    {252, "Current Folder : ", 0},
    {253, "Path Folder    : ", 0},
    {256, "   Natives join colonists...", 0},
    {257, "<< Colonization >>" CRLF CRLF, 0},
    {258, " natives join colonists.", 0},
    // Command processor replies and error-log labels.
    {261, "<<Command Processor>>" CRLF CRLF, 0},
    {262, "Command unknow:" CRLF, 0},
    {263, " Player", 0},
    {264, " Happyness", 0},
    {265, " Starbase", 0},
    {266, " Ship", 0},
    {267, " Planet", 0},
    {268, " to Player", 0},
    {269, " Distance", 0},
    {270, " light years", 0},
    {271, " to Ship", 0},
    {272, "Error", 0},
    {273, "[AUTODESTRUCT] Ship", 0},
    {274, "[AUTOTAX] Planet", 0},
    {275, "[LAYMINES] Ship", 0},
    {276, "[SCOOPMINES] Ship", 0},
    {277, "[SWEEPMINES] Ship", 0},
    {278, "[BEAMCARGO] Type", 0},
    {279, "[BUILD FIGHTERS/TORPS] Ship", 0},
    {280, "[COMMAND PROCESSOR] Message", 0},
    {281, "[DECOMMISS] Ship", 0},
    {282, "[DETONATE] Minefield", 0},
    {283, "[EXTENDED MISSION] n\370", 0},
    {284, "[FIX] Ship", 0},
    {285, "[GIVE] Ship", 0},
    {286, "[GIVE] Planet", 0},
    {287, "[HYPERJUMP] Ship", 0},
    {288, "[COMMAND PROCESSOR] Command ", 0},
    {289, "[MANTAIN] Ship", 0},
    {290, "[SCORES]", 0},
    {291, "[REMOTE CONTROL] Ship", 0},
    {292, "[LAYMINES] Minefield", 0},
    {293, "[SCOOPMINES] Minefield", 0},
    {294, "[SWEEPMINES] Minefield", 0},
    {295, "[TRANSFER CARGO] Type", 0},
    {296, "[LASER DRILL] Ship", 0},
    {297, "[STARFLEET SUMMARY] Player", 0},
    {298, "[BUILD QUEUE] Base", 0},
    {299, "[ALLIANCES] Player", 0},
    {300, "Execute? (Yes, No, All) ", 0},
    // Configuration and refit.
    {301, "Reading ORBITAX.HST file... ", 0},
    {302, "Old ORBITAX.HST found ! Updating...", 0},
    {303, "ORBITAX.HST not found ! Loading standard values...", 0},
    {304, "[GAME MASTER COMMANDS] ", 0},
    {306, "Starship: ", 0},
    {307, "We have installed:" CRLF, 0},
    {308, "We have changed:" CRLF, 0},
    {309, "with:" CRLF, 0},
    {310, "Additional Refit Fee:" CRLF, 0},
    {311, " engines *", 0},
    {312, " beams *", 0},
    {313, " tubes *", 0},
    {314, " TOTAL =", 0},
    {315, "We can't upgrade engines." CRLF, 0},
    {316, "We can't upgrade beam weapons." CRLF, 0},
    {317, "We can't upgrade torpedo tubes." CRLF, 0},
    {318, "You've tried to refit using parts" CRLF "at same tech as already installed.", 0},
    {319, "Torpedoes moved to storage:" CRLF, 0},
    {321, "   Send alliances status messages...", 0},
    {322, "<<< Alliance Report >>>" CRLF CRLF, 0},
    {331, "                   Refit Fee Rate" CRLF "Races           Engine   Beam   Tube" CRLF, 0},
    {332, "       Cost of each fighter" CRLF "Races           Tri  Dur  Mol  Sup  MCs" CRLF, 0},
    // Configuration report labels, padded to their width.
    {335, "Remote Ship Control:", 32},
    {336, "Multi-minefields:", 32},
    {337, "Natives Join Colonists:", 32},
    {338, "Alliances message:", 32},
    {339, "Build Queque message:", 32},
    {340, "Starfleet Summary message:", 32},
    {341, "Receive help from natives:", 32},
    {342, "Bases can transfer money:", 32},
    {343, SUB "Transfer MCs up to max:", 31},
    {344, "Alternative score system:", 32},
    {345, "Exploration maps:", 32},
    {346, SUB "Random Scan:", 32},
    {347, SUB "Share Allied:", 32},
    {348, SUB "Share Scanned:", 32},
    {349, SUB "Low Scan Range:", 32},
    {350, "Command Processor Commands      " CRLF, 0},
    {351, SUB "Racename:", 32},
    {352, SUB "Dump:", 32},
    {353, SUB "AutoTax:", 32},
    {354, SUB "Detonate:", 32},
    {355, SUB "Fix:", 32},
    {356, SUB "Give:", 32},
    {357, SUB "Message/Rumor:", 32},
    {358, SUB "Refit:", 32},
    {359, SUB "Waypoint:", 32},
    {360, SUB "Extern:", 32},
    {361, SUB "Base Lay Mines:", 32},
    {362, SUB "Base Lay Mines In:", 32},
    {363, SUB "Base Scoop Mines:", 32},
    {364, SUB "Base Sweep Mines:", 32},
    {365, SUB "Allies:", 32},
    {366, "Extended Missions Start At:", 31},
    {367, "Extended missions:", 32},
    {368, SUB "Autodestruct:", 32},
    {369, SUB "Beam up credits:", 32},
    {370, SUB "Beam up clans:", 32},
    {371, SUB "Beam up multiple:", 32},
    {372, SUB "Build fighters:", 32},
    {373, SUB "Build torpedoes:", 32},
    {374, SUB "Decommiss:", 32},
    {375, SUB "Drill:", 32},
    {376, SUB "Exact Hyperjump mission:", 32},
    {377, "   \034Hyperjump up to max:", 31},
    {378, SUB "Lay mines/Lay Web Mines:", 32},
    {379, SUB "Lay mines/Lay Web Mines In:", 32},
    {380, SUB "Maintain:", 32},
    {381, SUB "Scoop Mines:", 32},
    {382, SUB "Sweep Mines:", 32},
    {383, SUB "Transfer torpedoes:", 32},
    {384, SUB "Transfer fighters:", 32},
    {385, SUB "Transfer credits:", 32},
    {386, SUB "Transfer crew:", 32},
    {387, "Single-alliance game:", 32},
    {388, "Allow dumping whole starbase:", 32},
    {390, "Races           Anti-scan" CRLF, 0},
    // Remote ships and switch values.
    {401, "   Sending remote controlled ships message...", 0},
    {402, "<<< Remote Ships >>>" CRLF CRLF " ID#  Starship name        Owner Remote" CRLF, 0},
    {406, "YES", 0},
    {407, "Y", 0},
    {408, "A", 0},
};
#undef SUB
#undef CRLF

// A label never exceeds its width, so padding never cuts a text.
constexpr bool LabelsFitTheirWidth() {
  for (const auto& t : kBuiltInTexts)
    if (t.Width > 0 && static_cast<int>(t.Text.size()) > t.Width) return false;
  return true;
}
static_assert(LabelsFitTheirWidth());

// Texts this add-on has beyond the original set (the error kinds 25-31 and their
// console lines, the refit's storage line). A pack written for the original set has no
// entry for them; such an entry gives the English text of that lookup only, so that an
// older translated pack keeps serving every text it has.
constexpr int kAddedTexts[] = {202, 203, 204, 205, 297, 298, 299, 304, 319};

bool IsAddedText(int n) {
  for (int added : kAddedTexts)
    if (added == n) return true;
  return false;
}

// The table is in the order of the numbers, so a text is found by halving.
constexpr bool InTheOrderOfTheNumbers() {
  for (size_t i = 1; i < std::size(kBuiltInTexts); ++i)
    if (kBuiltInTexts[i - 1].Number >= kBuiltInTexts[i].Number) return false;
  return true;
}
static_assert(InTheOrderOfTheNumbers());

std::string BuiltInConsoleText(int n) {
  const auto* end = std::end(kBuiltInTexts);
  const auto* t = std::lower_bound(std::begin(kBuiltInTexts), end, n,
                                   [](const BuiltInText& entry, int number) { return entry.Number < number; });
  if (t == end || t->Number != n) return {};
  std::string text(t->Text);
  if (static_cast<int>(text.size()) < t->Width) text.append(static_cast<size_t>(t->Width) - text.size(), ' ');
  return text;
}

// The console texts' pack of the mode in use (kept while the folder is held).
GameFileId ConsolePackFile(RunState& run) {
  KnownFiles& known = KnownFilesOf(run);
  const bool kept = GameFilesKept(run.Files);
  if (kept && known.ConsolePack >= 0 && known.ConsolePackMode == run.LanguagePackMode) return known.ConsolePack;
  const std::string pack = run.LanguagePackMode == 1 ? GamePath(run, "ORBITAX.PLN") : std::string("ORBITAX.PLN");
  const GameFileId id = FindGameFile(run.Files, pack);
  if (kept) {
    known.ConsolePack = id;
    known.ConsolePackMode = run.LanguagePackMode;
  }
  return id;
}

// The player texts' pack: -1 for the built-in one (kept while the folder is held).
GameFileId PlayerPackFile(RunState& run) {
  KnownFiles& known = KnownFilesOf(run);
  const bool kept = GameFilesKept(run.Files);
  if (kept && known.PlayerPack >= -1) return known.PlayerPack;
  const std::string pack = PlayerTextPack(run);
  const GameFileId id = pack.empty() ? -1 : FindGameFile(run.Files, pack);
  if (kept) known.PlayerPack = id;
  return id;
}

// Player text n from the pack in use.
std::string PlayerTextOfPack(RunState& run, int n);

}  // namespace

void SelectLanguagePack(RunState& run) {
  if (GamePathExists(run.Files, GamePath(run, "ORBITAX.PLN"))) {
    run.LanguagePackMode = 1;
  } else if (GamePathExists(run.Files, "ORBITAX.PLN")) {
    run.LanguagePackMode = 2;
  }
}

std::string ConsoleText(RunState& run, int n) {
  // 1. The pack in use, while it answers.
  if (run.LanguagePackMode != 0) {
    PackText found;
    try {
      // The pack is read once; every text is looked up in memory.
      const std::vector<uint8_t>& bytes = GameFileBytes(run.Files, ConsolePackFile(run));
      found = LookUpPackImage(bytes.data(), bytes.size(), n);
    } catch (const Fault&) {
      // A pack that can no longer be read counts as a bad entry: console texts never fail.
      found.Result = PackLookup::BadPosition;
    }
    if (found.Result == PackLookup::Found) return found.Text;
    // Giving up: the rest of the run uses the built-in texts (but for a text the pack
    // cannot know).
    if (!IsAddedText(n)) run.LanguagePackMode = 0;
  }
  // 2. The built-in English text.
  return BuiltInConsoleText(n);
}

std::string PlayerTextPack(RunState& run) {
  // An empty file holds no text at all: it counts as no file.
  for (const std::string& pack : {std::string("LANG.PLN"), GamePath(run, "LANG.PLN")})
    if (GameFileLength(run.Files, FindGameFile(run.Files, pack)) > 0) return pack;
  return {};
}

const std::string& PlayerText(RunState& run, int n) {
  // Each text has its own place in the run, which the caller reads in place.
  constexpr int kTextNumbers = 985;
  KnownFiles& known = KnownFilesOf(run);
  if (n < 0 || n >= kTextNumbers) return known.OtherPlayerTexts[n] = PlayerTextOfPack(run, n);
  if (known.PlayerTexts.empty()) {
    known.PlayerTexts.resize(kTextNumbers);
    known.PlayerTextKnown.assign(kTextNumbers, false);
  }
  const auto at = static_cast<size_t>(n);
  // A text already looked up in this run is kept while the folder is held (the pack
  // stays); otherwise it is looked up again every time.
  const bool kept = GameFilesKept(run.Files);
  if (!kept || !known.PlayerTextKnown[at]) {
    known.PlayerTexts[at] = PlayerTextOfPack(run, n);
    known.PlayerTextKnown[at] = kept;
  }
  return known.PlayerTexts[at];
}

namespace {

std::string PlayerTextOfPack(RunState& run, int n) {
  // 1. LANG.PLN of the current folder, else the game folder's; without either, the
  // English texts built into the add-on.
  const GameFileId pack = PlayerPackFile(run);
  // 2.-6. The text, or the error text that takes its place.
  PackText found;
  if (pack < 0) {
    found = LookUpPackImage(kBuiltInPlayerPack, sizeof kBuiltInPlayerPack, n);
  } else {
    const std::vector<uint8_t>& bytes = GameFileBytes(run.Files, pack);
    found = LookUpPackImage(bytes.data(), bytes.size(), n);
    // The add-on's own texts: the game's pack may be older than they are.
    if (found.Result != PackLookup::Found && n >= kAddedPlayerTextsFrom)
      found = LookUpPackImage(kBuiltInPlayerPack, sizeof kBuiltInPlayerPack, n);
  }
  switch (found.Result) {
    case PackLookup::Found: return found.Text;
    case PackLookup::IndexOutOfRange: return "Language Error " + SignedText(n);
    case PackLookup::BadLength: return "Language Error Length: " + SignedText(n);
    case PackLookup::BadPosition: break;
  }
  return "Language Pointer Error: " + SignedText(n);
}

}  // namespace

}  // namespace ox
