// mkgame's host configuration (HCONFIG.HST), read back by the file's own layout: the
// 32-bit settings read as 32-bit numbers inside the range the host accepts, every word
// a value the host accepts, and each setting the add-on reads at a typical value.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/run_support.h"
#include "core/host_config.h"
#include "core/run_state.h"
#include "core/universe.h"
#include "lib/game_writer.h"
#include "platform/binfile.h"
#include "support/temp_folder.h"

namespace ox::testing {
namespace {

// The 32-bit settings: the meteors' ore ranges (two groups of eight) and the most
// megacredits a planet earns.
struct LongSetting {
  int Offset, Count;
  int32_t Most;  // the largest value the host accepts
};
constexpr LongSetting kLongSettings[] = {{220, 8, 32767}, {254, 8, 32767}, {302, 1, 2147483647}};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool InsideLongSetting(int offset) {
  for (const LongSetting& l : kLongSettings)
    if (offset >= l.Offset && offset < l.Offset + 4 * l.Count) return true;
  return false;
}

std::vector<uint8_t> MkgameHostConfig(const TempFolder& t) {
  const ProgramResult r = RunProgram(std::string(OX_BINARY_DIR) + "/mkgame", Quote(t.Path) + " --seed 5");
  EXPECT_EQ(r.Status, 0) << r.Output;
  return ReadBytes(t.File("HCONFIG.HST"));
}

TEST(MkgameHostConfig, ReadsBackByTheFileLayout) {
  TempFolder t;
  const std::vector<uint8_t> hconfig = MkgameHostConfig(t);
  ASSERT_EQ(hconfig.size(), 340u);
  for (const LongSetting& l : kLongSettings)
    for (int i = 0; i < l.Count; ++i) {
      const int32_t v = GetLong(hconfig.data() + l.Offset + 4 * i);
      EXPECT_GE(v, 0) << "offset " << l.Offset + 4 * i;
      EXPECT_LE(v, l.Most) << "offset " << l.Offset + 4 * i;
    }
  // Every 16-bit setting is a count, a rate or a switch: none is negative.
  for (int offset = 0; offset < 340; offset += 2)
    if (!InsideLongSetting(offset)) {
      EXPECT_GE(GetWord(hconfig.data() + offset), 0) << "offset " << offset;
    }
}

TEST(MkgameHostConfig, WhatTheAddOnReadsHasTypicalValues) {
  TempFolder t;
  MkgameHostConfig(t);
  RunState run;
  run.GameFolder = t.Path + "\\";
  LoadHostConfig(run);
  ASSERT_FALSE(run.World.ShortHostConfig);
  EXPECT_EQ(RecycleRate(run), 75);
  EXPECT_EQ(HostConfigWord(run, 4), 1);  // minefields allowed
  EXPECT_EQ(LongScanRange(run), 200);
  EXPECT_EQ(MaxMinefieldRadius(run), 150);
  EXPECT_EQ(MinefieldScanRange(run), 200);
  EXPECT_EQ(MinesSweptPerFighter(run), 20);
  EXPECT_EQ(MinesSweptPerBeam(run), 4);
  EXPECT_EQ(WebMinesSweptPerBeam(run), 3);
  EXPECT_EQ(MineSweepRange(run), 5);
  EXPECT_EQ(WebMineSweepRange(run), 3);
  EXPECT_EQ(StarbaseHappinessBonus(run), 5);
  EXPECT_EQ(DamageLimitsWarpBelowTech(run), 7);
  EXPECT_TRUE(HappyStarbasePlanetsOn(run));
  EXPECT_TRUE(WebMinesAllowed(run));
  EXPECT_TRUE(FightersSweepWebMines(run));
  EXPECT_TRUE(RebelsBuildFighters(run) && ColoniesBuildFighters(run) && RobotsBuildFighters(run));
  EXPECT_TRUE(Race7TemperaturePreferenceOn(run));
  EXPECT_TRUE(AlchemyShipsAllowed(run) && ScienceMissionsAllowed(run) && HyperdriveAllowed(run) &&
              ChunnelingAllowed(run) && GloryDeviceAllowed(run) && AntiCloakShipsAllowed(run) &&
              GamblingShipsAllowed(run) && ImperialAssaultAllowed(run) && RamScoopFuelOn(run) &&
              AdvancedRefineryAllowed(run) && BioscannersAllowed(run));

  // A game without minefields says so in the same word.
  TempFolder none;
  GameSpec game;
  game.MinefieldsAllowed = false;
  WriteGameFolder(none.Path, game);
  EXPECT_EQ(GetWord(ReadBytes(none.File("HCONFIG.HST")).data() + 4), 0);
}

// mkgame writes a new game's files in upper case; written again into a folder whose
// files were renamed to lower case (a copy from a tool that writes lower case), each
// file keeps its name and gets the same bytes, and no second spelling appears.
TEST(MkgameNames, AGameWrittenAgainKeepsTheNamesItFinds) {
  TempFolder first, again;
  const ProgramResult made = RunProgram(std::string(OX_BINARY_DIR) + "/mkgame", Quote(first.Path) + " --seed 5");
  ASSERT_EQ(made.Status, 0) << made.Output;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(first.Path)) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(name, Upper(name));
    names.push_back(name);
  }
  for (const std::string& name : names) WriteBytes(again.File(Lower(name)), {0x55});
  const ProgramResult remade = RunProgram(std::string(OX_BINARY_DIR) + "/mkgame", Quote(again.Path) + " --seed 5");
  ASSERT_EQ(remade.Status, 0) << remade.Output;
  size_t count = 0;
  for (const auto& e : std::filesystem::directory_iterator(again.Path)) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(name, Lower(name));
    EXPECT_EQ(ReadBytes(e.path().string()), ReadBytes(first.File(Upper(name)))) << name;
    ++count;
  }
  EXPECT_EQ(count, names.size());
}

}  // namespace
}  // namespace ox::testing
