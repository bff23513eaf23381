// The command tails of both programs and the game master's answers in step-by-step
// mode. The input is a flags byte (the host kind of the game and the phase to run),
// then the tail (up to a zero byte or 0xFF, the bytes a command line cannot hold), then
// the keys the game master presses. Both programs read the tail; the add-on then runs
// the phase whole, in-process, from inside the game folder, when the path left over
// names a folder inside it (a tail naming any other folder is read, not run). Nothing
// is caught here.
#include <cstdint>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "editor/command_line.h"
#include "fuzz_support.h"
#include "game_support.h"
#include "platform/game_files.h"

namespace {

using namespace ox;
using namespace ox::fuzz;

GameRig* rig = nullptr;

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::vector<std::string> Words(const std::string& tail) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < tail.size()) {
    size_t end = tail.find(' ', at);
    if (end == std::string::npos) end = tail.size();
    if (end > at) words.push_back(tail.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

bool HasWord(const std::vector<std::string>& words, const char* word) {
  for (const std::string& w : words)
    if (Upper(w) == word) return true;
  return false;
}

// The path a tail leaves once the switches are blanked out, trimmed, with a closing
// backslash (a closing slash becomes one): the add-on's reading, worked out here on
// its own for a tail without a help switch.
std::string AddOnFolder(const std::string& tail) {
  std::string t = Upper(tail);
  std::vector<std::string> words = Words(t);
  size_t at = 0;
  for (const std::string& w : words) {
    const size_t start = t.find(w, at);
    at = start + w.size();
    if (w == "/STEP") t.replace(start, w.size(), std::string(w.size(), ' '));
  }
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  t = t.substr(a, t.find_last_not_of(' ') - a + 1);
  if (t.back() == '/') t.back() = '\\';
  if (t.back() != '\\') t += '\\';
  return t.size() < 2 ? std::string() : t;
}

// A folder the run may use: inside the game folder (relative, no way up).
bool InsideGame(const std::string& folder) {
  if (folder.empty()) return true;
  if (folder[0] == '/' || folder[0] == '\\' || folder[0] == '~') return false;
  return folder.find("..") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rig = SetUpGames("cmdline");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const uint8_t flags = TakeByte(in);
  const int kind = GameKindOf(flags);
  const int phase = PhaseOf(flags);
  std::string tail;
  while (in.At < in.Size && in.Data[in.At] != 0 && in.Data[in.At] != 0xFF) tail += static_cast<char>(in.Data[in.At++]);
  TakeByte(in);
  const std::vector<uint8_t> keys = TakeRest(in);

  // The add-on's reading.
  const CommandLine cl = ParseCommandLine(tail);
  const std::vector<std::string> words = Words(tail);
  Expect(cl.Help == (HasWord(words, "/H") || HasWord(words, "/?")), "/H or /? as a word asks for help");
  if (!cl.Help) {
    Expect(cl.StepMode == HasWord(words, "/STEP"), "/STEP as a word asks for step-by-step mode");
    Expect(cl.GameFolder == AddOnFolder(tail), "the path is what the switches leave");
  }
  Expect(cl.GameFolder.empty() || (cl.GameFolder.size() >= 2 && cl.GameFolder.back() == '\\'),
         "the game folder is empty or ends in a backslash");
  Expect(Upper(cl.GameFolder) == cl.GameFolder, "the game folder is in upper case");

  // The editor's reading.
  const EditorCommandLine ecl = ParseEditorCommandLine(tail);
  Expect(ecl.Help == cl.Help, "both programs take the same help switches");
  Expect(ecl.StandardColours == HasWord(words, "/STDCOL"), "/STDCOL as a word asks for the standard colours");
  Expect(ecl.GameFolder.empty() || ecl.GameFolder.back() == '\\' || ecl.GameFolder.back() == '/',
         "the editor's game folder is empty or ends in a separator");

  // The run, from inside the game folder. A folder that does not exist has no host's
  // log: the add-on refuses to run there and ends the process, as it must.
  if (!InsideGame(cl.GameFolder)) return 0;
  const BaseGame& game = FreshGame(*rig, kind);
  if (::chdir(game.Path.c_str()) != 0) std::abort();
  // The folder as the add-on finds it: what was typed, through the game-file layer.
  GameFiles files;
  const bool runs =
      cl.GameFolder.empty() || GameFolderExists(files, OpenGameFolder(files, cl.GameFolder, cl.TypedFolder));
  if (::chdir(rig->Root.c_str()) != 0) std::abort();
  if (!runs) return 0;
  RecordPhaseBefore(game, phase);
  const Snapshot before = TakeSnapshot(game.Path);
  if (::chdir(game.Path.c_str()) != 0) std::abort();
  FeedKeys(game.Path, keys);
  const int status = RunOrbitax(tail);
  if (::chdir(rig->Root.c_str()) != 0) std::abort();

  if (cl.Help) {
    Expect(status == 0 && TakeSnapshot(game.Path) == before, "asking for help changes no file");
  } else {
    CheckRunResult(game.Path, status, phase);  // the only folder inside is the game's own
  }
  return 0;
}
