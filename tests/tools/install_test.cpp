// make install: the tree it installs under DESTDIR works on its own, and every program's
// man page knows every option that the program's --help names.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "app/run_support.h"
#include "support/process.h"

namespace ox {
namespace {

using namespace ox::testing;

constexpr const char* kInstalledPrograms[] = {"orbitax", "oxconfig", "oxcfg", "oxtry",
                                              "mkgame",  "oxdump",   "oxpln", "gallery"};

RunResult RunTool(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  Launch l;
  l.Args = args;
  l.Environment = env;
  return RunApart(l);
}

TEST(Install, DestdirGetsAWorkingTree) {
  TempFolder root;
  // cmake --install is what `make install` runs, with the prefix and DESTDIR it is given.
  const RunResult installed =
      RunTool({"/bin/sh", "-c", "exec cmake --install " + Quote(OX_BINARY_DIR) + " --prefix /opt/ox"},
              {"DESTDIR=" + root.Path});
  ASSERT_EQ(installed.Status, 0) << installed.Out << installed.Err;
  const std::string prefix = root.Path + "/opt/ox";
  for (const char* program : kInstalledPrograms) {
    SCOPED_TRACE(program);
    EXPECT_TRUE(std::filesystem::exists(prefix + "/bin/" + program));
    EXPECT_TRUE(std::filesystem::exists(prefix + "/share/man/man1/" + std::string(program) + ".1"));
  }
  for (const char* doc : {"README.md", "LICENSE", "orbitax.md", "players.md", "editor.md", "oxcfg.md", "oxtry.md"})
    EXPECT_TRUE(std::filesystem::exists(prefix + "/share/doc/orbitax/" + doc)) << doc;
  const std::vector<uint8_t> pack = ReadBytes(prefix + "/share/orbitax/LANG.PLN");
  EXPECT_EQ(pack, ReadBytes(std::string(OX_BINARY_DIR) + "/data/LANG.PLN"));
  EXPECT_TRUE(std::filesystem::exists(prefix + "/share/orbitax/LANG.TXT"));
  // Nothing lands outside the prefix.
  for (const auto& e : std::filesystem::directory_iterator(root.Path)) EXPECT_EQ(e.path().filename(), "opt");

  // The installed programs run a phase on a game folder with the installed LANG.PLN.
  TempFolder game;
  ASSERT_EQ(RunTool({prefix + "/bin/mkgame", game.Path, "--planets", "20", "--ships", "10"}).Status, 0);
  WriteBytes(game.File("LANG.PLN"), pack);
  const RunResult turn = RunTool({prefix + "/bin/orbitax", game.Path});
  EXPECT_EQ(turn.Status, 0) << turn.Err;
  EXPECT_NE(turn.Out.find("< FASE 1 >"), std::string::npos);
  EXPECT_EQ(turn.Err, "");
  EXPECT_EQ(RunTool({prefix + "/bin/oxdump", game.Path}).Status, 0);
}

// The roff source as text: "\-" is a minus, font changes and quotes go.
std::string ManText(const std::string& path) {
  std::string s = ReadText(path);
  s = std::regex_replace(s, std::regex(R"(\\-)"), "-");
  s = std::regex_replace(s, std::regex(R"(\\f[BIRP])"), "");
  return s;
}

TEST(ManPages, EachNamesEveryOptionOfItsProgramsHelp) {
  // An option stands after a blank or at the start of a line: "--help", "/STEP", "/?".
  const std::regex option(R"((?:^|[\s\[(|,])(--[a-z][a-z-]*|/[A-Z]+|/\?)(?=[\s\],|)]|$))");
  for (const char* program : {"orbitax", "oxcfg", "oxtry", "mkgame", "oxdump", "oxpln", "gallery"}) {
    SCOPED_TRACE(program);
    const RunResult help = RunTool({std::string(OX_BINARY_DIR) + "/" + program, "--help"});
    ASSERT_EQ(help.Status, 0);
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(help.Out.begin(), help.Out.end(), option); it != std::sregex_iterator(); ++it)
      options.insert((*it)[1].str());
    EXPECT_GE(options.size(), 2u);
    const std::string page = ManText(std::string(OX_SOURCE_DIR) + "/man/" + program + ".1");
    EXPECT_EQ(page.rfind(".TH ", 0), 0u);
    for (const std::string& o : options) EXPECT_NE(page.find(o), std::string::npos) << o << " is not in the man page";
  }
}

// groff, where it is installed, reads every page without a warning.
TEST(ManPages, FormatWithoutWarnings) {
  if (RunTool({"/bin/sh", "-c", "command -v groff"}).Status != 0) GTEST_SKIP() << "groff is not installed";
  for (const auto& e : std::filesystem::directory_iterator(std::string(OX_SOURCE_DIR) + "/man")) {
    SCOPED_TRACE(e.path().string());
    const RunResult r = RunTool({"/bin/sh", "-c", "groff -man -Tutf8 -ww -z " + Quote(e.path().string()) + " 2>&1"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Out, "");
  }
}

}  // namespace
}  // namespace ox
