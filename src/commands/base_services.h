// Starbase services that the owner of a base orders by command: FIX repairs a ship at
// the base at once and gives it a full crew, DUMP recycles parts held in the base's
// storage (or the whole starbase) into minerals on the planet, SENDMC sends megacredits
// from one starbase planet to another.
#pragma once
#include <string>

namespace ox {

struct RunState;

// FIX ship: RepairAtBase for the ship named.
void FixCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

// The ship at player's starbase (its owner the player or an ally) gets the crew of its
// hull; a damaged one is also repaired when the base has not yet used its once-a-turn
// service, which replaces the base's own shipyard order. Anything else does nothing.
// A fault while the records are written is logged as "[FIX] Ship ... Starbase ...".
void RepairAtBase(RunState& run, int ship, int player);

// DUMP planet [category], under the Dump switch: RecycleParts at the player's starbase.
void DumpCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

// Recycles the parts of one category (HULLS, ENGINES, BEAMS, TUBES, TORPS, STARBASE and
// their one- or two-letter forms; anything else: hulls, engines, beams and launchers)
// of the base at planet into minerals on the planet, at the host's recycle rate. The
// parts of the construction order stay, except for STARBASE, which also recycles the
// base itself, only with allowWholeBase. The base owner gets the report; a dumped base
// is gone for the rest of the run. When nothing would be recovered, nothing changes.
void RecycleParts(RunState& run, int planet, const std::string& category, bool allowWholeBase);

// SENDMC (SMC) from-planet to-planet amount: megacredits from the player's starbase
// planet to a starbase planet of his own or an ally's, at most TransferMCsMax and what
// the planet holds; the player gets the report.
void SendMcCommand(RunState& run, const std::string& keyword, std::string& argumentText, int player);

}  // namespace ox
