#include "missions/maintenance.h"

#include <array>
#include <string>

#include "core/alliances.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/run_state.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "missions/confirm.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr std::array<int16_t, 9> kRepairHulls{13, 25, 37, 48, 54, 60, 76, 83, 101};
constexpr int kHeaderLines = 4;       // the line count of a report holding only its header
constexpr int kFullReportLines = 14;  // a report of ten repairs is sent as it stands

bool IsRepairHull(int16_t hull) {
  for (int16_t h : kRepairHulls)
    if (h == hull) return true;
  return false;
}

bool IsShipNumber(const RunState& run, int n) { return n >= 1 && n <= run.MaxShips; }

const ShipEntry& EntryOf(const RunState& run, int n) { return run.World.ShipTable[static_cast<size_t>(n)]; }

bool SamePosition(const RunState& run, int a, int b) {
  return EntryOf(run, a).X == EntryOf(run, b).X && EntryOf(run, a).Y == EntryOf(run, b).Y;
}

// The T rule for a ship of owner, the repair ship being of player self.
bool Selected(int selection, int owner, int self) {
  if (selection == kMaintainEveryAlly) return true;
  if (selection >= 1 && selection <= kPlayers) return owner == selection;
  if (selection == kMaintainNone) return false;
  return owner != self;
}

// Supplies pay for damage one for one, as far as they go.
void PayDamage(int16_t& damage, int16_t& supplies) {
  if (damage <= supplies) {
    supplies = static_cast<int16_t>(supplies - damage);
    damage = 0;
  } else {
    damage = static_cast<int16_t>(damage - supplies);
    supplies = 0;
  }
}

std::string RepairLine(const ShipRecord& s, int16_t before) {
  return FieldText(s.Name) + "  " + SignedText(before) + " % ->" + SignedText(s.Damage) + " %" + kCrLf;
}

}  // namespace

void MaintainShips(RunState& run, int ship, int named, int selection) {
  ShipRecord& rec = run.CurrentShip;
  // 1.
  if (!ConfirmAction(run, kConfirmMaintain, rec.Owner, ship, named, 0, 0, FieldText(rec.Name))) return;
  // 2.
  if (rec.Neutronium == 0 || !IsRepairHull(rec.HullType)) return;
  const bool namesAnother = named >= 1 && named != ship;
  try {
    // 3. The header of every report.
    const std::string header = ConsoleText(run, 81) + ConsoleText(run, 82) + FieldText(rec.Name) + " ID#" +
                               SignedText(ship) + kCrLf + kCrLf + ConsoleText(run, 83) + std::string(39, '-') + kCrLf;
    std::string report = header;
    int lines = kHeaderLines;
    int sent = 0;
    // 4. Its own damage: free, unless it gives its free repair to another ship.
    if (rec.Damage > 0 && rec.Supplies > 0) {
      const int16_t before = rec.Damage;
      if (namesAnother)
        PayDamage(rec.Damage, rec.Supplies);
      else
        rec.Damage = 0;
      report += RepairLine(rec, before);
      ++lines;
      WriteShip(run, ship, rec);
    }
    // 5. The named ship, free of charge.
    if (namesAnother && IsShipNumber(run, named) && SamePosition(run, named, ship) && EntryOf(run, named).Owner >= 1) {
      ShipRecord other;
      ReadShip(run, named, other);
      if (other.Damage >= 1) {
        report += FieldText(other.Name) + "  " + SignedText(other.Damage) + " % ->" + SignedText(0) + " %" + kCrLf;
        other.Damage = 0;
        ++lines;
        WriteShip(run, named, other);
      }
    }
    // 6. The other ships at the position, while supplies last.
    for (int l = 1; l <= run.MaxShips && rec.Supplies > 0; ++l) {
      if (l == ship || !SamePosition(run, l, ship)) continue;
      const int owner = EntryOf(run, l).Owner;
      if (!IsAlly(run, rec.Owner, owner) || !Selected(selection, owner, rec.Owner)) continue;
      ShipRecord other;
      ReadShip(run, l, other);
      if (other.Damage > 0) {
        const int16_t before = other.Damage;
        PayDamage(other.Damage, rec.Supplies);
        report += RepairLine(other, before);
        ++lines;
        WriteShip(run, l, other);
      }
      if (lines >= kFullReportLines) {
        QueueMessage(run, rec.Owner, "sc", ship, report);
        report = header;
        ++sent;
        lines = kHeaderLines;
      }
    }
    // 7.
    if (sent == 0 && lines == kHeaderLines) report += ConsoleText(run, 84);
    // 8. The last report goes out even when it holds only the header.
    QueueMessage(run, rec.Owner, "sc", ship, report);
    // 9. The supplies spent.
    WriteShip(run, ship, rec);
  } catch (const Fault& f) {
    ReportError(run, kErrorMaintain, f.Code, ship, 0, 0);
  }
}

}  // namespace ox
