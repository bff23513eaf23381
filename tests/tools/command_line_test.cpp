// What every program of the kit does with --help, --version and a bad command line, and
// that the tools write exactly the file names they are given.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "app/run_support.h"
#include "support/process.h"

namespace ox {
namespace {

using namespace ox::testing;

// Runs the built programs as child processes and checks their exit status, both output streams and
// the files they leave. RunIn gives each run a working folder, so relative names land in the
// test's TempFolder, where the tests look for them or for their absence. The tests cover the help
// and version texts, bad command lines, the defaults mkgame's help names, and the file names the
// tools write.
std::string Built(const std::string& program) { return std::string(OX_BINARY_DIR) + "/" + program; }

// Needs the full path from Built, since the launch does no PATH search. The captured output is
// kept in a scratch folder of the run itself, so here holds just what the program wrote. A status
// of 127 means the program could not be started, 126 that the folder could not be entered.
RunResult RunIn(const TempFolder& here, const std::string& program, const std::vector<std::string>& args) {
  Launch l;
  l.Args = {Built(program)};
  l.Args.insert(l.Args.end(), args.begin(), args.end());
  l.WorkingFolder = here.Path;
  return RunApart(l);
}

// Each name serves twice: as the file to run and as the first word expected from --version.
constexpr const char* kPrograms[] = {"orbitax", "mkgame", "oxdump", "oxpln", "gallery", "oxcfg", "oxtry"};

TEST(EveryProgram, AnswersHelpAndVersionOnStandardOutputAndWritesNothing) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    TempFolder here;
    const RunResult help = RunIn(here, program, {"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Err, "");
    // The std::string makes this a comparison of text; two char pointers would compare addresses.
    EXPECT_NE(help.Out.find(program == std::string("orbitax") ? " ORBITAX [/H,/?] [/STEP] path" : "usage: "),
              std::string::npos)
        << help.Out;
    const RunResult version = RunIn(here, program, {"--version"});
    EXPECT_EQ(version.Status, 0);
    // rfind with position 0 can match at the very start alone, so it works as a "starts with". The
    // newline in the pattern makes the version end its line.
    EXPECT_EQ(version.Out.rfind(std::string(program) + " (Orbitax SE) 2.00.148\n", 0), 0u) << version.Out;
    EXPECT_NE(version.Out.find("MIT licence"), std::string::npos);
    // Not even a picture named --help.
    EXPECT_TRUE(std::filesystem::is_empty(here.Path));
  }
}

TEST(EveryProgram, BadUsageIsStatusTwoWithTheUsageOnStandardError) {
  struct Case {
    const char* Program;
    std::vector<std::string> Args;
    const char* Says;
  };
  // Says must open standard error. 501 is the first number past the allowed range of planets.
  const Case cases[] = {
      {"orbitax", {"--frobnicate"}, "orbitax: unknown option '--frobnicate'"},
      {"mkgame", {}, "mkgame: FOLDER is missing"},
      {"mkgame", {"game", "--planets", "501"}, "mkgame: --planets needs a number from 0 to 500"},
      {"mkgame", {"game", "--host", "HOST4"}, "mkgame: unknown host kind HOST4"},
      {"mkgame", {"game", "--bases"}, "mkgame: unknown option --bases"},
      {"oxdump", {}, "oxdump: FOLDER is missing"},
      {"oxdump", {"-v"}, "oxdump: unknown option -v"},
      {"oxpln", {"compile", "a.txt"}, "oxpln: compile or decompile takes two file names"},
      {"oxpln", {"build", "a.txt", "b.pln"}, "oxpln: unknown command 'build'"},
      {"gallery", {}, "gallery: OUT.png is missing"},
      {"gallery", {"a.png", "b.png"}, "gallery: one picture at a time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Program) + " " + c.Says);
    // A fresh folder for each case, so a file left by one cannot fail the next.
    TempFolder here;
    const RunResult r = RunIn(here, c.Program, c.Args);
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err.rfind(c.Says, 0), 0u) << r.Err;
    EXPECT_NE(r.Err.find(std::string(c.Program) == "orbitax" ? "--help" : "usage: "), std::string::npos) << r.Err;
    EXPECT_TRUE(std::filesystem::is_empty(here.Path));
  }
}

// Each option line of mkgame's help names its default; a game made with all of them
// spelled out is the game made without options.
TEST(MkgameHelp, ListsEveryOptionWithTheDefaultItUses) {
  TempFolder here;
  const RunResult help = RunIn(here, "mkgame", {"--help"});
  ASSERT_EQ(help.Status, 0);
  std::vector<std::string> spelledOut = {"spelled"};
  std::istringstream lines(help.Out);
  int options = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  --", 0) != 0) continue;
    ++options;
    // The last "(default " counts, so the same words earlier in a description do no harm.
    const size_t open = line.rfind("(default ");
    ASSERT_NE(open, std::string::npos) << line;
    ASSERT_EQ(line.back(), ')') << line;
    // The nine characters of "(default " are skipped and the closing bracket dropped. With open at
    // 40 in a line of 53 characters ending in "(default 500)", this takes 3 characters from 49:
    // "500". The check that the line ends in ')' is what makes the length right.
    const std::string value = line.substr(open + 9, line.size() - open - 10);
    std::istringstream words(line);
    std::string option, argument;
    words >> option >> argument;
    // Counted above, but not passed on: giving such a switch would turn something off and the two
    // games would differ.
    if (option.rfind("--no-", 0) == 0) continue;  // switches that are off by default
    spelledOut.push_back(option);
    spelledOut.push_back(value);
  }
  // Guards the loop: if the help's layout changed and no line matched, the "spelled" game would be
  // made without options and the comparison would prove nothing.
  EXPECT_EQ(options, 11);
  ASSERT_EQ(RunIn(here, "mkgame", {"plain"}).Status, 0);
  const RunResult spelled = RunIn(here, "mkgame", spelledOut);
  ASSERT_EQ(spelled.Status, 0) << spelled.Err;
  const auto plain = Snapshot(here.File("plain"));
  // Two empty snapshots would be equal as well, so the game must have left something to compare.
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(Snapshot(here.File("spelled")), plain);
}

TEST(ToolFiles, TheToolsWriteExactlyTheNamesTheyAreGiven) {
  TempFolder here;
  // Packs is made here for the tools to write into; Games is not, so mkgame has to create both
  // levels of Games/first.
  std::filesystem::create_directories(here.File("Packs"));
  const std::string source = std::string(OX_SOURCE_DIR) + "/data/lang/LANG.TXT";
  ASSERT_EQ(RunIn(here, "oxpln", {"compile", source, "mylang.pln"}).Status, 0);
  ASSERT_EQ(RunIn(here, "oxpln", {"decompile", "mylang.pln", "Packs/Lang Source.txt"}).Status, 0);
  ASSERT_EQ(RunIn(here, "oxpln", {"compile", "Packs/Lang Source.txt", "Packs/My.Pln"}).Status, 0);
  ASSERT_EQ(RunIn(here, "gallery", {"Packs/controls.png"}).Status, 0);
  ASSERT_EQ(RunIn(here, "mkgame", {"Games/first", "--planets", "5", "--ships", "3"}).Status, 0);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(here.Path))
    if (e.is_regular_file() && e.path().parent_path().filename() != "first")
      names.push_back(std::filesystem::relative(e.path(), here.Path).string());
  // Directory iteration has no fixed order. Sorting is by byte, so upper case comes before lower
  // case and "Packs/My.Pln" before "Packs/controls.png".
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"Packs/Lang Source.txt", "Packs/My.Pln", "Packs/controls.png", "mylang.pln"}));
  EXPECT_EQ(ReadBytes(here.File("Packs/My.Pln")), ReadBytes(here.File("mylang.pln")));
  EXPECT_EQ(ReadBytes(here.File("mylang.pln")), ReadBytes(std::string(OX_BINARY_DIR) + "/data/LANG.PLN"));
  // The game's own files in the folder as named get their upper-case names.
  EXPECT_TRUE(std::filesystem::exists(here.File("Games/first/PDATA.HST")));
}

}  // namespace
}  // namespace ox
