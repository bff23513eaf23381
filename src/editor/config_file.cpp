#include "editor/config_file.h"

#include <cstdlib>

#include "editor/editor_state.h"
#include "editor/editor_texts.h"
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

void LoadEditorConfig(EditorState& st) {
  const std::string path = GameFile(st, "ORBITAX.HST");
  // 1. No file: the new values and the "not found" title.
  if (!FileExists(path)) {
    st.Config = NewConfig();
    st.TitleText = EditorText(st, 642);
    return;
  }
  // 2. The first 282 bytes and the length.
  BinaryFile f = OpenBinaryForReading(path);
  const int64_t length = FileLength(f);
  uint8_t bytes[kConfigBytes];
  ReadAt(f, 0, bytes, sizeof bytes);
  CloseBinary(f);
  // 3.-6.
  st.Config = ConfigFromFileBytes(bytes, length);
  // 7. The title names the version found, as stored.
  st.TitleText = EditorText(st, 640) + ConfigVersionText(st.Config) + EditorText(st, 641);
}

void StampConfig(ConfigBlock& c) { SetConfigVersion(c, kProgramVersion); }

void SaveEditorConfig(const EditorState& st) {
  BinaryFile f = OpenBinary(GameFile(st, "ORBITAX.HST"));
  WriteAt(f, 0, EncodeConfig(st.Config));
  CloseBinary(f);
}

}  // namespace ox
