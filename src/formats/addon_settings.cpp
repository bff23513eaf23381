/*
 * Reads, checks and rewrites the lines of a settings text. Reading and rewriting both split a line
 * with SplitSettingLine and match its key with FindAddonSettingKey, so they agree on which lines
 * belong to a key. Reading passes each value through CheckAddonSettingValue, whereas
 * WithAddonSetting writes the value it is handed unchecked, so a caller has to check it first. A
 * key's place in kKeys is its identity and also its index in Stored.
 */
#include "formats/addon_settings.h"

#include <algorithm>
#include <set>

#include "formats/text.h"
#include "platform/binfile.h"

namespace ox {
namespace {

// clang-format off
constexpr AddonSettingKey kKeys[] = {
    {"CommandReceipts", "0 or 1", "0",
     "1: every player who sent commands gets a receipt of each line's outcome"},
    {"GameMasterCommands", "a file name in the game folder, or nothing", "",
     "a file of \"race: COMMAND\" lines carried out in phase 1, then renamed .DONE<turn>"},
};
// clang-format on
constexpr size_t kReceiptsKey = 0;
// Both indexes are positions in kKeys, so they must change along with the order of that table.
constexpr size_t kGameMasterKey = 1;

constexpr size_t kLongestFileName = 64;
// Files of the host, of the players' programs and of the add-on: never a command file,
// since the add-on renames its command file after use.
constexpr std::string_view kOwnExtensions[] = {".HST", ".DAT", ".TMP", ".DEL", ".PLN", ".LOG",
                                               ".INI", ".EXT", ".NM",  ".DIS", ".TRN", ".RST"};

std::string Trimmed(const std::string& s) { return WithoutBlanksOrTabsAround(s); }

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the ending. Case matters here, so callers pass upper case.
bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A line split into key, value and comment ("key = value # comment"); false when the
// line holds no setting (blank, a comment, or no "=").
struct SettingLine {
  std::string Key;
  std::string Value;
  std::string Comment;  // from the "#" on, as written; empty when there is none
};

// The "#" is cut off before the "=" is looked for, so an "=" inside a comment makes no setting.
// Only the first "=" splits: "a = b = c # x" gives key "a", value "b = c" and comment "# x". On
// false, blank tells an empty or comment line from a malformed one.
bool SplitSettingLine(const std::string& line, SettingLine& out, bool& blank) {
  const size_t hash = line.find('#');
  const std::string body = Trimmed(line.substr(0, hash));
  out.Comment = hash == std::string::npos ? std::string() : line.substr(hash);
  blank = body.empty();
  const size_t equals = body.find('=');
  if (blank || equals == std::string::npos) return false;
  out.Key = Trimmed(body.substr(0, equals));
  out.Value = Trimmed(body.substr(equals + 1));
  return true;
}

// The pointer difference is only defined for an element of kKeys itself; a copy of a key has no
// index.
size_t KeyIndex(const AddonSettingKey& key) { return static_cast<size_t>(&key - kKeys); }

// What a refused value leaves, in words.
std::string Consequence(size_t key) {
  return key == kReceiptsKey ? "command receipts stay off" : "no game-master commands are read";
}

}  // namespace

std::span<const AddonSettingKey> AddonSettingKeys() { return kKeys; }

const AddonSettingKey* FindAddonSettingKey(std::string_view typed) {
  const std::string key = UpperText(Trimmed(std::string(typed)));
  for (const AddonSettingKey& k : kKeys)
    if (UpperText(std::string(k.Name)) == key) return &k;
  return nullptr;
}

bool IsGameMasterFileName(const std::string& name) {
  if (name.empty() || name.size() > kLongestFileName || name[0] == '.') return false;
  for (char c : name) {
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!plain) return false;
  }
  // Compared in upper case, so "game.hst" is refused like "GAME.HST". Only the end counts:
  // "a.hst.txt" passes.
  const std::string upper = UpperText(name);
  for (std::string_view own : kOwnExtensions)
    if (EndsWith(upper, own)) return false;
  return true;
}

bool CheckAddonSettingValue(const AddonSettingKey& key, const std::string& typed, std::string& value,
                            std::string& problem) {
  const std::string t = Trimmed(typed);
  // Every key other than CommandReceipts is checked as a file name below, so a new kind of key
  // needs its own branch.
  if (KeyIndex(key) == kReceiptsKey) {
    if (t == "0" || t == "1") {
      value = t;
      return true;
    }
    problem = std::string(key.Name) + " takes 0 or 1, not " + (t.empty() ? std::string("nothing") : t);
    return false;
  }
  // An empty value is accepted here and means that no command file is named.
  if (t.empty() || IsGameMasterFileName(t)) {
    value = t;
    return true;
  }
  problem = std::string(key.Name) + " takes a file name of the game folder (letters, digits, '.', '_', '-'; " +
            "no folder, no file of the host or of the add-on), not " + t;
  return false;
}

AddonSettingsReading ParseAddonSettings(const std::vector<std::string>& lines, const std::string& name) {
  AddonSettingsReading r;
  r.Stored.assign(std::size(kKeys), std::string());
  std::set<std::string> unknownSeen;
  std::set<size_t> given;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string where = name + " line " + std::to_string(i + 1) + ": ";
    SettingLine line;
    bool blank = false;
    if (!SplitSettingLine(lines[i], line, blank)) {
      if (!blank) r.Notes.push_back(where + "\"" + Trimmed(lines[i]) + "\" is no \"key = value\" line; passed over");
      continue;
    }
    const AddonSettingKey* key = FindAddonSettingKey(line.Key);
    if (key == nullptr) {
      // The set holds upper-case spellings, so an unknown key is noted once however often and in
      // whatever case it recurs.
      if (unknownSeen.insert(UpperText(line.Key)).second)
        r.Notes.push_back(where + "unknown setting " + line.Key + ", passed over (the settings are CommandReceipts " +
                          "and GameMasterCommands)");
      continue;
    }
    const size_t k = KeyIndex(*key);
    if (!given.insert(k).second) r.Notes.push_back(where + std::string(key->Name) + " is set again; this line counts");
    std::string value, problem;
    if (!CheckAddonSettingValue(*key, line.Value, value, problem)) {
      r.Notes.push_back(where + problem + ": refused, " + Consequence(k));
      // A refused line still overwrites an earlier good one: "CommandReceipts = 1" followed by
      // "CommandReceipts = 5" ends with an empty entry, hence off.
      value.clear();
    }
    r.Stored[k] = value;
  }
  r.Settings.CommandReceipts = r.Stored[kReceiptsKey] == "1";
  r.Settings.GameMasterCommands = r.Stored[kGameMasterKey];
  return r;
}

std::vector<std::string> WithAddonSetting(const std::vector<std::string>& lines, const AddonSettingKey& key,
                                          const std::string& value) {
  std::vector<std::string> out;
  bool written = false;
  for (const std::string& text : lines) {
    SettingLine line;
    bool blank = false;
    // Keys are compared by address, so key must be the element of AddonSettingKeys and not a copy.
    if (!SplitSettingLine(text, line, blank) || FindAddonSettingKey(line.Key) != &key) {
      out.push_back(text);
      continue;
    }
    if (written) continue;  // a later line of the key would undo the new value
    std::string replaced = std::string(key.Name) + " = " + value;
    // The key is respelled as in the table: "commandreceipts=0 # test" set to 1 becomes
    // "CommandReceipts = 1  # test".
    if (!line.Comment.empty()) replaced += "  " + line.Comment;
    out.push_back(replaced);
    written = true;
  }
  if (!written) out.push_back(std::string(key.Name) + " = " + value);
  return out;
}

}  // namespace ox
