// A small game for the ship missions: the empty game of mission_fixture.h (no ships,
// planets, minefields or messages, with the built LANG.PLN) and the records a test
// names written over it; LoadMissionRun loads it the way the add-on does before the
// mission passes, with the screen output swallowed. Here: what only the ship missions use.
#pragma once
#include <string>
#include <vector>

#include "core/fixture.h"
#include "core/messages.h"
#include "core/records.h"
#include "missions/mission_fixture.h"

namespace ox::ship_missions_test {

using namespace ox::fixture;
using namespace ox::mission_fixture;

// A ship record in SHIP.HST with its position and owner in SHIPXY.HST (fourth word 77).
inline void PutOwnedShip(const TempFolder& f, const ShipRecord& s) { PutShipAt(f, s.ShipId, s, 77); }

inline void PutTrueHull(const TempFolder& f, int player, const std::vector<int>& hullTypes) {
  TrueHullRow row;
  for (size_t s = 0; s < hullTypes.size(); ++s) row.HullType[s] = static_cast<int16_t>(hullTypes[s]);
  PutRecord<TrueHullRow, kTrueHullRowSize, EncodeTrueHull>(f.File("TRUEHULL.DAT"),
                                                           int64_t{kTrueHullRowSize} * (player - 1), row);
}

// A 20-character ship name as stored.
inline std::string Name20(const std::string& s) {
  std::string n = s;
  n.resize(20, ' ');
  return n;
}

// The message header of a tag and number: "(-sc012)".
inline std::string Header(const std::string& tag, int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "(-" + tag + digits + ")";
}

}  // namespace ox::ship_missions_test
