/*
 * Compares a configuration as stored with the same one as loaded, and puts the differences that
 * matter into words for a message box. FindDamage makes the findings, FindingText words one of
 * them, and DamageBoxBody joins them for ShowDamageBox. Page and option numbers start at 1 and are
 * looked up again for the wording, so a finding carries no label or limits.
 */
#include "editor/config_damage.h"

#include "editor/config_file.h"
#include "editor/editor_program.h"
#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "editor/key_loop.h"
#include "editor/main_screen.h"
#include "editor/options.h"
#include "formats/numbers.h"
#include "winlib/winlib.h"

namespace ox {
namespace {

constexpr long kFirstVersionOfWholeFiles = 200148;  // 2.00.148 writes all 282 bytes
// The same limit as in config_file.cpp, where the loader makes old switches positive; the two must
// change together.
constexpr long kFirstVersionWithoutNegativeSwitches = 199992;
constexpr int64_t kFirstFieldWithMissingValue = 194;

bool InRange(const OptionSpec& o, int16_t value) { return value >= o.Low && value <= o.High; }

// The label of an option as the finding names it: on a race page with the race.
std::string OptionName(const EditorState& st, int page, const OptionSpec& o) {
  std::string name = EditorText(st, o.Label);
  if (page <= 11) name += " (" + PageCaption(st, page) + ")";
  return name;
}

}  // namespace

std::vector<ConfigFinding> FindDamage(const LoadedConfig& loaded) {
  std::vector<ConfigFinding> found;
  if (!loaded.Found) return found;
  const long version = VersionNumber(ConfigVersionText(loaded.Stored));
  const bool whole = version >= kFirstVersionOfWholeFiles;
  // A version 2.00.148 file of 200 bytes is short of 282, while an older one of that length
  // passes, needing 194.
  const int64_t needed = whole ? kConfigBytes : kFirstFieldWithMissingValue;
  if (loaded.Length < needed) {
    ConfigFinding f;
    f.What = ConfigFinding::Short;
    f.Length = loaded.Length;
    f.Needed = needed;
    found.push_back(f);
  }
  for (int page = 1; page <= kPageCount; ++page) {
    for (int k = 1; k <= SelectableOptionCount(page); ++k) {
      const OptionSpec& o = PageOption(page, k);
      ConfigFinding f;
      f.Page = page;
      f.Option = k;
      f.Stored = OptionField(loaded.Stored, page, o);
      f.Loaded = OptionField(loaded.Config, page, o);
      // A field the file holds that the loader changed: one of its range repairs (the
      // switches of old versions becoming positive is an upgrade, not a repair).
      const int offset = FieldOffsetOn(page, o);
      // Option values are two bytes wide: one at offset 200 needs a length of 202. A field past
      // the end got its value from the loader, so a difference there is no repair.
      const bool inFile = loaded.Length >= offset + 2;
      const bool upgraded = version < kFirstVersionWithoutNegativeSwitches && offset <= 44;
      if (inFile && f.Loaded != f.Stored && !upgraded) {
        f.What = ConfigFinding::Repaired;
        found.push_back(f);
      } else if (!InRange(o, f.Loaded)) {
        // Reached for missing and upgraded fields too, since the value loaded is what counts. A
        // repaired field is reported once, even if its new value is still outside the limits.
        f.What = ConfigFinding::OutOfRange;
        found.push_back(f);
      }
    }
  }
  return found;
}

std::string FindingText(const EditorState& st, const ConfigFinding& f) {
  // Handled before the option lookup, because a Short finding has page and option 0.
  if (f.What == ConfigFinding::Short)
    return EditorText(st, 702) + PlainText(f.Length) + EditorText(st, 703) + PlainText(f.Needed) + EditorText(st, 704);
  const OptionSpec& o = PageOption(f.Page, f.Option);
  const std::string name = OptionName(st, f.Page, o);
  // A HyperjumpMax stored as 600 is loaded as 500, and both numbers are named, the stored one
  // first.
  if (f.What == ConfigFinding::Repaired)
    return name + ": " + PlainText(f.Stored) + EditorText(st, 705) + PlainText(f.Loaded);
  return name + ": " + PlainText(f.Loaded) + EditorText(st, 706) + PlainText(o.Low) + EditorText(st, 707) +
         PlainText(o.High);
}

std::string DamageBoxBody(const EditorState& st, const std::vector<ConfigFinding>& found) {
  std::vector<std::string> findings;
  for (const ConfigFinding& f : found) findings.push_back(FindingText(st, f));
  // Each finding is passed on; the limit on lines is applied by ListBoxBody.
  return ListBoxBody(st, 701, findings, kMostFindingLines, 710);
}

void ShowDamageBox(EditorState& st, const std::vector<ConfigFinding>& found) {
  SetColourScheme(st.Gui, kStandardScheme);
  // The answer is not handed back, so callers go on alike after Ok and Cancel.
  MessageBox(st.Gui, st.View, EditorText(st, 700), DamageBoxBody(st, found), 0, 0);
}

}  // namespace ox
