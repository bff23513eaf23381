/*
 * Feeds hand-made HOST.LOG heads to DetectHost, checks the kind, number and text it reads, and
 * then checks whether HostRefusal lets that host run. Well-formed heads come from HostLogLines;
 * broken or odd ones are spelled out in the tests. An empty refusal means the host is accepted.
 * CheckHostVersion works from run.Host, so its tests store the detected host there first; a
 * refused host then ends the process instead of returning.
 */
#include "core/host.h"

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/run_state.h"
#include "core/text_fixture.h"

namespace ox {
namespace {

using fixture::Bytes;
using fixture::CurrentFolderIs;
using fixture::HostLogLines;
using fixture::TempFolder;
using fixture::WriteBytes;
using fixture::WriteLines;

// Column ruler for the literal log lines below:
//            1         2         3         4         5         6
//   123456789012345678901234567890123456789012345678901234567890
std::string Pad(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }
// Here the version starts at index 39. Pad subtracts from an unsigned width, so the text must
// never be longer than the width; these 36 characters get 3 blanks.
const std::string kPrefix39 = Pad("Universe turn processing by the host", 39);  // no host name in it
// With HOST999 in the line the version starts three places later, at index 42.
const std::string kPrefix42 = Pad("Universe turn processing by the HOST999", 42);

// The log goes into game while the current folder is here, so detection has to look in the run's
// game folder to find it.
class HostTest : public ::testing::Test {
 protected:
  TempFolder game;
  TempFolder here;
  // Initialised from here.Path, so it must stay declared after here. Members are destroyed in
  // reverse order, so it also goes before that folder does.
  CurrentFolderIs cwd{here.Path};
  RunState run;
  void SetUp() override { fixture::UseGameFolder(run, game); }
  // Several tests call this more than once, so each call relies on WriteLines replacing the
  // previous log.
  HostInfo Detect(const std::vector<std::string>& lines) {
    WriteLines(game.File("HOST.LOG"), lines);
    return DetectHost(run);
  }
};

TEST_F(HostTest, EveryKindAndItsVersionGate) {
  const struct {
    int kind;
    std::string version;
    int16_t expectedKind;
    double number;
    // The short form for display. 3.22.011 and 3.22.012 both become 3.22.0, so only the number can
    // decide the limit.
    std::string text;
    bool runs;
  } cases[] = {
      {kHostPlain, "3.22.012", kHostPlain, 322012, "3.22.0", true},
      {kHostPlain, "3.22.011", kHostPlain, 322011, "3.22.0", false},
      {kHostPlain, "3.22.026", kHostPlain, 322026, "3.22.0", true},
      {kHostPlain, "3.21.999", kHostPlain, 321999, "3.21.9", false},
      {kHostSrace, "3.22.012", kHostSrace, 322012, "3.22.0..000", true},
      {kHostSrace, "3.22.011.999", kHostSrace, 322011.999, "3.22.0..999", false},
      {kHostSrace, "3.22.020.004", kHostSrace, 322020.004, "3.22.0..004", true},
      {kHost999, "3.22.024.002", kHost999, 322024.002, "3.22.0", false},
      {kHost999, "3.22.024.003", kHost999, 322024.003, "3.22.0", true},
      {kHost999, "3.22.025.000", kHost999, 322025, "3.22.0", true},
      {kHostPortable, "4.00e", kHostPortable, 400.101, "4.00e", false},
      {kHostPortable, "3.4.5.6", kHostPortable, 3456, "3.4.5.6", false},
  };
  for (const auto& c : cases) {
    const HostInfo host = Detect(HostLogLines(c.kind, c.version));
    EXPECT_EQ(host.HostKind, c.expectedKind) << c.version;
    // Fractions such as .003 have no exact binary form, so the comparison has to allow a little
    // rounding.
    EXPECT_DOUBLE_EQ(host.HostVersion, c.number) << c.version;
    EXPECT_EQ(host.HostVersionText, c.text) << c.version;
    EXPECT_EQ(HostRefusal(run, host).empty(), c.runs) << c.version;
  }
}

// The whole text is compared, including the CR LF between the lines and none after the last.
TEST_F(HostTest, RefusalsAreThreeLinesNamingTheVersion) {
  EXPECT_EQ(HostRefusal(run, Detect(HostLogLines(kHostPlain, "3.22.011"))),
            "Orbitax SE failed to run.\r\nIncompatible HOST version detected ( 3.22.0 ).\r\n"
            "Orbitax SE requires HOST 3.22.012 or higher.");
  EXPECT_EQ(HostRefusal(run, Detect(HostLogLines(kHostSrace, "3.22.010.001"))),
            "Orbitax SE failed to run.\r\nIncompatible HOST.SRACE version detected ( 3.22.0..001 ).\r\n"
            "Orbitax SE requires HOST.SRACE 3.22.012 or higher.");
  EXPECT_EQ(HostRefusal(run, Detect(HostLogLines(kHost999, "3.22.024.002"))),
            "Orbitax SE failed to run.\r\nIncompatible HOST999 version detected ( 3.22.0 ).\r\n"
            "Orbitax SE requires HOST999 3.22.024.003 or higher.");
  // The letter is shown in upper case, 4.01b as 4.01B, and no minimum version is offered.
  EXPECT_EQ(HostRefusal(run, Detect(HostLogLines(kHostPortable, "4.01b"))),
            "Orbitax SE failed to run.\r\nA PHOST version has been detected ( 4.01B ).\r\n"
            "Orbitax SE was designed for HOST, HOST.SRACE and HOST999");
}

// A missing log gives kHostUnknown, while a log that exists but is empty counts as kHostPlain in
// the malformed cases below.
TEST_F(HostTest, MissingLogIsAnUnknownHost) {
  const HostInfo host = DetectHost(run);
  EXPECT_EQ(host.HostKind, kHostUnknown);
  EXPECT_EQ(host.HostVersion, 0);
  EXPECT_EQ(HostRefusal(run, host),
            "Orbitax SE failed to run.\r\nUnknow Host Program detected. ( HOST.LOG MISSING ).\r\n"
            "Orbitax SE was designed for HOST, HOST.SRACE and HOST999");
  // Looking for the log must not create it.
  EXPECT_FALSE(fixture::Exists(game.File("HOST.LOG")));
  HostInfo other;
  // A kind without a refusal of its own falls back to the unknown-host text.
  other.HostKind = 7;
  EXPECT_NE(HostRefusal(run, other).find("Unknow Host Program detected."), std::string::npos);
}

TEST_F(HostTest, ThirdLineIsReadInUpperCaseWithoutLeadingBlanks) {
  // The three leading blanks are dropped before columns are counted. The version then fills
  // indexes 39 to 46, ", rev " the next six, and .002 starts at index 53, where the SRACE suffix
  // is read.
  const HostInfo srace =
      Detect({"log", "", "   " + Pad("Run of HOST.SRace module, version", 39) + "3.22.012, rev .002"});
  EXPECT_EQ(srace.HostKind, kHostSrace);
  EXPECT_DOUBLE_EQ(srace.HostVersion, 322012.002);

  // When both names occur, HOST999 wins over SRACE, and the version is taken from index 42.
  const HostInfo both = Detect({"log", "", Pad("HOST999 with SRACE races, version", 42) + "3.22.024.003"});
  EXPECT_EQ(both.HostKind, kHost999);
  EXPECT_DOUBLE_EQ(both.HostVersion, 322024.003);

  const HostInfo plain = Detect({"log", "", kPrefix39 + "3.22.012"});
  EXPECT_EQ(plain.HostKind, kHostPlain);
  EXPECT_DOUBLE_EQ(plain.HostVersion, 322012);

  // Only the first line names the portable host; in the third line the words mean nothing.
  const HostInfo notPortable = Detect({"log", "", "Portable Host was not used here, version 3.22.012"});
  // Only the kind is checked: the version in that line starts at index 41, not at 39.
  EXPECT_EQ(notPortable.HostKind, kHostPlain);
}

// A damaged log must still give a kind, a short version text and a refusal, and must never throw.
TEST_F(HostTest, MalformedLogsAreRefusedWithoutFault) {
  std::string binary;
  // 37 is odd, so 256 steps in a row reach every byte value once; 600 bytes hold each value at
  // least twice, line ends and zeros included.
  for (int i = 0; i < 600; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
  const struct {
    const char* what;
    std::string bytes;
    int16_t kind;
  } cases[] = {
      {"empty file", "", kHostPlain},
      {"one line", "Host program turn log\r\n", kHostPlain},
      {"two lines", "Host program turn log\r\n----\r\n", kHostPlain},
      {"third line ends before the version", "a\r\nb\r\n" + kPrefix39 + "\r\n", kHostPlain},
      {"version cut short", "a\r\nb\r\n" + kPrefix39 + "3.2\r\n", kHostPlain},
      {"letters for digits", "a\r\nb\r\n" + kPrefix39 + "x.yy.zzz\r\n", kHostPlain},
      {"HOST999 name only", "a\r\nb\r\nHOST999\r\n", kHost999},
      {"HOST999 version cut short", "a\r\nb\r\n" + kPrefix42 + "3.22.02\r\n", kHost999},
      {"SRACE name only", "a\r\nb\r\nsrace", kHostSrace},
      {"Portable Host alone", "Portable Host", kHostPortable},
      {"Portable Host, version cut", "PHOST - Portable Host 4.0", kHostPortable},
      {"binary", binary, -1},  // whichever kind its third line reads as
      {"zero bytes", std::string(500, '\0'), kHostPlain},
  };
  for (const auto& c : cases) {
    WriteBytes(game.File("HOST.LOG"), Bytes(c.bytes));
    HostInfo host;
    ASSERT_NO_THROW(host = DetectHost(run)) << c.what;
    // The -1 of the binary case switches this check off; the checks below still apply.
    if (c.kind >= 0) {
      EXPECT_EQ(host.HostKind, c.kind) << c.what;
    }
    // Garbage must not flow into the refusal text at full length.
    EXPECT_LE(host.HostVersionText.size(), 20u) << c.what;
    EXPECT_FALSE(HostRefusal(run, host).empty()) << c.what;
  }
}

TEST_F(HostTest, OnlyTheHeadOfAVastLogIsRead) {
  // A log that has grown without end (here a sparse terabyte behind a valid head): the
  // detection reads its first lines, never the whole file.
  WriteLines(game.File("HOST.LOG"), HostLogLines(kHost999, "3.22.024.003"));
  std::error_code ec;
  // Growing the file fills it with zeros, which follow the three valid lines and must not disturb
  // them.
  std::filesystem::resize_file(game.File("HOST.LOG"), uintmax_t{1} << 40, ec);
  // Some file systems cannot hold a file of this size, which says nothing about the detection, so
  // the test is skipped there.
  if (ec) GTEST_SKIP() << "no sparse files here: " << ec.message();
  HostInfo host;
  ASSERT_NO_THROW(host = DetectHost(run));
  EXPECT_EQ(host.HostKind, kHost999);
  EXPECT_DOUBLE_EQ(host.HostVersion, 322024.003);

  // A terabyte without a single line end is one line of zeros: no host we know.
  WriteBytes(game.File("HOST.LOG"), {});
  // The log was emptied first, so no valid head is left in front of the zeros.
  std::filesystem::resize_file(game.File("HOST.LOG"), uintmax_t{1} << 40, ec);
  ASSERT_FALSE(ec) << ec.message();
  ASSERT_NO_THROW(host = DetectHost(run));
  EXPECT_EQ(host.HostKind, kHostPlain);
  EXPECT_FALSE(HostRefusal(run, host).empty());
}

// The game folder is new for each test, so no upper-case HOST.LOG lies beside this one.
TEST_F(HostTest, LogFileNameIsMatchedInAnyCase) {
  WriteLines(game.File("host.log"), HostLogLines(kHost999, "3.22.024.003"));
  EXPECT_EQ(DetectHost(run).HostKind, kHost999);
}

TEST_F(HostTest, PassingHostLetsTheRunGoOn) {
  run.Host = Detect(HostLogLines(kHost999, "3.22.024.003"));
  CheckHostVersion(run);  // returns
  EXPECT_EQ(run.Host.HostKind, kHost999);
}

TEST_F(HostTest, RefusedHostEndsTheRunThroughTheFatalStop) {
  run.Host = Detect(HostLogLines(kHostPlain, "3.22.011"));
  const std::vector<uint8_t> before = fixture::ReadBytes(game.File("HOST.LOG"));
  // The death test runs the call in a child process, so this one survives to make the next check.
  // Files are shared between the two, so a write by the child would show there.
  EXPECT_EXIT(CheckHostVersion(run), ::testing::ExitedWithCode(kExitRefused), "");
  EXPECT_EQ(fixture::ReadBytes(game.File("HOST.LOG")), before);  // the fatal stop writes no file
}

// Guards the generator the other tests lean on: if its columns slipped, their expected versions
// would mean nothing.
TEST_F(HostTest, SampleHeadsPutTheVersionInItsColumns) {
  const auto plain = HostLogLines(kHostPlain, "3.22.012");
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[2].substr(39, 8), "3.22.012");
  const auto srace = HostLogLines(kHostSrace, "3.22.012.007");
  EXPECT_EQ(srace[2].substr(39, 8), "3.22.012");
  EXPECT_EQ(srace[2].substr(53, 4), ".007");
  const auto h999 = HostLogLines(kHost999, "3.22.024.003");
  EXPECT_EQ(h999[2].substr(42, 12), "3.22.024.003");
  const auto phost = HostLogLines(kHostPortable, "4.00e");
  // The portable host is the only one here whose version stands in the first line, at index 22.
  EXPECT_EQ(phost[0].substr(22, 5), "4.00e");
  EXPECT_TRUE(HostLogLines(kHostUnknown, "3.22.012").empty());
}

}  // namespace
}  // namespace ox
