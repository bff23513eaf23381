// The Config Pad on what it reads: ORBITAX.HST of any length, MISSION.INI and RACE.NM
// as any bytes, and the key script that drives a headless session. The input is a
// flags byte (which files exist, whether RACE.NM lies in the current folder or the game
// folder, /STDCOL), the length of ORBITAX.HST and its bytes, the length of MISSION.INI
// and its bytes, the length of RACE.NM and its bytes, and then the key script. A line
// of the script that takes a screenshot writes it into the scratch folder, wherever
// the input names. One whole session runs in-process; nothing is caught here.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_program.h"
#include "formats/config_block.h"
#include "fuzz_support.h"

namespace {

using namespace ox;
using namespace ox::fuzz;

struct EditorRig {
  std::string Root;
  std::string Game;
  std::string Current;
  std::string Script;
};
EditorRig* rig = nullptr;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The script with every screenshot going to one file of the scratch folder.
std::vector<uint8_t> SafeScript(const std::vector<uint8_t>& script) {
  std::vector<uint8_t> out;
  size_t at = 0;
  while (at < script.size()) {
    size_t end = at;
    while (end < script.size() && script[end] != '\n') ++end;
    std::string line(script.begin() + static_cast<std::ptrdiff_t>(at),
                     script.begin() + static_cast<std::ptrdiff_t>(end));
    if (Lower(line).rfind("shot ", 0) == 0) line = "shot " + rig->Root + "/shot.png";
    out.insert(out.end(), line.begin(), line.end());
    if (end < script.size()) out.push_back('\n');
    at = end + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceStdout();
  static EditorRig editor;
  rig = &editor;
  editor.Root = MakeScratchFolder("editor");
  editor.Game = editor.Root + "/game";
  editor.Current = editor.Root + "/current";
  editor.Script = editor.Root + "/keys.txt";
  std::filesystem::create_directory(editor.Game);
  std::filesystem::create_directory(editor.Current);
  if (::chdir(editor.Current.c_str()) != 0) std::abort();
  ::setenv("OXCONFIG_SCRIPT", editor.Script.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const uint8_t flags = TakeByte(in);
  const std::vector<uint8_t> hst = TakeBytes(in, TakeWord(in));
  const std::vector<uint8_t> ini = TakeBytes(in, TakeWord(in));
  const std::vector<uint8_t> races = TakeBytes(in, TakeWord(in));
  const std::vector<uint8_t> script = SafeScript(TakeRest(in));

  for (const std::string& folder : {rig->Game, rig->Current})
    for (const std::string& name : FolderEntries(folder)) {
      std::error_code ignored;
      std::filesystem::remove_all(folder + "/" + name, ignored);
    }
  const bool hstExists = (flags & 1) == 0;
  const bool iniExists = (flags & 2) == 0;
  if (hstExists) PutFile(rig->Game + "/ORBITAX.HST", hst);
  if (iniExists) PutFile(rig->Game + "/MISSION.INI", ini);
  if ((flags & 4) == 0) PutFile((flags & 8 ? rig->Current : rig->Game) + "/RACE.NM", races);
  PutFile(rig->Script, script);
  const Snapshot current = TakeSnapshot(rig->Current);

  std::vector<std::string> arguments{rig->Game};
  if ((flags & 16) != 0) arguments.emplace_back("/STDCOL");
  const int status = RunOxconfig(arguments);

  Expect(status == 0 || status == 1, "a session ends with status 0 or 1");
  // ORBITAX.HST: as it was, or the whole block at its start and the rest as it was.
  const std::vector<uint8_t> savedHst = FileBytes(rig->Game + "/ORBITAX.HST");
  if (Exists(rig->Game + "/ORBITAX.HST") && (!hstExists || savedHst != hst)) {
    Expect(savedHst.size() == std::max<size_t>(hstExists ? hst.size() : 0, kConfigBytes),
           "a saved ORBITAX.HST holds the whole block and keeps what lies beyond it");
    if (hstExists && hst.size() > kConfigBytes)
      Expect(std::equal(hst.begin() + kConfigBytes, hst.end(), savedHst.begin() + kConfigBytes),
             "bytes beyond the block stay as they were");
  }
  // MISSION.INI: as it was, or whole CR LF lines with the old file kept as MISSION.OLD.
  const std::vector<uint8_t> savedIni = FileBytes(rig->Game + "/MISSION.INI");
  if (Exists(rig->Game + "/MISSION.INI") && (!iniExists || savedIni != ini)) {
    Expect(savedIni.size() >= 2 && savedIni[savedIni.size() - 2] == '\r' && savedIni.back() == '\n',
           "a written MISSION.INI ends its last line with CR LF");
    if (iniExists) Expect(FileBytes(rig->Game + "/MISSION.OLD") == ini, "the old MISSION.INI is kept as MISSION.OLD");
  }
  // (.orbitax is the hidden folder of the game folder's lock, taken while saving.)
  for (const std::string& name : FolderEntries(rig->Game))
    Expect(name == "ORBITAX.HST" || name == "MISSION.INI" || name == "MISSION.OLD" || name == "RACE.NM" ||
               name == ".orbitax",
           "the session writes no other file into the game folder");
  if ((flags & 4) == 0 && !(flags & 8)) Expect(FileBytes(rig->Game + "/RACE.NM") == races, "RACE.NM is only read");
  Expect(TakeSnapshot(rig->Current) == current, "the current folder stays as it was");
  return 0;
}
