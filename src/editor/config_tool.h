// oxcfg: the Config Pad's options from the shell, for game masters who host without a
// display. It names, checks and defaults every value through the Config Pad's option
// tables, loads and saves ORBITAX.HST and MISSION.INI through the Config Pad's own
// functions, and so writes what the Config Pad's Ok would write.
//
//   oxcfg GAMEDIR [list [PAGE...]]      every value with its range, default and page
//   oxcfg GAMEDIR get NAME...           the values, one a line
//   oxcfg GAMEDIR set NAME=VALUE...     change values and save
//   oxcfg GAMEDIR defaults [PAGE...]    what the Default key does, page by page, and save
//   oxcfg GAMEDIR diff                  the values that differ from the defaults
//   --json (list, get, diff), --help, --version
//
// Exit status: 0 done; 2 refused (a usage error, an unknown name, a value outside its
// range, no such game folder), with nothing written; 1 a file could not be read or
// written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ox {

struct EditorState;
struct OptionSpec;

// One value of ORBITAX.HST as oxcfg names it: the field an option of a page edits; on
// a race page the element of the page's race.
struct Setting {
  int Page = 0;    // 1 to 13
  int Option = 0;  // on that page, from 1
};

// "HyperjumpMax"; on race pages with the race: "RefitEngineFee[3]".
std::string SettingName(const Setting& s);

// Every setting, page by page in the order of the Config Pad's pages and options: 137
// in all (races 9 to 11 have no fighter costs of their own).
std::vector<Setting> AllSettings();

// A name typed on the command line, in any case: a field name, and for a race's field
// the race in brackets, by number or by name (its tab caption, or the long name, short
// name or adjective in RACE.NM): "refitenginefee[3]", "AntiScan[Bird Men]". When
// nothing matches, problem says why, with the nearest name where one is near.
bool LookUpSetting(const EditorState& st, const std::string& typed, Setting& found, std::string& problem);

// A page typed on the command line: its number, its tab caption or a race's name, or
// "Global", "Missions/Commands" (also "Missions" and "Commands"), in any case. 0, with
// the problem, when none matches.
int LookUpPage(const EditorState& st, const std::string& typed, std::string& problem);

// A value typed for an option: a whole number within the range the Config Pad accepts;
// a switch also takes on/off, yes/no, true/false. False, with the problem naming the
// setting and its range, for anything else.
bool ParseSettingValue(const OptionSpec& o, const std::string& name, const std::string& typed, int16_t& value,
                       std::string& problem);

// The name nearest to typed, compared without regard to case by the edits that turn
// one into the other (a name that only starts or ends differently counts as one edit
// more than its differing start); empty when none is within a third of typed's length
// (at least one edit).
std::string NearestName(const std::string& typed, const std::vector<std::string>& names);

// One run of oxcfg on its arguments; returns the exit status.
int RunOxcfg(const std::vector<std::string>& arguments);

}  // namespace ox
