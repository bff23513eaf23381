#include "core/log.h"

#include <cstdlib>

#include "core/run_state.h"
#include "core/texts.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/textfile.h"

namespace ox {

void LogLine(RunState& run, const std::string& text, int show) {
  if (show > 0) ConsolePrintLine(text);
  AppendTextLine(GamePath(run, "HOST.LOG"), text);
}

void Banner(const std::string& text, int fg, int bg) {
  static const std::string kLeft = "\xB0\xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2\xDB\xDB\xDB";
  static const std::string kRight = "\xDB\xDB\xDB\xB2\xB2\xB2\xB1\xB1\xB1\xB0\xB0\xB0";
  ConsoleColour(bg, kBlack);
  ConsolePrint(kLeft);
  ConsoleColour(fg, bg);
  ConsolePrint(text);
  ConsoleColour(bg, kBlack);
  ConsolePrint(kRight);
  ConsolePrintLine();
}

void FatalStop(RunState& run, const std::string& message) {
  Banner(kBannerText, kWhite, kBlue);
  ConsoleColour(kYellow);
  ConsolePrintLine(kCreditLine);
  ConsolePrint(ConsoleText(run, 11));
  ConsoleColour(kWhite, kBlack);
  ConsolePrintLine(message);
  ConsoleColour(kLightGrey, kBlack);
  ConsolePrintLine(ConsoleText(run, 34));
  WaitKeyOrSeconds(5);
  std::exit(1);
}

}  // namespace ox
