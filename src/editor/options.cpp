/*
 * Holds the option tables of the 13 pages and turns a page and a table row into a value in the
 * ConfigBlock. A row's offset goes through FieldOffsetOn, which OptionField uses for reading and
 * writing, so the race pages can share one table. Greying is worked out from the config on each
 * call and is not stored, so a greyed option keeps its value. Pages and option numbers count from
 * 1, and a row's place in its table is its option number. Code that reaches config fields by row
 * must stop at SelectableOptionCount, since races 9 to 11 lack the fighter costs.
 */
#include "editor/options.h"

#include <cmath>

#include "formats/numbers.h"
#include "platform/fault.h"

namespace ox {
namespace {

using K = OptionKind;

// Offsets of the three group switches and the two switches that grey a number.
constexpr int kExtendedMissions = 24;
// Must stay equal to the offset in the BasesTransferMoney row below, since OptionGreyed reads the
// config word at this offset directly. It greys TransferMCsMax.
constexpr int kBasesTransferMoney = 34;
// This switch sits on page 13 but greys HyperjumpMax on page 12, so changing it affects a page
// that is not on screen.
constexpr int kExactHyperjump = 196;
// Greys four rows of page 12: LowScanRange, RandomScan, ShareAllied and ShareScanned.
constexpr int kExplorationMaps = 214;

// Race pages 1 to 11 (race = page): fees and anti-scan per race 1..11, fighter costs
// per race 1..8. Label at (40, 90 + 15k), value at (190, 90 + 15k).
constexpr OptionSpec kRaceOptions[] = {
    // name, label, kind, offset, low, high, unit, default, race 1, greyed by, group switch, x, y, value x
    {"RefitEngineFee", 551, K::Number, 48, 0, 500, " %", 200, 0, kNoGroup, false, 40, 105, 190},
    {"RefitBeamFee", 552, K::Number, 70, 0, 500, " %", 200, 0, kNoGroup, false, 40, 120, 190},
    {"RefitTubeFee", 553, K::Number, 92, 0, 500, " %", 200, 0, kNoGroup, false, 40, 135, 190},
    {"AntiScan", 554, K::Number, 224, 0, 80, " %", 10, 10, kNoGroup, false, 40, 150, 190},
    {"FighterTritanium", 555, K::Number, 114, 0, 20, " KTs", 3, 3, kNoGroup, false, 40, 165, 190},
    {"FighterDuranium", 556, K::Number, 130, 0, 20, " KTs", 0, 0, kNoGroup, false, 40, 180, 190},
    {"FighterMolybdenum", 557, K::Number, 146, 0, 20, " KTs", 2, 2, kNoGroup, false, 40, 195, 190},
    {"FighterSupplies", 558, K::Number, 162, 0, 20, " KTs", 5, 5, kNoGroup, false, 40, 210, 190},
    {"FighterMegacredits", 559, K::Number, 178, 0, 300, " MCs", 0, 0, kNoGroup, false, 40, 225, 190},
};

// Page 12, "Global". Numbers: label origin and value column 210; switches: check box.
constexpr OptionSpec kGlobalOptions[] = {
    {"ExtendedMissionsStartAt", 601, K::Number, 46, 20, 32000, "", 20, 20, kExtendedMissions, false, 40, 105, 210},
    {"TransferMCsMax", 602, K::Number, 36, 1, 10000, " MCs", 5000, 5000, kBasesTransferMoney, false, 40, 120, 210},
    {"HyperjumpMax", 603, K::Number, 206, 350, 500, " lys", 500, 500, kExactHyperjump, false, 40, 135, 210},
    {"AlternativeScore", 536, K::Switch, 44, 0, 1, "", 1, 1, kNoGroup, false, 40, 185, 0},
    {"BasesTransferMoney", 537, K::Switch, 34, 0, 1, "", 0, 0, kNoGroup, false, 40, 200, 0},
    {"RemoteShipControl", 538, K::Switch, 32, 0, 1, "", 0, 0, kNoGroup, false, 40, 215, 0},
    {"AlliancesMessage", 539, K::Switch, 20, 0, 1, "", 1, 1, kNoGroup, false, 40, 230, 0},
    {"BuildQueueMessage", 540, K::Switch, 22, 0, 1, "", 1, 1, kNoGroup, false, 40, 245, 0},
    {"StarfleetSummaryMessage", 541, K::Switch, 16, 0, 1, "", 1, 1, kNoGroup, false, 40, 260, 0},
    {"HelpFromNatives", 542, K::Switch, 208, 0, 1, "", 0, 0, kNoGroup, false, 40, 275, 0},
    {"NativesJoinColonists", 543, K::Switch, 210, 0, 1, "", 0, 0, kNoGroup, false, 300, 185, 0},
    {"MultiMinefields", 544, K::Switch, 212, 0, 1, "", 0, 0, kNoGroup, false, 300, 200, 0},
    {"SingleAllianceGame", 545, K::Switch, 278, 0, 1, "", 0, 0, kNoGroup, false, 300, 215, 0},
    {"AllowDumpWholeBase", 546, K::Switch, 280, 0, 1, "", 1, 1, kNoGroup, false, 300, 230, 0},
    {"ExplorationMaps", 547, K::Switch, 214, 0, 1, "", 0, 0, kNoGroup, true, 33, 307, 0},
    {"LowScanRange", 604, K::Number, 218, 30, 300, " lys", 100, 100, kExplorationMaps, false, 40, 330, 210},
    {"RandomScan", 548, K::Switch, 216, 0, 1, "", 1, 1, kExplorationMaps, false, 320, 331, 0},
    {"ShareAllied", 549, K::Switch, 220, 0, 1, "", 1, 1, kExplorationMaps, false, 320, 346, 0},
    {"ShareScanned", 550, K::Switch, 222, 0, 1, "", 1, 1, kExplorationMaps, false, 320, 361, 0},
};

// Page 13, "Missions/Commands": 34 switches; the extended missions are greyed while
// their group switch is off, the command processor's switches never.
constexpr int kEM = kExtendedMissions;
// The row order is the option order, so moving a row renumbers the options after it. The label
// numbers skip 520 because that text is the title of the lower frame on this page.
constexpr OptionSpec kMissionOptions[] = {
    {"ExtendedMissions", 501, K::Switch, 24, 0, 1, "", 1, 1, kNoGroup, true, 33, 92, 0},
    {"Autodestruct", 502, K::Switch, 8, 0, 1, "", 0, 0, kEM, false, 40, 115, 0},
    {"Decommiss", 503, K::Switch, 10, 0, 1, "", 0, 0, kEM, false, 40, 130, 0},
    {"Drill", 504, K::Switch, 194, 0, 1, "", 0, 0, kEM, false, 40, 145, 0},
    {"ExactHyperjump", 505, K::Switch, 196, 0, 1, "", 0, 0, kEM, false, 40, 160, 0},
    {"BuildFighters", 506, K::Switch, 12, 0, 1, "", 0, 0, kEM, false, 40, 175, 0},
    {"Maintain", 507, K::Switch, 14, 0, 1, "", 0, 0, kEM, false, 40, 190, 0},
    {"BeamUpCredits", 508, K::Switch, 268, 0, 1, "", 1, 1, kEM, false, 40, 205, 0},
    {"BeamUpClans", 509, K::Switch, 270, 0, 1, "", 1, 1, kEM, false, 40, 220, 0},
    {"BeamUpMultiple", 510, K::Switch, 272, 0, 1, "", 1, 1, kEM, false, 40, 235, 0},
    {"BuildTorpedoes", 511, K::Switch, 250, 0, 1, "", 1, 1, kEM, false, 40, 250, 0},
    {"LayMines", 512, K::Switch, 252, 0, 1, "", 1, 1, kEM, false, 200, 115, 0},
    {"LayMinesIn", 513, K::Switch, 254, 0, 1, "", 1, 1, kEM, false, 200, 130, 0},
    {"ScoopMines", 514, K::Switch, 256, 0, 1, "", 1, 1, kEM, false, 200, 145, 0},
    {"SweepMines", 515, K::Switch, 258, 0, 1, "", 1, 1, kEM, false, 200, 160, 0},
    {"TransferTorpedoes", 516, K::Switch, 260, 0, 1, "", 1, 1, kEM, false, 200, 175, 0},
    {"TransferFighters", 517, K::Switch, 262, 0, 1, "", 1, 1, kEM, false, 200, 190, 0},
    {"TransferCredits", 518, K::Switch, 264, 0, 1, "", 1, 1, kEM, false, 200, 205, 0},
    {"TransferCrew", 519, K::Switch, 266, 0, 1, "", 1, 1, kEM, false, 200, 220, 0},
    {"Extern", 521, K::Switch, 26, 0, 1, "", 1, 1, kNoGroup, false, 40, 310, 0},
    {"AutoTax", 522, K::Switch, 200, 0, 1, "", 0, 0, kNoGroup, false, 40, 325, 0},
    {"Detonate", 523, K::Switch, 198, 0, 1, "", 0, 0, kNoGroup, false, 40, 340, 0},
    {"Fix", 524, K::Switch, 42, 0, 1, "", 1, 1, kNoGroup, false, 40, 355, 0},
    {"Give", 525, K::Switch, 40, 0, 1, "", 1, 1, kNoGroup, false, 40, 370, 0},
    {"MessageRumor", 526, K::Switch, 28, 0, 1, "", 1, 1, kNoGroup, false, 150, 310, 0},
    {"Refit", 527, K::Switch, 38, 0, 1, "", 1, 1, kNoGroup, false, 150, 325, 0},
    {"Waypoint", 528, K::Switch, 30, 0, 1, "", 0, 0, kNoGroup, false, 150, 340, 0},
    {"Racename", 529, K::Switch, 246, 0, 1, "", 1, 1, kNoGroup, false, 150, 355, 0},
    {"Dump", 530, K::Switch, 248, 0, 1, "", 0, 0, kNoGroup, false, 150, 370, 0},
    {"BaseLayMines", 531, K::Switch, 18, 0, 1, "", 0, 0, kNoGroup, false, 300, 310, 0},
    {"BaseLayMinesIn", 532, K::Switch, 274, 0, 1, "", 0, 0, kNoGroup, false, 300, 325, 0},
    {"BaseScoopMines", 533, K::Switch, 202, 0, 1, "", 0, 0, kNoGroup, false, 300, 340, 0},
    {"BaseSweepMines", 534, K::Switch, 204, 0, 1, "", 0, 0, kNoGroup, false, 300, 355, 0},
    {"Allies", 535, K::Switch, 276, 0, 1, "", 1, 1, kNoGroup, false, 300, 370, 0},
};

// Races 9 to 11 have no fighter-cost fields (those arrays stop at race 8).
constexpr int kFighterCostsFrom = 114;
// The offset of race 1 in the last fighter-cost array, not the end of that array, which reaches
// 192 for race 8. The range test compares row offsets, so this bound is inclusive.
constexpr int kFighterCostsTo = 178;

}  // namespace

// On a race page each race's word lies 2 bytes after the one before: RefitEngineFee at 48 is at 52
// for page 3 and 68 for page 11. Pages 12 and 13 hold single fields, so their offsets are used as
// they stand.
int FieldOffsetOn(int page, const OptionSpec& o) {
  CheckIndex(page, 1, kPageCount);
  if (page > 11) return o.Offset;
  // Without this stop, FighterTritanium on page 9 would give 114 + 16 = 130, which is race 1's
  // FighterDuranium. AntiScan at 224 lies outside the range and goes through for all 11 races.
  if (page > 8 && o.Offset >= kFighterCostsFrom && o.Offset <= kFighterCostsTo)
    RaiseFault(kFaultIndexRange, "race " + std::to_string(page) + " has no fighter costs");
  return o.Offset + 2 * (page - 1);
}

// The race pages get all nine rows, even 9 to 11, because the screen still shows the fighter costs
// there as fixed texts. The span points into constant tables, so it stays valid after the call.
std::span<const OptionSpec> PageOptions(int page) {
  CheckIndex(page, 1, kPageCount);
  if (page == 12) return kGlobalOptions;
  if (page == 13) return kMissionOptions;
  return kRaceOptions;
}

// Pages 9 to 11 stop after the first four rows, the three refit fees and AntiScan. This relies on
// the fighter-cost rows coming last in the race table.
int SelectableOptionCount(int page) {
  CheckIndex(page, 1, kPageCount);
  if (page <= 8) return 9;
  if (page <= 11) return 4;
  return static_cast<int>(PageOptions(page).size());
}

// The check is against the full table, so on pages 9 to 11 it also accepts the fixed rows 5 to 9.
const OptionSpec& PageOption(int page, int k) {
  const auto options = PageOptions(page);
  CheckIndex(k, 1, static_cast<long long>(options.size()));
  return options[static_cast<size_t>(k - 1)];
}

// The reference leads into the config block itself, so assigning to it changes the setting at
// once. Like the const form, it raises the Fault of FieldOffsetOn for a fighter cost on pages 9 to
// 11.
int16_t& OptionField(ConfigBlock& c, int page, const OptionSpec& o) { return ConfigWordAt(c, FieldOffsetOn(page, o)); }

int16_t OptionField(const ConfigBlock& c, int page, const OptionSpec& o) {
  return ConfigWordAt(c, FieldOffsetOn(page, o));
}

// The two defaults differ only for the three refit fees, which are 0 for race 1 and 200 for the
// others.
int16_t OptionDefault(int page, const OptionSpec& o) { return page == 1 ? o.DefaultRace1 : o.Default; }

// Looks one level up only: HyperjumpMax follows ExactHyperjump, whether or not ExactHyperjump is
// itself greyed by ExtendedMissions.
bool OptionGreyed(const ConfigBlock& c, const OptionSpec& o) {
  // kNoGroup is a marker and not an offset, so it has to be ruled out before the config is read.
  return o.GreyedBy != kNoGroup && ConfigWordAt(c, o.GreyedBy) == 0;
}

// Adds 1 for on and 2 for greyed, giving 0 to 3. RandomScan set to 1 while ExplorationMaps is 0
// gives 3: still ticked, but grey.
int CheckBoxState(const ConfigBlock& c, int page, const OptionSpec& o) {
  return (OptionField(c, page, o) != 0 ? 1 : 0) + (OptionGreyed(c, o) ? 2 : 0);
}

// A switch's label starts 18 pixels right of its box, so RandomScan at x 320 is highlighted from
// 338, while a number's label starts at the row's own x.
Highlight OptionHighlight(int page, int k) {
  const OptionSpec& o = PageOption(page, k);
  if (o.Kind == OptionKind::Switch) return {o.Label, o.X + 18, o.Y};
  return {o.Label, o.X, o.Y};
}

std::string ValueText(int16_t value, const OptionSpec& o) { return SignedText(value) + o.Unit; }

// Input outside the row's range leaves the current value as it was and is not moved to the nearest
// limit. Rounding comes before the range test: for AntiScan (0 to 80), 80.4 is taken as 80, but
// 80.6 becomes 81 and is refused.
int16_t TypedValue(const std::string& typed, const OptionSpec& o, int16_t current) {
  double v = LeadingNumber(typed);
  // Bounds large input before it is turned into an integer. 40000 becomes 32000, which
  // ExtendedMissionsStartAt accepts as its highest value and the other numbers refuse.
  if (v > 32000) v = 32000;
  const long long r = RoundHalfEven(v);
  if (r < o.Low || r > o.High) return current;
  return CheckedWord(r);
}

// Any nonzero value counts as on, so a stored 5 goes to 0 and the next flip gives 1.
void FlipSwitch(int16_t& field) { field = field != 0 ? 0 : 1; }

void SetPageDefaults(ConfigBlock& c, int page) {
  const auto options = PageOptions(page);
  const int count = SelectableOptionCount(page);
  // Going on to row 5 on pages 9 to 11 would raise the Fault for missing fighter costs.
  for (int k = 1; k <= count; ++k) {
    const OptionSpec& o = options[static_cast<size_t>(k - 1)];
    OptionField(c, page, o) = OptionDefault(page, o);
  }
}

// Numbers keep their values, but group switches and greyed switches are set too, so 0 on page 13
// also turns ExtendedMissions off and greys its group.
void SetAllSwitches(ConfigBlock& c, int page, int16_t value) {
  // The race pages have no switches. The return comes before PageOptions checks the page, so a
  // page number out of range is ignored here without a Fault.
  if (page != kGlobalPage && page != kMissionsPage) return;
  for (const OptionSpec& o : PageOptions(page))
    if (o.Kind == OptionKind::Switch) OptionField(c, page, o) = value;
}

}  // namespace ox
