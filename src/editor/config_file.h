// The Config Pad's side of ORBITAX.HST: loading (with the defaults, the upgrade of
// old versions and the repairs), stamping the version and saving.
#pragma once
#include <string>

#include "formats/config_block.h"

namespace ox {

struct EditorState;

// Loads GameFolder + ORBITAX.HST into st.Config and sets st.TitleText. A missing file
// gives the new values and text 642. Raises a Fault when the file cannot be read.
void LoadEditorConfig(EditorState& st);

// The loader's rules on the bytes of an existing file (length = the file's length):
// the 282 bytes read from it (zeros past its end), the absolute values for versions
// below 1.99.992, the defaults of missing fields, the split base-mine switches and the
// two range repairs.
ConfigBlock ConfigFromFileBytes(const uint8_t* first282, int64_t length);

// Offsets 0 to 7 become the editor's version text "2.00.148".
void StampConfig(ConfigBlock& c);

// Writes the 282 bytes at the start of GameFolder + ORBITAX.HST, creating the file
// when it is missing; bytes of a longer file beyond offset 281 stay as they are.
// Raises a Fault when the file cannot be written.
void SaveEditorConfig(const EditorState& st);

}  // namespace ox
