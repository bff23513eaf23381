// The built add-on as a Linux tool on real folders: refusals and exit statuses, the two
// output streams, the built-in player texts, the terminal (colours, the background, keys)
// and stop signals.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/run_support.h"
#include "core/log.h"
#include "formats/config_block.h"
#include "support/process.h"

namespace ox {
namespace {

using namespace ox::testing;

GameSpec LittleGame() {
  GameSpec g;
  g.Seed = 21;
  g.Planets = 40;
  g.Ships = 30;
  g.Minefields = 6;
  g.ActivePlayers = {1, 3};
  g.CommandMessages = false;
  return g;
}

// A game whose run logs one error: the host's message count is negative.
void WithABrokenQueue(const TempFolder& t) {
  WriteBytes(t.File("MESSPNT.TMP"), {0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00});
  WriteBytes(t.File("MESS.TMP"), {0x55, 0x76, 0x79});
}

Launch OrbitaxLaunch(const std::vector<std::string>& args) {
  Launch l;
  l.Args = {Orbitax()};
  l.Args.insert(l.Args.end(), args.begin(), args.end());
  return l;
}

// A little game with the players' command messages and the English texts, in t: the
// launch of "orbitax /STEP" on it, whose prompt asks about each command.
Launch StepRunLaunch(const TempFolder& t) {
  GameSpec g = LittleGame();
  g.CommandMessages = true;
  WriteGameFolder(t.Path, g);
  WithEnglishPlayerTexts(t);
  return OrbitaxLaunch({"/STEP", t.Path});
}

size_t Count(const std::string& s, const std::string& what) { return CountOf(s, what); }

TEST(Refusals, AFolderThatIsNoGameFolderIsRefusedAndNothingIsWritten) {
  TempFolder t;
  WriteBytes(t.File("notes.txt"), {'h', 'i'});
  std::filesystem::create_directories(t.File("empty"));
  std::filesystem::create_directories(t.File("pictures"));
  WriteBytes(t.File("pictures/HOST.LOGO"), {1});
  struct Case {
    std::string Folder;
    std::string Says;
  };
  const Case cases[] = {
      {t.File("nope"), "orbitax: " + t.File("nope") + ": no such folder\n"},
      {t.File("nope") + "/", "orbitax: " + t.File("nope") + "/: no such folder\n"},
      {t.File("notes.txt"), "orbitax: " + t.File("notes.txt") + ": not a folder\n"},
      {t.File("empty"), "orbitax: " + t.File("empty") + ": not a game folder (it holds neither HOST.LOG nor"},
      {t.File("pictures"), "orbitax: " + t.File("pictures") + ": not a game folder"},
  };
  const auto before = Snapshot(t.Path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Folder);
    for (const char* step : {"", "/STEP"}) {
      Launch l = OrbitaxLaunch({c.Folder});
      if (*step) l.Args.insert(l.Args.begin() + 1, step);
      const RunResult r = RunApart(l);
      EXPECT_EQ(r.Status, kExitRefused);
      EXPECT_EQ(r.Err.rfind(c.Says, 0), 0u) << r.Err;
      EXPECT_EQ(r.Out, "");
    }
  }
  // The current folder is checked the same way.
  Launch here = OrbitaxLaunch({});
  here.WorkingFolder = t.File("empty");
  const RunResult r = RunApart(here);
  EXPECT_EQ(r.Status, kExitRefused);
  EXPECT_NE(r.Err.find(": not a game folder"), std::string::npos) << r.Err;
  EXPECT_EQ(Snapshot(t.Path), before);
  EXPECT_TRUE(std::filesystem::is_empty(t.File("empty")));
  EXPECT_FALSE(std::filesystem::exists(t.File("nope")));
}

TEST(Refusals, ARefusedHostSaysWhereAndExitsWithTheRefusalStatus) {
  TempFolder t;
  GameSpec g = LittleGame();
  g.HostKind = 10;
  g.HostVersion = "4.1a";
  WriteGameFolder(t.Path, g);
  const auto before = Snapshot(t.Path);
  const RunResult r = RunApart(OrbitaxLaunch({t.Path}));
  EXPECT_EQ(r.Status, kExitRefused);
  EXPECT_NE(r.Err.find("A PHOST version has been detected ( "), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("Game folder: " + t.Path + "/"), std::string::npos) << r.Err;
  // Nobody can press a key on a pipe, so nobody is asked to.
  EXPECT_EQ(r.Err.find("Press a key"), std::string::npos) << r.Err;
  EXPECT_EQ(Snapshot(t.Path), before);
}

TEST(CommandLineUse, BadUsageHelpAndVersion) {
  TempFolder t;
  WriteGameFolder(t.Path, LittleGame());
  const auto before = Snapshot(t.Path);
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Out;  // what standard output holds
    std::string Err;  // what standard error holds
  };
  const Case cases[] = {
      {{"--bogus", t.Path}, kExitUsage, "", "orbitax: unknown option '--bogus'\nTry 'orbitax --help'.\n"},
      {{"-x"}, kExitUsage, "", "orbitax: unknown option '-x'"},
      {{t.Path, t.Path}, kExitUsage, "", "orbitax: one game folder at most, not 2"},
      {{"--help"}, kExitClean, " ORBITAX [/H,/?] [/STEP] path", ""},
      {{t.Path, "--help"}, kExitClean, "/STEP    - Enable 'Step by step' mode", ""},
      {{"/h"}, kExitClean, "--version - The version and the licence", ""},
      {{"--version"},
       kExitClean,
       "orbitax (Orbitax SE) 2.00.148\nOrbitax SE [ 2.00 build 148 ]\nReleased under the MIT",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args[0]);
    Launch l = OrbitaxLaunch(c.Args);
    l.WorkingFolder = t.Path;
    const RunResult r = RunApart(l);
    EXPECT_EQ(r.Status, c.Status);
    if (c.Out.empty()) {
      EXPECT_EQ(r.Out, "");
    } else {
      EXPECT_NE(r.Out.find(c.Out), std::string::npos) << r.Out;
    }
    if (c.Err.empty()) {
      EXPECT_EQ(r.Err, "");
    } else {
      EXPECT_EQ(r.Err.rfind(c.Err, 0), 0u) << r.Err;
    }
  }
  EXPECT_EQ(Snapshot(t.Path), before);
}

TEST(ExitStatus, CleanAndWithLoggedErrorsProgressAndDiagnosticsApart) {
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "an error is logged" : "clean");
    TempFolder t;
    std::filesystem::create_directories(t.File("home/gm/game"));
    const std::string game = t.File("home/gm/game");
    WriteGameFolder(game, LittleGame());
    WriteBytes(game + "/LANG.PLN", ReadBytes(std::string(OX_BINARY_DIR) + "/data/LANG.PLN"));
    if (broken) {
      WriteBytes(game + "/MESSPNT.TMP", {0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00});
      WriteBytes(game + "/MESS.TMP", {0x55, 0x76, 0x79});
    }
    // The folder given DOS-style, as a host script may pass it.
    std::string dos = game;
    for (char& c : dos) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const RunResult r = RunApart(OrbitaxLaunch({dos + "\\"}));
    EXPECT_EQ(r.Status, broken ? kExitErrorsLogged : kExitClean);
    // Progress on standard output, with the folder's real name.
    EXPECT_NE(r.Out.find("< FASE 1 >"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find(game + "/\n"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("Errors in"), std::string::npos) << r.Out;
    // No carriage returns and no waiting on a pipe.
    EXPECT_EQ(r.Out.find('\r'), std::string::npos);
    EXPECT_EQ(r.Err.find('\r'), std::string::npos);
    EXPECT_EQ((r.Out + r.Err).find("Press a key"), std::string::npos);
    EXPECT_EQ(std::filesystem::exists(game + "/ORBITAX.TMP"), true);
    if (!broken) {
      EXPECT_EQ(r.Err, "");
      continue;
    }
    // The error with its cause, and the summary naming the real path of the error log.
    const std::string line = "Error 75 in [COMMAND PROCESSOR] Message 0";
    EXPECT_NE(r.Err.find(line + " (negative message count -1 in MESSPNT.TMP)\n"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(" errors detected.\n Details in " + game + "/ORBIXERR.LOG .\n"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("When something goes wrong"), std::string::npos) << r.Err;
    // ORBIXERR.LOG keeps its own line; HOST.LOG has the cause and the real path too.
    const std::string errorLog = ReadText(game + "/ORBIXERR.LOG");
    EXPECT_NE(errorLog.find("\r\n" + line + "\r\n"), std::string::npos) << errorLog;
    const std::string hostLog = ReadText(game + "/HOST.LOG");
    EXPECT_NE(hostLog.find(line + " (negative message count -1 in MESSPNT.TMP)\r\n"), std::string::npos);
    EXPECT_NE(hostLog.find(" Details in " + game + "/ORBIXERR.LOG .\r\n"), std::string::npos) << hostLog;
  }
}

// Without LANG.PLN, or with an empty one, the players still get English messages, and the
// game master is told once a run: on the screen, in HOST.LOG and in ORBIXERR.LOG.
TEST(PlayerTexts, AGameWithoutLangPlnGetsTheBuiltInEnglishTexts) {
  for (const bool emptyFile : {false, true}) {
    SCOPED_TRACE(emptyFile ? "an empty LANG.PLN" : "no LANG.PLN");
    TempFolder t;
    WriteGameFolder(t.Path, LittleGame());
    ConfigBlock c = ConfigWithoutMissions();
    c.StarfleetSummaryMessage = 1;
    c.AlternativeScore = 1;
    WriteBytes(t.File("ORBITAX.HST"), EncodeConfig(c));
    if (emptyFile) WriteBytes(t.File("LANG.PLN"), {});
    std::string screen;
    for (int phase = 1; phase <= 3; ++phase) {
      const RunResult r = RunApart(OrbitaxLaunch({t.Path}));
      ASSERT_EQ(r.Status, kExitClean) << r.Err;
      EXPECT_EQ(Count(r.Err, "Note: no usable LANG.PLN (missing or empty) in " + t.Path + "/"), 1u) << r.Err;
      screen += r.Out;
    }
    EXPECT_EQ(screen.find("Language"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Game folder: " + t.Path + "/"), std::string::npos);
    EXPECT_EQ(Count(ReadText(t.File("HOST.LOG")), "Note: no usable LANG.PLN"), 3u);
    EXPECT_EQ(Count(ReadText(t.File("ORBIXERR.LOG")), "Note: no usable LANG.PLN"), 3u);
    size_t summaries = 0;
    for (const QueuedMessage& m : ReadQueueMessages(t.Path)) {
      EXPECT_EQ(m.Text.find("Language"), std::string::npos) << m.Text;
      if (m.Text.find("<<< Starfleet Summary >>>") != std::string::npos) ++summaries;
    }
    EXPECT_EQ(summaries, 2u);
    EXPECT_EQ(std::filesystem::exists(t.File("LANG.PLN")), emptyFile);
  }
  // A LANG.PLN of the game master's own is used as it is, and nothing is said.
  TempFolder t;
  WriteGameFolder(t.Path, LittleGame());
  WriteBytes(t.File("LANG.PLN"), {1});
  const RunResult r = RunApart(OrbitaxLaunch({t.Path}));
  EXPECT_EQ(r.Status, kExitClean);
  EXPECT_EQ(r.Err, "");
  EXPECT_NE(r.Out.find("Language Pointer Error:  5"), std::string::npos) << r.Out;
}

// /STEP answers on a pipe: the prompt shows the keys, a stop signal while it waits ends
// the phase at the next boundary without recording it.
TEST(StopSignals, AStopWhileTheStepPromptWaitsEndsThePhaseUnrecorded) {
  struct Case {
    int Signal;
    const char* Name;
  };
  for (const Case& c : {Case{SIGINT, "SIGINT"}, Case{SIGTERM, "SIGTERM"}}) {
    SCOPED_TRACE(c.Name);
    TempFolder t;
    Launch l = StepRunLaunch(t);
    l.CloseInput = false;
    Running running;
    Start(running, l);
    ASSERT_TRUE(WaitForOutput(running, "Execute? (Yes, No, All) [Y/N/A, Enter = Y] "));
    ::kill(running.Pid, c.Signal);
    const RunResult r = Finish(running);
    EXPECT_EQ(r.Status, kExitInterrupted + c.Signal);
    const std::string says = "orbitax: stopped by " + std::string(c.Name) + " during phase 1 in " + t.Path +
                             "/; the phase is not recorded. The next run restores the folder and runs the phase again.";
    EXPECT_NE(r.Err.find(says + "\n"), std::string::npos) << r.Err;
    EXPECT_NE(ReadText(t.File("HOST.LOG")).find(says + "\r\n"), std::string::npos);
    // Stopped before the phase was recorded and before the commands were withdrawn.
    EXPECT_FALSE(std::filesystem::exists(t.File("ORBITAX.TMP")));
    EXPECT_EQ(r.Out.find("Dumping command processor's messages"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("errors detected"), std::string::npos);
  }
}

// On a terminal: colours unless NO_COLOR or TERM=dumb; in the background (orbitax DIR &)
// it is no terminal at all: it neither sets terminal modes nor waits for keys.
TEST(Terminal, ColoursBackgroundAndKeys) {
  TempFolder t;
  WriteGameFolder(t.Path, LittleGame());
  WithEnglishPlayerTexts(t);
  WithABrokenQueue(t);
  auto run = [&](std::vector<std::string> env, bool background) {
    std::filesystem::remove(t.File("ORBITAX.TMP"));
    WithABrokenQueue(t);
    Launch l = OrbitaxLaunch({t.Path});
    l.Environment = std::move(env);
    return RunOnTerminal(l, background, " ", "Press a key or wait 5 seconds...");
  };
  const RunResult coloured = run({"TERM=xterm", "NO_COLOR"}, false);
  EXPECT_EQ(coloured.Status, kExitErrorsLogged) << coloured.Out;
  EXPECT_NE(coloured.Out.find("\x1b["), std::string::npos);
  EXPECT_NE(coloured.Out.find("Press a key or wait 5 seconds..."), std::string::npos);
  for (const std::vector<std::string>& plain :
       {std::vector<std::string>{"TERM=xterm", "NO_COLOR=1"}, std::vector<std::string>{"TERM=dumb", "NO_COLOR"}}) {
    SCOPED_TRACE(plain[0] + " " + plain[1]);
    const RunResult r = run(plain, false);
    EXPECT_EQ(r.Status, kExitErrorsLogged) << r.Out;
    EXPECT_NE(r.Out.find("< FASE 1 >"), std::string::npos);
    EXPECT_EQ(r.Out.find('\x1b'), std::string::npos) << r.Out;
  }
  const RunResult background = run({"TERM=xterm", "NO_COLOR"}, true);
  EXPECT_FALSE(background.Stopped) << background.Out;
  EXPECT_EQ(background.Status, kExitErrorsLogged) << background.Out;
  EXPECT_NE(background.Out.find(" 1 errors detected."), std::string::npos) << background.Out;
  EXPECT_EQ(background.Out.find("Press a key"), std::string::npos) << background.Out;
  EXPECT_EQ(background.Out.find('\x1b'), std::string::npos) << background.Out;
}

TEST(Terminal, StepAnswersTypedInLowerCase) {
  TempFolder t;
  Launch l = StepRunLaunch(t);
  l.Environment = {"TERM=xterm"};
  const RunResult r = RunOnTerminal(l, false, "a", "Execute? (Yes, No, All) [Y/N/A, Enter = Y] ");
  EXPECT_FALSE(r.Stopped);
  EXPECT_EQ(r.Status, kExitClean) << r.Out;
  // One question; "a" is All: every later command runs unasked and the phase completes.
  EXPECT_EQ(Count(r.Out, "Execute? (Yes, No, All)"), 1u) << r.Out;
  EXPECT_NE(ReadText(t.File("HOST.LOG")).find("Execute? (Yes, No, All) ...A\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(t.File("ORBITAX.TMP")));
}

}  // namespace
}  // namespace ox
