// The host's outgoing message queue (MESSPNT.TMP index, MESS.TMP texts) and the
// add-on's error log ORBIXERR.LOG.
#pragma once
#include <cstdint>
#include <string>

namespace ox {

struct RunState;

constexpr int16_t kWithdrawnRecipient = 50;

// Appends one message for player recipient (1..11, else nothing happens). A non-empty
// tag puts the header "(-" tag number ")" in front of the text.
void QueueMessage(RunState& run, int recipient, const std::string& tag, int number, const std::string& text);

// Drops the withdrawn entries (recipient 50) from MESSPNT.TMP; MESS.TMP stays as it is.
void DumpCommandMessages(RunState& run);

// Creates or empties ORBIXERR.LOG and writes its five header lines.
void OpenErrorLog(RunState& run, const std::string& versionText);

// Kind 1..24: one line "Error <code> in <context>" in ORBIXERR.LOG and one more in
// run.ErrorCount. Kind 0: the unknown-command reply to player a with the command text.
void ReportError(RunState& run, int kind, int faultCode, long a, long b, long c, const std::string& text = {});

}  // namespace ox
