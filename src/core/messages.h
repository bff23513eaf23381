// The host's outgoing message queue (MESSPNT.TMP index, MESS.TMP texts) and the
// add-on's error log ORBIXERR.LOG.
#pragma once
#include <cstdint>
#include <string>

namespace ox {

struct RunState;

constexpr int16_t kWithdrawnRecipient = 50;

// The line ends of message texts: CR between the lines of a message, CR LF where a
// report is laid out in paragraphs.
inline const std::string kCr = "\r";
inline const std::string kCrLf = "\r\n";

// Appends one message for player recipient (1..11, else nothing happens). A non-empty
// tag puts the header "(-" tag number ")" in front of the text. A missing queue is
// created. A broken index changes nothing and raises a fault: a negative count, a last
// entry with a negative length or one that ends before position 1 (as one past the end
// of the index, which reads as zeros) the file access fault; a count, position, length or
// number that would not fit its 16 or 32 bits the overflow fault.
void QueueMessage(RunState& run, int recipient, const std::string& tag, int number, const std::string& text);

// Drops the withdrawn entries (recipient 50) from MESSPNT.TMP; MESS.TMP stays as it is.
// Entries the count names past the end of the file read as zeros and are kept; a
// negative count raises the file access fault and changes nothing.
void DumpCommandMessages(RunState& run);

// Creates or empties ORBIXERR.LOG and writes its five header lines.
void OpenErrorLog(RunState& run, const std::string& versionText);

// Kind 1..31: one line "Error <code> in <context>" in ORBIXERR.LOG and one more in
// run.ErrorCount (another kind writes the line with an empty context). Kind 0: the
// unknown-command reply to player a with the command text.
void ReportError(RunState& run, int kind, int faultCode, long a, long b, long c, const std::string& text = {});

}  // namespace ox
