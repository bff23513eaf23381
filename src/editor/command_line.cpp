/*
 * Turns the program's arguments into settings and prints the help screen. Options starting with
 * "-" are sorted out first; the rest is joined into one tail, from which the slash switches are
 * taken until the path remains.
 */
#include "editor/command_line.h"

#include "editor/editor_state.h"
#include "editor/editor_texts.h"
#include "formats/config_block.h"
#include "formats/text.h"
#include "platform/console.h"

namespace ox {

EditorCommandLine ParseEditorCommandLine(const std::string& tail) {
  EditorCommandLine cl;
  // 1. The tail without blanks around it.
  std::string rest = WithoutBlanksAround(tail);
  // 2. The help request, then 3. the standard colours; each switch is blanked out.
  const bool help = TakeWholeWord(rest, "/H");
  // The call stands left of || so that "/?" is taken out of the tail even when /H was found;
  // otherwise it would end up in the path.
  cl.Help = TakeWholeWord(rest, "/?") || help;
  cl.StandardColours = TakeWholeWord(rest, "/STDCOL");
  // 4. What is left is the path: it gets a closing separator, and a lone backslash
  // means the current folder.
  std::string path = WithoutBlanksAround(rest);
  // C:\GAME becomes C:\GAME\, so a file name can be appended directly.
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  // A lone "/" is kept, as the root folder.
  if (path == "\\") path.clear();
  cl.GameFolder = path;
  return cl;
}

EditorCommandLine ParseEditorArguments(const std::vector<std::string>& arguments) {
  std::string tail;
  bool help = false;
  bool version = false;
  std::string unknown;
  for (const std::string& a : arguments) {
    const std::string upper = UpperText(a);
    if (upper == "-H" || upper == "--HELP") {
      help = true;
    } else if (upper == "--VERSION") {
      version = true;
    } else if (!a.empty() && a[0] == '-') {
      // The first unknown option is the one reported; later ones are dropped.
      if (unknown.empty()) unknown = a;
    } else {
      // A path with blanks that arrived as several arguments is put together again here, with one
      // blank between the pieces.
      if (!tail.empty()) tail += ' ';
      tail += a;
    }
  }
  EditorCommandLine cl = ParseEditorCommandLine(tail);
  // Must come before Help is merged below: with both -h and /H given, the slash switch wins and
  // HelpAsked stays false.
  cl.HelpAsked = help && !cl.Help;
  cl.Help = cl.Help || help;
  cl.Version = version;
  cl.UnknownOption = unknown;
  return cl;
}

void PrintEditorHelp(const EditorState& st, bool clearScreen) {
  const std::string bar = "\xB0\xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2\xDB\xDB\xDB";
  // Mirrored, so that the shading runs towards the banner from both sides.
  const std::string reversed(bar.rbegin(), bar.rend());
  if (clearScreen) ConsoleClear();
  ConsoleColour(kBlue, kBlack);
  ConsolePrint(bar);
  ConsoleColour(kWhite, kBlue);
  ConsolePrint(std::string("Orbitax\xB8 SE Config Pad [build ") + kProgramVersion + " ]");
  ConsoleColour(kBlue, kBlack);
  ConsolePrintLine(reversed);
  ConsoleColour(kYellow, kBlack);
  ConsolePrintLine(kEditorAuthorLine);
  ConsolePrintLine(EditorText(st, 694));
  ConsolePrintLine();
  ConsoleColour(kLightGrey, kBlack);
  ConsolePrintLine(" OXCONFIG [/H,/?] [/STDCOL] path");
  ConsolePrintLine();
  ConsolePrintLine(EditorText(st, 695));
  ConsolePrintLine(EditorText(st, 696));
  ConsolePrintLine(EditorText(st, 697));
  ConsolePrintLine();
  for (int n = 711; n <= 714; ++n) ConsolePrintLine(EditorText(st, n));
  ConsolePrintLine();
  ConsoleFlush();
}

}  // namespace ox
