#include "commands/game_master.h"

#include <algorithm>

#include "commands/command_scan.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/receipts.h"
#include "core/records.h"
#include "core/run_state.h"
#include "formats/addon_settings.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "platform/fault.h"
#include "platform/game_files.h"

namespace ox {
namespace {

constexpr int kLongName = 1;
constexpr int kFirstCommandLine = 4;  // header, sender and addressee come first
constexpr int kMostDoneCopies = 99;

std::string Blanked(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return text;
}

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The file's lines; false (said in HOST.LOG) when there is no such file or it is too
// large to be a command file. The only read of the command file.
bool ReadCommandFile(RunState& run, const std::string& name, std::vector<std::string>& lines) {
  const GameFileId file = FindGameFile(run.Files, GamePath(run, name));
  if (!GameFileExists(run.Files, file)) {
    LogLine(run, "Game-master commands: no " + name + " in the game folder, none this turn (a used file is renamed " +
                     name + ".DONE<turn>).");
    return false;
  }
  const long long length = GameFileLength(run.Files, file);
  if (length > kLargestGameMasterFile) {
    LogDiagnostic(run, "orbitax: " + ShownPath(run, name) + " holds " + PlainText(length) +
                           " bytes, more than a command file may (" + PlainText(kLargestGameMasterFile) +
                           "): it is not read, and stays as it is.");
    return false;
  }
  lines = ReadGameTextLines(run.Files, file);
  return true;
}

// The used file goes out of the way under its .DONE name: the one change to it. Its
// bytes go to the new name and the old name goes, both through the phase's journal, so
// that a phase given up puts the file back under its own name.
void RetireCommandFile(RunState& run, const std::string& name, const std::string& doneName) {
  const GameFileId file = FindGameFile(run.Files, GamePath(run, name));
  const std::vector<uint8_t> bytes = GameFileBytes(run.Files, file);
  ReplaceGameFile(run.Files, FindGameFile(run.Files, GamePath(run, doneName)), bytes);
  DeleteGameFile(run.Files, file);
}

// The command message the race would have written: header, sender, addressee, then
// the lines. A control character in a race name is a blank, so that the message has
// exactly the lines it is built of.
std::string MessageFor(RunState& run, int race, const std::vector<std::pair<int, std::string>>& lines) {
  const char digit = race <= 9 ? static_cast<char>('0' + race) : static_cast<char>('A' + race - 10);
  const std::string name = Blanked(RaceName(run, race, kLongName));
  std::string text = std::string("(-r") + digit + "000)<<< Game Master Commands >>>" + kCr;
  text += "FROM: " + name + kCr + "  TO: " + name;
  for (const auto& line : lines) text += kCr + line.second;
  return text;
}

std::string Where(const std::string& name, int line) { return name + " line " + std::to_string(line) + ": "; }

}  // namespace

GameMasterLine ParseGameMasterLine(const std::string& raw, const std::array<int16_t, 12>& active) {
  GameMasterLine l;
  const std::string line = WithoutBlanksAround(Blanked(raw));
  if (line.empty() || line[0] == '#') return l;
  const size_t colon = line.find(':');
  if (colon == std::string::npos) {
    l.Problem = "no \"race:\" before the command";
    return l;
  }
  const std::string raceText = WithoutBlanksAround(line.substr(0, colon));
  if (!AllDigits(raceText) || raceText.size() > 2) {
    l.Problem = "\"" + raceText + "\" is no race number 1 to 11";
    return l;
  }
  const int race = std::stoi(raceText);
  if (!IsPlayer(race)) {
    l.Problem = "race " + raceText + " is outside 1 to 11";
    return l;
  }
  if (active[static_cast<size_t>(race)] < 1) {
    l.Problem = "race " + raceText + " does not take part in the game";
    return l;
  }
  const std::string command = WithoutBlanksAround(line.substr(colon + 1));
  if (command.empty()) {
    l.Problem = "no command after the race";
  } else if (command.size() > kLongestGameMasterLine) {
    l.Problem = "the command is longer than " + std::to_string(kLongestGameMasterLine) + " characters";
  } else if (command[0] == '<') {
    l.Problem = "a command cannot start with \"<\"";
  } else {
    l.Race = race;
    l.Command = command;
  }
  return l;
}

void LoadGameMasterCommands(RunState& run) {
  GameMasterCommands& gm = run.GameMaster;
  gm = {};
  const std::string name = run.Settings.GameMasterCommands;
  if (name.empty() || !IsGameMasterFileName(name)) return;
  try {
    std::vector<std::string> lines;
    if (!ReadCommandFile(run, name, lines)) return;
    gm.File = name;
    std::array<std::vector<std::pair<int, std::string>>, kPlayers + 1> byRace;
    int accepted = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const GameMasterLine l = ParseGameMasterLine(lines[i], run.World.PlayerActive);
      if (!l.Problem.empty()) {
        LogLine(run, Where(name, static_cast<int>(i + 1)) + "skipped, " + l.Problem + ".");
        continue;
      }
      if (l.Race == 0) continue;
      byRace[static_cast<size_t>(l.Race)].push_back({static_cast<int>(i + 1), l.Command});
      ++accepted;
    }
    for (int race = 1; race <= kPlayers; ++race) {
      const auto& his = byRace[static_cast<size_t>(race)];
      if (his.empty()) continue;
      GameMasterMessage m;
      m.Race = race;
      m.Text = MessageFor(run, race, his);
      for (const auto& line : his) m.FileLines.push_back(line.first);
      gm.Messages.push_back(std::move(m));
    }
    LogLine(run, "Game-master commands: " + PlainText(accepted) + " command lines from " + name + ".");
  } catch (const Fault& fault) {
    gm.Messages.clear();
    ReportError(run, kErrorGameMaster, fault.Code, 0, 0, 0, name);
  }
}

std::string DoneFileName(RunState& run, const std::string& name) {
  // New files of the game folder get upper-case names.
  const std::string done = UpperText(name) + ".DONE" + PlainText(run.World.TurnNumber);
  if (!GamePathExists(run.Files, GamePath(run, done))) return done;
  for (int copy = 2; copy < kMostDoneCopies; ++copy) {
    const std::string numbered = done + "." + std::to_string(copy);
    if (!GamePathExists(run.Files, GamePath(run, numbered))) return numbered;
  }
  return done + "." + std::to_string(kMostDoneCopies);
}

void FinishGameMasterCommands(RunState& run) {
  GameMasterCommands& gm = run.GameMaster;
  if (gm.File.empty()) return;
  // Every line and its outcome, in the file's order.
  SettleReceipts(run);
  std::vector<std::pair<int, const ReceiptEntry*>> told;
  for (const ReceiptEntry& e : run.Receipts.Entries) {
    if (!e.Source.GameMaster) continue;
    for (const GameMasterMessage& m : gm.Messages) {
      const size_t k = static_cast<size_t>(e.Line - kFirstCommandLine);
      if (m.Race == e.Source.Message && k < m.FileLines.size()) told.push_back({m.FileLines[k], &e});
    }
  }
  std::sort(told.begin(), told.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [line, e] : told)
    LogLine(run, Where(gm.File, line) + "race " + PlainText(e->Player) + ": " + Blanked(e->Text) + " -> " +
                     WithoutLeadingBlanks(OutcomeText(run, *e)));
  // The file never runs twice.
  const std::string doneName = DoneFileName(run, gm.File);
  try {
    RetireCommandFile(run, gm.File, doneName);
    LogLine(run, "Game-master commands: " + gm.File + " renamed " + doneName + ".");
  } catch (const Fault& fault) {
    ReportError(run, kErrorGameMaster, fault.Code, 0, 0, 0,
                gm.File + " could not be renamed " + doneName + ": remove it, or its commands run again");
  }
}

}  // namespace ox
