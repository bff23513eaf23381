// The option tables of the Config Pad's thirteen pages: which option edits which
// field of the configuration block, how it is shown, what it accepts and its default
// for the Default key, plus the editing rules that go with them.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "formats/config_block.h"

namespace ox {

constexpr int kPageCount = 13;  // races 1..11, "Global", "Missions/Commands"
constexpr int kGlobalPage = 12;
constexpr int kMissionsPage = 13;

enum class OptionKind {
  Number,  // a signed 16-bit value typed in a text box, shown with its unit
  Switch,  // 0 or 1, a check box; Enter flips it
};

constexpr int kNoGroup = -1;

struct OptionSpec {
  const char* Name;  // the field's name (its option's), as oxcfg takes it
  int Label;         // editor text number of the label
  OptionKind Kind;
  int Offset;  // byte offset of the field; on race pages the array's base
  int Low;     // accepted values of a number, both included
  int High;
  const char* Unit;      // shown behind a number ("" for none)
  int16_t Default;       // value set by the Default key (races 2..11 on race pages)
  int16_t DefaultRace1;  // race pages: the default of race 1
  int GreyedBy;          // offset of the switch that greys the option while it is 0
  bool GroupSwitch;      // a group switch: its label is followed by ": "
  int X;                 // a number: its label's origin; a switch: its check box
  int Y;
  int ValueX;  // a number: where its value is drawn and edited
};

// The option table of a page (1 to 13). Race pages share one table of nine options.
std::span<const OptionSpec> PageOptions(int page);
// How many options the cursor moves through: 9 on pages 1 to 8, 4 on pages 9 to 11
// (their fighter costs are fixed), 19 on page 12, 34 on page 13.
int SelectableOptionCount(int page);
// The option k (1-based) of a page.
const OptionSpec& PageOption(int page, int k);

// The byte offset of the field an option edits on a page: on race pages the element
// of the page's race. Raises the index fault for a fighter cost of races 9 to 11.
int FieldOffsetOn(int page, const OptionSpec& o);
// The field an option edits on a page: on race pages the element of the page's race.
// Raises the index fault for a fighter cost of races 9 to 11 (they have no field).
int16_t& OptionField(ConfigBlock& c, int page, const OptionSpec& o);
int16_t OptionField(const ConfigBlock& c, int page, const OptionSpec& o);

// The option's default on a page (race 1 has its own fee default).
int16_t OptionDefault(int page, const OptionSpec& o);
// Greyed: its group switch is 0 (it can still be selected and changed).
bool OptionGreyed(const ConfigBlock& c, const OptionSpec& o);
// The state of an option's check box: 1 for a field that is on (any nonzero value),
// plus 2 while greyed.
int CheckBoxState(const ConfigBlock& c, int page, const OptionSpec& o);

// Where the highlight of option k is drawn, and with which text: the label at the
// label origin, a check box's label beside the box (without the ": " of a group switch).
struct Highlight {
  int Label;
  int X;
  int Y;
};
Highlight OptionHighlight(int page, int k);

// A number's value as shown: the usual signed form and the unit (" 200 %").
std::string ValueText(int16_t value, const OptionSpec& o);

// The value a typed text gives a number option: its leading number, above 32000 taken
// as 32000, rounded half to even; kept only when it lies in the accepted range, else
// the field keeps current.
int16_t TypedValue(const std::string& typed, const OptionSpec& o, int16_t current);

// The Enter key on a switch: nonzero becomes 0, zero becomes 1.
void FlipSwitch(int16_t& field);

// The Default key: every field of the page's selectable options takes its default.
void SetPageDefaults(ConfigBlock& c, int page);
// Select All / Deselect All (pages 12 and 13 only): every switch of the page becomes
// value; the numbers are left alone. Other pages: nothing.
void SetAllSwitches(ConfigBlock& c, int page, int16_t value);

}  // namespace ox
