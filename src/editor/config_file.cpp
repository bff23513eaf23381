#include "editor/config_file.h"

#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "editor/mission_list.h"
#include "platform/fault.h"
#include "platform/folder_lock.h"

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

LoadedConfig LoadConfigFile(GameFiles& files, const std::string& gameFolder) {
  LoadedConfig loaded;
  const GameFileId hst = FindGameFile(files, gameFolder + "ORBITAX.HST");
  // 1. No file: the new values.
  if (!GameFileExists(files, hst)) {
    loaded.Config = NewConfig();
    loaded.Stored = loaded.Config;
    return loaded;
  }
  // 2. The first 282 bytes and the length.
  uint8_t bytes[kConfigBytes];
  ReadGameBytes(files, hst, 0, bytes, sizeof bytes);
  loaded.Found = true;
  loaded.Length = GameFileLength(files, hst);
  loaded.Stored = DecodeConfig(bytes);
  // 3.-6.
  loaded.Config = ConfigFromFileBytes(bytes, loaded.Length);
  return loaded;
}

LoadedConfig LoadEditorConfig(EditorState& st) {
  LoadedConfig loaded = LoadConfigFile(st.Files, st.GameFolder);
  st.Config = loaded.Config;
  // 7. The title names the version found, as stored, or says that there was none.
  if (loaded.Found)
    st.TitleText = EditorText(st, 640) + ConfigVersionText(st.Config) + EditorText(st, 641);
  else
    st.TitleText = EditorText(st, 642);
  return loaded;
}

void StampConfig(ConfigBlock& c) { SetConfigVersion(c, kProgramVersion); }

void SaveConfigFile(GameFiles& files, const std::string& gameFolder, const ConfigBlock& c) {
  const GameFileId hst = FindGameFile(files, gameFolder + "ORBITAX.HST");
  CheckGameFileWritable(files, hst);
  std::vector<uint8_t> bytes = EncodeConfig(c);
  if (GameFileExists(files, hst)) {
    const std::vector<uint8_t>& old = GameFileBytes(files, hst);
    if (old.size() > bytes.size()) bytes.insert(bytes.end(), old.begin() + kConfigBytes, old.end());
  }
  ReplaceGameFile(files, hst, bytes);
}

void SaveEditorConfig(EditorState& st) { SaveConfigFile(st.Files, st.GameFolder, st.Config); }

namespace {

// The folder's lock for the time of one save.
struct SaveLock {
  GameFiles& Files;
  ~SaveLock() { UnlockGameFolder(Files); }
};

}  // namespace

std::vector<SaveProblem> SaveConfiguration(GameFiles& files, const std::string& gameFolder, ConfigBlock& c) {
  std::vector<SaveProblem> problems;
  // One program at a time on a game folder: a run of the add-on that holds it is waited
  // for a few seconds, then nothing is saved. (A folder where the lock cannot even be
  // made is tried all the same: the saves say what is wrong with it.)
  const SaveLock lock{files};
  try {
    std::string holder;
    if (LockGameFolder(files, gameFolder, kSaveLockWaitSeconds, &holder) == FolderLock::Busy) {
      const std::string busy = "another run (process " + (holder.empty() ? std::string("?") : holder) +
                               ") holds the game folder; nothing was saved";
      return {{"MISSION.INI", busy}, {"ORBITAX.HST", busy}};
    }
    // What was read before the lock may have changed since (a run of the add-on between
    // the start and Ok): the save works on the files as they are now.
    ForgetGameFiles(files);
  } catch (const Fault&) {}
  StampConfig(c);
  try {
    MissionList(files, gameFolder, c);
  } catch (const Fault& f) {
    problems.push_back({"MISSION.INI", f.what()});
  }
  try {
    SaveConfigFile(files, gameFolder, c);
  } catch (const Fault& f) {
    problems.push_back({"ORBITAX.HST", f.what()});
  }
  return problems;
}

}  // namespace ox
