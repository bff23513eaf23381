/*
 * Fills the caches behind the mine reports: a text or race name is fetched once, kept in the
 * caller's structure and taken from there on later use.
 */
#include "missions/report_texts.h"

#include "core/records.h"
#include "core/texts.h"
#include "formats/text.h"

namespace ox {

const std::string& LookUpReportText(RunState& run, ReportTexts& texts, int n) {
  const int at = n - texts.First;
  const bool direct = at >= 0 && at < static_cast<int>(texts.Slot.size());
  for (const ReportTexts::Known& known : texts.Texts)
    if (known.Number == n) return known.Text;
  // A handful of texts per operation.
  if (texts.Texts.empty()) texts.Texts.reserve(24);
  // The slot takes the size after this push, which leaves 0 free for unknown: with First 709, text
  // 712 added second sets Slot[3] to 2.
  texts.Texts.push_back(ReportTexts::Known{n, PlayerText(run, n)});
  // Past 255 texts a direct one is found by the search instead.
  if (direct && texts.Texts.size() <= 255)
    texts.Slot[static_cast<size_t>(at)] = static_cast<uint8_t>(texts.Texts.size());
  return texts.Texts.back().Text;
}

void AppendRaceName(RunState& run, MineReportPieces& pieces, std::string& text, int player) {
  // Numbers outside 1..kPlayers have no place in the arrays, so they are looked up each time.
  if (player < 1 || player > kPlayers) {
    text += UpperText(RaceName(run, player, 3));
    return;
  }
  const auto at = static_cast<size_t>(player);
  if (!pieces.RaceNameKnown[at]) {
    pieces.RaceNames[at] = UpperText(RaceName(run, player, 3));
    pieces.RaceNameKnown[at] = true;
  }
  text += pieces.RaceNames[at];
}

}  // namespace ox
