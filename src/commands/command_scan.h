// The command processor: players write command lines into messages addressed to their
// own race; in phase 1 each of the ten scan steps reads the turn's messages, finds the
// command messages and carries out the command lines that belong to the step.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/config_block.h"

namespace ox {

struct RunState;

// ---------------------------------------------------------------------------
// The commands the processor knows, with the step that runs them and their switches.
// ---------------------------------------------------------------------------

enum class Command {
  // clang-format off
  Extern, Allies, Config, Racename, Message, Rumour, Remote,
  ExtMission, Waypoint, SendMc, Refit, Fix, Jettison, Dump,
  Give, Detonate, AutoTax, BaseLay, BaseLayIn, BaseScoop, BaseSweep,
  // clang-format on
};

struct CommandKeyword {
  std::string_view Keyword;  // upper case; every alias has its own entry
  Command Id;
  int Step;                      // the scan step (1..10) that carries it out
  int16_t ConfigBlock::*Switch;  // the configuration switch that must be on; nullptr: none here
  bool NeedsHostMinefields;      // the host configuration must allow minefields too
};

// Every keyword the processor knows, aliases included, in the order they are tested.
std::span<const CommandKeyword> CommandKeywords();
// The entry of an upper-case keyword, or nullptr when the processor does not know it.
const CommandKeyword* FindCommand(std::string_view keyword);
// The command's switches allow it in this run.
bool CommandEnabled(const RunState& run, const CommandKeyword& command);

// ---------------------------------------------------------------------------
// Scanning.
// ---------------------------------------------------------------------------

// The driver takes QueuedMessageCount (core/messages.h) before the first step: those
// are the turn's messages. Messages that the add-on queues during the scan (relayed
// copies, reports) come after them and are never read as commands, so a copy that a
// player relays to himself is delivered and not obeyed.

// One scan step (1..10) over messages 1..hostMessages of the queue: its banner, then
// every command message; in step 1 XTERNCMD.EXT is started, in step 9 BaseSwept is
// cleared, in step 10 every command message is withdrawn (recipient 50).
void RunCommandStep(RunState& run, int step, int hostMessages);

// Carries out one command line for player: asks in step-by-step mode, dispatches on
// the keyword (upper case) to its family. A fault ends the command and is logged;
// nothing else of the scan is stopped. The message text is the whole decoded message,
// which the message relay rewrites; the argument text is upper-cased by splitting.
void ExecuteCommand(RunState& run, std::string& messageText, const std::string& keyword, std::string& argumentText,
                    int player);

// The lines of a decoded message: a line ends at CR, and a LF right after a CR is
// skipped. A lone LF stays inside its line.
std::vector<std::string> SplitMessageLines(const std::string& text);

// The race of a header's race digit: '1'..'9', 'A' for 10, 'B' for 11; 0 for anything else.
int HeaderRace(char digit);

}  // namespace ox
