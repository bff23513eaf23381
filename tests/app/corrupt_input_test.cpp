// Whole runs on host files that are damaged in ways the fuzzers found, each kept as the
// exact bytes that broke the run.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/run_support.h"
#include "platform/binfile.h"

namespace ox {
namespace {

using namespace ox::testing;

GameSpec QuietGame() {
  GameSpec g;
  g.Seed = 5;
  g.Planets = 20;
  g.Ships = 10;
  g.Minefields = 0;
  g.ActivePlayers = {1, 2};
  g.CommandMessages = false;
  g.PlayerMessages = false;
  return g;
}

// A message count of -1 (0xFFFF) with one entry behind it: the clean-up after the last
// scan step cannot compact it. It used to end phase 1 in the run-time trap (exit status
// 2, the phase not recorded, the rest of the phase skipped), so the next run did phase 1
// again.
TEST(CorruptQueue, NegativeMessageCountNoLongerEndsPhaseOne) {
  TempFolder t;
  WriteGameFolder(t.Path, QuietGame());
  WithoutHappyStarbasePlanets(t);
  const std::vector<uint8_t> index = {0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00};
  const std::vector<uint8_t> texts = {0x55, 0x76, 0x79};
  WriteBytes(t.File("MESSPNT.TMP"), index);
  WriteBytes(t.File("MESS.TMP"), texts);
  const ProgramResult r = RunOrbitaxOn(t.Path);
  EXPECT_EQ(r.Status, kExitErrorsLogged) << r.Output;
  const std::vector<uint8_t> state = ReadBytes(t.File("ORBITAX.TMP"));
  ASSERT_EQ(state.size(), 2u);
  EXPECT_EQ(GetWord(state.data()), 1);
  // The host's queue stays as the host wrote it.
  EXPECT_EQ(ReadBytes(t.File("MESSPNT.TMP")), index);
  EXPECT_EQ(ReadBytes(t.File("MESS.TMP")), texts);
  EXPECT_FALSE(std::filesystem::exists(t.File("MESSPNT.DEL")));
  const std::vector<std::string> log = CrLfLines(ReadText(t.File("ORBIXERR.LOG")));
  EXPECT_EQ(std::count(log.begin(), log.end(), "Error 75 in [COMMAND PROCESSOR] Message 0"), 1)
      << ReadText(t.File("ORBIXERR.LOG"));
  EXPECT_NE(r.Output.find(" 1 errors detected."), std::string::npos) << r.Output;
}

}  // namespace
}  // namespace ox
