#include "driver/driver.h"

#include "commands/command_scan.h"
#include "core/config.h"
#include "core/host.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/remote_control.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "core/universe.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "missions/dispatcher.h"
#include "reports/alliance_report.h"
#include "reports/fleet_reports.h"
#include "reports/score_report.h"
#include "services/exploration_maps.h"
#include "services/natives.h"
#include "services/remote_ships.h"
#include "core/host_config.h"
#include "platform/binfile.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "platform/keys.h"
#include "platform/textfile.h"

namespace ox {
namespace {

constexpr const char* kPercentRun = "%%%%%%%%%%%% ";
constexpr const char* kPercentRunEnd = " %%%%%%%%%%%%";

void ShowHelp(RunState& run) {
  ConsoleClear();
  Banner(kBannerText, kWhite, kBlue);
  ConsoleColour(kYellow);
  ConsolePrintLine(kCreditLine);
  ConsolePrint(ConsoleText(run, 11));
  ConsoleColour(kLightGrey);
  ConsolePrint(" ORBITAX [/H,/?] path");
  ConsolePrint(ConsoleText(run, 35));
  ConsoleColour(kLightGrey);
  ConsoleFlush();
}

void PrintHeader(RunState& run) {
  Banner(kBannerText, kWhite, kBlue);
  ConsoleColour(kYellow);
  ConsolePrintLine(kCreditLine);
  ConsolePrint(ConsoleText(run, 11));
  ConsoleColour(kLightGrey);
  const std::string freeMemory = SignedText(FreeMemoryBytes());
  ConsolePrintLine("Run-time error trap is active. ( " + PlayerText(run, 12) + freeMemory + " bytes.)");
  LogLine(run, "");
  LogLine(run, kPercentRun + std::string(kBannerText) + kPercentRunEnd, 0);
  LogLine(run, ConsoleText(run, 14), 0);
  LogLine(run, ConsoleText(run, 15) + DateText() + "  " + TimeText() + ConsoleText(run, 16) + freeMemory + " bytes.",
          0);
  ConsoleColour(kLightCyan);
  LogLine(run, ConsoleText(run, 16 + run.Host.HostKind));
  ConsoleColour(kLightGrey);
  LogLine(run, "");
  if (run.GameFolder.empty())
    ConsolePrintLine(PlayerText(run, 4));
  else
    ConsolePrintLine(PlayerText(run, 5) + run.GameFolder);
  LogLine(run, "");
  ConsoleColour(kLightGreen);
  ConsolePrintLine(std::string(6, '\xAE') + "< FASE" + SignedText(run.Phase) + " >" + std::string(6, '\xAF'));
  LogLine(run, "<<<<<<< FASE" + SignedText(run.Phase) + " >>>>>>>", 0);
  ConsoleColour(kLightGrey);
}

void RunPhaseOne(RunState& run) {
  // The turn's messages are those the host left; what the commands queue is not scanned.
  const int hostMessages = QueuedMessageCount(run);
  for (int step = 1; step <= 5; ++step) RunCommandStep(run, step, hostMessages);
  RemoteShips(run, 1);  // the ships lent last turn go back to their owners
  if (HappyStarbasePlanetsOn(run)) HappyStarbasePlanets(run);
  BaseSelfRepair(run);
  const bool missions = run.Config.ExtendedMissions > 0;
  for (int step = 6; step <= 8; ++step) RunCommandStep(run, step, hostMessages);
  if (missions)
    for (int pass = 1; pass <= 3; ++pass) RunMissionPass(run, pass);
  RunCommandStep(run, 9, hostMessages);
  if (missions) RunMissionPass(run, 4);  // ships scoop mines
  RunCommandStep(run, 10, hostMessages);
  if (missions) RunMissionPass(run, 5);  // ships sweep mines
  // The clean-up is a fault boundary of its own: an index it cannot compact (the host's
  // count is negative) stays as it is, is logged as message 0 of the command processor,
  // and the rest of the phase still runs.
  try {
    DumpCommandMessages(run);
  } catch (const Fault& fault) {
    ReportError(run, kErrorCommandMessage, fault.Code, 0, 0, 0);
  }
  if (run.Config.HelpFromNatives != 0) GiveNativeHelp(run);
  SaveAlliances(run);
}

// Phase 3: the end-of-turn services and reports, each under its switch. Every report
// is its own fault boundary.
void RunPhaseThree(RunState& run) {
  const ConfigBlock& c = run.Config;
  if (c.NativesJoinColonists > 0) JoinNativesToColonists(run);
  if (c.StarfleetSummaryMessage > 0) SendStarfleetSummary(run);
  if (c.AlliancesMessage > 0) SendAllianceReport(run);
  if (c.BuildQueueMessage > 0 && run.World.TurnNumber > 0) SendBuildQueue(run);
  if (c.AlternativeScore > 0) SendScores(run);
  if (c.ExplorationMaps > 0) {
    try {
      UpdateExplorationMaps(run);
    } catch (const Fault& fault) {
      ReportError(run, kErrorExplorationMaps, fault.Code, 0, 0, 0);
    }
  }
  if (c.RemoteShipControl > 0) {
    RemoteShips(run, 2);
    RemoteShipsReport(run);
  }
}

void RunPhaseServices(RunState& run) {
  switch (run.Phase) {
    case 1: RunPhaseOne(run); break;
    case 2:
      if (run.Config.ExtendedMissions > 0) RunMissionPass(run, 6);
      break;
    case 3: RunPhaseThree(run); break;
    default: break;  // a state file beyond 3 runs no service
  }
}

void FinishRun(RunState& run) {
  const std::string stateFile = GamePath(run, "ORBITAX.TMP");
  WriteFileWord(stateFile, 0, run.Phase);
  if (run.Phase == 3) DeleteFile(stateFile);
  LogLine(run, "");
  if (run.ErrorCount > 0) {
    Banner(ConsoleText(run, 30) + kBannerText, kWhite, kRed);
    ConsoleColour(kLightGrey);
    const std::string count = SignedText(run.ErrorCount) + ConsoleText(run, 31);
    const std::string details = ConsoleText(run, 32) + run.GameFolder + "ORBIXERR.LOG .";
    ConsolePrintLine(count);
    ConsolePrintLine(details);
    ConsolePrint(ConsoleText(run, 33));
    ConsoleColour(kLightBlue);
    ConsolePrint(kContactAddress);
    ConsoleColour(kLightGrey);
    ConsolePrintLine(ConsoleText(run, 34));
    LogLine(run, kPercentRun + ConsoleText(run, 30) + kBannerText + kPercentRunEnd, 0);
    LogLine(run, count, 0);
    LogLine(run, details, 0);
    LogLine(run, ConsoleText(run, 33) + ": " + kContactAddress, 0);
    WaitKeyOrSeconds(5);
  }
  ConsoleColour(kLightGrey);
  ConsoleFlush();
}

}  // namespace

void LoadRunData(RunState& run) {
  LoadConfig(run, kProgramVersion);
  LoadGeneral(run);
  CheckConfigChange(run);
  LogLine(run, ConsoleText(run, 21));
  LoadHostConfig(run);
  LogLine(run, "");
  LogLine(run, ConsoleText(run, 22));
  CreateRemoteFileIfMissing(run);
  LoadPlayerRaces(run);
  LoadAlliances(run);
  RunUniversePass(run);
  ConsolePrintLine();
  ConsolePrintLine();
  ConsoleColour(kWhite);
  LogLine(run, ConsoleText(run, 23));
  ConsoleColour(kLightGrey);
}

CommandLine ParseCommandLine(const std::string& tail) {
  CommandLine c;
  // Switches count only as whole words, so a Linux path such as /home/gm/game keeps its /H.
  std::string t = UpperText(tail);
  c.Help = TakeWholeWord(t, "/H");
  if (!c.Help) c.Help = TakeWholeWord(t, "/?");
  c.StepMode = TakeWholeWord(t, "/STEP");
  t = WithoutBlanksAround(t);
  if (!t.empty() && t.back() == '/') t.back() = '\\';
  if (!t.empty() && t.back() != '\\') t += '\\';
  if (t.size() < 2) t.clear();
  c.GameFolder = t;
  return c;
}

int RunOrbitax(const std::string& tail) {
  RunState run;
  // A. Start-up.
  ConsoleClear();
  const CommandLine cl = ParseCommandLine(tail);
  run.GameFolder = cl.GameFolder;
  run.StepMode = cl.StepMode;
  SelectLanguagePack(run);
  if (cl.Help) {
    ShowHelp(run);
    return 0;
  }
  run.Random = SeededRandomSource();
  try {
    // B. Host check.
    run.MaxShips = 500;
    run.Host = DetectHost(run);
    CheckHostVersion(run);
    if (run.Host.HostKind == kHost999) run.MaxShips = 999;
    // C. Phase.
    const std::string stateFile = GamePath(run, "ORBITAX.TMP");
    if (FileExists(stateFile)) {
      const int16_t last = ReadFileWord(stateFile, 0);
      if (last == INT16_MAX) RaiseFault(kFaultOverflow, "ORBITAX.TMP: no phase follows 32767");
      run.Phase = static_cast<int16_t>(last + 1);
    } else {
      run.Phase = 1;
      OpenErrorLog(run, kProgramVersion);
    }
    ConvertOldRemoteFile(run);
    // D. Console and log header; E. loading; G. the services of the phase.
    PrintHeader(run);
    LoadRunData(run);
    RunPhaseServices(run);
    // I. Finish.
    FinishRun(run);
  } catch (const Fault& f) {
    // The run-time trap: a fault outside every service boundary (loading the
    // configuration or the universe, say, or recording the phase) ends the run here.
    // ORBITAX.TMP is left as it was unless the phase was already recorded, so the
    // game master can mend the file and run the phase again.
    const std::string line = ConsoleText(run, 272) + SignedText(f.Code) + " in " + f.what();
    ConsoleColour(kLightRed);
    ConsolePrintLine(ConsoleText(run, 1));
    ConsolePrintLine(line);
    ConsoleColour(kLightGrey);
    ConsoleFlush();
    try {
      AppendTextLine(GamePath(run, "ORBIXERR.LOG"), line);
    } catch (const Fault&) {
      // The error log itself cannot be written: the screen has said it all.
    }
    return 2;
  }
  return 0;
}

}  // namespace ox
