#include "editor/config_file.h"

#include "platform/folder_lock.h"
#include "platform/game_files.h"

#include <cstdlib>

#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "editor/mission_list.h"
#include "platform/binfile.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr long kFirstVersionWithoutNegativeSwitches = 199992;  // 1.99.992

}  // namespace

ConfigBlock ConfigFromFileBytes(const uint8_t* first282, int64_t length) {
  ConfigBlock c = DecodeConfig(first282);
  // 3. Older versions kept switches as -1 for "on": the nineteen words at 8 to 44.
  if (VersionNumber(ConfigVersionText(c)) < kFirstVersionWithoutNegativeSwitches) MakeOldSwitchesPositive(c);
  // 4. Fields from offset 194 on that end beyond the file take their defaults.
  FillMissingFields(c, length);
  // 5. Files before the separate base-mine switches: base mine laying brought them.
  if (c.BaseLayMines == 1 && length < 204) {
    c.BaseScoopMines = 1;
    c.BaseSweepMines = 1;
    c.BaseLayMinesIn = 1;
  }
  // 6. Range repairs.
  if (c.HyperjumpMax < 349 || c.HyperjumpMax > 501) c.HyperjumpMax = 500;
  if (c.LowScanRange < 30) c.LowScanRange = 30;
  return c;
}

LoadedConfig LoadConfigFile(const std::string& gameFolder) {
  LoadedConfig loaded;
  const std::string path = gameFolder + "ORBITAX.HST";
  // 1. No file: the new values.
  if (!FileExists(path)) {
    loaded.Config = NewConfig();
    loaded.Stored = loaded.Config;
    return loaded;
  }
  // 2. The first 282 bytes and the length.
  BinaryFile f = OpenBinaryForReading(path);
  loaded.Found = true;
  loaded.Length = FileLength(f);
  uint8_t bytes[kConfigBytes];
  ReadAt(f, 0, bytes, sizeof bytes);
  CloseBinary(f);
  loaded.Stored = DecodeConfig(bytes);
  // 3.-6.
  loaded.Config = ConfigFromFileBytes(bytes, loaded.Length);
  return loaded;
}

LoadedConfig LoadEditorConfig(EditorState& st) {
  LoadedConfig loaded = LoadConfigFile(st.GameFolder);
  st.Config = loaded.Config;
  // 7. The title names the version found, as stored, or says that there was none.
  if (loaded.Found)
    st.TitleText = EditorText(st, 640) + ConfigVersionText(st.Config) + EditorText(st, 641);
  else
    st.TitleText = EditorText(st, 642);
  return loaded;
}

void StampConfig(ConfigBlock& c) { SetConfigVersion(c, kProgramVersion); }

void SaveConfigFile(const std::string& gameFolder, const ConfigBlock& c) {
  const std::string path = gameFolder + "ORBITAX.HST";
  CheckWritable(path);
  std::vector<uint8_t> bytes = EncodeConfig(c);
  if (FileExists(path)) {
    const std::vector<uint8_t> old = ReadWholeFile(path);
    if (old.size() > bytes.size()) bytes.insert(bytes.end(), old.begin() + kConfigBytes, old.end());
  }
  ReplaceWholeFile(path, bytes);
}

void SaveEditorConfig(const EditorState& st) { SaveConfigFile(st.GameFolder, st.Config); }

std::vector<SaveProblem> SaveConfiguration(const std::string& gameFolder, ConfigBlock& c) {
  std::vector<SaveProblem> problems;
  // One program at a time on a game folder: a run of the add-on that holds it is waited
  // for a few seconds, then nothing is saved. (A folder where the lock cannot even be
  // made is tried all the same: the saves say what is wrong with it.)
  GameFiles folder;
  try {
    std::string holder;
    if (LockGameFolder(folder, gameFolder, kSaveLockWaitSeconds, &holder) == FolderLock::Busy) {
      const std::string busy = "another run (process " + (holder.empty() ? std::string("?") : holder) +
                               ") holds the game folder; nothing was saved";
      return {{"MISSION.INI", busy}, {"ORBITAX.HST", busy}};
    }
  } catch (const Fault&) {}
  StampConfig(c);
  try {
    MissionList(gameFolder, c);
  } catch (const Fault& f) {
    problems.push_back({"MISSION.INI", f.what()});
  }
  try {
    SaveConfigFile(gameFolder, c);
  } catch (const Fault& f) {
    problems.push_back({"ORBITAX.HST", f.what()});
  }
  return problems;
}

}  // namespace ox
