// ORBITAX.INI: the add-on's own settings, kept beside ORBITAX.HST (whose 282 bytes and
// the Config Pad stay as they are). A text file of "key = value" lines; "#" starts a
// comment (a whole line, or the rest of a line); keys are compared in any case. The
// add-on reads it once a run, oxcfg lists and sets it. An unknown key is noted and
// passed over; a value out of range is refused with a note, and its setting stays off.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ox {

inline constexpr const char* kAddonSettingsFile = "ORBITAX.INI";

struct AddonSettings {
  bool CommandReceipts = false;    // CommandReceipts = 1: every commanding player gets a receipt
  std::string GameMasterCommands;  // a file name in the game folder; empty: none
};

// One key of the file, as the guide and oxcfg spell it.
struct AddonSettingKey {
  std::string_view Name;     // "CommandReceipts"
  std::string_view Range;    // what it takes, in words
  std::string_view Default;  // the value without the file
  std::string_view Meaning;  // one line for oxcfg's list
};

std::span<const AddonSettingKey> AddonSettingKeys();
// The key typed in any case (blanks around it ignored); nullptr when there is none.
const AddonSettingKey* FindAddonSettingKey(std::string_view typed);

// A value for a key: true with the value as the file stores it ("0"/"1", the file name
// as typed, "" for none); false with the reason, in words, why it is refused.
bool CheckAddonSettingValue(const AddonSettingKey& key, const std::string& typed, std::string& value,
                            std::string& problem);

// A name the game-master command file may have: a plain file name of the game folder
// (letters, digits, '.', '_', '-'; not starting with '.'; at most 64 characters) that
// is none of the host's or the add-on's own files (*.HST, *.DAT, *.TMP, *.LOG, ...).
bool IsGameMasterFileName(const std::string& name);

struct AddonSettingsReading {
  AddonSettings Settings;
  bool Found = false;               // the file exists
  std::vector<std::string> Notes;   // what was passed over or refused, one line each
  std::vector<std::string> Stored;  // per key of AddonSettingKeys: the value the file gives, "" when none
};

// The settings that lines hold; name is the file's name in the notes.
AddonSettingsReading ParseAddonSettings(const std::vector<std::string>& lines, const std::string& name);

// The lines with key set to value: the first line of the key gets the new value (its
// comment kept), later lines of the same key go, and a key the file lacks is added at
// the end. Every other line stays as it is.
std::vector<std::string> WithAddonSetting(const std::vector<std::string>& lines, const AddonSettingKey& key,
                                          const std::string& value);

}  // namespace ox
