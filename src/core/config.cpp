#include "core/config.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/messages.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/config_block.h"
#include "formats/numbers.h"
#include "platform/binfile.h"

namespace ox {
namespace {

// Versions before this one stored switches as -1 for "on".
constexpr long kFirstVersionWithPositiveSwitches = 199992;

// The configuration as stored: 282 bytes.
std::vector<uint8_t> ConfigBytes(const ConfigBlock& c) { return EncodeConfig(c); }

// Any difference between the two blocks in the words from..to (byte offsets, inclusive).
bool WordsDiffer(const ConfigBlock& a, const ConfigBlock& b, int from, int to) {
  for (int off = from; off <= to; off += 2)
    if (ConfigWordAt(a, off) != ConfigWordAt(b, off)) return true;
  return false;
}

// The race values of race p (1..11) that the game master may have changed.
bool RaceValuesDiffer(const ConfigBlock& a, const ConfigBlock& b, int p) {
  const size_t i = static_cast<size_t>(p - 1);
  if (a.RefitEngineFee[i] != b.RefitEngineFee[i] || a.RefitBeamFee[i] != b.RefitBeamFee[i] ||
      a.RefitTubeFee[i] != b.RefitTubeFee[i] || a.AntiScan[i] != b.AntiScan[i])
    return true;
  if (p > 8) return false;
  return a.FighterTritanium[i] != b.FighterTritanium[i] || a.FighterDuranium[i] != b.FighterDuranium[i] ||
         a.FighterMolybdenum[i] != b.FighterMolybdenum[i] || a.FighterSupplies[i] != b.FighterSupplies[i] ||
         a.FighterMegacredits[i] != b.FighterMegacredits[i];
}

bool ConfigChanged(const RunState& run, const ConfigBlock& old) {
  const ConfigBlock& now = run.Config;
  if (WordsDiffer(now, old, 8, 46)) return true;
  for (int p = 1; p <= kPlayers; ++p)
    if (run.World.PlayerActive[static_cast<size_t>(p)] > 0 && RaceValuesDiffer(now, old, p)) return true;
  if (now.TransferTorpedoes != old.TransferTorpedoes || now.TransferFighters != old.TransferFighters ||
      now.TransferCredits != old.TransferCredits || now.TransferCrew != old.TransferCrew ||
      now.BeamUpCredits != old.BeamUpCredits || now.BeamUpClans != old.BeamUpClans ||
      now.BeamUpMultiple != old.BeamUpMultiple)
    return true;
  return WordsDiffer(now, old, 194, 222) || WordsDiffer(now, old, 246, 258) || WordsDiffer(now, old, 274, 280);
}

// --- the configuration report ---

constexpr const char* kReportHead = "<< Orbitax SE Config >>\r\r";
constexpr const char* kDashes = "---------------------------------------\r\r";

// A number right-aligned in a race column of the given width (wider numbers stay whole).
std::string Column(int16_t value, size_t width) {
  std::string s = PlainText(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string OnOff(RunState& run, int label, int16_t value) {
  return ConsoleText(run, label) + (value > 0 ? ConsoleText(run, 406) : std::string("NO"));
}

std::string Number(RunState& run, int label, int16_t value, const char* unit = "") {
  return ConsoleText(run, label) + SignedText(value) + unit;
}

// Option lines end with CR, all but the last one of the message.
std::string OptionMessage(const std::vector<std::string>& lines) {
  std::string text = kReportHead;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size()) text += '\r';
  }
  return text;
}

std::string Adjective(RunState& run, int race) { return RaceName(run, race, 3); }

std::string RefitFeeMessage(RunState& run) {
  const ConfigBlock& c = run.Config;
  std::string text = kReportHead + ConsoleText(run, 331) + kDashes;
  for (int r = 1; r <= kPlayers; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    text += Adjective(run, r) + "   " + Column(c.RefitEngineFee[i], 4) + " %   " + Column(c.RefitBeamFee[i], 4) +
            " %   " + Column(c.RefitTubeFee[i], 4) + " %\r";
  }
  return text;
}

std::string FighterCostMessage(RunState& run) {
  const ConfigBlock& c = run.Config;
  std::string text = kReportHead + ConsoleText(run, 332) + kDashes;
  for (int r = 1; r <= 8; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    text += Adjective(run, r) + "  " + Column(c.FighterTritanium[i], 4) + Column(c.FighterDuranium[i], 5) +
            Column(c.FighterMolybdenum[i], 5) + Column(c.FighterSupplies[i], 5) + Column(c.FighterMegacredits[i], 5) +
            "\r";
  }
  // Races 9 to 11 have no fighter table of their own: the standard costs are shown.
  for (int r = 9; r <= kPlayers; ++r) text += Adjective(run, r) + "     3    0    2    5    0\r";
  return text;
}

std::string ServicesMessage(RunState& run) {
  const ConfigBlock& c = run.Config;
  return OptionMessage({
      OnOff(run, 335, c.RemoteShipControl),
      OnOff(run, 336, c.MultiMinefields),
      OnOff(run, 337, c.NativesJoinColonists),
      OnOff(run, 338, c.AlliancesMessage),
      OnOff(run, 339, c.BuildQueueMessage),
      OnOff(run, 340, c.StarfleetSummaryMessage),
      OnOff(run, 341, c.HelpFromNatives),
      OnOff(run, 344, c.AlternativeScore),
      OnOff(run, 345, c.ExplorationMaps),
      OnOff(run, 387, c.SingleAllianceGame),
      OnOff(run, 346, c.RandomScan),
      OnOff(run, 347, c.ShareAllied),
      OnOff(run, 348, c.ShareScanned),
      Number(run, 349, c.LowScanRange, " lys"),
  });
}

std::string CommandsMessage(RunState& run) {
  const ConfigBlock& c = run.Config;
  return OptionMessage({
      OnOff(run, 342, c.BasesTransferMoney),
      Number(run, 343, c.TransferMCsMax),
      OnOff(run, 388, c.AllowDumpWholeBase),
      // The heading carries its own line end; the first command follows it directly.
      ConsoleText(run, 350) + OnOff(run, 351, c.Racename),
      OnOff(run, 352, c.Dump),
      OnOff(run, 353, c.AutoTax),
      OnOff(run, 354, c.Detonate),
      OnOff(run, 355, c.Fix),
      OnOff(run, 356, c.Give),
      OnOff(run, 357, c.MessageRumor),
      OnOff(run, 358, c.Refit),
      OnOff(run, 359, c.Waypoint),
      OnOff(run, 360, c.Extern),
  });
}

std::string BaseCommandsAndMissionsMessage(RunState& run) {
  const ConfigBlock& c = run.Config;
  return OptionMessage({
      OnOff(run, 361, c.BaseLayMines),
      OnOff(run, 362, c.BaseLayMinesIn),
      OnOff(run, 363, c.BaseScoopMines),
      OnOff(run, 364, c.BaseSweepMines),
      OnOff(run, 365, c.Allies),
      Number(run, 366, c.ExtendedMissionsStartAt),
      OnOff(run, 367, c.ExtendedMissions),
      OnOff(run, 368, c.Autodestruct),
      OnOff(run, 369, c.BeamUpCredits),
      OnOff(run, 370, c.BeamUpClans),
      OnOff(run, 371, c.BeamUpMultiple),
      OnOff(run, 372, c.BuildFighters),
      OnOff(run, 373, c.BuildTorpedoes),
  });
}

std::string MoreMissionsMessage(RunState& run) {
  const ConfigBlock& c = run.Config;
  return OptionMessage({
      OnOff(run, 374, c.Decommiss),
      OnOff(run, 375, c.Drill),
      OnOff(run, 376, c.ExactHyperjump),
      Number(run, 377, c.HyperjumpMax, " lys"),
      OnOff(run, 378, c.LayMines),
      OnOff(run, 379, c.LayMinesIn),
      OnOff(run, 380, c.Maintain),
      OnOff(run, 381, c.ScoopMines),
      OnOff(run, 382, c.SweepMines),
      OnOff(run, 383, c.TransferTorpedoes),
      OnOff(run, 384, c.TransferFighters),
      OnOff(run, 385, c.TransferCredits),
      OnOff(run, 386, c.TransferCrew),
  });
}

std::string AntiScanMessage(RunState& run) {
  const ConfigBlock& c = run.Config;
  std::string text = kReportHead + ConsoleText(run, 390) + kDashes;
  for (int r = 1; r <= kPlayers; ++r)
    text += Adjective(run, r) + "     " + SignedText(c.AntiScan[static_cast<size_t>(r - 1)]) + " %\r";
  return text;
}

}  // namespace

void LoadConfig(RunState& run, const std::string& versionText) {
  const std::string path = GamePath(run, "ORBITAX.HST");
  // 1. The program's own version number.
  const long programVersion = VersionNumber(versionText);

  // 2. No file yet: the new values, written as a fresh file.
  const GameFileId file = FindGameFile(run.Files, path);
  if (!GameFileExists(run.Files, file)) {
    LogLine(run, ConsoleText(run, 303));
    run.Config = NewConfig();
    SetConfigVersion(run.Config, versionText);
    ReplaceGameFile(run.Files, file, ConfigBytes(run.Config));
    return;
  }

  // 3. Read what the file holds; bytes past its end keep what memory held.
  LogLine(run, ConsoleText(run, 301));
  const int64_t length = GameFileLength(run.Files, file);
  std::vector<uint8_t> bytes = ConfigBytes(run.Config);
  ReadGameBytes(run.Files, file, 0, bytes.data(), static_cast<size_t>(std::min<int64_t>(length, kConfigBytes)));
  run.Config = DecodeConfig(bytes.data());

  // 4. Old versions wrote -1 for "on": the nineteen words at 8..44 become positive.
  const long fileVersion = VersionNumber(ConfigVersionText(run.Config));
  if (fileVersion < kFirstVersionWithPositiveSwitches) MakeOldSwitchesPositive(run.Config);

  // 5. Fields the file is too short to hold take their "missing" values.
  FillMissingFields(run.Config, length);

  // 6. In files before the base scoop, sweep and lay-in commands, base mine laying
  //    stood for all of them.
  if (run.Config.BaseLayMines == 1 && length < 204) {
    run.Config.BaseScoopMines = 1;
    run.Config.BaseSweepMines = 1;
    run.Config.BaseLayMinesIn = 1;
  }

  // 7. A file from an older version gets this version's stamp.
  if (fileVersion < programVersion) {
    LogLine(run, ConsoleText(run, 302));
    SetConfigVersion(run.Config, versionText);
  }

  // 8. The whole block back at the start of the file (anything after it stays), the
  //    file replaced in one step.
  std::vector<uint8_t> whole = GameFileBytes(run.Files, file);
  const std::vector<uint8_t> block = ConfigBytes(run.Config);
  if (whole.size() < block.size()) whole.resize(block.size(), 0);
  std::copy(block.begin(), block.end(), whole.begin());
  ReplaceGameFile(run.Files, file, whole);
}

void CheckConfigChange(RunState& run) {
  const std::string oldPath = GamePath(run, "OLDORBIX.HST");
  // 1. Compare with the copy of the previous run, when there is one.
  bool changed = false;
  if (GamePathExists(run.Files, oldPath)) {
    const std::vector<uint8_t> old = ReadGamePath(run.Files, oldPath, 0, kConfigBytes);
    changed = ConfigChanged(run, DecodeConfig(old.data()));
  }
  // 2. Tell every active player, and send him the new configuration.
  if (changed) {
    for (int p = 1; p <= kPlayers; ++p) {
      if (run.World.PlayerActive[static_cast<size_t>(p)] <= 0) continue;
      QueueMessage(run, p, "g0", p, "<< Orbitax SE >>\r\r" + ConsoleText(run, 201));
      SendConfigReport(run, p);
    }
  }
  // 3. The copy for the next run.
  ReplaceGameFile(run.Files, FindGameFile(run.Files, oldPath), ConfigBytes(run.Config));
}

void SendConfigReport(RunState& run, int player) {
  // Once per player and run, whether asked by CONFIG or sent after a change.
  if (!run.Once.ConfigReportSent.insert(player).second) return Refuse(run, Reason::ReportSentAlready);
  Done(run, Did::ConfigReportSent);
  // The report built for an earlier player, while what it shows is unchanged.
  ConfigReportTexts& report = run.ConfigReport;
  std::vector<uint8_t> config = ConfigBytes(run.Config);
  std::array<std::string, kPlayers + 1> adjectives{};
  bool same = report.Built && report.LanguagePackMode == run.LanguagePackMode && report.Config == config;
  for (int r = 1; same && r <= kPlayers; ++r) {
    adjectives[static_cast<size_t>(r)] = Adjective(run, r);
    same = adjectives[static_cast<size_t>(r)] == report.Adjectives[static_cast<size_t>(r)];
  }
  if (!same) {
    const int16_t mode = run.LanguagePackMode;
    report.Built = false;
    report.Messages = {
        RefitFeeMessage(run),
        FighterCostMessage(run),
        ServicesMessage(run),
        CommandsMessage(run),
        BaseCommandsAndMissionsMessage(run),
        MoreMissionsMessage(run),
        AntiScanMessage(run),
    };
    // A pack given up on the way gave some texts of each kind: that report is not kept.
    if (mode == run.LanguagePackMode) {
      for (int r = 1; r <= kPlayers; ++r) report.Adjectives[static_cast<size_t>(r)] = Adjective(run, r);
      report.Config = std::move(config);
      report.LanguagePackMode = mode;
      report.Built = true;
    }
  }
  for (const std::string& text : report.Messages) QueueMessage(run, player, "g0", player, text);
}

}  // namespace ox
