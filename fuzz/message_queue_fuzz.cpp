// The host's message queue as it may lie on disk: the input is a few control bytes
// (the recipient, sender tag, header number and text of one message to queue) and then
// the bytes of MESSPNT.TMP and MESS.TMP, split where its first word says. One message
// is queued, the ten scan steps run over the queue, and the clean-up compacts it.
// QueueMessage and the clean-up raise a fault on an index they cannot extend or compact;
// they always run inside a caller's fault boundary, so the fault is caught here and must
// have changed nothing. The scan steps are not caught: they have their own boundaries.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/command_scan.h"
#include "core/messages.h"
#include "core/run_state.h"
#include "core/universe.h"
#include "formats/config_block.h"
#include "fuzz_support.h"
#include "lib/game_writer.h"
#include "platform/binfile.h"
#include "platform/fault.h"

namespace {

using namespace ox;
using namespace ox::fuzz;

struct QueueGame {
  std::string Path;
  RunState Loaded;
  Snapshot Files;
};
QueueGame* game = nullptr;

const char* const kTags[] = {"", "a0", "g0", "d", "m0long"};

std::string File(const std::string& name) { return game->Path + "/" + name; }

// MESS.TMP as far as a check needs it: its length and its first 64 KB.
constexpr size_t kTextsLooked = 1 << 16;
std::pair<int64_t, std::vector<uint8_t>> TextsFile() {
  return {FileSize(File("MESS.TMP")), FileHead(File("MESS.TMP"), kTextsLooked)};
}

// The scan reads at most this many messages: a count of thousands with texts of
// thousands of bytes each makes an input slow and teaches the fuzzer nothing new.
constexpr int kMessagesScanned = 8;

// The entries the clean-up must keep: those of the count (zeros past the end of the
// file) whose recipient is not the withdrawn one, in their order.
std::vector<uint8_t> EntriesToKeep(const std::vector<uint8_t>& index) {
  auto byteAt = [&](size_t at) { return at < index.size() ? index[at] : uint8_t{0}; };
  const uint8_t countWord[2] = {byteAt(0), byteAt(1)};
  std::vector<uint8_t> kept;
  for (int k = 0; k < GetWord(countWord); ++k) {
    uint8_t entry[8];
    for (size_t i = 0; i < 8; ++i) entry[i] = byteAt(2 + 8 * static_cast<size_t>(k) + i);
    if (GetWord(entry) != kWithdrawnRecipient) kept.insert(kept.end(), entry, entry + 8);
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceStdout();
  static QueueGame queue;
  game = &queue;
  queue.Path = MakeScratchFolder("queue");
  GameSpec setup;
  setup.Planets = 4;
  setup.Ships = 6;
  setup.Minefields = 0;
  setup.BasesPerPlayer = 0;
  setup.CommandMessages = false;
  setup.PlayerMessages = false;
  WriteGameFolder(queue.Path, setup);
  RunState& run = queue.Loaded;
  run.GameFolder = queue.Path + "\\";
  run.Phase = 1;
  run.Host.HostKind = kHostPlain;
  run.Config = NewConfig();
  for (int offset = 8; offset <= 44; offset += 2) ConfigWordAt(run.Config, offset) = 1;  // every switch on
  for (int offset = 194; offset <= 204; offset += 2) ConfigWordAt(run.Config, offset) = 1;
  run.Config.BaseLayMinesIn = 1;
  LoadGeneral(run);
  LoadHostConfig(run);
  LoadPlayerRaces(run);
  LoadAlliances(run);
  RunUniversePass(run);
  queue.Files = TakeSnapshot(queue.Path);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  RunState run = game->Loaded;
  RestoreSnapshot(game->Path, game->Files);

  // The message to queue.
  const int recipient = static_cast<int8_t>(TakeByte(in));
  const std::string tag = kTags[TakeByte(in) % std::size(kTags)];
  const int number = TakeLong(in);
  const std::vector<uint8_t> textBytes = TakeBytes(in, TakeByte(in));
  const std::string text(textBytes.begin(), textBytes.end());
  // The two files.
  const uint16_t split = TakeWord(in);
  const std::vector<uint8_t> rest = TakeRest(in);
  const size_t indexSize = std::min<size_t>(split, rest.size());
  PutFile(File("MESSPNT.TMP"), rest.data(), indexSize);
  PutFile(File("MESS.TMP"), rest.data() + indexSize, rest.size() - indexSize);

  const std::vector<uint8_t> indexBefore = FileBytes(File("MESSPNT.TMP"));
  const auto textsBefore = TextsFile();
  try {
    QueueMessage(run, recipient, tag, number, text);
  } catch (const Fault&) {
    Expect(FileBytes(File("MESSPNT.TMP")) == indexBefore, "a refused message leaves MESSPNT.TMP as it was");
    Expect(TextsFile() == textsBefore, "a refused message leaves MESS.TMP as it was");
  }

  // Phase 1 over what is in the queue now.
  const int hostMessages = std::min(QueuedMessageCount(run), kMessagesScanned);
  for (int step = 1; step <= 10; ++step) RunCommandStep(run, step, hostMessages);

  const std::vector<uint8_t> indexScanned = FileBytes(File("MESSPNT.TMP"));
  const auto textsScanned = TextsFile();
  // The clean-up raises a fault on an index it cannot compact; the driver's boundary
  // around it logs the fault, and nothing may have changed.
  try {
    DumpCommandMessages(run);
  } catch (const Fault&) {
    Expect(FileBytes(File("MESSPNT.TMP")) == indexScanned, "a refused clean-up leaves MESSPNT.TMP as it was");
    Expect(!Exists(File("MESSPNT.DEL")), "a refused clean-up leaves no work file");
    return 0;
  }
  const std::vector<uint8_t> kept = EntriesToKeep(indexScanned);
  const std::vector<uint8_t> index = FileBytes(File("MESSPNT.TMP"));
  Expect(index.size() == 2 + kept.size(), "the compacted index holds the kept entries and nothing else");
  Expect(GetWord(index.data()) == static_cast<int16_t>(kept.size() / 8), "the compacted index counts its entries");
  Expect(std::equal(kept.begin(), kept.end(), index.begin() + 2), "the kept entries stay as they were, in order");
  Expect(TextsFile() == textsScanned, "the clean-up leaves MESS.TMP alone");
  ShowErrorLog(game->Path);
  return 0;
}
