// Faults: the small exception that every file operation, checked arithmetic and
// table index raises. It carries the numeric code the game master sees in the
// error log ("Error 11 in ..."). Only the fault boundaries catch it.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace ox {

enum FaultCode : int {
  kFaultOverflow = 6,
  kFaultIndexRange = 9,
  kFaultDivisionByZero = 11,
  kFaultFileNotFound = 53,
  kFaultDiskFull = 61,
  kFaultPermissionDenied = 70,
  kFaultFileAccess = 75,
};

struct Fault : std::runtime_error {
  int Code;
  Fault(int code, const std::string& what) : std::runtime_error(what), Code(code) {}
};

[[noreturn]] void RaiseFault(int code, const std::string& what = {});

// Called inside a fault boundary's handler: the cause that the fault being handled
// carries (file, offset, reason), or empty when no fault with that code is in hand.
std::string CauseOfFaultInHand(int code);

// A value bound for a 16-bit field: raises the overflow fault when it does not fit.
int16_t CheckedWord(long long value);
// Checked 32-bit value (longs in the host records).
int32_t CheckedLong(long long value);
// Whole division that raises the division-by-zero fault.
long long CheckedDiv(long long a, long long b);
// Index check for 1-based tables: raises 9 when index is outside first..last.
void CheckIndex(long long index, long long first, long long last);

}  // namespace ox
