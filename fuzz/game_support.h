// What the whole-run harnesses share: small generated games (one per host kind) written
// once, put back before every input, a scratch current folder, the configuration that
// switches the services on, patches of the game's files read from the input, and a
// whole run of the add-on in-process, as the host's hook starts it.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/log.h"
#include "driver/driver.h"
#include "formats/config_block.h"
#include "fuzz_support.h"
#include "lib/game_writer.h"
#include "platform/binfile.h"

namespace ox::fuzz {

// The host kinds a game is generated for.
enum BaseGameKind { kBaseHost, kBaseHost999, kBaseSrace, kBaseGameKinds };

struct BaseGame {
  std::string Name;  // the folder's name, in upper case: what the command line names
  std::string Path;  // the folder as the harness reaches it (a native path)
  Snapshot Files;
};

// The games lie in one scratch folder, which is the run's current folder: the game
// folder on the command line is the folder's name, as a game master in the folder above
// the game would type it. (A path in lower case would have every file access match
// each component of it against its folder.)
struct GameRig {
  std::string Root;
  BaseGame Games[kBaseGameKinds];
};

// A game small enough for thousands of runs a minute, with every kind of record in
// use: planets with bases, ships, minefields, command messages of every player and
// ordinary messages between them. The same as "mkgame FOLDER --seed 7 --planets 40
// --ships 60 --minefields 10" (with "--host 999" or "--host SRACE"), which
// fuzz/make_seeds.py builds the seeds on.
inline GameSpec SmallGame(int kind) {
  GameSpec game;
  game.Seed = 7;
  game.Planets = 40;
  game.Ships = 60;
  game.Minefields = 10;
  if (kind == kBaseHost999) {
    game.HostKind = 3;
    game.ShipSlots = 999;
    game.HostVersion = "3.22.024.003";
  } else if (kind == kBaseSrace) {
    game.HostKind = 2;
  }
  return game;
}

// The configuration switch words (every service and command), one input bit each.
constexpr int kSwitchOffsets[] = {
    // clang-format off
    8,   10,  12,  14,  16,  18,  20,  22,  24,  26,  28,  30,  32,  34,  38,  40,  42,  44,
    194, 196, 198, 200, 202, 204, 208, 210, 212, 214, 216, 220, 222, 246, 248, 250, 252, 254,
    256, 258, 260, 262, 264, 266, 268, 270, 272, 274, 276, 278, 280,
    // clang-format on
};
constexpr size_t kSwitchBytes = (std::size(kSwitchOffsets) + 7) / 8;

// ORBITAX.HST with the switches of mask set (1) or cleared, the rest as a new
// configuration has it; the extended missions start at once.
inline std::vector<uint8_t> ConfigWithSwitches(const std::vector<uint8_t>& mask) {
  ConfigBlock c = NewConfig();
  for (size_t i = 0; i < std::size(kSwitchOffsets); ++i) {
    const bool on = i / 8 < mask.size() && ((mask[i / 8] >> (i % 8)) & 1) != 0;
    ConfigWordAt(c, kSwitchOffsets[i]) = on ? 1 : 0;
  }
  ConfigWordAt(c, 46) = 0;  // ExtendedMissionsStartAt
  return EncodeConfig(c);
}

// Writes the games (with an ORBITAX.HST with every switch on, so that the first run of
// an input does not create one) and moves into the scratch folder. The rig lives as
// long as the fuzzer process.
inline GameRig* SetUpGames(const std::string& name) {
  static GameRig rig;
  SilenceStdout();
  rig.Root = MakeScratchFolder(name);
  const char* const folders[kBaseGameKinds] = {"HOST", "HOST999", "SRACE"};
  for (int kind = 0; kind < kBaseGameKinds; ++kind) {
    BaseGame& game = rig.Games[kind];
    game.Name = folders[kind];
    game.Path = rig.Root + "/" + folders[kind];
    WriteGameFolder(game.Path, SmallGame(kind));
    PutFile(game.Path + "/ORBITAX.HST", ConfigWithSwitches(std::vector<uint8_t>(kSwitchBytes, 0xFF)));
    game.Files = TakeSnapshot(game.Path);
  }
  if (::chdir(rig.Root.c_str()) != 0) std::abort();
  return &rig;
}

// The flags byte of the whole-run harnesses that run any phase: the host kind of the
// game in bits 0 and 1, the phase to run in bits 2 and 3.
inline int GameKindOf(uint8_t flags) { return (flags & 3) % kBaseGameKinds; }
inline int PhaseOf(uint8_t flags) { return 1 + ((flags >> 2) & 3) % 3; }

// ORBITAX.TMP as the phase before leaves it, so that the next run is phase (phase 1
// needs no file: a fresh game has none).
inline void RecordPhaseBefore(const BaseGame& game, int phase) {
  if (phase <= 1) return;
  std::vector<uint8_t> state(2);
  PutWord(state.data(), static_cast<int16_t>(phase - 1));
  PutFile(game.Path + "/ORBITAX.TMP", state);
}

// What a run left in the current folder besides the games.
inline std::vector<std::string> LeftInCurrentFolder(const GameRig& rig) {
  std::vector<std::string> left;
  for (const std::string& entry : FolderEntries(rig.Root)) {
    bool game = false;
    for (const BaseGame& g : rig.Games) game = game || entry == g.Name;
    if (!game) left.push_back(entry);
  }
  return left;
}

// Puts the game and the current folder back as they were before any input.
inline const BaseGame& FreshGame(GameRig& rig, int kind) {
  const BaseGame& game = rig.Games[kind];
  RestoreSnapshot(game.Path, game.Files);
  for (const std::string& entry : LeftInCurrentFolder(rig)) {
    std::error_code ignored;
    std::filesystem::remove_all(rig.Root + "/" + entry, ignored);
  }
  return game;
}

// One patch of the input: a file (its number in names), what happens to it, and bytes.
//   byte: the file (low 5 bits, modulo the names); 0x20 deletes it, 0x40 cuts it right
//         after the patch, 0x80 leaves out the patch's bytes (with 0x40: cut at offset)
//   3 bytes: the offset (little-endian); 2 bytes: the length; then the bytes
// Patches run to the end of the input; a patch past the end of a file fills the gap
// with zeros (up to 64 KiB beyond its end; a patch further out is left out).
inline void ApplyPatches(Input& in, const std::string& folder, const std::vector<std::string>& names) {
  while (in.At < in.Size) {
    const uint8_t what = TakeByte(in);
    const std::string path = folder + "/" + names[(what & 0x1F) % names.size()];
    uint32_t offset = TakeByte(in);
    offset |= static_cast<uint32_t>(TakeByte(in)) << 8;
    offset |= static_cast<uint32_t>(TakeByte(in)) << 16;
    const std::vector<uint8_t> bytes = (what & 0x80) ? std::vector<uint8_t>() : TakeBytes(in, TakeWord(in));
    if (what & 0x20) {
      ::unlink(path.c_str());
      continue;
    }
    std::vector<uint8_t> file = FileBytes(path);
    if (offset > file.size() + 65536) continue;  // no far-out files of zeros
    if (file.size() < offset + bytes.size()) file.resize(offset + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), file.begin() + offset);
    if (what & 0x40) file.resize(offset + bytes.size());
    PutFile(path, file);
  }
}

// The run as the host's hook starts it: "orbitax GAME [switches]". Standard input
// holds the game master's keys (its end answers every further question).
inline int RunAddOn(const BaseGame& game, const std::string& tail, const std::vector<uint8_t>& keys) {
  FeedKeys(game.Path, keys);
  return RunOrbitax(tail.empty() ? game.Name : game.Name + " " + tail);
}

// What every run promises about the game folder it leaves: the phase ran and is
// recorded (status 0, or 1 with the errors in ORBIXERR.LOG), the run-time trap stopped it
// and said why in ORBIXERR.LOG (4), or the folder was refused and nothing ran (3);
// ORBITAX.TMP holds the phase run, and is gone after phase 3.
inline void CheckRunResult(const std::string& folder, int status, int phase) {
  Expect(status == kExitClean || status == kExitErrorsLogged || status == kExitStopped || status == kExitRefused,
         "a run ends with status 0, 1, 3 or 4");
  if (status == kExitRefused) return;
  if (status == kExitStopped) {
    Expect(FileSize(folder + "/ORBIXERR.LOG") > 0, "a stopped run says why in ORBIXERR.LOG");
    return;
  }
  const std::vector<uint8_t> state = FileBytes(folder + "/ORBITAX.TMP");
  if (phase == 3)
    Expect(!Exists(folder + "/ORBITAX.TMP"), "ORBITAX.TMP is gone after phase 3");
  else
    Expect(state.size() >= 2 && GetWord(state.data()) == phase, "ORBITAX.TMP records the phase run");
  Expect(OnlyWholeLines(FileBytes(folder + "/ORBIXERR.LOG")), "ORBIXERR.LOG holds only whole lines");
}

}  // namespace ox::fuzz
