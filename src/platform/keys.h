// The keyboard of the text console. On a terminal keys are read raw; when standard
// input is not a terminal (or the run is in the background) nothing waits: timed waits
// return at once and keys are read as bytes from standard input, end of input giving
// kNoKey. A stop signal while waiting for a key gives kNoKey too.
#pragma once

namespace ox {

constexpr int kNoKey = -1;

// Waits until a key is pressed or the seconds pass; the key is consumed.
// Returns at once when standard input is not a terminal.
void WaitKeyOrSeconds(int seconds);
// Whether WaitKeyOrSeconds would wait at all (so "Press a key" is worth saying).
bool KeyWaitPossible();

// Reads one key and returns its byte (extended keys give 0; the scan code follows
// at the next call). kNoKey at end of input. Read from a pipe, a line feed that ends a
// line with an answer on it is skipped, and one on an empty line is Enter.
int ReadKey();

}  // namespace ox
