#include "services/remote_ships.h"

#include <string>
#include <vector>

#include "core/alliances.h"
#include "core/log.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "platform/binfile.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kTextStepBanner = 90;  // + step: 91 back to the owners, 92 to the controllers
constexpr int kTextReportBanner = 401;
constexpr int kTextReportHeader = 402;
constexpr int kLinesPerReport = 14;
constexpr const char* kReportTag = "a0";

// The name mark of a lent ship: characters 19 and 20 of the name.
constexpr size_t kMarkAt = 18;
constexpr char kMarkStar = '*';

// The owner's code in the mark: 1..9, A for player 10, B for player 11.
char OwnerCode(int player) {
  return player <= 9 ? static_cast<char>('0' + player) : static_cast<char>('A' + player - 10);
}

bool IsOwnerCode(char c) { return (c >= '1' && c <= '9') || c == 'A' || c == 'B'; }

std::string UpperName(const ShipRecord& ship) { return UpperText(FieldText(ship.Name)); }

// Step 1: a lent ship goes back to the player who granted it; when he has left the
// game, the ship is emptied. A destroyed ship (owner 0) stays destroyed. The mark stays.
void GiveBack(RunState& run, int s, ShipRecord& ship, int grantedBy) {
  if (!IsPlayer(grantedBy) || grantedBy == ship.Owner || ship.Owner < 1) return;
  ShipEntry& entry = run.World.ShipTable[static_cast<size_t>(s)];
  if (run.World.PlayerActive[static_cast<size_t>(grantedBy)] > 0) {
    ship.Owner = static_cast<int16_t>(grantedBy);
    entry.Owner = ship.Owner;
  } else {
    ClearShipRecord(ship);
    entry = ShipEntry{};
  }
  WriteShip(run, s, ship);
}

// Step 2: the ship goes to its controller while the grant holds.
void HandOver(RunState& run, int s, ShipRecord& ship, int grantedBy) {
  // 1. An old mark comes off (the test is on the upper-cased name, the cut keeps the case).
  const std::string upper = UpperName(ship);
  if (upper[kMarkAt] == kMarkStar && IsOwnerCode(upper[kMarkAt + 1])) {
    SetFieldText(ship.Name, FieldText(ship.Name).substr(0, kMarkAt));
    WriteShip(run, s, ship);
  }
  ShipEntry& entry = run.World.ShipTable[static_cast<size_t>(s)];
  const int owner = entry.Owner;
  if (owner == grantedBy && IsPlayer(grantedBy)) {
    // 2. The grant holds while the controller is the owner's ally and not the owner himself.
    const int controller = RemoteControlledBy(run, s);
    if (IsAlly(run, owner, controller) && controller != owner) {
      SetFieldText(ship.Name, UpperName(ship).substr(0, kMarkAt) + kMarkStar + OwnerCode(owner));
      ship.Owner = static_cast<int16_t>(controller);
      entry.Owner = ship.Owner;
      WriteShip(run, s, ship);
    } else {
      SetRemoteControlledBy(run, s, 0);
    }
  } else {
    // 3. The ship changed hands, or was never granted: the tables start afresh.
    SetRemoteGrantedBy(run, s, static_cast<int16_t>(owner));
    SetRemoteControlledBy(run, s, 0);
  }
}

// One line of the report: ship, name, owner, controller.
std::string ReportLine(int s, const ShipRecord& ship, int grantedBy, int controller) {
  std::string number = SignedText(s);
  if (number.size() < 6) number.resize(6, ' ');
  // A player's name for his ship cannot start a line of its own in another player's
  // report: a CR, LF or any other control character shows as a blank.
  std::string name = FieldText(ship.Name);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return number + name + "    " + SignedText(grantedBy) + "   " + SignedText(controller) + "\r";
}

}  // namespace

void RemoteShips(RunState& run, int step) {
  if (step != 1 && step != 2) return;
  // 1.
  LogLine(run, ConsoleText(run, kTextStepBanner + step));
  // Giving back touches only the ships that a player granted: the tables are read once
  // (when they cannot be, every ship is looked at and its fault logged, as below).
  RemoteTables tables;
  bool onlyGranted = step == 1;
  if (onlyGranted) try {
      tables = ReadRemoteTables(run);
    } catch (const Fault&) {
      onlyGranted = false;
    }
  for (int s = 1; s <= run.MaxShips && s <= kShipSlots; ++s) {
    if (onlyGranted && !IsPlayer(tables.GrantedBy[static_cast<size_t>(s)])) continue;
    try {
      // 2. The ship and the player who granted it.
      ShipRecord ship;
      ReadShip(run, s, ship);
      const int grantedBy = RemoteGrantedBy(run, s);
      if (step == 1)
        GiveBack(run, s, ship, grantedBy);  // 3.
      else
        HandOver(run, s, ship, grantedBy);  // 4.
    } catch (const Fault& fault) {
      // 5. The next ship goes on.
      ReportError(run, kErrorRemoteControl, fault.Code, s, 0, 0);
    }
  }
}

void RemoteShipsReport(RunState& run) {
  // 1.
  LogLine(run, ConsoleText(run, kTextReportBanner));
  // 2. The head of every message.
  const std::string header = ConsoleText(run, kTextReportHeader) + std::string(39, '-') + "\r\r";
  // 3.
  RemoteTables tables;
  try {
    tables = ReadRemoteTables(run);
  } catch (const Fault& fault) {
    ReportError(run, kErrorRemoteControl, fault.Code, 0, 0, 0);
    return;
  }
  // 4. Each active player's ships, fourteen to a message.
  for (int f = 1; f <= kPlayers; ++f) {
    if (run.World.PlayerActive[static_cast<size_t>(f)] <= 0) continue;
    std::string report = header;
    int lines = 0;
    int lastShip = 0;
    for (int s = 1; s <= run.MaxShips && s <= kShipSlots; ++s) {
      const int grantedBy = tables.GrantedBy[static_cast<size_t>(s)];
      const int controller = tables.ControlledBy[static_cast<size_t>(s)];
      if (!IsPlayer(controller) || (controller != f && grantedBy != f)) continue;
      try {
        ShipRecord ship;
        ReadShip(run, s, ship);
        report += ReportLine(s, ship, grantedBy, controller);
        ++lines;
        lastShip = s;
        if (lines == kLinesPerReport) {
          // A full message: the next lines start a new one even if this one cannot be queued.
          const std::string full = report;
          report = header;
          lines = 0;
          QueueMessage(run, f, kReportTag, f, full);
        }
      } catch (const Fault& fault) {
        ReportError(run, kErrorRemoteControl, fault.Code, s, 0, 0);
      }
    }
    if (lines > 0) {
      try {
        QueueMessage(run, f, kReportTag, f, report);
      } catch (const Fault& fault) {
        ReportError(run, kErrorRemoteControl, fault.Code, lastShip, 0, 0);
      }
    }
  }
}

}  // namespace ox
