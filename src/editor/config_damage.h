// What the loader found wrong in an ORBITAX.HST: a file shorter than its version
// writes, values it repaired, values outside what the Config Pad accepts. The Config
// Pad shows them in a message box before its main screen, oxcfg on standard error, so
// that the game master knows what saving will write.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ox {

struct EditorState;
struct LoadedConfig;

struct ConfigFinding {
  enum Kind { Short, Repaired, OutOfRange } What = Short;
  int64_t Length = 0;  // Short: the file's length
  int64_t Needed = 0;  // Short: the length its version writes
  int Page = 0;        // Repaired, OutOfRange: the page of the option (race pages: its race)
  int Option = 0;      // and its number on that page
  int16_t Stored = 0;  // the value in the file
  int16_t Loaded = 0;  // the value loaded, which saving writes
};

// The findings of a loaded file, in page and option order after the file's length;
// none for a missing file. A file of version 2.00.148 or later must hold all 282
// bytes; any other must reach offset 194, the first field that has a value for a
// missing end.
std::vector<ConfigFinding> FindDamage(const LoadedConfig& loaded);

// One finding in words (texts 702 to 707), with the option's label and, on a race
// page, the race's caption.
std::string FindingText(const EditorState& st, const ConfigFinding& f);

// The body of the box: the heading (text 701) in bold, the findings broken into lines
// the box shows whole (at most kMostFindingLines of them, the last then saying how
// many more there are: texts 708 and 709), and what Ok and Cancel do (text 710).
constexpr size_t kMostFindingLines = 18;
std::string DamageBoxBody(const EditorState& st, const std::vector<ConfigFinding>& found);

// Shows the box (title text 700, standard scheme) until Enter, Esc or O.
void ShowDamageBox(EditorState& st, const std::vector<ConfigFinding>& found);

}  // namespace ox
