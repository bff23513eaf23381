// The command processor on what players type. The input is a few control bytes (the
// player, the command switches, the host's minefield switch, the player's alliance
// mask, the ship slots, step-by-step mode and the game master's answers) and then the
// text of one to four messages (split at the byte 0xFF), each given the host's header
// for a message the player wrote to himself. The ten scan steps and the clean-up run
// in-process, as in phase 1, on a small game folder that is put back before every
// input. Nothing is caught here: a fault must stop at the processor's own boundaries.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/command_scan.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/universe.h"
#include "formats/config_block.h"
#include "fuzz_support.h"
#include "lib/game_writer.h"
#include "platform/binfile.h"

namespace {

using namespace ox;
using namespace ox::fuzz;

struct ScanGame {
  std::string Path;
  RunState Loaded;  // the run after the universe pass; each input starts from a copy
  Snapshot Files;
};
ScanGame* game = nullptr;

// The switches of the dispatch table, one input bit each.
int16_t ConfigBlock::*const kSwitches[] = {
    // clang-format off
    &ConfigBlock::Extern,        &ConfigBlock::Allies,         &ConfigBlock::Racename,
    &ConfigBlock::MessageRumor,  &ConfigBlock::RemoteShipControl, &ConfigBlock::ExtendedMissions,
    &ConfigBlock::Waypoint,      &ConfigBlock::BasesTransferMoney, &ConfigBlock::Refit,
    &ConfigBlock::Fix,           &ConfigBlock::Give,           &ConfigBlock::Detonate,
    &ConfigBlock::AutoTax,       &ConfigBlock::BaseLayMines,   &ConfigBlock::BaseLayMinesIn,
    &ConfigBlock::BaseScoopMines, &ConfigBlock::BaseSweepMines, &ConfigBlock::Dump,
    // clang-format on
    &ConfigBlock::SingleAllianceGame,
};
constexpr int kHostMinefieldsBit = 19;
constexpr int kHostConfigMinefields = 4;

char RaceDigit(int race) { return race <= 9 ? static_cast<char>('0' + race) : static_cast<char>('A' + race - 10); }

// The host's three head lines of a message from one race to another, or only the
// header's first seven characters, when the input is to write the rest itself.
std::string HostHead(int from, int to, bool full) {
  std::string head = std::string("(-r") + RaceDigit(from) + "000)";
  if (!full) return head;
  head += "<<< Sub Space Message >>>\r";
  head += "FROM: " + RaceName(game->Loaded, from, 1) + "\r";
  head += "  TO: " + RaceName(game->Loaded, to, 1) + "\r";
  return head;
}

struct HostQueue {
  std::vector<uint8_t> Index;  // MESSPNT.TMP
  std::vector<uint8_t> Texts;  // MESS.TMP
};

// The host's queue: texts one after the other from position 1, every byte stored as
// its code + 13 (modulo 256, so that every stored byte can occur).
HostQueue WriteHostQueue(const std::vector<std::pair<int16_t, std::string>>& messages) {
  std::vector<uint8_t> index(2 + 8 * messages.size());
  std::vector<uint8_t> texts;
  PutWord(index.data(), static_cast<int16_t>(messages.size()));
  for (size_t k = 0; k < messages.size(); ++k) {
    const std::string& text = messages[k].second;
    const size_t length = std::min<size_t>(text.size(), 32767);
    uint8_t* entry = index.data() + 2 + 8 * k;
    PutWord(entry, messages[k].first);
    PutLong(entry + 2, static_cast<int32_t>(texts.size() + 1));
    PutWord(entry + 6, static_cast<int16_t>(length));
    for (size_t i = 0; i < length; ++i) texts.push_back(static_cast<uint8_t>(static_cast<unsigned char>(text[i]) + 13));
  }
  PutFile(game->Path + "/MESSPNT.TMP", index);
  PutFile(game->Path + "/MESS.TMP", texts);
  return {index, texts};
}

// Whether a message of the host's queue is a command message, worked out here on its
// own: the header's race digit is the recipient, and a line from the fourth on holds a
// command (a fourth line starting with "<" marks an ordinary message). Lines end at CR,
// a LF right after a CR belongs to the line end; leading blanks do not count.
bool IsCommandMessage(int16_t recipient, const uint8_t* stored, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += static_cast<char>(stored[i] >= 14 ? stored[i] - 13 : stored[i]);
  const char* const digits = "123456789AB";
  int lineNumber = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\r', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (end < text.size() && at < text.size() && text[at] == '\n') ++at;
    ++lineNumber;
    line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
    if (lineNumber == 1) {
      if (line.size() < 4 || line[2] != 'r' || recipient < 1 || recipient > 11 || line[3] != digits[recipient - 1])
        return false;
      continue;
    }
    if (line.empty() || lineNumber <= 3) continue;
    return !(lineNumber == 4 && line[0] == '<');
  }
  return false;
}

// What the scan and the clean-up promise about the files they leave.
void CheckLeftFiles(const HostQueue& host) {
  const std::vector<uint8_t> index = FileBytes(game->Path + "/MESSPNT.TMP");
  const int64_t textLength = FileSize(game->Path + "/MESS.TMP");
  Expect(index.size() >= 2, "MESSPNT.TMP keeps its count word");
  const int count = GetWord(index.data());
  Expect(count >= 0 && index.size() == 2 + 8 * static_cast<size_t>(count),
         "the compacted index holds exactly its count of entries");
  for (int k = 0; k < count; ++k) {
    const uint8_t* entry = index.data() + 2 + 8 * k;
    const int16_t recipient = GetWord(entry);
    const int32_t position = GetLong(entry + 2);
    const int16_t length = GetWord(entry + 6);
    Expect(recipient != kWithdrawnRecipient, "no withdrawn entry survives the clean-up");
    Expect(recipient >= 1 && recipient <= kPlayers, "every message goes to a player");
    Expect(length >= 0 && position >= 1 && position - 1 + length <= textLength, "every entry lies inside MESS.TMP");
  }
  // The host's messages that are not command messages lead the queue, their entries as
  // the host wrote them; the command messages are gone; what the add-on queued follows.
  std::vector<uint8_t> ordinary;
  for (int k = 0; k < GetWord(host.Index.data()); ++k) {
    const uint8_t* entry = host.Index.data() + 2 + 8 * k;
    const uint8_t* text = host.Texts.data() + GetLong(entry + 2) - 1;
    if (!IsCommandMessage(GetWord(entry), text, static_cast<size_t>(GetWord(entry + 6))))
      ordinary.insert(ordinary.end(), entry, entry + 8);
  }
  Expect(index.size() >= 2 + ordinary.size() && std::equal(ordinary.begin(), ordinary.end(), index.begin() + 2),
         "every ordinary message of the host is delivered as it was, and no command message is");
  const std::vector<uint8_t> texts = FileBytes(game->Path + "/MESS.TMP");
  Expect(texts.size() >= host.Texts.size() && std::equal(host.Texts.begin(), host.Texts.end(), texts.begin()),
         "the host's texts in MESS.TMP stay as they were");
  // XTERNCMD.EXT, read by outside tools, and HOST.LOG, read by the game master (whose
  // screen showed the same lines): nothing a player typed starts a line of its own or
  // reaches the terminal as a control character.
  Expect(OnlyWholeLines(FileBytes(game->Path + "/XTERNCMD.EXT")), "XTERNCMD.EXT holds only whole lines");
  Expect(OnlyWholeLines(FileBytes(game->Path + "/HOST.LOG")), "HOST.LOG holds only whole lines");
  Expect(FileBytes(game->Path + "/RACE.NM").size() == 682, "RACE.NM keeps its size");
  Expect(FileBytes(game->Path + "/REMOTE2.HST").size() <= 3996, "REMOTE2.HST stays within its 999 ships");
  Expect(!Exists(game->Path + "/OXMESS.TMP"), "no scratch file is left");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceStdout();
  static ScanGame scan;
  game = &scan;
  scan.Path = MakeScratchFolder("scan");
  GameSpec setup;
  setup.Planets = 12;
  setup.Ships = 24;
  setup.Minefields = 4;
  setup.BasesPerPlayer = 1;
  setup.CommandMessages = false;
  setup.PlayerMessages = false;
  WriteGameFolder(scan.Path, setup);

  RunState& run = scan.Loaded;
  run.GameFolder = scan.Path + "\\";
  run.Phase = 1;
  run.Host.HostKind = kHostPlain;
  run.Config = NewConfig();
  WriteGamePath(run.Files, GamePath(run, "REMOTE2.HST"), 0, std::vector<uint8_t>(3996, 0));
  LoadGeneral(run);
  LoadHostConfig(run);
  LoadPlayerRaces(run);
  LoadAlliances(run);
  RunUniversePass(run);
  scan.Files = TakeSnapshot(scan.Path);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  RunState run = game->Loaded;
  RestoreSnapshot(game->Path, game->Files);

  // The control bytes.
  const int player = 1 + TakeByte(in) % kPlayers;
  const uint32_t switches = TakeByte(in) | (TakeByte(in) << 8) | (TakeByte(in) << 16);
  const uint8_t flags = TakeByte(in);
  run.Config = NewConfig();
  for (size_t i = 0; i < std::size(kSwitches); ++i) run.Config.*kSwitches[i] = (switches >> i) & 1 ? 1 : 0;
  PutWord(run.World.HostConfig.data() + kHostConfigMinefields, (switches >> kHostMinefieldsBit) & 1 ? 1 : 0);
  run.World.AllianceBits[static_cast<size_t>(player)] = static_cast<int16_t>(TakeWord(in));
  run.StepMode = (flags & 1) != 0;
  const bool fullHead = (flags & 2) == 0;
  const bool secondToAnother = (flags & 4) != 0;    // message 2 goes to the next race: never a command message
  if ((flags & 8) != 0) run.MaxShips = kShipSlots;  // HOST999's 999 ship slots
  std::vector<uint8_t> keys;
  if (run.StepMode) keys = TakeBytes(in, TakeByte(in) % 8);

  // The messages.
  const std::vector<uint8_t> rest = TakeRest(in);
  std::vector<std::string> bodies(1);
  for (uint8_t b : rest) {
    if (b == 0xFF && bodies.size() < 4) {
      bodies.emplace_back();
      continue;
    }
    bodies.back() += static_cast<char>(b);
  }
  std::vector<std::pair<int16_t, std::string>> queue;
  for (size_t k = 0; k < bodies.size(); ++k) {
    const int to = (k == 1 && secondToAnother) ? player % kPlayers + 1 : player;
    queue.emplace_back(static_cast<int16_t>(to), HostHead(player, to, fullHead) + bodies[k]);
  }

  const HostQueue host = WriteHostQueue(queue);
  FeedKeys(game->Path, keys);

  // Phase 1 as the driver runs the command processor.
  const int hostMessages = QueuedMessageCount(run);
  for (int step = 1; step <= 10; ++step) RunCommandStep(run, step, hostMessages);
  DumpCommandMessages(run);

  CheckLeftFiles(host);
  ShowErrorLog(game->Path);
  return 0;
}
