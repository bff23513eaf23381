// The add-on's own files between runs, as any bytes of any length: REMOTE.HST (the
// 500-ship grants of older versions), REMOTE2.HST (the 999-ship grants), OXEXPMAP.HST
// (the exploration maps) and ORBITAX.TMP (the last phase run). The input is a flags
// byte (which of the four files exist, the host kind of the game, the remote control
// and exploration map switches), the lengths of the first three files (a word each),
// their bytes and then the bytes of ORBITAX.TMP. The phase that follows the one in
// ORBITAX.TMP runs whole, in-process; nothing is caught here.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game_support.h"
#include "platform/binfile.h"

namespace {

using namespace ox;
using namespace ox::fuzz;

GameRig* rig = nullptr;

const char* const kFiles[] = {"REMOTE.HST", "REMOTE2.HST", "OXEXPMAP.HST"};
constexpr int kRemoteSwitchBit = 12;        // RemoteShipControl among the switches
constexpr int kExplorationMapsBit = 27;     // ExplorationMaps
constexpr size_t kRemoteTableBytes = 3996;  // REMOTE2.HST: two tables of 999 words

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rig = SetUpGames("remote");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const uint8_t flags = TakeByte(in);
  const int kind = ((flags >> 4) & 3) % kBaseGameKinds;
  std::vector<uint16_t> lengths;
  for (size_t i = 0; i < std::size(kFiles); ++i) lengths.push_back(TakeWord(in));
  std::vector<std::vector<uint8_t>> contents;
  for (size_t i = 0; i < std::size(kFiles); ++i) contents.push_back(TakeBytes(in, lengths[i]));
  const std::vector<uint8_t> state = TakeRest(in);

  const BaseGame& game = FreshGame(*rig, kind);
  std::vector<uint8_t> switches(kSwitchBytes, 0xFF);
  if (flags & 0x40) switches[kRemoteSwitchBit / 8] &= static_cast<uint8_t>(~(1 << (kRemoteSwitchBit % 8)));
  if (flags & 0x80) switches[kExplorationMapsBit / 8] &= static_cast<uint8_t>(~(1 << (kExplorationMapsBit % 8)));
  PutFile(game.Path + "/ORBITAX.HST", ConfigWithSwitches(switches));
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    ::unlink((game.Path + "/" + kFiles[i]).c_str());
    if ((flags >> i) & 1) PutFile(game.Path + "/" + kFiles[i], contents[i]);
  }
  const bool stateExists = (flags & 8) != 0;
  if (stateExists) PutFile(game.Path + "/ORBITAX.TMP", state);
  const bool oldOnly = (flags & 1) && !(flags & 2);

  // The phase the add-on is to run: the one after the word in ORBITAX.TMP (the missing
  // bytes of a short file read as zeros), phase 1 without the file.
  int phase = 1;
  if (stateExists) {
    uint8_t word[2] = {0, 0};
    std::copy_n(state.begin(), std::min<size_t>(state.size(), 2), word);
    phase = GetWord(word) + 1;
  }

  const int status = RunAddOn(game, "", {});

  CheckRunResult(game.Path, status, phase);
  if (oldOnly && (status == kExitClean ||
                  status == kExitErrorsLogged)) {  // a run stopped before (ORBITAX.TMP at 32767, say) converts nothing
    Expect(!Exists(game.Path + "/REMOTE.HST"), "REMOTE.HST is gone once converted");
    const std::vector<uint8_t> converted = FileBytes(game.Path + "/REMOTE2.HST");
    Expect(converted.size() >= kRemoteTableBytes, "REMOTE.HST becomes the whole REMOTE2.HST");
  }
  if ((flags & 2) && contents[1].size() >= kRemoteTableBytes)
    Expect(FileSize(game.Path + "/REMOTE2.HST") == static_cast<int64_t>(contents[1].size()),
           "a whole REMOTE2.HST keeps its length");
  Expect(LeftInCurrentFolder(*rig).empty(), "nothing is written into the current folder");
  ShowErrorLog(game.Path);
  return 0;
}
