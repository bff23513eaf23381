// The host's records of a whole game fed to a whole run of the add-on. The input is a
// few control bytes (the host kind of the game, the phase to run, step-by-step mode
// and the game master's answers, the configuration switches) and then patches to the
// game's files: the planets, ships, ship positions, bases, minefields, planet
// positions, GEN.HST, HCONFIG.HST, GREY.HST, NEXTTURN.HST, the name files, the five
// component files, FRIDAY.HST and the message queue. A patch overwrites, cuts or
// deletes a file (see ApplyPatches). The run is the add-on's whole run, in-process;
// it has its own fault boundaries, so nothing is caught here.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game_support.h"

namespace {

using namespace ox;
using namespace ox::fuzz;

GameRig* rig = nullptr;

const std::vector<std::string> kGameFiles = {
    "PDATA.HST",   "SHIP.HST",     "SHIPXY.HST",   "BDATA.HST",  "MINES.HST",   "XYPLAN.HST",   "GEN.HST",
    "HCONFIG.HST", "GREY.HST",     "NEXTTURN.HST", "RACE.NM",    "PLANET.NM",   "BEAMSPEC.DAT", "TORPSPEC.DAT",
    "ENGSPEC.DAT", "HULLSPEC.DAT", "TRUEHULL.DAT", "FRIDAY.HST", "MESSPNT.TMP", "MESS.TMP",
};

// The files the add-on only reads: whatever they hold, a run leaves them as they were.
const char* const kReadOnly[] = {"XYPLAN.HST",   "GEN.HST",      "HCONFIG.HST",  "NEXTTURN.HST",
                                 "PLANET.NM",    "BEAMSPEC.DAT", "TORPSPEC.DAT", "ENGSPEC.DAT",
                                 "HULLSPEC.DAT", "TRUEHULL.DAT", "FRIDAY.HST"};

// The record files: written record by record in place, so they never get shorter.
const char* const kRecordFiles[] = {"PDATA.HST", "SHIP.HST", "SHIPXY.HST", "BDATA.HST", "MINES.HST", "GREY.HST"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rig = SetUpGames("phase");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const uint8_t flags = TakeByte(in);
  const int kind = GameKindOf(flags);
  const int phase = PhaseOf(flags);
  const bool step = (flags & 0x10) != 0;
  const std::vector<uint8_t> switches = TakeBytes(in, kSwitchBytes);
  std::vector<uint8_t> keys;
  if (step) keys = TakeBytes(in, TakeByte(in) % 16);

  const BaseGame& game = FreshGame(*rig, kind);
  PutFile(game.Path + "/ORBITAX.HST", ConfigWithSwitches(switches));
  RecordPhaseBefore(game, phase);
  ApplyPatches(in, game.Path, kGameFiles);

  std::vector<std::pair<std::string, std::vector<uint8_t>>> before;
  for (const char* name : kReadOnly) before.emplace_back(name, FileBytes(game.Path + "/" + name));
  std::vector<int64_t> lengths;
  for (const char* name : kRecordFiles) lengths.push_back(FileSize(game.Path + "/" + name));

  const int status = RunAddOn(game, step ? "/STEP" : "", keys);

  CheckRunResult(game.Path, status, phase);
  for (const auto& [name, bytes] : before)
    Expect(FileBytes(game.Path + "/" + name) == bytes, "a file the add-on only reads stays as it was");
  for (size_t i = 0; i < std::size(kRecordFiles); ++i)
    Expect(FileSize(game.Path + "/" + kRecordFiles[i]) >= lengths[i], "a record file never gets shorter");
  Expect(OnlyWholeLines(FileBytes(game.Path + "/HOST.LOG")), "HOST.LOG holds only whole lines");
  Expect(OnlyWholeLines(FileBytes(game.Path + "/XTERNCMD.EXT")), "XTERNCMD.EXT holds only whole lines");
  Expect(!Exists(game.Path + "/OXMESS.TMP"), "no scratch file is left");
  // Without a name file in the game folder the current folder's is used; only a new
  // race name may create one there, and never an empty one.
  for (const std::string& name : LeftInCurrentFolder(*rig))
    Expect(name == "RACE.NM" && FileSize(rig->Root + "/RACE.NM") > 0,
           "only a race name is written into the current folder");
  ShowErrorLog(game.Path);
  return 0;
}
