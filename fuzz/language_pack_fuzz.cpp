// ORBITAX.PLN and LANG.PLN as any bytes, looked up with any text numbers. The input is
// a flags byte (which of the two files hold the pack), a count and that many 32-bit
// text numbers (out of range and negative ones included), then the pack's bytes.
// Console texts, player texts and the editor's texts are fetched for every number;
// none of them may fault, and a console text is the pack's or the built-in one.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "core/texts.h"
#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "fuzz_support.h"

namespace {

using namespace ox;
using namespace ox::fuzz;

struct PackFolder {
  std::string Path;
  EditorState Editor;
};
PackFolder* pack = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceStdout();
  static PackFolder folder;
  pack = &folder;
  folder.Path = MakeScratchFolder("pack");
  folder.Editor.GameFolder = folder.Path + "/";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const uint8_t flags = TakeByte(in);
  std::vector<int> numbers(1 + TakeByte(in) % 8);
  for (int& n : numbers) n = TakeLong(in);
  const std::vector<uint8_t> bytes = TakeRest(in);

  const std::string console = pack->Path + "/ORBITAX.PLN";
  const std::string player = pack->Path + "/LANG.PLN";
  ::unlink(console.c_str());
  ::unlink(player.c_str());
  if ((flags & 1) == 0) PutFile(console, bytes);
  if ((flags & 2) == 0) PutFile(player, bytes);

  RunState run;
  run.GameFolder = pack->Path + "\\";
  SelectLanguagePack(run);
  SelectEditorLanguagePack(pack->Editor);
  for (int n : numbers) {
    const int16_t modeBefore = run.LanguagePackMode;
    const std::string text = ConsoleText(run, n);
    Expect(run.LanguagePackMode == modeBefore || run.LanguagePackMode == 0, "the pack in use only ever falls back");
    Expect(text.size() <= 500, "a console text has at most 500 characters");
    RunState builtIn;
    Expect(run.LanguagePackMode != 0 || text == ConsoleText(builtIn, n),
           "once the pack is given up, the built-in text is used");
    Expect(PlayerText(run, n).size() <= 500, "a player text has at most 500 characters");
    Expect(EditorText(pack->Editor, n).size() <= 500, "an editor text has at most 500 characters");
  }
  return 0;
}
