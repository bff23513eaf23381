/*
 * Checks values, divisors and indexes and throws a Fault whose code names the kind of failure. The
 * checks all leave through RaiseFault, so a value that is returned has passed.
 */
#include "platform/fault.h"

#include <exception>
#include <limits>

namespace ox {

void RaiseFault(int code, const std::string& what) { throw Fault(code, what); }

std::string CauseOfFaultInHand(int code) {
  const std::exception_ptr inHand = std::current_exception();
  if (!inHand) return {};
  // The current exception can only be sorted by type by throwing it again; both catches end here,
  // so nothing escapes to the handler that asked.
  try {
    std::rethrow_exception(inHand);
  } catch (const Fault& f) {
    if (f.Code == code) return f.what();
  } catch (...) {}
  return {};
}

int16_t CheckedWord(long long value) {
  // Compared before narrowing: 32767 passes, 32768 raises.
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
    RaiseFault(kFaultOverflow, "16-bit overflow: " + std::to_string(value));
  return static_cast<int16_t>(value);
}

int32_t CheckedLong(long long value) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    RaiseFault(kFaultOverflow, "32-bit overflow: " + std::to_string(value));
  return static_cast<int32_t>(value);
}

long long CheckedDiv(long long a, long long b) {
  if (b == 0) RaiseFault(kFaultDivisionByZero, "division by zero");
  // Rounds toward zero: -7 / 2 gives -3.
  return a / b;
}

void CheckIndex(long long index, long long first, long long last) {
  if (index < first || index > last)
    RaiseFault(kFaultIndexRange,
               "index " + std::to_string(index) + " outside " + std::to_string(first) + ".." + std::to_string(last));
}

}  // namespace ox
