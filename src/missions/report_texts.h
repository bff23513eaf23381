// What the reports of the mine operations are made of: the player texts of one
// operation that builds many reports (a detonation, a scoop or sweep), each looked up
// once and then appended from memory, and numbers appended in the reports' own form,
// so a report is built in one buffer without a temporary string per piece.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/run_state.h"

namespace ox {

// The texts looked up so far. Texts First..First + 63 are found by their number, any
// other by a search of the few looked up.
struct ReportTexts {
  struct Known {
    int Number = 0;
    std::string Text;
  };
  int First = 0;
  std::array<uint8_t, 64> Slot{};  // 1 + the index in Texts of text First + i, 0 while unknown
  std::vector<Known> Texts;
};

// Player text n, looked up on first use (LookUpReportText). The reference holds until the
// next call: append it at once.
const std::string& LookUpReportText(RunState& run, ReportTexts& texts, int n);
inline const std::string& ReportText(RunState& run, ReportTexts& texts, int n) {
  const auto at = static_cast<unsigned>(n - texts.First);
  if (at < texts.Slot.size() && texts.Slot[at] != 0) return texts.Texts[texts.Slot[at] - 1U].Text;
  return LookUpReportText(run, texts, n);
}

// What the scoop and sweep reports share, over all the fields of one actor or over all
// the ships of one pass of missions: the texts, and the race names of the fields' owners.
struct MineReportPieces {
  MineReportPieces() { Texts.First = 709; }  // the reports' texts are 709 to 741
  ReportTexts Texts;
  std::array<std::string, kPlayers + 1> RaceNames;  // upper case, as the reports show them
  std::array<bool, kPlayers + 1> RaceNameKnown{};
};

// Appends the race name (form 3) of player in upper case, looked up once for players 1..11.
void AppendRaceName(RunState& run, MineReportPieces& pieces, std::string& text, int player);

}  // namespace ox
