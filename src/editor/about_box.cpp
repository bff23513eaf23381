/*
 * Puts the About box together from fixed words, numbered texts and the free memory, then shows it.
 * The two builders return plain strings and leave the editor state unchanged.
 */
#include "editor/about_box.h"

#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "editor/main_screen.h"
#include "formats/numbers.h"
#include "platform/clock.h"
#include "winlib/winlib.h"

namespace ox {

std::string AboutBoxTitle(const EditorState& st) {
  return std::string("Orbitax\xB8 ") + EditorText(st, 643) + " Config Pad";
}

std::string AboutBoxBody(const EditorState& st, long long freeMemory) {
  const std::string version = kProgramVersion;
  // A version of 2.00.148 reads "2.00 build 148": its first four characters, then its last three,
  // so it needs at least three.
  const std::string line1 = "^Orbitax\xB8 " + EditorText(st, 643) + " Config Pad (" + version.substr(0, 4) + " build " +
                            version.substr(version.size() - 3) + ")";
  const std::string line2 = kEditorAuthorLine;
  const std::string line3 = kEditorRightsLine + EditorText(st, 681);
  const std::string line5 = EditorText(st, 682) + SignedText(freeMemory) + " bytes.";
  // The doubled bar makes the empty fourth line.
  return line1 + "|" + line2 + "|" + line3 + "||" + line5;
}

void ShowAboutBox(EditorState& st) {
  SetColourScheme(st.Gui, kStandardScheme);
  MessageBox(st.Gui, st.View, AboutBoxTitle(st), AboutBoxBody(st, FreeMemoryBytes()), 0, 0);
}

}  // namespace ox
