// ORBITAX.HST and OLDORBIX.HST as any bytes of any length. The input is a flags byte
// (which of the two files exist), the players in the game (a bit each), the length of
// ORBITAX.HST, then the bytes of ORBITAX.HST followed by those of OLDORBIX.HST. The
// add-on loads, repairs and writes back its configuration and compares it with the
// old copy; the editor's loader reads the same bytes. Nothing is caught.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/run_state.h"
#include "editor/config_file.h"
#include "formats/config_block.h"
#include "fuzz_support.h"
#include "platform/binfile.h"

namespace {

using namespace ox;
using namespace ox::fuzz;

std::string* folder = nullptr;

std::string File(const std::string& name) { return *folder + "/" + name; }

// The editor repairs two ranges that the add-on uses as they are; everything else of
// what the two programs load from the same bytes must agree.
bool SameButTheEditorsRepairs(ConfigBlock editor, const ConfigBlock& addOn) {
  editor.HyperjumpMax = addOn.HyperjumpMax;
  editor.LowScanRange = addOn.LowScanRange;
  editor.ConfigVersion = addOn.ConfigVersion;
  return EncodeConfig(editor) == EncodeConfig(addOn);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceStdout();
  static std::string path = MakeScratchFolder("config");
  folder = &path;
  // The configuration report names the races; without RACE.NM in the game folder the
  // lookup would go on to (and create) one in the current folder.
  PutFile(File("RACE.NM"), std::vector<uint8_t>(682, 'n'));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const uint8_t flags = TakeByte(in);
  const uint16_t active = TakeWord(in);
  const uint16_t configLength = TakeWord(in);
  const std::vector<uint8_t> config = TakeBytes(in, configLength);
  const std::vector<uint8_t> old = TakeRest(in);

  for (const char* name : {"ORBITAX.HST", "OLDORBIX.HST", "MESSPNT.TMP", "MESS.TMP", "HOST.LOG"})
    ::unlink(File(name).c_str());
  const bool configExists = (flags & 1) == 0;
  if (configExists) PutFile(File("ORBITAX.HST"), config);
  if ((flags & 2) == 0) PutFile(File("OLDORBIX.HST"), old);

  RunState run;
  run.GameFolder = *folder + "\\";
  for (int p = 1; p <= kPlayers; ++p) run.World.PlayerActive[static_cast<size_t>(p)] = (active >> (p - 1)) & 1;
  LoadConfig(run, kProgramVersion);

  // The block went back whole at the start of the file; the rest of a longer file stays.
  const std::vector<uint8_t> written = FileBytes(File("ORBITAX.HST"));
  const std::vector<uint8_t> block = EncodeConfig(run.Config);
  Expect(written.size() == std::max<size_t>(configExists ? config.size() : 0, kConfigBytes),
         "ORBITAX.HST holds the whole block and keeps what lies beyond it");
  Expect(std::equal(block.begin(), block.end(), written.begin()), "ORBITAX.HST starts with the loaded block");
  if (configExists && config.size() > kConfigBytes)
    Expect(std::equal(config.begin() + kConfigBytes, config.end(), written.begin() + kConfigBytes),
           "bytes beyond the block stay as they were");

  // What was written loads again unchanged.
  RunState again;
  again.GameFolder = run.GameFolder;
  LoadConfig(again, kProgramVersion);
  Expect(EncodeConfig(again.Config) == block, "a configuration written back loads unchanged");

  // The editor reads the same bytes the same way.
  if (configExists) {
    std::vector<uint8_t> first(kConfigBytes, 0);
    std::copy_n(config.begin(), std::min<size_t>(config.size(), kConfigBytes), first.begin());
    Expect(SameButTheEditorsRepairs(ConfigFromFileBytes(first.data(), static_cast<int64_t>(config.size())), run.Config),
           "the editor and the add-on load the same configuration");
  }

  CheckConfigChange(run);
  Expect(FileBytes(File("OLDORBIX.HST")) == block, "OLDORBIX.HST is the copy of the block");
  return 0;
}
