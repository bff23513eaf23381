#include "driver/driver.h"

#include "commands/command_scan.h"
#include "commands/game_master.h"
#include "core/config.h"
#include "core/host.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/remote_control.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "core/universe.h"
#include "formats/addon_settings.h"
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
#include <sys/stat.h>

#include "platform/binfile.h"
#include "platform/file_journal.h"
#include "platform/folder_lock.h"
#include "platform/game_files.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "platform/interrupt.h"
#include "platform/keys.h"

namespace ox {
namespace {

constexpr const char* kPercentRun = "%%%%%%%%%%%% ";
constexpr const char* kPercentRunEnd = " %%%%%%%%%%%%";

// Blanks out every whole-word occurrence of word in the upper-cased tail t, and the same
// characters of typed (the tail as typed, case kept); true when there was one.
bool TakeSwitch(std::string& t, std::string& typed, std::string_view word) {
  const std::string before = t;
  if (!TakeWholeWord(t, word)) return false;
  for (size_t i = 0; i < t.size() && i < typed.size(); ++i)
    if (t[i] != before[i]) typed[i] = ' ';
  return true;
}

// The Linux side of the help screen: the other spellings, the exit statuses, where more is.
constexpr const char* kHelpLinuxLines[] = {
    "     --help   - This help        --version - The version and the licence",
    "",
    " The game folder may be given as a Linux path or DOS-style ('/HOME/GM/GAME\\').",
    " Exit status: 0 clean run; 1 the phase ran but errors are in ORBIXERR.LOG;",
    "  2 bad command line; 3 refused (no such folder, not a game folder, host refused);",
    "  4 a fault stopped the phase; 5 another run holds the folder; 130/143 stopped by",
    "  Ctrl-C/SIGTERM (the next run restores the folder). Nothing waits for a key",
    "  unless input is a terminal. --undo GAMEDIR: the folder as before the last phase.",
    " Environment: NO_COLOR, TERM=dumb (no colours); ORBITAX_SEED=N (repeatable dice).",
    " More: man orbitax; docs/orbitax.md (game master), docs/players.md (players).",
};

void ShowHelp(RunState& run, bool clear) {
  if (clear) ConsoleClear();
  Banner(kBannerText, kWhite, kBlue);
  ConsoleColour(kYellow);
  ConsolePrintLine(kCreditLine);
  ConsolePrint(ConsoleText(run, 11));
  ConsoleColour(kLightGrey);
  ConsolePrint(" ORBITAX [/H,/?] [/STEP] path");
  ConsolePrint(ConsoleText(run, 35));
  for (const char* line : kHelpLinuxLines) ConsolePrintLine(line);
  ConsoleColour(kLightGrey);
  ConsoleFlush();
}

// Why the add-on will not run on the folder, or empty when it looks like a game folder:
// it must exist, be a folder, and hold the host's log or its universe files.
std::string FolderRefusal(RunState& run, const std::string& typed) {
  const std::string shown = typed.empty() ? ShownPath(run, "") : typed;
  const int folder = FindGameFolder(run.Files, run.GameFolder);
  if (!GameFolderExists(run.Files, folder)) {
    struct stat st {};
    const std::string& native = GameFolderNative(run.Files, folder);
    const std::string path = native.size() > 1 && native.back() == '/' ? native.substr(0, native.size() - 1) : native;
    return "orbitax: " + shown + (::stat(path.c_str(), &st) == 0 ? ": not a folder" : ": no such folder");
  }
  for (const char* file : {"HOST.LOG", "PDATA.HST", "SHIP.HST", "XYPLAN.HST", "GEN.HST"})
    if (GamePathExists(run.Files, GamePath(run, file))) return {};
  return "orbitax: " + shown +
         ": not a game folder (it holds neither HOST.LOG nor the universe files PDATA.HST, SHIP.HST, XYPLAN.HST, "
         "GEN.HST)";
}

// The players' texts when the game has no LANG.PLN: said once a run, on the screen, in
// HOST.LOG and in ORBIXERR.LOG.
void NoteBuiltInPlayerTexts(RunState& run) {
  const std::string note = "Note: no usable LANG.PLN (missing or empty) in " + ShownPath(run, "") +
                           " nor in the current folder; the players' messages use the built-in English texts.";
  LogDiagnostic(run, note);
  AppendGameTextLine(run.Files, FindGameFile(run.Files, GamePath(run, "ORBIXERR.LOG")), note);
}

// A stop asked for by a signal: true from then on, and the run ends at the boundary.
bool StopAsked() { return StopSignal() != 0; }

// The end of a run stopped by a signal: the phase was not completed and not recorded.
int ReportStop(RunState& run) {
  const int signal = StopSignal();
  LogDiagnostic(run, "orbitax: stopped by " + std::string(StopSignalName(signal)) + " during phase" +
                         SignedText(run.Phase) + " in " + ShownPath(run, "") +
                         "; the phase is not recorded. The next run restores the folder and runs the phase again.");
  // The folder as the stopped phase left it, its log lines too (the journal stays).
  try {
    FlushGameFiles(run.Files);
  } catch (const Fault&) {
    // The next run puts the folder back all the same.
  }
  ConsoleFlush();
  return kExitInterrupted + signal;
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
    ConsolePrintLine(PlayerText(run, 5) + ShownPath(run, ""));
  LogLine(run, "");
  ConsoleColour(kLightGreen);
  ConsolePrintLine(std::string(6, '\xAE') + "< FASE" + SignedText(run.Phase) + " >" + std::string(6, '\xAF'));
  LogLine(run, "<<<<<<< FASE" + SignedText(run.Phase) + " >>>>>>>", 0);
  ConsoleColour(kLightGrey);
}

// ORBITAX.INI, once a run: what it holds that is not a setting, or a value it refuses,
// is said on the screen and in HOST.LOG; the run goes on with those settings off.
void LoadAddonSettings(RunState& run) {
  AddonSettingsReading reading;
  try {
    const GameFileId file = FindGameFile(run.Files, GamePath(run, kAddonSettingsFile));
    const bool found = GameFileExists(run.Files, file);
    reading =
        ParseAddonSettings(found ? ReadGameTextLines(run.Files, file) : std::vector<std::string>{}, kAddonSettingsFile);
    reading.Found = found;
  } catch (const Fault& fault) {
    LogDiagnostic(run, "orbitax: " + ShownPath(run, kAddonSettingsFile) + " cannot be read (error" +
                           SignedText(fault.Code) + "): command receipts and game-master commands stay off.");
    return;
  }
  for (const std::string& note : reading.Notes) LogDiagnostic(run, "orbitax: " + note);
  run.Settings = reading.Settings;
  run.Receipts.On = reading.Settings.CommandReceipts;
}

void RunPhaseOne(RunState& run) {
  // The turn's messages are those the host left; what the commands queue is not scanned.
  // A stop signal ends the phase between two of its operations.
  const int hostMessages = QueuedMessageCount(run);
  // Run again before the host ran: the messages the last phase 1 queued are not the players'.
  FindOwnMessagesLeftQueued(run);
  LoadGameMasterCommands(run);
  for (int step = 1; step <= 5; ++step) {
    if (StopAsked()) return;
    RunCommandStep(run, step, hostMessages);
  }
  if (StopAsked()) return;
  RemoteShips(run, 1);  // the ships lent last turn go back to their owners
  if (HappyStarbasePlanetsOn(run)) HappyStarbasePlanets(run);
  BaseSelfRepair(run);
  const bool missions = run.Config.ExtendedMissions > 0;
  for (int step = 6; step <= 8; ++step) {
    if (StopAsked()) return;
    RunCommandStep(run, step, hostMessages);
  }
  if (missions)
    for (int pass = 1; pass <= 3; ++pass) {
      if (StopAsked()) return;
      RunMissionPass(run, pass);
    }
  if (StopAsked()) return;
  RunCommandStep(run, 9, hostMessages);
  if (missions && !StopAsked()) RunMissionPass(run, 4);  // ships scoop mines
  if (StopAsked()) return;
  RunCommandStep(run, 10, hostMessages);
  if (missions && !StopAsked()) RunMissionPass(run, 5);  // ships sweep mines
  if (StopAsked()) return;
  // What became of the commands: the receipts, and the game master's lines in HOST.LOG.
  if (run.Receipts.On) {
    LogLine(run, "   Sending command receipts...");
    SendCommandReceipts(run);
  }
  FinishGameMasterCommands(run);
  // The clean-up is a fault boundary of its own: an index it cannot compact (the host's
  // count is negative) stays as it is, is logged as message 0 of the command processor,
  // and the rest of the phase still runs.
  try {
    SendUnknownCommandCount(run);
  } catch (const Fault& fault) {
    ReportError(run, kErrorCommandMessage, fault.Code, 0, 0, 0);
  }
  try {
    DumpCommandMessages(run);
  } catch (const Fault& fault) {
    ReportError(run, kErrorCommandMessage, fault.Code, 0, 0, 0);
  }
  if (StopAsked()) return;
  if (run.Config.HelpFromNatives != 0) GiveNativeHelp(run);
  SaveAlliances(run);
  try {
    NoteOwnMessages(run);
  } catch (const Fault& fault) {
    ReportError(run, kErrorCommandMessage, fault.Code, 0, 0, 0);
  }
}

// Phase 3: the end-of-turn services and reports, each under its switch. Every report
// is its own fault boundary.
void RunPhaseThree(RunState& run) {
  const ConfigBlock& c = run.Config;
  if (c.NativesJoinColonists > 0 && !StopAsked()) JoinNativesToColonists(run);
  if (c.StarfleetSummaryMessage > 0 && !StopAsked()) SendStarfleetSummary(run);
  if (c.AlliancesMessage > 0 && !StopAsked()) SendAllianceReport(run);
  if (c.BuildQueueMessage > 0 && run.World.TurnNumber > 0 && !StopAsked()) SendBuildQueue(run);
  if (c.AlternativeScore > 0 && !StopAsked()) SendScores(run);
  if (c.ExplorationMaps > 0 && !StopAsked()) {
    try {
      UpdateExplorationMaps(run);
    } catch (const Fault& fault) {
      ReportError(run, kErrorExplorationMaps, fault.Code, 0, 0, 0);
    }
  }
  if (c.RemoteShipControl > 0 && !StopAsked()) {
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
  // The phase recorded in one step: ORBITAX.TMP replaced whole (its word at 0 set, any
  // bytes after it kept), or deleted after phase 3.
  const GameFileId stateFile = FindGameFile(run.Files, GamePath(run, "ORBITAX.TMP"));
  if (run.Phase == 3) {
    DeleteGameFile(run.Files, stateFile);
  } else {
    std::vector<uint8_t> state = GameFileBytes(run.Files, stateFile);
    if (state.size() < 2) state.resize(2, 0);
    PutWord(state.data(), run.Phase);
    ReplaceGameFile(run.Files, stateFile, state);
  }
  LogLine(run, "");
  if (run.ErrorCount > 0) {
    // The summary is a diagnostic: standard error, with the error log's real path.
    ConsoleUse(ConsoleStream::Diagnostics);
    Banner(ConsoleText(run, 30) + kBannerText, kWhite, kRed);
    ConsoleColour(kLightGrey);
    const std::string count = SignedText(run.ErrorCount) + ConsoleText(run, 31);
    const std::string details = ConsoleText(run, 32) + ShownPath(run, "ORBIXERR.LOG") + " .";
    ConsolePrintLine(count);
    ConsolePrintLine(details);
    ConsolePrint(ConsoleText(run, 33));
    ConsoleColour(kLightBlue);
    ConsolePrint(kContactAddress);
    ConsoleColour(kLightGrey);
    const bool wait = KeyWaitPossible();
    ConsolePrintLine(wait ? ConsoleText(run, 34) : std::string());
    LogLine(run, kPercentRun + ConsoleText(run, 30) + kBannerText + kPercentRunEnd, 0);
    LogLine(run, count, 0);
    LogLine(run, details, 0);
    LogLine(run, ConsoleText(run, 33) + ": " + kContactAddress, 0);
    if (wait) WaitKeyOrSeconds(5);
  }
  ConsoleColour(kLightGrey);
  ConsoleUse(ConsoleStream::Progress);
  ConsoleFlush();
}

// Whether a ship of SHIP.HST is on an extended mission of pass 6: phase 2 changes ships
// only so. (Read from the file, as the universe is loaded after the journal's batch.)
bool AnyShipOnPassSix(RunState& run) {
  const GameFileId ships = FindGameFile(run.Files, GamePath(run, "SHIP.HST"));
  if (!GameFileExists(run.Files, ships)) return false;
  const std::vector<uint8_t>& bytes = GameFileBytes(run.Files, ships);
  const int start = run.Config.ExtendedMissionsStartAt;
  for (int s = 1; s <= run.MaxShips && s <= kShipSlots; ++s) {
    const auto at = static_cast<size_t>(ShipRecordOffset(s));
    if (at + kShipRecordSize > bytes.size()) break;
    const int16_t owner = GetWord(bytes.data() + at + kShipOwnerAt);
    const int16_t mission = GetWord(bytes.data() + at + kShipMissionAt);
    if (owner >= 1 && mission >= start && MissionPass(mission - start) == 6) return true;
  }
  return false;
}

// The files the phase changes for sure, and those its switched-on services change,
// journaled with one flush as soon as the switches of ORBITAX.HST are known: copies of
// the files it may change anywhere, the lengths of those it only adds to. (Changes made
// before, the error log's and the log's first lines, are held back and their records
// go with these.) Each file left out is journaled when it first changes, and flushed
// on its own before the phase's changes go out.
void JournalPhaseFiles(RunState& run) {
  std::vector<std::string> names = {"ORBITAX.TMP", "ORBITAX.HST", "OLDORBIX.HST"};
  if (run.Phase == 1)
    names.insert(names.end(), {"PDATA.HST", "SHIP.HST", "SHIPXY.HST", "BDATA.HST", "MINES.HST", "GREY.HST",
                               "MESSPNT.TMP", "REMOTE2.HST", "XTERNCMD.EXT"});
  else if (run.Phase == 3)
    names.insert(names.end(), {"PDATA.HST", "MESSPNT.TMP"});
  if (run.Phase == 2 && run.Config.ExtendedMissions > 0 && AnyShipOnPassSix(run)) names.push_back("SHIP.HST");
  if (run.Phase == 3 && run.Config.RemoteShipControl > 0)
    names.insert(names.end(), {"REMOTE2.HST", "SHIP.HST", "SHIPXY.HST"});
  if (run.Phase == 3 && run.Config.ExplorationMaps > 0) {
    names.push_back("OXEXPMAP.HST");
    for (int player = 1; player <= kPlayers; ++player) names.push_back("XYPLAN" + PlainText(player) + ".DAT");
  }
  std::vector<GameFileId> copies, appends;
  for (const std::string& name : names) copies.push_back(FindGameFile(run.Files, GamePath(run, name)));
  // Phase 1 ends by noting where its own messages stand in the queue.
  if (run.Phase == 1) {
    const GameFileId note = OwnMessagesNote(run);
    if (note >= 0) copies.push_back(note);
  }
  appends.push_back(FindGameFile(run.Files, GamePath(run, "HOST.LOG")));
  appends.push_back(FindGameFile(run.Files, GamePath(run, "MESS.TMP")));
  const GameFileId errorLog = FindGameFile(run.Files, GamePath(run, "ORBIXERR.LOG"));
  (run.Phase == 1 ? copies : appends).push_back(errorLog);  // phase 1 starts it afresh
  JournalAhead(run.Files, copies, appends);
}

}  // namespace

void LoadRunData(RunState& run) {
  LoadConfig(run, kProgramVersion);
  JournalPhaseFiles(run);
  LoadAddonSettings(run);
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
  std::string typed = tail;
  c.DosHelp = TakeSwitch(t, typed, "/H");
  if (!c.DosHelp) c.DosHelp = TakeSwitch(t, typed, "/?");
  c.Help = TakeSwitch(t, typed, "--HELP") || c.DosHelp;
  c.StepMode = TakeSwitch(t, typed, "/STEP");
  c.Undo = TakeSwitch(t, typed, "--UNDO");
  c.TypedFolder = WithoutBlanksAround(typed);
  t = WithoutBlanksAround(t);
  if (!t.empty() && t.back() == '/') t.back() = '\\';
  if (!t.empty() && t.back() != '\\') t += '\\';
  if (t.size() < 2) t.clear();
  c.GameFolder = t;
  return c;
}

namespace {

constexpr double kLockWaitSeconds = 5;

void GiveUpSpoiledPhase(RunState& run) {
  if (run.Files.Faults.DiskFull) RaiseFault(kFaultDiskFull, "the disk became full during the phase");
  if (run.Files.Faults.Spoiled)
    RaiseFault(kFaultFileAccess, "a file of the phase could not be put back after a failed change");
}

// orbitax --undo GAMEDIR: the folder back as it was before the last completed phase.
int UndoLastRun(RunState& run, const std::string& shown) {
  const JournalOutcome restored = RestoreUnfinishedPhase(run.Files);
  if (restored.Found)
    ConsolePrintLine("orbitax: " + shown + ": an unfinished phase was put back first (" +
                     std::to_string(restored.Files.size()) + " files).");
  const JournalOutcome undone = UndoLastPhase(run.Files, false);
  ConsoleUse(ConsoleStream::Diagnostics);
  if (!undone.Found) {
    ConsolePrintLine("orbitax: " + shown + ": no completed phase to undo (only the last one can be undone, once).");
    ConsoleFlush();
    return kExitRefused;
  }
  if (!undone.ChangedSince.empty()) {
    std::string list;
    for (const std::string& f : undone.ChangedSince) list += (list.empty() ? "" : ", ") + f;
    ConsolePrintLine("orbitax: " + shown +
                     ": not undone: these files changed after the last phase (the host ran?): " + list);
    ConsoleFlush();
    return kExitRefused;
  }
  ConsoleUse(ConsoleStream::Progress);
  ConsolePrintLine("orbitax: " + shown + ": the last phase is undone; " + std::to_string(undone.Files.size()) +
                   " files are as they were before it.");
  ConsoleFlush();
  return kExitClean;
}

}  // namespace

int RunOrbitax(const std::string& tail) {
  RunState run;
  // A. Start-up.
  const CommandLine cl = ParseCommandLine(tail);
  run.GameFolder = cl.GameFolder;
  run.StepMode = cl.StepMode;
  // The folder as typed, resolved once: every game file of the run is found in it.
  OpenGameFolder(run.Files, run.GameFolder, cl.TypedFolder);
  if (!FileFaultsFromEnvironment(run.Files.Faults)) {
    ConsoleUse(ConsoleStream::Diagnostics);
    ConsolePrintLine("orbitax: OX_FILE_FAULTS is not understood (kill@N, 53@N, 61@N, 70@N or 75@N)");
    ConsoleFlush();
    return kExitUsage;
  }
  SelectLanguagePack(run);
  if (cl.Help) {
    ShowHelp(run, cl.DosHelp);
    return kExitClean;
  }
  // A folder that is not there, or not a game's, is refused before anything is written.
  const std::string refusal = FolderRefusal(run, cl.TypedFolder);
  const std::string shown = cl.TypedFolder.empty() ? ShownPath(run, "") : cl.TypedFolder;
  if (!refusal.empty()) {
    ConsoleUse(ConsoleStream::Diagnostics);
    ConsolePrintLine(refusal);
    ConsoleFlush();
    return kExitRefused;
  }
  // One run per folder: a second one waits a few seconds, then leaves it alone.
  std::vector<std::string> restoredNote;
  try {
    std::string holder;
    if (LockGameFolder(run.Files, run.GameFolder, kLockWaitSeconds, &holder) == FolderLock::Busy) {
      ConsoleUse(ConsoleStream::Diagnostics);
      ConsolePrintLine("orbitax: " + shown + ": another run (process " + (holder.empty() ? "?" : holder) +
                       ") holds the folder; nothing was done. Run again when it has finished.");
      ConsoleFlush();
      return kExitBusy;
    }
    if (cl.Undo) return UndoLastRun(run, shown);
    // A phase that did not finish (killed, a power cut, a full disk) is put back first.
    const JournalOutcome restored = RestoreUnfinishedPhase(run.Files);
    if (restored.Found)
      restoredNote.push_back("The last run did not finish its phase: " + std::to_string(restored.Files.size()) +
                             " files are put back as they were before it, and the phase runs again.");
  } catch (const Fault& f) {
    ConsoleUse(ConsoleStream::Diagnostics);
    ConsolePrintLine("orbitax: " + shown + ": " + f.what());
    ConsoleFlush();
    return kExitStopped;
  }
  ConsoleClear();
  CatchStopSignals();
  run.Random = SeededRandomSource();
  try {
    // The phase's changes reach the files when it completes: the journal covers them.
    run.Files.WriteBehind = true;
    BeginPhase(run.Files);
    // B. Host check.
    run.MaxShips = 500;
    run.Host = DetectHost(run);
    CheckHostVersion(run);
    if (run.Host.HostKind == kHost999) run.MaxShips = 999;
    // C. Phase.
    const GameFileId stateFile = FindGameFile(run.Files, GamePath(run, "ORBITAX.TMP"));
    if (GameFileExists(run.Files, stateFile)) {
      const int16_t last = ReadGameWord(run.Files, stateFile, 0);
      if (last == INT16_MAX) RaiseFault(kFaultOverflow, "ORBITAX.TMP: no phase follows 32767");
      run.Phase = static_cast<int16_t>(last + 1);
    } else {
      run.Phase = 1;
    }
    if (run.Phase == 1) OpenErrorLog(run, kProgramVersion);
    ConvertOldRemoteFile(run);
    // D. Console and log header; E. loading; G. the services of the phase.
    PrintHeader(run);
    for (const std::string& note : restoredNote) LogDiagnostic(run, note);
    for (const std::string& note : run.Files.Notices) LogDiagnostic(run, note);
    run.Files.Notices.clear();
    if (PlayerTextPack(run).empty()) NoteBuiltInPlayerTexts(run);
    LoadRunData(run);
    if (!StopAsked()) RunPhaseServices(run);
    // The journal stays: the next run restores the folder.
    if (StopAsked()) return ReportStop(run);
    // A full disk anywhere in the phase gives the whole phase up, and so does a file
    // that could not be put back after a failed change.
    GiveUpSpoiledPhase(run);
    // I. Finish.
    FinishRun(run);
    GiveUpSpoiledPhase(run);
    CompletePhase(run.Files);
  } catch (const Fault& f) {
    // The run-time trap: a fault outside every service boundary (loading the
    // configuration or the universe, say, or recording the phase) ends the run here.
    // Every file the phase changed is put back, so the game master can mend the cause
    // and run the phase again from the same start.
    std::string undone;
    try {
      const JournalOutcome back = AbandonPhase(run.Files);
      if (back.Found) undone = " (the phase's " + std::to_string(back.Files.size()) + " changed files are put back)";
    } catch (const Fault& g) {
      undone = " (the folder could not be put back now: " + std::string(g.what()) + "; the next run does it)";
    }
    const std::string line = ConsoleText(run, 272) + SignedText(f.Code) + " in " + f.what();
    ConsoleUse(ConsoleStream::Diagnostics);
    ConsoleColour(kLightRed);
    ConsolePrintLine(ConsoleText(run, 1));
    ConsolePrintLine(line + undone);
    ConsoleColour(kLightGrey);
    ConsoleFlush();
    try {
      AppendGameTextLine(run.Files, FindGameFile(run.Files, GamePath(run, "ORBIXERR.LOG")), line);
    } catch (const Fault&) {
      // The error log itself cannot be written: the screen has said it all.
    }
    return kExitStopped;
  }
  return run.ErrorCount > 0 ? kExitErrorsLogged : kExitClean;
}

}  // namespace ox
