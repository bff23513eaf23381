// What the reports of the mine operations are made of: the player texts of one
// operation that builds many reports (a detonation, a scoop or sweep), each looked up
// once and then appended from memory, and numbers appended in the reports' own form,
// so a report is built in one buffer without a temporary string per piece.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ox {

struct RunState;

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

// Appends value as the reports show numbers: a blank or a minus sign, then the digits
// (what SignedText gives).
void AppendSigned(std::string& text, long long value);

}  // namespace ox
