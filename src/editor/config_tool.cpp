/*
 * Turns one oxcfg command line into an exit status. RunOxcfg splits options from words, checks the
 * command, loads the configuration into an EditorState and passes it on: list, get and diff read
 * through a Listing, while set and defaults change st.Config and end in Save. Typed names become
 * page and option pairs through LookUpSetting and LookUpPage, which fill a problem text when they
 * fail, and Refuse prints that text and gives status 2. Operands are resolved before the first
 * write, so a refusal leaves the files as they were. Results go to standard output, and notices
 * and problems to standard error.
 */
#include "editor/config_tool.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

#include "editor/config_damage.h"
#include "editor/config_file.h"
#include "editor/editor_program.h"
#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "editor/options.h"
#include "formats/addon_settings.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/binfile.h"
#include "platform/fault.h"

namespace ox {
namespace {

// Pages 1 to 11 are the races, and a race's page number is also its race number. Tests of the form
// Page <= kRacePages rely on this to tell a race's value from a global one.
constexpr int kRacePages = 11;
// A command listed here passes the check in RunOxcfg, so it also needs its own branch in the
// dispatch at the end of that function.
constexpr const char* kCommands[] = {"list", "get", "set", "defaults", "diff"};

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which a plain char may hold for bytes above 127.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trimmed(const std::string& s) { return WithoutBlanksOrTabsAround(s); }

// Trims both sides as well as folding case, so blanks padding a name from the game's tables or
// typed inside the brackets do not prevent a match.
bool SameName(const std::string& a, const std::string& b) { return Lower(Trimmed(a)) == Lower(Trimmed(b)); }

// An empty text gives false, so callers treat it as a name that matches nothing instead of passing
// it to std::stoi, which would throw.
bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The pages whose tables hold every option once: the race pages share one table.
constexpr int kTablePages[] = {1, 12, 13};

// Serves the suggestion for an unknown option. Going through kTablePages keeps the shared race
// table from adding its names eleven times.
std::vector<std::string> FieldNames() {
  std::vector<std::string> names;
  for (int page : kTablePages)
    for (const OptionSpec& o : PageOptions(page)) names.push_back(o.Name);
  return names;
}

// What a text of the game (code page 437) looks like in the terminal or in JSON.
std::string Shown(const std::string& cp437) { return Cp437ToUtf8(cp437); }

// The names a race goes by: its tab caption and its names in RACE.NM.
std::vector<std::string> RaceNamesOf(const EditorState& st, const std::vector<RaceNameSet>& names, int race) {
  // The caption comes first and is added even when blank, while blank names from the race file are
  // left out. The names vector must hold an entry for this race, at index race - 1.
  std::vector<std::string> all = {Shown(PageCaption(st, race))};
  const RaceNameSet& n = names[static_cast<size_t>(race - 1)];
  for (const std::string& name : {n.Long, n.Short, n.Adjective})
    if (!Trimmed(name).empty()) all.push_back(Shown(name));
  return all;
}

// The race a typed index names: a number 1 to 11 or one of a race's names.
int LookUpRace(const EditorState& st, const std::string& typed, std::string& problem) {
  if (AllDigits(typed)) {
    // The length test comes before std::stoi so that a long run of digits cannot overflow and
    // throw. "03" gives race 3; "003" is too long, becomes 0 and is refused like 12.
    const int race = typed.size() <= 2 ? std::stoi(typed) : 0;
    if (race >= 1 && race <= kRacePages) return race;
    problem = "the races are numbered 1 to 11, not " + typed;
    return 0;
  }
  const std::vector<RaceNameSet> names = ReadRaceNames(st);
  // A set, because one race may carry the same word as its caption and its short name. That still
  // counts as one match; the name is ambiguous only when two different races have it.
  std::set<int> races;
  std::vector<std::string> known;
  for (int r = 1; r <= kRacePages; ++r) {
    for (const std::string& name : RaceNamesOf(st, names, r)) {
      known.push_back(Trimmed(name));
      if (SameName(name, typed)) races.insert(r);
    }
  }
  if (races.size() == 1) return *races.begin();
  if (races.size() > 1) {
    problem = typed + " is the name of more than one race: give the race's number";
    return 0;
  }
  // known holds the names of all eleven races by now, so the suggestion can come from a caption, a
  // long or short name or an adjective.
  const std::string nearest = NearestName(typed, known);
  problem = "no race is named " + typed + (nearest.empty() ? std::string() : "; did you mean " + nearest + "?");
  return 0;
}

std::string UnitOf(const OptionSpec& o) { return Trimmed(o.Unit); }

// Used both for the RANGE column and in the refusals of ParseSettingValue, so the two agree. For a
// switch the text is fixed and does not come from Low and High; otherwise a Low of 1, a High of
// 350 and a blank unit give "1 to 350".
std::string RangeText(const OptionSpec& o) {
  if (o.Kind == OptionKind::Switch) return "0 or 1";
  std::string range = PlainText(o.Low) + " to " + PlainText(o.High);
  if (!UnitOf(o).empty()) range += " " + UnitOf(o);
  return range;
}

// Both bounds belong to the range. The table uses this to mark a loaded value, which is shown as
// it is and not corrected.
bool InRange(const OptionSpec& o, int16_t v) { return v >= o.Low && v <= o.High; }

// ---- what oxcfg prints ----

std::string JsonText(const std::string& utf8) {
  // Expects UTF-8, so text in the game's code page must go through Shown first. Quotes and
  // backslashes get a backslash, and bytes from 0x80 up pass unchanged.
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      // The code point is below 32, so the first two of the four hex digits are zero. A tab (9)
      // gives 9 >> 4 = 0 and 9 & 15 = 9, hence the digits 0009.
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// ORBITAX.INI, the add-on's own settings beside ORBITAX.HST.
AddonSettingsReading ReadAddonSettingsOf(EditorState& st) {
  // A file that does not exist is parsed as no lines at all, so the same code path supplies the
  // defaults. A file that exists but cannot be read raises a Fault, which RunOxcfg turns into
  // status 1.
  const GameFileId file = GameFolderFile(st, kAddonSettingsFile);
  const bool found = GameFileExists(st.Files, file);
  AddonSettingsReading r =
      ParseAddonSettings(found ? ReadGameTextLines(st.Files, file) : std::vector<std::string>{}, kAddonSettingsFile);
  // Set after parsing because the parser sees only lines and cannot tell an empty file from an
  // absent one.
  r.Found = found;
  for (const std::string& note : r.Notes) std::cerr << "oxcfg: " << note << "\n";
  return r;
}

// A setting's value as the file holds it; the default when the file does not set it.
std::string AddonValue(const AddonSettingsReading& r, const AddonSettingKey& key) {
  // The position is worked out from the key's address, so key must refer to an element of
  // AddonSettingKeys() itself; a copy would give a meaningless index. Stored runs parallel to that
  // table.
  const size_t k = static_cast<size_t>(&key - AddonSettingKeys().data());
  const std::string& stored = r.Stored[k];
  // An empty stored text stands for "not set", so a setting written with an empty value also shows
  // its default.
  return stored.empty() ? std::string(key.Default) : stored;
}

// What the printing commands share. St and Loaded are references to objects in RunOxcfg and must
// outlive the Listing; Notes are already UTF-8 when they are added.
struct Listing {
  const EditorState& St;
  const LoadedConfig& Loaded;
  std::vector<std::string> Notes;  // what was found in the file, in words
  AddonSettingsReading Addon;      // ORBITAX.INI
};

std::string PageLabel(const EditorState& st, int page) {
  return std::to_string(page) + " " + Shown(PageCaption(st, page));
}

// The width counts bytes, not characters on the screen, and a longer text is returned whole, never
// cut. Page captions, which may hold multibyte characters, are therefore printed last on the line
// without padding.
std::string Padded(std::string s, size_t width, bool right) {
  if (s.size() >= width) return s;
  return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

void PrintTable(const Listing& l, const std::vector<Setting>& settings) {
  // Starts at 4, the length of the heading NAME, so the heading fits even above shorter names.
  size_t nameWidth = 4;
  for (const Setting& s : settings) nameWidth = std::max(nameWidth, SettingName(s).size());
  // The blanks in the heading match the rows: three blanks and VALUE take 8 places, as do the two
  // blanks and the 6-wide number below. Change the widths in both places together.
  std::cout << Padded("NAME", nameWidth, false) << "   VALUE  DEFAULT  " << Padded("RANGE", 16, false) << "PAGE\n";
  for (const Setting& s : settings) {
    const OptionSpec& o = PageOption(s.Page, s.Option);
    const int16_t value = OptionField(l.St.Config, s.Page, o);
    std::cout << Padded(SettingName(s), nameWidth, false) << "  " << Padded(PlainText(value), 6, true) << "  "
              << Padded(PlainText(OptionDefault(s.Page, o)), 7, true) << "  " << Padded(RangeText(o), 16, false)
              << PageLabel(l.St, s.Page);
    if (!InRange(o, value)) std::cout << "  (outside the range)";
    std::cout << "\n";
  }
}

// The section of ORBITAX.INI under the table.
void PrintAddonTable(const Listing& l) {
  std::cout << "\nORBITAX.INI (the add-on's own settings" << (l.Addon.Found ? "" : "; no such file yet") << ")\n";
  size_t width = 4;
  for (const AddonSettingKey& k : AddonSettingKeys()) width = std::max(width, k.Name.size());
  std::cout << Padded("NAME", width, false) << "  " << Padded("VALUE", 12, false) << Padded("DEFAULT", 9, false)
            << "MEANING\n";
  // Goes through the key table and not through the file's lines, so a setting the file does not
  // mention still appears, with its default.
  for (const AddonSettingKey& k : AddonSettingKeys()) {
    const std::string value = AddonValue(l.Addon, k);
    std::cout << Padded(std::string(k.Name), width, false) << "  "
              << Padded(value.empty() ? "(none)" : value, 12, false)
              << Padded(k.Default.empty() ? "(none)" : std::string(k.Default), 9, false) << k.Meaning << "\n";
  }
}

void PrintJson(const Listing& l, const std::vector<Setting>& settings) {
  const EditorState& st = l.St;
  // The document is put together in memory and printed in one go at the end, so standard output
  // receives nothing if building it raises a Fault.
  std::ostringstream j;
  j << "{\n  \"folder\": " << JsonText(st.GameFolder)
    << ",\n  \"file\": {\"found\": " << (l.Loaded.Found ? "true" : "false");
  // version and length appear only for a file that exists. The version is taken from Stored, the
  // bytes as found, because Config has already been through the loader's rules.
  if (l.Loaded.Found)
    j << ", \"version\": " << JsonText(Shown(ConfigVersionText(l.Loaded.Stored)))
      << ", \"length\": " << l.Loaded.Length;
  j << "},\n  \"findings\": [";
  // The separator is written before each element but the first, which keeps an empty list valid.
  // The notes were converted to UTF-8 when they were collected.
  for (size_t i = 0; i < l.Notes.size(); ++i) j << (i ? ", " : "") << JsonText(l.Notes[i]);
  j << "],\n  \"settings\": [";
  for (size_t i = 0; i < settings.size(); ++i) {
    const Setting& s = settings[i];
    const OptionSpec& o = PageOption(s.Page, s.Option);
    j << (i ? "," : "") << "\n    {\"name\": " << JsonText(SettingName(s)) << ", \"field\": " << JsonText(o.Name);
    // The race key is left out on the Global and Missions pages, so a reader of the JSON must
    // treat it as optional.
    if (s.Page <= kRacePages) j << ", \"race\": " << s.Page;
    j << ", \"label\": " << JsonText(Shown(EditorText(st, o.Label)))
      << ", \"kind\": " << (o.Kind == OptionKind::Switch ? "\"switch\"" : "\"number\"")
      << ", \"value\": " << OptionField(st.Config, s.Page, o) << ", \"default\": " << OptionDefault(s.Page, o)
      << ", \"low\": " << o.Low << ", \"high\": " << o.High << ", \"unit\": " << JsonText(UnitOf(o))
      << ", \"page\": " << s.Page << ", \"pageName\": " << JsonText(Shown(PageCaption(st, s.Page)))
      << ", \"offset\": " << FieldOffsetOn(s.Page, o) << "}";
  }
  j << "\n  ],\n  \"addonSettings\": {\"file\": " << JsonText(kAddonSettingsFile)
    << ", \"found\": " << (l.Addon.Found ? "true" : "false") << ", \"settings\": [";
  // The add-on's settings are written whole, whatever pages were asked for and also for diff,
  // where the settings list above holds only the values that differ.
  bool first = true;
  for (const AddonSettingKey& k : AddonSettingKeys()) {
    j << (first ? "" : ",") << "\n    {\"name\": " << JsonText(std::string(k.Name))
      << ", \"value\": " << JsonText(AddonValue(l.Addon, k)) << ", \"default\": " << JsonText(std::string(k.Default))
      << ", \"range\": " << JsonText(std::string(k.Range)) << "}";
    first = false;
  }
  j << "\n  ]}\n}\n";
  std::cout << j.str();
}

// The stream is a parameter because --help is a result on standard output with status 0, while a
// call without arguments gets the same text on standard error with status 2.
void PrintUsage(std::ostream& out) {
  out << "usage: oxcfg GAMEDIR [COMMAND] [--json]\n"
         "The options of ORBITAX.HST, the Orbitax SE configuration, from the shell.\n"
         "\n"
         "  oxcfg GAMEDIR [list [PAGE...]]    every value with its default, range and page\n"
         "  oxcfg GAMEDIR get NAME...         the values, one a line\n"
         "  oxcfg GAMEDIR set NAME=VALUE...   change values and save, as the Config Pad's Ok\n"
         "  oxcfg GAMEDIR defaults [PAGE...]  set pages (all without PAGE) to their defaults, and save\n"
         "  oxcfg GAMEDIR diff                the values that differ from the defaults\n"
         "\n"
         "NAME is a field name in any case (HyperjumpMax); a race's field takes the race by\n"
         "number or name: RefitEngineFee[3], AntiScan[Fed]. PAGE is a page's number (1 to\n"
         "13), a race, Global or Missions. A switch takes 0/1, on/off, yes/no.\n"
         "--json writes list, get and diff as JSON. --help, --version.\n"
         "\n"
         "The add-on's own settings in ORBITAX.INI are named and set the same way:\n"
         "CommandReceipts=1 (receipts of the players' commands), GameMasterCommands=FILE\n"
         "(a file of \"race: COMMAND\" lines for phase 1); set keeps the file's other lines.\n"
         "\n"
         "Saving writes ORBITAX.HST and MISSION.INI (keeping the old one as MISSION.OLD).\n"
         "Without ORBITAX.HST the values are those of a new file, and nothing is written\n"
         "but by set and defaults. Exit status: 0 done, 2 refused (nothing written), 1 a\n"
         "file could not be read or written.\n";
}

// Returns 2 whatever the problem. Loops over operands use "Refuse(problem) != 0" to print one
// refusal, note it and go on, so that one run reports several bad operands.
int Refuse(const std::string& problem) {
  std::cerr << "oxcfg: " << problem << "\n";
  return 2;
}

// What the game-file layer found about the files and has not said yet (two spellings of
// one file, the newer used), on standard error.
void TellFileNotices(EditorState& st) {
  // The position lives in the state, so a later call prints only what was added since. RunOxcfg
  // calls this after loading and Save calls it again after writing.
  for (; st.NoticesShown < st.Files.Notices.size(); ++st.NoticesShown)
    std::cerr << "oxcfg: " << st.Files.Notices[st.NoticesShown] << "\n";
}

int Save(EditorState& st) {
  // A signal now is answered once both files are saved, never between them.
  AnswerEndSignalsWithEsc();
  // SaveConfiguration also stamps the version into st.Config, which is why it takes the block by
  // reference. One failed file gives status 1 even when the other was written.
  const std::vector<SaveProblem> problems = SaveConfiguration(st.Files, st.GameFolder, st.Config);
  for (const SaveProblem& p : problems) std::cerr << "oxcfg: " << p.File << " could not be saved: " << p.Reason << "\n";
  TellFileNotices(st);
  return problems.empty() ? 0 : 1;
}

std::vector<Setting> SettingsOfPages(const std::vector<int>& pages) {
  std::vector<Setting> settings;
  // Filters the full list instead of following the typed pages, so the result stays in page order
  // and without repeats: "list 12 3 3" shows page 3 once, then page 12.
  for (const Setting& s : AllSettings())
    if (pages.empty() || std::find(pages.begin(), pages.end(), s.Page) != pages.end()) settings.push_back(s);
  return settings;
}

bool PagesOf(const EditorState& st, const std::vector<std::string>& typed, std::vector<int>& pages,
             std::string& problem) {
  // Stops at the first page that is not known, leaving pages partly filled; callers must give up
  // on false. No operands leave pages empty, which List and Defaults both take to mean all pages.
  for (const std::string& t : typed) {
    const int page = LookUpPage(st, t, problem);
    if (page == 0) return false;
    pages.push_back(page);
  }
  return true;
}

int List(const Listing& l, const std::vector<std::string>& operands, bool json) {
  std::vector<int> pages;
  std::string problem;
  if (!PagesOf(l.St, operands, pages, problem)) return Refuse(problem);
  const std::vector<Setting> settings = SettingsOfPages(pages);
  if (json) {
    PrintJson(l, settings);
  } else {
    PrintTable(l, settings);
    // The table of the add-on's settings follows only an unrestricted list, since those settings
    // belong to no page. The JSON form includes them either way.
    if (pages.empty()) PrintAddonTable(l);
  }
  return 0;
}

int Get(const Listing& l, const std::vector<std::string>& operands, bool json) {
  if (operands.empty()) return Refuse("get needs the names of the values to show (oxcfg --help)");
  // Each name as JSON's key and value, and as the plain line.
  std::vector<std::pair<std::string, std::string>> shown;
  std::vector<std::string> plain;
  bool refused = false;
  for (const std::string& name : operands) {
    // The add-on's names are tried first, so one of them would hide an option of the same name.
    // Set tries them in the same order.
    if (const AddonSettingKey* key = FindAddonSettingKey(name)) {
      const std::string value = AddonValue(l.Addon, *key);
      // The second member is finished JSON: an add-on value is quoted here, while an option's
      // value below goes in as a bare number.
      shown.push_back({std::string(key->Name), JsonText(value)});
      plain.push_back(value);
      continue;
    }
    Setting s;
    std::string problem;
    if (LookUpSetting(l.St, name, s, problem)) {
      const std::string value = PlainText(OptionField(l.St.Config, s.Page, PageOption(s.Page, s.Option)));
      shown.push_back({SettingName(s), value});
      plain.push_back(value);
    } else {
      refused = Refuse(problem) != 0;
    }
  }
  // Nothing has been printed to standard output so far, so a script that asks for several values
  // gets either all of them or none.
  if (refused) return 2;
  if (json) {
    std::cout << "{";
    for (size_t i = 0; i < shown.size(); ++i)
      std::cout << (i ? ", " : "") << JsonText(shown[i].first) << ": " << shown[i].second;
    std::cout << "}\n";
  } else {
    for (const std::string& value : plain) std::cout << value << "\n";
  }
  return 0;
}

int Set(EditorState& st, const std::vector<std::string>& operands) {
  if (operands.empty()) return Refuse("set needs NAME=VALUE (oxcfg --help)");
  // Every assignment is checked before anything changes: one refusal writes nothing.
  ConfigBlock changed = st.Config;
  bool refused = false;
  bool configChanged = false;
  std::vector<std::pair<const AddonSettingKey*, std::string>> addon;  // ORBITAX.INI's settings
  for (const std::string& assignment : operands) {
    // The first equals sign divides name from value, so a value may contain more of them:
    // GameMasterCommands=a=b.txt sets a=b.txt.
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos) {
      refused = Refuse(assignment + " is no NAME=VALUE") != 0;
      continue;
    }
    if (const AddonSettingKey* key = FindAddonSettingKey(assignment.substr(0, equals))) {
      std::string typed = Trimmed(assignment.substr(equals + 1));
      // The receipts' switch takes what the Config Pad's switches take.
      const std::string word = Lower(typed);
      // Compares addresses, so the receipts switch must stay the first entry of
      // AddonSettingKeys(). Other settings skip this step, and a command file named "on" keeps its
      // name.
      if (key == &AddonSettingKeys()[0]) {
        if (word == "on" || word == "yes" || word == "true") typed = "1";
        if (word == "off" || word == "no" || word == "false") typed = "0";
      }
      std::string value, problem;
      if (CheckAddonSettingValue(*key, typed, value, problem))
        addon.push_back({key, value});
      else
        refused = Refuse(problem) != 0;
      continue;
    }
    // Records that an option was named, not that its value differs. Setting an option to the value
    // it already has therefore still saves the files.
    configChanged = true;
    Setting s;
    std::string problem;
    if (!LookUpSetting(st, assignment.substr(0, equals), s, problem)) {
      refused = Refuse(problem) != 0;
      continue;
    }
    const OptionSpec& o = PageOption(s.Page, s.Option);
    int16_t value = 0;
    if (!ParseSettingValue(o, SettingName(s), assignment.substr(equals + 1), value, problem)) {
      refused = Refuse(problem) != 0;
      continue;
    }
    // OptionField gives a reference into the copy, so this writes the field itself. When a name is
    // given twice, the later assignment wins.
    OptionField(changed, s.Page, o) = value;
  }
  if (refused) return 2;
  if (!addon.empty()) {
    // ORBITAX.INI: its comments and other lines stay; the file is replaced whole.
    try {
      // ORBITAX.INI is written before ORBITAX.HST and MISSION.INI. If it fails, the function
      // returns 1 and those two are not touched; if they fail afterwards, the new ORBITAX.INI
      // stays.
      const GameFileId file = GameFolderFile(st, kAddonSettingsFile);
      CheckGameFileWritable(st.Files, file);
      std::vector<std::string> lines =
          GameFileExists(st.Files, file) ? ReadGameTextLines(st.Files, file) : std::vector<std::string>{};
      // Each step works on the lines the step before returned, so several settings end up in one
      // rewrite of the file, applied in the order typed.
      for (const auto& [key, value] : addon) lines = WithAddonSetting(lines, *key, value);
      WriteGameTextLines(st.Files, file, lines);
    } catch (const Fault& f) {
      std::cerr << "oxcfg: " << kAddonSettingsFile << " could not be saved (error " << f.Code << "): " << f.what()
                << "\n";
      return 1;
    }
  }
  // With add-on settings alone the run ends here, without stamping a version or creating
  // ORBITAX.HST.
  if (!configChanged) return 0;
  st.Config = changed;
  return Save(st);
}

int Defaults(EditorState& st, const std::vector<std::string>& operands) {
  std::vector<int> pages;
  std::string problem;
  // Every page is looked up before the first is reset, so "defaults 3 nosuchpage" changes nothing.
  if (!PagesOf(st, operands, pages, problem)) return Refuse(problem);
  if (pages.empty())
    for (int page = 1; page <= kPageCount; ++page) pages.push_back(page);
  // Changes the options in st.Config only; the add-on's settings in ORBITAX.INI are not reset by
  // this command.
  for (int page : pages) SetPageDefaults(st.Config, page);
  return Save(st);
}

int Diff(const Listing& l, bool json) {
  // Differences do not affect the exit status, which is 0 either way. The plain form prints
  // nothing when all values are defaults, while the JSON form still prints a complete document
  // with an empty settings list.
  std::vector<Setting> differing;
  for (const Setting& s : AllSettings()) {
    const OptionSpec& o = PageOption(s.Page, s.Option);
    if (OptionField(l.St.Config, s.Page, o) != OptionDefault(s.Page, o)) differing.push_back(s);
  }
  if (json)
    PrintJson(l, differing);
  else if (!differing.empty())
    PrintTable(l, differing);
  return 0;
}

// Levenshtein's distance between two names, without regard to case.
size_t Distance(const std::string& a, const std::string& b) {
  const std::string x = Lower(a);
  const std::string y = Lower(b);
  // One row of the usual table is enough: before step i, row[j] is the distance from the first i -
  // 1 characters of x to the first j of y. For "ab" and "b" the row goes from 0 1 to 1 1 to 2 1,
  // and the last entry, 1, is the answer.
  std::vector<size_t> row(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= y.size(); ++j) {
      // Kept before row[j] is overwritten, because the next column needs the old value as its
      // diagonal, the cost before a replaced or equal character.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

}  // namespace

// Gives the form LookUpSetting accepts, with the race as a number, so a name copied from a listing
// can be used in get and set.
std::string SettingName(const Setting& s) {
  const OptionSpec& o = PageOption(s.Page, s.Option);
  if (s.Page <= kRacePages) return std::string(o.Name) + "[" + std::to_string(s.Page) + "]";
  return o.Name;
}

// Options count from 1. The count is asked for page by page because some race pages offer fewer
// options than the table they share.
std::vector<Setting> AllSettings() {
  std::vector<Setting> all;
  for (int page = 1; page <= kPageCount; ++page)
    for (int k = 1; k <= SelectableOptionCount(page); ++k) all.push_back({page, k});
  return all;
}

std::string NearestName(const std::string& typed, const std::vector<std::string>& names) {
  std::string nearest;
  if (typed.empty()) return nearest;
  // best is one more than the edits allowed, as the test below is strict. Four typed letters allow
  // (4 + 1) / 3 = 1 edit, eight allow 3. The strict test also means that the first of several
  // equally near names is kept.
  size_t best = std::max<size_t>(1, (typed.size() + 1) / 3) + 1;
  for (const std::string& name : names) {
    // A name cut short, or run on, counts as one edit more than the start it has.
    size_t d = Distance(typed, name);
    // "def" is 5 edits from "defaults" but equals its first three letters, so it counts as 0 + 1 =
    // 1 and is suggested. Below three letters the rule is off, since so short a start would fit
    // too many names.
    if (name.size() > typed.size() && typed.size() >= 3)
      d = std::min(d, Distance(typed, name.substr(0, typed.size())) + 1);
    // The same for a text that runs on: "listing" is 3 edits from "list", over its limit of 2, but
    // its first four letters match and it counts as 1.
    if (typed.size() > name.size() && name.size() >= 3)
      d = std::min(d, Distance(typed.substr(0, name.size()), name) + 1);
    if (d < best) {
      best = d;
      nearest = name;
    }
  }
  return nearest;
}

bool LookUpSetting(const EditorState& st, const std::string& typed, Setting& found, std::string& problem) {
  const std::string text = Trimmed(typed);
  std::string field = text;
  std::string index;
  bool hasIndex = false;
  const size_t open = text.find('[');
  if (open != std::string::npos) {
    // text holds at least the opening bracket here, so back() is valid. Requiring the closing
    // bracket at the end also guarantees that the length taken for the index below is not
    // negative.
    if (text.back() != ']') {
      problem = text + ": the race goes in brackets, as " + text.substr(0, open) + "[3]";
      return false;
    }
    field = Trimmed(text.substr(0, open));
    // The 2 stands for the two brackets. In "AntiScan[3]" the size is 11 and open is 8, so one
    // character is taken from position 9.
    index = Trimmed(text.substr(open + 1, text.size() - open - 2));
    hasIndex = true;
  }
  for (int page : kTablePages) {
    const auto options = PageOptions(page);
    for (size_t k = 0; k < options.size(); ++k) {
      const OptionSpec& o = options[k];
      if (!SameName(o.Name, field)) continue;
      // The table counts from 0, a Setting's Option from 1.
      const int option = static_cast<int>(k) + 1;
      const std::string name = o.Name;
      // Page 1 stands for the table all races share, so a match there needs a race and the
      // resulting page is that race. On the other two pages an index is refused instead of being
      // ignored.
      if (page != 1) {
        if (hasIndex) {
          problem = name + " is not a race's value: give it as " + name;
          return false;
        }
        found = {page, option};
        return true;
      }
      if (!hasIndex) {
        problem = name + " is set race by race: give the race by number or name, as " + name + "[1] or " + name + "[" +
                  Shown(Trimmed(PageCaption(st, 1))) + "]";
        return false;
      }
      std::string why;
      const int race = LookUpRace(st, index, why);
      if (race == 0) {
        problem = name + "[" + index + "]: " + why;
        return false;
      }
      // The shared table lists options that races 9 to 11 do not offer. They lie past the race's
      // selectable count, so this comparison works only while they stand at the end of the table.
      if (option > SelectableOptionCount(race)) {
        problem = name + "[" + index + "]: races 9 to 11 build fighters at a fixed cost; " + name +
                  " is set for races 1 to 8";
        return false;
      }
      found = {race, option};
      return true;
    }
  }
  // Reached only when the field matches no table. The index plays no part here, so an unknown
  // field is reported before an unknown race.
  const std::string nearest = NearestName(field, FieldNames());
  problem = "no option is named " + field + (nearest.empty() ? std::string() : "; did you mean " + nearest + "?") +
            " (oxcfg GAMEDIR list shows them all)";
  return false;
}

int LookUpPage(const EditorState& st, const std::string& typed, std::string& problem) {
  const std::string t = Trimmed(typed);
  if (AllDigits(t)) {
    // Checks the length before converting, as LookUpRace does, so that std::stoi cannot overflow.
    const int page = t.size() <= 2 ? std::stoi(t) : 0;
    if (page >= 1 && page <= kPageCount) return page;
    problem = "the pages are numbered 1 to 13, not " + t;
    return 0;
  }
  std::vector<std::string> known;
  // Holds page numbers, not matches, so an extra name below that repeats the page's own caption
  // does not make the name ambiguous.
  std::set<int> pages;
  const std::vector<RaceNameSet> names = ReadRaceNames(st);
  for (int page = 1; page <= kPageCount; ++page) {
    std::vector<std::string> its =
        page <= kRacePages ? RaceNamesOf(st, names, page) : std::vector<std::string>{Shown(PageCaption(st, page))};
    if (page == kGlobalPage) its.push_back("Global");
    if (page == kMissionsPage) its.insert(its.end(), {"Missions/Commands", "Missions", "Commands"});
    for (const std::string& name : its) {
      known.push_back(Trimmed(name));
      if (SameName(name, t)) pages.insert(page);
    }
  }
  if (pages.size() == 1) return *pages.begin();
  if (pages.size() > 1) {
    problem = t + " is the name of more than one page: give the page's number";
    return 0;
  }
  const std::string nearest = NearestName(t, known);
  problem = "no page is named " + t + (nearest.empty() ? std::string() : "; did you mean " + nearest + "?");
  return 0;
}

bool ParseSettingValue(const OptionSpec& o, const std::string& name, const std::string& typed, int16_t& value,
                       std::string& problem) {
  // Lower case serves the comparisons; the refusals quote the typed text with its own capitals.
  // value is written only on the paths that return true.
  const std::string t = Lower(Trimmed(typed));
  if (o.Kind == OptionKind::Switch) {
    if (t == "on" || t == "yes" || t == "true" || t == "1") {
      value = 1;
      return true;
    }
    if (t == "off" || t == "no" || t == "false" || t == "0") {
      value = 0;
      return true;
    }
    problem = name + " is a switch: 0 or 1 (off or on), not " + Trimmed(typed);
    return false;
  }
  // Takes off one sign for the digit check. A lone "-" or an empty text leaves nothing, which
  // AllDigits refuses, so t has a first character from there on.
  const std::string digits = !t.empty() && (t[0] == '-' || t[0] == '+') ? t.substr(1) : t;
  if (!AllDigits(digits)) {
    problem = name + " takes a whole number, " + RangeText(o) + ", not " + Trimmed(typed);
    return false;
  }
  // Far more digits than any range needs is simply outside it.
  const long long v =
      digits.size() > 9 ? (t[0] == '-' ? -1'000'000'000LL : 1'000'000'000LL) : std::stoll(t[0] == '+' ? digits : t);
  // Must come before the cast below: narrowing to 16 bits first would let 65537 pass as 1.
  if (v < o.Low || v > o.High) {
    problem = name + " accepts " + RangeText(o) + ", not " + Trimmed(typed);
    return false;
  }
  value = static_cast<int16_t>(v);
  return true;
}

int RunOxcfg(const std::vector<std::string>& arguments) {
  bool json = false;
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (const std::string& a : arguments) {
    // After "--" the remaining arguments are plain words, even those that start with a dash. The
    // marker itself is dropped.
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (a == "-h" || a == "--help")) {
      PrintUsage(std::cout);
      return 0;
    } else if (!optionsEnded && a == "--version") {
      std::cout << "oxcfg (Orbitax SE) " << kProgramVersion
                << "\nReleased under the MIT licence (see LICENSE); no warranty.\n";
      return 0;
    } else if (!optionsEnded && a == "--json") {
      // Only noted here, because the command may come later on the line; whether the two go
      // together is checked once the command is known.
      json = true;
    } else if (!optionsEnded && a.size() > 1 && a[0] == '-' && a.find('=') == std::string::npos) {
      return Refuse("unknown option " + a + " (oxcfg --help shows the usage)");
    } else {
      words.push_back(a);
    }
  }
  if (words.empty()) {
    PrintUsage(std::cerr);
    return 2;
  }
  const std::string command = words.size() > 1 ? Lower(words[1]) : "list";
  // The minimum keeps the start within the vector when only the folder was given; the operands are
  // then empty and the command is list.
  const std::vector<std::string> operands(words.begin() + std::min<size_t>(2, words.size()), words.end());
  const std::vector<std::string> commands(std::begin(kCommands), std::end(kCommands));
  if (std::find(commands.begin(), commands.end(), command) == commands.end()) {
    const std::string nearest = NearestName(command, commands);
    return Refuse("no command " + words[1] + (nearest.empty() ? std::string() : "; did you mean " + nearest + "?") +
                  " (list, get, set, defaults, diff)");
  }
  // Checked before the game folder is touched, so set and defaults with --json stop without
  // reading or writing a file.
  if (json && command != "list" && command != "get" && command != "diff")
    return Refuse("--json goes with list, get and diff");

  auto owned = std::make_unique<EditorState>();
  EditorState& st = *owned;
  st.GameFolder = words[0];
  // Must come before back(), which is undefined on an empty string.
  if (st.GameFolder.empty()) return Refuse("the game folder is empty");
  // File names are appended directly to GameFolder, so it has to end in a separator; one already
  // typed, of either kind, is kept.
  if (st.GameFolder.back() != '/' && st.GameFolder.back() != '\\') st.GameFolder += '/';
  const std::string folderProblem = GameFolderProblem(st);
  if (!folderProblem.empty()) return Refuse(folderProblem);
  SelectEditorLanguagePack(st);
  st.RaceTabs = BuildRaceTabs(st);
  // Declared outside the try block because the Listing below keeps a reference to it until the
  // command has run.
  LoadedConfig loaded;
  try {
    loaded = LoadEditorConfig(st);
  } catch (const Fault& f) {
    std::cerr << "oxcfg: ORBITAX.HST cannot be read (error " << f.Code << "): " << f.what() << "\n";
    return 1;
  }
  LookAtSavedFiles(st);
  TellFileNotices(st);
  Listing listing{st, loaded, {}, {}};
  try {
    // Read only for the commands that show these settings, so an unreadable ORBITAX.INI does not
    // stop defaults. Set reads the file itself when it has something to change there.
    if (command == "list" || command == "get" || command == "diff") listing.Addon = ReadAddonSettingsOf(st);
  } catch (const Fault& f) {
    std::cerr << "oxcfg: " << kAddonSettingsFile << " cannot be read (error " << f.Code << "): " << f.what() << "\n";
    return 1;
  }
  // set writes ORBITAX.HST only for one of its own options (not for ORBITAX.INI's).
  const bool writes = command == "defaults" ||
                      (command == "set" && std::any_of(operands.begin(), operands.end(), [](const std::string& a) {
                         // Without an equals sign, find gives npos and the whole operand is taken
                         // as the name. The result only words the notice below; Set decides for
                         // itself what to write.
                         return FindAddonSettingKey(a.substr(0, a.find('='))) == nullptr;
                       }));
  if (!loaded.Found)
    std::cerr << "oxcfg: " << words[0] << " has no ORBITAX.HST: the values are those of a new file"
              << (writes             ? ", and saving creates it"
                  : command == "set" ? "; it is not written"
                                     : "; nothing is written")
              << "\n";
  // Findings are reported for every command, also before set and defaults save. They go to
  // standard error at once and into Notes for the JSON form.
  for (const ConfigFinding& f : FindDamage(loaded)) {
    listing.Notes.push_back(Shown(FindingText(st, f)));
    std::cerr << "oxcfg: ORBITAX.HST: " << listing.Notes.back() << "\n";
  }
  if (command == "list") return List(listing, operands, json);
  if (command == "get") return Get(listing, operands, json);
  if (command == "diff") {
    if (!operands.empty()) return Refuse("diff takes no names (oxcfg GAMEDIR get NAME shows one)");
    return Diff(listing, json);
  }
  if (command == "set") return Set(st, operands);
  // Whatever is left is taken to be defaults, which writes. A command added to kCommands without a
  // branch above would end up here and reset pages.
  return Defaults(st, operands);
}

}  // namespace ox
