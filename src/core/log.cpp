/*
 * Sends the run's text to the console and, through LogLine and LogDiagnostic, to HOST.LOG as well.
 * The console keeps its chosen stream and colour between calls, so LogDiagnostic sets light grey
 * and the progress stream again when done. FatalStop has no need to restore the stream, because it
 * ends the process.
 */
#include "core/log.h"

#include <cstdlib>

#include "core/run_state.h"
#include "core/texts.h"
#include "platform/console.h"
#include "platform/game_files.h"
#include "platform/keys.h"

namespace ox {

void LogLine(RunState& run, const std::string& text, int show) {
  if (show > 0) ConsolePrintLine(text);
  AppendGameTextLine(run.Files, KnownFileId(run, kHostLogFile), text);
}

std::string ShownPath(RunState& run, const std::string& name) {
  // Where the run's files are: the folder resolved once from what was typed.
  std::string path = name.empty() ? GameFolderNative(run.Files, FindGameFolder(run.Files, run.GameFolder))
                                  : GameFileNativePath(run.Files, FindGameFile(run.Files, GamePath(run, name)));
  // The current folder is joined without a separator, so its text has to end in a slash.
  if (path.empty() || path[0] != '/') path = CurrentFolderText() + path;
  // "./" says nothing to the reader.
  for (size_t at; (at = path.find("/./")) != std::string::npos;) path.erase(at, 2);
  // Only the dot goes: "/games/." becomes "/games/".
  if (path.size() > 2 && path.compare(path.size() - 2, 2, "/.") == 0) path.erase(path.size() - 1);
  return path;
}

void LogDiagnostic(RunState& run, const std::string& text) {
  ConsoleUse(ConsoleStream::Diagnostics);
  ConsoleColour(kLightRed);
  ConsolePrint(text);
  ConsoleColour(kLightGrey);
  ConsolePrintLine();
  // Without this, later progress lines would go to the diagnostics stream.
  ConsoleUse(ConsoleStream::Progress);
  AppendGameTextLine(run.Files, KnownFileId(run, kHostLogFile), text);
}

void Banner(const std::string& text, int fg, int bg) {
  static const std::string kLeft = "\xB0\xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2\xDB\xDB\xDB";
  static const std::string kRight = "\xDB\xDB\xDB\xB2\xB2\xB2\xB1\xB1\xB1\xB0\xB0\xB0";
  // The shading takes the text's background as its foreground, so it fades from black into the
  // band.
  ConsoleColour(bg, kBlack);
  ConsolePrint(kLeft);
  ConsoleColour(fg, bg);
  ConsolePrint(text);
  ConsoleColour(bg, kBlack);
  ConsolePrint(kRight);
  ConsolePrintLine();
}

void FatalStop(RunState& run, const std::string& message) {
  ConsoleUse(ConsoleStream::Diagnostics);
  Banner(kBannerText, kWhite, kBlue);
  ConsoleColour(kYellow);
  ConsolePrintLine(kCreditLine);
  ConsolePrint(ConsoleText(run, 11));
  ConsoleColour(kWhite, kBlack);
  ConsolePrintLine(message);
  ConsoleColour(kLightGrey, kBlack);
  ConsolePrintLine("Game folder: " + ShownPath(run, "") + " (nothing in it was changed)");
  if (KeyWaitPossible()) {
    ConsolePrintLine(ConsoleText(run, 34));
    WaitKeyOrSeconds(5);
  }
  // std::exit does not unwind the stack, so no destructor of a caller's local object runs after
  // this.
  ConsoleFlush();
  std::exit(kExitRefused);
}

}  // namespace ox
