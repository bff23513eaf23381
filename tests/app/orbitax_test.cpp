// The built add-on on generated game folders: command line, phase cycle, log lines,
// the universe pass and the host files it must leave alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/run_support.h"
#include "core/records.h"
#include "formats/config_block.h"
#include "platform/binfile.h"

namespace ox {
namespace {

using namespace ox::testing;

// A small game: few planets and ships keep the runs quick.
GameSpec SmallGame() {
  GameSpec g;
  g.Seed = 11;
  g.Planets = 60;
  g.Ships = 40;
  g.Minefields = 10;
  g.ActivePlayers = {1, 2, 6};
  g.CommandMessages = false;
  return g;
}

std::string HostLog(const TempFolder& t) { return ReadText(t.File("HOST.LOG")); }

int16_t StateWord(const TempFolder& t) {
  auto b = ReadBytes(t.File("ORBITAX.TMP"));
  return b.size() >= 2 ? GetWord(b.data()) : -1;
}

TEST(PhaseCycle, StateFileCountsOnePhasePerRunAndStartsOver) {
  TempFolder t;
  WriteGameFolder(t.Path, SmallGame());
  struct Step {
    int Phase;
    bool StateFileAfter;
  };
  const Step steps[] = {{1, true}, {2, true}, {3, false}, {1, true}};
  for (const auto& s : steps) {
    const auto r = RunOrbitaxOn(t.Path);
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(r.Output.find("< FASE " + std::to_string(s.Phase) + " >"), std::string::npos) << r.Output;
    EXPECT_EQ(std::filesystem::exists(t.File("ORBITAX.TMP")), s.StateFileAfter);
    if (s.StateFileAfter) {
      EXPECT_EQ(StateWord(t), s.Phase);
    }
  }
  const std::string log = HostLog(t);
  EXPECT_EQ(CountOf(log, "<<<<<<< FASE 1 >>>>>>>\r\n"), 2u);
  EXPECT_EQ(CountOf(log, "<<<<<<< FASE 2 >>>>>>>\r\n"), 1u);
  EXPECT_EQ(CountOf(log, "<<<<<<< FASE 3 >>>>>>>\r\n"), 1u);
}

TEST(PhaseCycle, AStateBeyondThreeRunsNoServiceAndCountsOn) {
  TempFolder t;
  WriteGameFolder(t.Path, SmallGame());
  WithEnglishPlayerTexts(t);
  WriteBytes(t.File("ORBITAX.TMP"), {5, 0});
  const auto before = ReadBytes(t.File("PDATA.HST"));
  const auto r = RunOrbitaxOn(t.Path);
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_EQ(StateWord(t), 6);
  EXPECT_NE(HostLog(t).find("<<<<<<< FASE 6 >>>>>>>"), std::string::npos);
  // The error log is restarted only in phase 1.
  EXPECT_FALSE(std::filesystem::exists(t.File("ORBIXERR.LOG")));
  EXPECT_EQ(CountOf(HostLog(t), "Dumping"), 0u);
  (void)before;
}

TEST(PhaseCycle, PhaseOneRestartsTheErrorLog) {
  TempFolder t;
  WriteGameFolder(t.Path, SmallGame());
  WithEnglishPlayerTexts(t);
  WriteBytes(t.File("ORBIXERR.LOG"), {'o', 'l', 'd', '\r', '\n'});
  ASSERT_EQ(RunOrbitaxOn(t.Path).Status, 0);
  const auto lines = CrLfLines(ReadText(t.File("ORBIXERR.LOG")));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "%%%%%%% Orbitax SE 2.00 build 148 - Error Log %%%%%%%");
  EXPECT_EQ(lines[1], std::string(55, '='));
  EXPECT_EQ(lines[2].rfind("Date & Time    : ", 0), 0u);
  EXPECT_EQ(lines[3].rfind("Current Folder : ", 0), 0u);
  EXPECT_EQ(lines[4].rfind("Path Folder    : ", 0), 0u);
}

TEST(CommandLineRuns, HelpShowsTheSwitchesAndTouchesNothing) {
  TempFolder t;
  WriteGameFolder(t.Path, SmallGame());
  const auto before = Snapshot(t.Path);
  for (const char* sw : {"/H", "/?", "/h"}) {
    const auto r = RunOrbitaxOn(t.Path, sw);
    EXPECT_EQ(r.Status, 0);
    EXPECT_NE(r.Output.find(" ORBITAX [/H,/?] [/STEP] path"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("/STEP    - Enable 'Step by step' mode"), std::string::npos);
  }
  EXPECT_EQ(Snapshot(t.Path), before);
}

TEST(CommandLineRuns, AnUpperCaseLinuxPathIsNeitherHelpNorLost) {
  TempFolder t;
  std::filesystem::create_directories(t.File("home/gm/game"));
  WriteGameFolder(t.File("home/gm/game"), SmallGame());
  std::string dos = t.Path + "/HOME/GM/GAME";
  for (char& c : dos) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto r = RunOrbitaxOn(dos + "\\", "/STEP");
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_EQ(r.Output.find("ORBITAX [/H,/?] path"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(t.File("home/gm/game/ORBITAX.TMP")));
  EXPECT_TRUE(std::filesystem::exists(t.File("home/gm/game/ORBITAX.HST")));
}

TEST(CommandLineRuns, NoPathUsesTheCurrentFolder) {
  TempFolder t;
  WriteGameFolder(t.Path, SmallGame());
  const auto r = RunProgram(Orbitax(), "", "", t.Path);
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_TRUE(std::filesystem::exists(t.File("ORBITAX.TMP")));
  EXPECT_NE(HostLog(t).find("<<<<<<< FASE 1 >>>>>>>"), std::string::npos);
}

TEST(HostLogLines, TheHeaderOfARun) {
  TempFolder t;
  WriteGameFolder(t.Path, SmallGame());
  const auto r = RunOrbitaxOn(t.Path);
  ASSERT_EQ(r.Status, 0) << r.Output;
  const auto lines = CrLfLines(HostLog(t));
  auto has = [&](const std::string& prefix) {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(has("%%%%%%%%%%%% Orbitax SE [ 2.00 build 148 ] %%%%%%%%%%%%"));
  EXPECT_TRUE(has("Run : "));
  EXPECT_TRUE(has("HOST detected..."));
  EXPECT_TRUE(has("<<<<<<< FASE 1 >>>>>>>"));
  EXPECT_TRUE(has("ORBITAX.HST not found ! Loading standard values..."));
  EXPECT_TRUE(has("Reading HCONFIG.HST file... "));
  EXPECT_TRUE(has("Reading universe data files... "));
  EXPECT_TRUE(has("Checking for..."));
  EXPECT_TRUE(has("   Dumping command processor's messages..."));
  for (const auto& l : lines) {
    if (l.rfind("Run : ", 0) != 0) continue;
    // Run : 03-14-2000  21:05:11  Free memory :  312456 bytes.
    EXPECT_EQ(l.size() > 44 ? l.substr(8, 1) + l.substr(11, 1) : "", "--") << l;
    EXPECT_EQ(l.substr(16, 2), "  ") << l;
    EXPECT_NE(l.find("  Free memory :  "), std::string::npos) << l;
    EXPECT_EQ(l.substr(l.size() - 7), " bytes.") << l;
  }
  // The screen shows the folder and the phase line with its angle quotes.
  EXPECT_NE(r.Output.find("\u00AB\u00AB\u00AB\u00AB\u00AB\u00AB< FASE 1 >\u00BB\u00BB\u00BB\u00BB\u00BB\u00BB"),
            std::string::npos);
}

TEST(UniversePass, ShowsAMarkForEveryFifteenSlots) {
  struct Case {
    int Host;
    const char* Version;
    size_t Marks;
  };
  const Case cases[] = {{1, "3.22.020", 33}, {3, "3.22.024.003", 66}};
  for (const auto& c : cases) {
    TempFolder t;
    GameSpec g = SmallGame();
    g.HostKind = c.Host;
    g.HostVersion = c.Version;
    g.ShipSlots = c.Host == 3 ? 999 : 500;
    WriteGameFolder(t.Path, g);
    const auto r = RunOrbitaxOn(t.Path);
    ASSERT_EQ(r.Status, 0) << r.Output;
    // The marks follow the universe line (the banner has shading characters of its own).
    const size_t from = r.Output.find("Reading universe data files... ");
    ASSERT_NE(from, std::string::npos) << r.Output;
    EXPECT_EQ(CountOf(r.Output.substr(from), "\u2592"), c.Marks);
  }
}

// Writes an ORBITAX.HST with Allies set as given (and no extended missions, which would
// take over the ships' host missions).
void WriteConfigWithAllies(const TempFolder& t, int allies) {
  ConfigBlock c = ConfigWithoutMissions();
  c.Allies = static_cast<int16_t>(allies);
  WriteBytes(t.File("ORBITAX.HST"), EncodeConfig(c));
}

std::string FriendlyCodeOf(const TempFolder& t, int ship) {
  const auto b = ReadBytes(t.File("SHIP.HST"));
  return std::string(reinterpret_cast<const char*>(b.data()) + 2 + 107 * (ship - 1) + 4, 3);
}

std::vector<int> ShipsWithCode(const TempFolder& t, const std::string& code, int count) {
  std::vector<int> ships;
  for (int n = 1; n <= count; ++n)
    if (FriendlyCodeOf(t, n) == code) ships.push_back(n);
  return ships;
}

TEST(UniversePass, RotatesFfAndEeCodesInPhaseOneWhenAlliesIsOff) {
  TempFolder t;
  const GameSpec g = SmallGame();
  WriteGameFolder(t.Path, g);
  WriteConfigWithAllies(t, 0);
  const auto ff = ShipsWithCode(t, "FF3", g.Ships);
  const auto ee = ShipsWithCode(t, "EE1", g.Ships);
  const auto lower = ShipsWithCode(t, "ff3", g.Ships);
  const auto ffBlank = ShipsWithCode(t, "FF ", g.Ships);
  ASSERT_FALSE(ff.empty());
  ASSERT_FALSE(ee.empty());
  ASSERT_FALSE(lower.empty());
  ASSERT_FALSE(ffBlank.empty());
  // Only the three code bytes of those ships change, nothing else in SHIP.HST or SHIPXY.HST.
  std::vector<uint8_t> expected = ReadBytes(t.File("SHIP.HST"));
  for (const auto* ships : {&ff, &ee, &ffBlank})
    for (int s : *ships) {
      uint8_t* code = expected.data() + 2 + 107 * (s - 1) + 4;
      std::rotate(code, code + 2, code + 3);
    }
  const auto shipXy = ReadBytes(t.File("SHIPXY.HST"));
  ASSERT_EQ(RunOrbitaxOn(t.Path).Status, 0);
  EXPECT_EQ(ReadBytes(t.File("SHIP.HST")), expected);
  EXPECT_EQ(ReadBytes(t.File("SHIPXY.HST")), shipXy);
  for (int s : ff) EXPECT_EQ(FriendlyCodeOf(t, s), "3FF") << s;
  for (int s : ee) EXPECT_EQ(FriendlyCodeOf(t, s), "1EE") << s;
  for (int s : lower) EXPECT_EQ(FriendlyCodeOf(t, s), "ff3") << s;
  // "FF " has "FF" as its first two characters once the trailing blank is gone.
  for (int s : ffBlank) EXPECT_EQ(FriendlyCodeOf(t, s), " FF") << s;
  // Phases 2 and 3 leave the codes alone.
  const auto afterOne = ReadBytes(t.File("SHIP.HST"));
  ASSERT_EQ(RunOrbitaxOn(t.Path).Status, 0);
  ASSERT_EQ(RunOrbitaxOn(t.Path).Status, 0);
  EXPECT_EQ(ReadBytes(t.File("SHIP.HST")), afterOne);
}

TEST(UniversePass, LeavesFriendlyCodesAloneWhenAlliesIsOn) {
  TempFolder t;
  WriteGameFolder(t.Path, SmallGame());
  WriteConfigWithAllies(t, 1);
  const auto before = ReadBytes(t.File("SHIP.HST"));
  ASSERT_EQ(RunOrbitaxOn(t.Path).Status, 0);
  EXPECT_EQ(ReadBytes(t.File("SHIP.HST")), before);
}

// Three phases on a game without command messages, where no service has anything to
// change: every byte of every file comes back as it was, except the repairs the core
// makes on purpose; logs and the message queue only grow at their ends; the add-on adds
// only its own files.
// The game's players must play their own races (no HOST.SRACE race table).
void ExpectATurnChangesOnlyWhatItMeansTo(const TempFolder& t) {
  WithoutHappyStarbasePlanets(t);
  WithoutExtendedMissions(t);
  const auto before = Snapshot(t.Path);
  for (int phase = 1; phase <= 3; ++phase) {
    const auto r = RunOrbitaxOn(t.Path);
    ASSERT_EQ(r.Status, 0) << r.Output;
    EXPECT_NE(r.Output.find("< FASE " + std::to_string(phase) + " >"), std::string::npos) << r.Output;
    if (phase < 3) {
      EXPECT_EQ(StateWord(t), phase);
    }
  }
  const auto after = Snapshot(t.Path);
  std::map<std::string, std::vector<uint8_t>> expected = before;

  // Negative mined tritanium, duranium and molybdenum become 0; neutronium stays.
  std::vector<uint8_t>& pdata = expected.at("PDATA.HST");
  for (int n = 1; n <= 500; ++n) {
    uint8_t* rec = pdata.data() + 2 + 85 * (n - 1);
    for (int off : {17, 21, 25})
      if (GetLong(rec + off) < 0) PutLong(rec + off, 0);
  }
  EXPECT_NE(pdata, before.at("PDATA.HST")) << "the game has no planet to repair";
  // Race-6 starbases repair 10 points, once: only phase 1 does it.
  std::vector<uint8_t>& bdata = expected.at("BDATA.HST");
  for (int n = 1; n <= 500; ++n) {
    uint8_t* rec = bdata.data() + 2 + 156 * (n - 1);
    if (GetWord(rec + 2) == 6) PutWord(rec + 6, static_cast<int16_t>(std::max(0, GetWord(rec + 6) - 10)));
  }
  EXPECT_NE(bdata, before.at("BDATA.HST")) << "the game has no damaged race-6 starbase";

  for (const auto& [name, old] : before) {
    ASSERT_EQ(after.count(name), 1u) << name << " is gone";
    const std::vector<uint8_t>& now = after.at(name);
    if (name == "HOST.LOG" || name == "MESS.TMP") {
      // Appended to, never rewritten.
      ASSERT_GE(now.size(), old.size()) << name;
      EXPECT_TRUE(std::equal(old.begin(), old.end(), now.begin())) << name;
    } else if (name == "MESSPNT.TMP") {
      // The turn's entries stay where they were; new ones point past the turn's texts.
      ASSERT_GE(now.size(), old.size());
      const int16_t oldCount = GetWord(old.data());
      const int16_t newCount = GetWord(now.data());
      ASSERT_GE(newCount, oldCount);
      ASSERT_GE(now.size(), 2 + 8 * static_cast<size_t>(newCount));
      EXPECT_TRUE(std::equal(old.begin() + 2, old.end(), now.begin() + 2));
      for (int k = oldCount + 1; k <= newCount; ++k)
        EXPECT_GT(GetLong(now.data() + 2 + 8 * (k - 1) + 2), static_cast<int32_t>(before.at("MESS.TMP").size())) << k;
    } else {
      EXPECT_EQ(now, expected.at(name)) << name;
    }
  }
  const std::vector<uint8_t> log = after.at("HOST.LOG");
  EXPECT_EQ(std::string(log.end() - 2, log.end()), "\r\n");

  // The add-on's own files, and nothing else new.
  for (const auto& entry : after) {
    const std::string& name = entry.first;
    if (before.count(name)) continue;
    EXPECT_TRUE(name == "OLDORBIX.HST" || name == "REMOTE2.HST" || name == "ORBIXERR.LOG" || name == "XTERNCMD.EXT")
        << "new file " << name;
  }
  EXPECT_EQ(after.count("ORBITAX.TMP"), 0u);
  EXPECT_EQ(after.at("ORBITAX.HST"), EncodeConfig(ConfigWithoutMissions()));
  EXPECT_EQ(after.at("OLDORBIX.HST"), after.at("ORBITAX.HST"));
  EXPECT_EQ(after.at("REMOTE2.HST"), std::vector<uint8_t>(3996, 0));
  // The header of the error log, and once a phase the note that the game has no LANG.PLN
  // (none is created: the built-in English texts take its place).
  const std::vector<std::string> errorLog = CrLfLines(ReadText(t.File("ORBIXERR.LOG")));
  ASSERT_EQ(errorLog.size(), 8u) << ReadText(t.File("ORBIXERR.LOG"));
  for (size_t k = 5; k < 8; ++k) EXPECT_EQ(errorLog[k].rfind("Note: no usable LANG.PLN", 0), 0u) << errorLog[k];
  EXPECT_EQ(after.count("LANG.PLN"), 0u);
}

TEST(HostFiles, ATurnChangesOnlyWhatItMeansTo) {
  TempFolder t;
  WriteGameFolder(t.Path, SmallGame());
  ExpectATurnChangesOnlyWhatItMeansTo(t);
}

// The same on the full sample games of the built mkgame: 500 planets, eleven players, and
// 999 ship slots under HOST999.
TEST(HostFiles, ATurnOnTheSampleGamesChangesOnlyWhatItMeansTo) {
  for (const char* host : {"HOST", "999"}) {
    TempFolder t;
    const auto made =
        RunProgram(std::string(OX_BINARY_DIR) + "/mkgame", Quote(t.Path) + " --no-commands --seed 3 --host " + host);
    ASSERT_EQ(made.Status, 0) << made.Output;
    SCOPED_TRACE(host);
    ExpectATurnChangesOnlyWhatItMeansTo(t);
  }
}

TEST(HostCheck, RefusedHostsStopBeforeAnyFileIsTouched) {
  struct Case {
    int Host;
    const char* Version;
    const char* Says;
  };
  const Case cases[] = {
      {1, "3.22.011", "Incompatible HOST version detected ( "},
      {3, "3.22.024.002", "Incompatible HOST999 version detected ( "},
      {10, "4.1a", "A PHOST version has been detected ( "},
  };
  for (const auto& c : cases) {
    TempFolder t;
    GameSpec g = SmallGame();
    g.HostKind = c.Host;
    g.HostVersion = c.Version;
    WriteGameFolder(t.Path, g);
    WriteBytes(t.File("ORBITAX.TMP"), {1, 0});
    const auto before = Snapshot(t.Path);
    const auto r = RunOrbitaxOn(t.Path);
    EXPECT_NE(r.Status, 0);
    EXPECT_NE(r.Output.find("Orbitax SE failed to run."), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find(c.Says), std::string::npos) << r.Output;
    EXPECT_EQ(Snapshot(t.Path), before) << c.Version;
  }
}

TEST(HostCheck, AMissingHostLogIsAnUnknownHost) {
  TempFolder t;
  WriteGameFolder(t.Path, SmallGame());
  std::filesystem::remove(t.File("HOST.LOG"));
  const auto r = RunOrbitaxOn(t.Path);
  EXPECT_NE(r.Status, 0);
  EXPECT_NE(r.Output.find("Unknow Host Program detected."), std::string::npos) << r.Output;
  EXPECT_FALSE(std::filesystem::exists(t.File("ORBITAX.TMP")));
}

TEST(RemoteFile, AnOldRemoteFileIsConvertedOnce) {
  TempFolder t;
  WriteGameFolder(t.Path, SmallGame());
  std::vector<uint8_t> old(2000, 0);
  PutWord(old.data() + 2 * 4, 3);         // ship 5 controlled by player 3
  PutWord(old.data() + 1000 + 2 * 4, 1);  // and its original owner 1
  PutWord(old.data() + 2 * 499, 7);       // ship 500
  WriteBytes(t.File("REMOTE.HST"), old);
  ASSERT_EQ(RunOrbitaxOn(t.Path).Status, 0);
  EXPECT_FALSE(std::filesystem::exists(t.File("REMOTE.HST")));
  const auto r2 = ReadBytes(t.File("REMOTE2.HST"));
  ASSERT_EQ(r2.size(), 3996u);
  EXPECT_EQ(GetWord(r2.data() + 2 * 4), 3);
  EXPECT_EQ(GetWord(r2.data() + 1998 + 2 * 4), 1);
  EXPECT_EQ(GetWord(r2.data() + 2 * 499), 7);
  EXPECT_EQ(GetWord(r2.data() + 2 * 500), 0);
}

}  // namespace
}  // namespace ox

namespace ox {
namespace {

using namespace ox::testing;

// Truncated, missing and malformed host files: every run ends normally.
TEST(BadInput, DamagedHostFilesGiveADefinedOutcome) {
  struct Damage {
    const char* Name;
    std::vector<uint8_t> Bytes;  // empty with Remove set: the file is deleted
    bool Remove;
  };
  // A count of 300 messages with only one entry, positions past MESS.TMP, a negative length.
  std::vector<uint8_t> index = {44, 1, 3, 0, 0xFF, 0xFF, 0, 0, 50, 0};
  const Damage cases[] = {
      {"PDATA.HST", std::vector<uint8_t>(100, 0xFF), false},
      {"SHIP.HST", {}, true},
      {"GEN.HST", {1, 2, 3}, false},
      {"HCONFIG.HST", {1, 0, 1}, false},
      {"BDATA.HST", {}, true},
      {"XYPLAN.HST", std::vector<uint8_t>(7, 0x80), false},
      {"GREY.HST", {}, true},
      {"MESSPNT.TMP", index, false},
      {"MESS.TMP", {}, true},
      {"ORBITAX.HST", {'1', '.', '9', 0xFF}, false},
      {"ORBITAX.PLN", std::vector<uint8_t>(50, 0x7F), false},
  };
  for (const auto& c : cases) {
    TempFolder t;
    GameSpec g;
    g.Seed = 5;
    g.Planets = 30;
    g.Ships = 20;
    g.ActivePlayers = {2, 3};
    WriteGameFolder(t.Path, g);
    if (c.Remove)
      std::filesystem::remove(t.File(c.Name));
    else
      WriteBytes(t.File(c.Name), c.Bytes);
    // Every phase runs and is recorded; it says so with 1 exactly when it logged errors.
    for (int phase = 1; phase <= 3; ++phase) {
      const auto r = RunOrbitaxOn(t.Path);
      const bool errors = r.Output.find("errors detected.") != std::string::npos;
      EXPECT_EQ(r.Status, errors ? kExitErrorsLogged : kExitClean) << c.Name << " phase " << phase << "\n" << r.Output;
      EXPECT_EQ(std::filesystem::exists(t.File("ORBITAX.TMP")), phase < 3) << c.Name << " phase " << phase;
    }
  }
}

TEST(BadInput, AHostLogWithShortLinesIsRefusedNotCrashed) {
  for (const char* head : {"", "H\r\n", "Host\r\nx\r\nHOST\r\n", "\xFF\xFE\r\n\r\nSRACE 3\r\n"}) {
    TempFolder t;
    GameSpec g;
    g.Planets = 10;
    g.Ships = 5;
    WriteGameFolder(t.Path, g);
    const std::string h = head;
    WriteBytes(t.File("HOST.LOG"), std::vector<uint8_t>(h.begin(), h.end()));
    const auto r = RunOrbitaxOn(t.Path);
    EXPECT_EQ(r.Status, kExitRefused) << r.Output;
    EXPECT_NE(r.Output.find("Orbitax SE failed to run."), std::string::npos) << r.Output;
  }
}

TEST(BadInput, AFaultWhileLoadingStopsThePhaseAndSaysWhy) {
  TempFolder t;
  GameSpec g;
  g.Planets = 10;
  g.Ships = 5;
  WriteGameFolder(t.Path, g);
  // A folder where the configuration file should be: it cannot be written.
  std::filesystem::create_directories(t.File("ORBITAX.HST"));
  const auto r = RunOrbitaxOn(t.Path);
  EXPECT_EQ(r.Status, kExitStopped) << r.Output;
  EXPECT_NE(r.Output.find("Error 75 in "), std::string::npos) << r.Output;
  EXPECT_FALSE(std::filesystem::exists(t.File("ORBITAX.TMP")));
  EXPECT_NE(ReadText(t.File("ORBIXERR.LOG")).find("Error 75 in "), std::string::npos);
}

TEST(BadInput, AStateFileThatCannotBeWrittenEndsTheRunWithItsErrorLine) {
  TempFolder t;
  GameSpec g;
  g.Planets = 10;
  g.Ships = 5;
  WriteGameFolder(t.Path, g);
  // A folder where the phase is to be kept: every run is phase 1 and cannot record it.
  std::filesystem::create_directories(t.File("ORBITAX.TMP"));
  for (int run = 1; run <= 2; ++run) {
    const auto r = RunOrbitaxOn(t.Path);
    EXPECT_EQ(r.Status, kExitStopped) << r.Output;
    EXPECT_NE(r.Output.find("< FASE 1 >"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("Orbitax SE failed to run."), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("Error 75 in "), std::string::npos) << r.Output;
    EXPECT_NE(ReadText(t.File("ORBIXERR.LOG")).find("Error 75 in "), std::string::npos);
  }
}

}  // namespace
}  // namespace ox

namespace ox {
namespace {

using namespace ox::testing;

// Counts the queued messages that begin with header and contain title, per recipient.
std::map<int, int> ReportsFor(const std::string& folder, const std::string& title) {
  std::map<int, int> count;
  for (const auto& m : ReadQueueMessages(folder))
    if (m.Text.find(title) != std::string::npos) ++count[m.Recipient];
  return count;
}

TEST(PhaseThree, SendsTheTurnReportsToTakingPartPlayersUnderTheirSwitches) {
  struct Case {
    bool SwitchesOn;
    int Turn;
  };
  for (const Case c : {Case{true, 12}, Case{true, 0}, Case{false, 12}}) {
    TempFolder t;
    GameSpec g;
    g.Seed = 21;
    g.Planets = 40;
    g.Ships = 30;
    g.ActivePlayers = {2, 5, 9};
    g.Turn = c.Turn;
    g.CommandMessages = false;
    g.PlayerMessages = false;
    WriteGameFolder(t.Path, g);
    WithoutHappyStarbasePlanets(t);
    std::filesystem::copy_file(std::string(OX_BINARY_DIR) + "/data/LANG.PLN", t.File("LANG.PLN"));
    ConfigBlock config = ConfigWithoutMissions();
    const int16_t on = c.SwitchesOn ? 1 : 0;
    config.AlternativeScore = config.AlliancesMessage = config.StarfleetSummaryMessage = config.BuildQueueMessage = on;
    WriteBytes(t.File("ORBITAX.HST"), EncodeConfig(config));
    for (int phase = 1; phase <= 2; ++phase) ASSERT_EQ(RunOrbitaxOn(t.Path).Status, 0);
    EXPECT_TRUE(ReadQueueMessages(t.Path).empty());
    const auto r = RunOrbitaxOn(t.Path);
    ASSERT_EQ(r.Status, 0) << r.Output;
    const std::map<int, int> each = {{2, 1}, {5, 1}, {9, 1}};
    const std::map<int, int> none;
    EXPECT_EQ(ReportsFor(t.Path, "<<< Orbitax SE Scores >>>"), c.SwitchesOn ? each : none);
    EXPECT_EQ(ReportsFor(t.Path, "<<< Alliance Report >>>"), c.SwitchesOn ? each : none);
    // The build queue report goes out only when no ship slot is free: here it is only looked for.
    EXPECT_EQ(ReportsFor(t.Path, "<< Build Queque Report >>"), none);
    EXPECT_EQ(CountOf(r.Output, "   Sending Build Queque messages..."), c.SwitchesOn && c.Turn > 0 ? 1u : 0u);
    EXPECT_EQ(ReportsFor(t.Path, " N#     Hull type"), c.SwitchesOn ? each : none);
    EXPECT_EQ(CountOf(r.Output, "   Figuring new scores..."), c.SwitchesOn ? 1u : 0u) << r.Output;
    EXPECT_EQ(CountOf(r.Output, "   Sending Starfleet Summary messages..."), c.SwitchesOn ? 1u : 0u);
  }
}

}  // namespace
}  // namespace ox

namespace ox {
namespace {

using namespace ox::testing;

TEST(PhaseThree, ExplorationMapsAndRemoteShipsRunWhenSwitchedOn) {
  for (const bool on : {true, false}) {
    TempFolder t;
    GameSpec g;
    g.Seed = 33;
    g.Planets = 50;
    g.Ships = 40;
    g.ActivePlayers = {1, 3, 11};
    g.CommandMessages = false;
    g.PlayerMessages = false;
    WriteGameFolder(t.Path, g);
    WithoutHappyStarbasePlanets(t);
    std::filesystem::copy_file(std::string(OX_BINARY_DIR) + "/data/LANG.PLN", t.File("LANG.PLN"));
    ConfigBlock config = NewConfig();
    config.ExplorationMaps = config.RemoteShipControl = on ? 1 : 0;
    WriteBytes(t.File("ORBITAX.HST"), EncodeConfig(config));
    // Ship 1 (player 1) was granted to player 3, his ally, last turn.
    std::vector<uint8_t> grey = ReadBytes(t.File("GREY.HST"));
    PutWord(grey.data() + 1822, 1 << 2);
    PutWord(grey.data() + 1822 + 2 * 2, 1 << 0);
    WriteBytes(t.File("GREY.HST"), grey);
    std::vector<uint8_t> remote(3996, 0);
    PutWord(remote.data(), 1);
    PutWord(remote.data() + 1998, 3);
    WriteBytes(t.File("REMOTE2.HST"), remote);
    for (int phase = 1; phase <= 3; ++phase) ASSERT_EQ(RunOrbitaxOn(t.Path).Status, 0);
    for (const char* map : {"XYPLAN1.DAT", "XYPLAN3.DAT", "XYPLAN11.DAT"})
      EXPECT_EQ(std::filesystem::exists(t.File(map)), on) << map;
    EXPECT_FALSE(std::filesystem::exists(t.File("XYPLAN2.DAT")));
    EXPECT_EQ(std::filesystem::exists(t.File("OXEXPMAP.HST")), on);
    EXPECT_EQ(ReportsFor(t.Path, "<<< Remote Ships >>>").empty(), !on);
    EXPECT_EQ(ReadText(t.File("ORBIXERR.LOG")).find("\r\nError "), std::string::npos)
        << ReadText(t.File("ORBIXERR.LOG"));
  }
}

}  // namespace
}  // namespace ox

namespace ox {
namespace {

using namespace ox::testing;

// The host's mine laying of a ship is taken over in phase 1: the ship comes out with the
// extended mine-laying mission, its torpedoes are in a new minefield of its owner, and
// the owner has the minefield report.
TEST(PhaseOne, TheMissionPassesTakeOverHostMineLaying) {
  for (const bool missionsOn : {true, false}) {
    TempFolder t;
    GameSpec g;
    g.Seed = 8;
    g.Planets = 20;
    g.Ships = 4;
    g.Minefields = 0;
    g.ActivePlayers = {4};
    g.CommandMessages = false;
    g.PlayerMessages = false;
    WriteGameFolder(t.Path, g);
    WithoutHappyStarbasePlanets(t);
    std::filesystem::copy_file(std::string(OX_BINARY_DIR) + "/data/LANG.PLN", t.File("LANG.PLN"));
    ConfigBlock config = NewConfig();
    config.ExtendedMissions = missionsOn ? 1 : 0;
    WriteBytes(t.File("ORBITAX.HST"), EncodeConfig(config));
    // Ship 1: host mission 3 (lay mines), 20 torpedoes of type 5 in two launchers.
    std::vector<uint8_t> ships = ReadBytes(t.File("SHIP.HST"));
    uint8_t* s = ships.data() + 2;
    std::copy_n("abc", 3, s + 4);
    PutWord(s + 27, 5);   // torpedo type
    PutWord(s + 29, 20);  // torpedoes
    PutWord(s + 31, 2);   // launchers
    PutWord(s + 33, 3);   // the host's mine-laying mission
    WriteBytes(t.File("SHIP.HST"), ships);
    const auto r = RunOrbitaxOn(t.Path);
    ASSERT_EQ(r.Status, 0) << r.Output;
    const std::vector<uint8_t> after = ReadBytes(t.File("SHIP.HST"));
    const std::vector<uint8_t> mines = ReadBytes(t.File("MINES.HST"));
    const uint8_t* field = mines.data();
    if (missionsOn) {
      EXPECT_NE(r.Output.find("   Extended missions (1/6): prioritary missions..."), std::string::npos);
      EXPECT_EQ(GetWord(after.data() + 2 + 33), config.ExtendedMissionsStartAt + 1);
      EXPECT_EQ(GetWord(after.data() + 2 + 29), 0);  // every torpedo laid
      EXPECT_EQ(GetWord(field + 4), 4);              // a field of the ship's owner
      EXPECT_EQ(GetLong(field + 6), 20 * 5 * 5);     // units: torpedoes times type squared
      EXPECT_EQ(GetWord(field), GetWord(s + 13));
      EXPECT_EQ(GetWord(field + 2), GetWord(s + 15));
      bool reported = false;
      for (const auto& m : ReadQueueMessages(t.Path))
        reported = reported || (m.Recipient == 4 && m.Text.rfind("(-m0001)", 0) == 0);
      EXPECT_TRUE(reported);
    } else {
      EXPECT_EQ(r.Output.find("Extended missions"), std::string::npos);
      EXPECT_EQ(after, ships);
      EXPECT_EQ(GetWord(field + 4), 0);
    }
  }
}

}  // namespace
}  // namespace ox
