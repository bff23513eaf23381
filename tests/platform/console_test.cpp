// The console's sink: what a test reads instead of standard output.
#include "platform/console.h"

#include <gtest/gtest.h>

#include "support/console_capture.h"

namespace ox {
namespace {

TEST(ConsoleSink, CollectsTheScreenAsAFileGetsIt) {
  ConsoleSink sink;
  ConsoleSink* before = ConsoleToSink(&sink);
  ConsoleClear();
  ConsoleColour(kYellow, kBlue);
  ConsolePrint("\xB0\xB1 FASE");
  ConsolePrintLine(" 2");
  ConsolePrintLine();
  ConsoleFlush();
  EXPECT_EQ(ConsoleToSink(before), &sink);
  // Code page 437 shown as UTF-8; no clearing, no colour, no line-end escapes.
  EXPECT_EQ(sink.Text, "\u2591\u2592 FASE 2\n\n");
}

TEST(ConsoleSink, AnInnerCaptureGivesTheScreenBack) {
  testing::ConsoleCapture outer;
  ConsolePrintLine("one");
  {
    testing::ConsoleCapture inner;
    ConsolePrintLine("two");
    EXPECT_EQ(inner.Text(), "two\n");
  }
  ConsolePrintLine("three");
  EXPECT_EQ(outer.Text(), "one\nthree\n");
}

}  // namespace
}  // namespace ox
