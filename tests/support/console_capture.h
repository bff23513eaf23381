// The console's text while a test runs an operation: what the add-on would print on
// the screen, collected instead of written to standard output.
#pragma once
#include <string>

#include "platform/console.h"
#include "support/console_capture.h"

namespace ox::testing {

// Collects the screen from its construction until it goes out of scope; the sink that
// was installed before (an outer capture) gets the screen back then.
struct ConsoleCapture {
  ConsoleSink Sink;
  ConsoleSink* Before = nullptr;
  ConsoleCapture() { Before = ConsoleToSink(&Sink); }
  ~ConsoleCapture() { ConsoleToSink(Before); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  const std::string& Text() const { return Sink.Text; }
};

}  // namespace ox::testing
