// The Config Pad's side of ORBITAX.HST: loading (with the defaults, the upgrade of
// old versions and the repairs), stamping the version and saving. oxcfg loads and
// saves through the same functions, so that both write the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/config_block.h"
#include "platform/game_files.h"

namespace ox {

struct EditorState;

// ORBITAX.HST as the loader found it.
struct LoadedConfig {
  bool Found = false;  // the file exists
  int64_t Length = 0;  // its length in bytes
  ConfigBlock Stored;  // its first 282 bytes as they are (zeros past its end)
  ConfigBlock Config;  // after the loader's rules; the new values when it is missing
};

// Loads gameFolder + ORBITAX.HST through the game-file layer (the path as typed first,
// then without regard to case; of two spellings the newer). Raises a Fault when the file
// exists but cannot be read. Nothing is created.
LoadedConfig LoadConfigFile(GameFiles& files, const std::string& gameFolder);

// Loads GameFolder + ORBITAX.HST into st.Config and sets st.TitleText. A missing file
// gives the new values and text 642. Returns what was loaded. Raises a Fault when the
// file cannot be read.
LoadedConfig LoadEditorConfig(EditorState& st);

// The loader's rules on the bytes of an existing file (length = the file's length):
// the 282 bytes read from it (zeros past its end), the absolute values for versions
// below 1.99.992, the defaults of missing fields, the split base-mine switches and the
// two range repairs.
ConfigBlock ConfigFromFileBytes(const uint8_t* first282, int64_t length);

// Offsets 0 to 7 become the editor's version text "2.00.148".
void StampConfig(ConfigBlock& c);

// Replaces gameFolder + ORBITAX.HST whole (a temporary file, flushed, renamed over it;
// the name keeps its spelling, its permission bits and a symbolic link): the 282 bytes,
// then the bytes a longer existing file holds after offset 281, which stay as they
// were. A read-only file is refused (Fault 70) and kept. Raises a Fault when the file
// cannot be written.
void SaveConfigFile(GameFiles& files, const std::string& gameFolder, const ConfigBlock& c);
void SaveEditorConfig(EditorState& st);

// A file that could not be saved, and the reason.
struct SaveProblem {
  std::string File;  // "MISSION.INI" or "ORBITAX.HST"
  std::string Reason;
};

// How long a save waits for a run of the add-on that holds the game folder.
constexpr double kSaveLockWaitSeconds = 5;

// What Ok saves (holding the game folder's lock, so no run of the add-on works on it
// meanwhile; released again at the end): stamps the version, writes MISSION.INI (the
// previous one kept as MISSION.OLD), then ORBITAX.HST. Each file is tried whatever
// became of the other; the problems of those that failed come back in that order.
std::vector<SaveProblem> SaveConfiguration(GameFiles& files, const std::string& gameFolder, ConfigBlock& c);

}  // namespace ox
