// oxpln, the language-pack compiler, run as the game master runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/run_support.h"
#include "formats/language_pack.h"
#include "support/temp_folder.h"

namespace ox::testing {
namespace {

std::string Oxpln() { return std::string(OX_BINARY_DIR) + "/oxpln"; }

// The command word goes to the shell as it is, and only the two paths are quoted, so a path with
// blanks stays one argument. Output holds the tool's error lines as well, and the fault tests
// below search it for them.
ProgramResult RunOxpln(const std::string& command, const std::string& from, const std::string& to) {
  return RunProgram(Oxpln(), command + " " + Quote(from) + " " + Quote(to));
}

// Copying from begin to end writes each byte unaltered, zero bytes and lone CR or LF included. An
// argument given as a C string ends at its first zero byte, which is why kSource spells its zero
// as the escape \x00.
void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A source with everything a text may hold: CR LF and lone CR line breaks, code page
// 437 bytes above 127, a zero byte, quotes and backslashes, blanks at both ends, the
// empty text, continuation lines, comments, the first and the last number, and the
// numbers out of order.
constexpr const char* kSource =
    "; player texts for the test\r\n"
    "\r\n"
    "984 \"last\"\r\n"
    "12  \"<<< Report >>>\\r\\n\"   ; a heading\r\n"
    "    \"\\r\\n\"\r\n"
    "    \"Ship \\\"\\xAF\\xFF\\\" at C:\\\\GAME\\r\"\r\n"
    "\t\"tail\"\r\n"
    "1 \"  blanks both ends  \"\n"
    "500 \"\"\r\n"
    "7 \"\\x00\\x1C\\x7F\" \"joined\"\r\n";

// What kSource must compile to, in ascending number, the order in which BuildPack has to receive
// it to give the bytes oxpln writes. Text 7 needs its explicit length 3 because the literal starts
// with a zero byte. Text 12 joins four quoted strings: the numbered line and three continuation
// lines.
const std::vector<std::pair<int, std::string>> kTexts = {
    {1, "  blanks both ends  "},
    {7, std::string("\x00\x1C\x7F", 3) + "joined"},
    {12, "<<< Report >>>\r\n\r\nShip \"\xAF\xFF\" at C:\\GAME\rtail"},
    {500, ""},
    {984, "last"},
};

TEST(OxplnTest, CompiledTextsLookUpExactlyAndRoundTripBothWays) {
  TempFolder work;
  WriteText(work.File("SOURCE.TXT"), kSource);
  ProgramResult r = RunOxpln("compile", work.File("SOURCE.TXT"), work.File("FIRST.PLN"));
  ASSERT_EQ(r.Status, 0) << r.Output;
  for (const auto& [n, text] : kTexts) {
    const PackText found = LookUpPackText(work.File("FIRST.PLN"), n);
    EXPECT_EQ(found.Result, PackLookup::Found) << n;
    EXPECT_EQ(found.Text, text) << n;
  }
  // No line of kSource gives number 2, so a lookup must not hand out a neighbouring text for the
  // gap between 1 and 7.
  EXPECT_NE(LookUpPackText(work.File("FIRST.PLN"), 2).Result, PackLookup::Found);
  const std::vector<uint8_t> first = ReadBytes(work.File("FIRST.PLN"));
  // The source lists 984, 12, 1, 500, 7, while kTexts is ascending. Equal bytes therefore show
  // that the order of the source lines has no effect on the pack.
  EXPECT_EQ(first, BuildPack(kTexts));

  // Compile, decompile, compile: the same pack.
  r = RunOxpln("decompile", work.File("FIRST.PLN"), work.File("AGAIN.TXT"));
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_EQ(r.Output, "");
  const std::string source = ReadText(work.File("AGAIN.TXT"));
  for (size_t i = 0; i < source.size(); ++i) {
    const auto c = static_cast<unsigned char>(source[i]);
    ASSERT_TRUE((c >= 32 && c <= 126) || (c == '\r' && source[i + 1] == '\n') || (c == '\n' && source[i - 1] == '\r'))
        << "byte " << int(c) << " at " << i;
  }
  r = RunOxpln("compile", work.File("AGAIN.TXT"), work.File("SECOND.PLN"));
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_EQ(ReadBytes(work.File("SECOND.PLN")), first);
}

TEST(OxplnTest, DecompilingAPackAndCompilingItGivesTheSameBytes) {
  // Every byte value in one text, the longest text, and texts at both ends of the range.
  std::string all;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::vector<std::pair<int, std::string>> texts = {
      {1, all}, {2, std::string(500, 'x')}, {3, "\r\r\n\n\r"}, {983, "a\\b\"c"}, {984, ""}};
  TempFolder work;
  const std::vector<uint8_t> pack = BuildPack(texts);
  WriteBytes(work.File("IN.PLN"), pack);
  ProgramResult r = RunOxpln("decompile", work.File("IN.PLN"), work.File("SOURCE.TXT"));
  ASSERT_EQ(r.Status, 0) << r.Output;
  r = RunOxpln("compile", work.File("SOURCE.TXT"), work.File("OUT.PLN"));
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_EQ(ReadBytes(work.File("OUT.PLN")), pack);
}

TEST(OxplnTest, APackOfAnotherLayoutDecompilesToTheSameTextsWithANote) {
  // Texts laid out in descending number, and a damaged entry the add-on cannot use.
  std::vector<uint8_t> pack = BuildPack({{20, "twenty"}, {10, "ten"}});
  // The index entry of text 30 starts at 6 * 30 + 93 = 273. Its position starts at +0 and its
  // length at +4, low byte first: 0x70 + 0x17 * 256 = 6000 and 0x58 + 0x02 * 256 = 600. That
  // length is over the 500 bytes a text may have.
  const size_t damaged = 6 * 30 + 93;
  pack[damaged] = 0x70;  // position 6000 + 0x70
  pack[damaged + 1] = 0x17;
  pack[damaged + 4] = 0x58;  // length 600
  pack[damaged + 5] = 0x02;
  TempFolder work;
  WriteBytes(work.File("IN.PLN"), pack);
  ProgramResult r = RunOxpln("decompile", work.File("IN.PLN"), work.File("SOURCE.TXT"));
  ASSERT_EQ(r.Status, 0) << r.Output;
  EXPECT_NE(r.Output.find("text 30 has an unusable index entry (position 6000, length 600)"), std::string::npos)
      << r.Output;
  EXPECT_NE(r.Output.find("not laid out the way oxpln compiles"), std::string::npos) << r.Output;
  r = RunOxpln("compile", work.File("SOURCE.TXT"), work.File("OUT.PLN"));
  ASSERT_EQ(r.Status, 0) << r.Output;
  // The recompiled pack has the two good texts in ascending order and no entry for text 30, so it
  // differs from the input on purpose.
  EXPECT_EQ(ReadBytes(work.File("OUT.PLN")), BuildPack({{10, "ten"}, {20, "twenty"}}));
}

// One bad source and the error it must give. Message starts with the colon before the line number,
// because the test puts the path of the source in front of it.
struct SourceFault {
  const char* Name;
  std::string Source;
  std::string Message;  // the whole error line, after the file name
};

// Numbers run from 1 and each text has the full 500 bytes. Text 70 would start at 40500, so text
// 69 starts at 40000, the last position allowed; 70 is thus the smallest count that overflows the
// pack.
std::string ManyLongTexts(int count) {
  std::string s;
  for (int n = 1; n <= count; ++n) s += std::to_string(n) + " \"" + std::string(500, 'a') + "\"\n";
  return s;
}

TEST(OxplnTest, SourceFaultsNameFileAndLineAndWriteNoPack) {
  const std::vector<SourceFault> faults = {
      {"unknown syntax", "1 \"a\"\n\nTEXT 2 \"b\"\n",
       ":3: error: unknown syntax: a line holds a ; comment, a numbered text (12 \"...\") or a continuation (\"...\")"},
      {"number glued to a word", "12x \"a\"\n",
       ":1: error: unknown syntax: the text number must be followed by a blank and a quoted string"},
      {"duplicate number", "5 \"a\"\n; note\n6 \"b\"\n5 \"c\"\n", ":4: error: text 5 is already given in line 1"},
      {"number zero", "0 \"a\"\n", ":1: error: text number 0 is out of range (1 to 984)"},
      {"number 985", "; c\n985 \"a\"\n", ":2: error: text number 985 is out of range (1 to 984)"},
      {"negative number", "-3 \"a\"\n", ":1: error: text number -3 is out of range (1 to 984)"},
      {"text over 500 bytes", "1 \"ok\"\n2 \"" + std::string(300, 'b') + "\"\n  \"" + std::string(201, 'c') + "\"\n",
       ":2: error: text 2 is 501 bytes long; a text holds at most 500"},
      {"pack too large", ManyLongTexts(70),
       ":70: error: the pack is too large: text 70 would start at position 40500, past the last text position "
       "40000"},
      {"no closing quote", "1 \"abc\n", ":1: error: the string has no closing quote"},
      {"unknown escape", "1 \"a\\tb\"\n", ":1: error: unknown escape \\t (known: \\r \\n \\\" \\\\ \\xNN)"},
      {"short hex escape", "1 \"\\x4\"\n", ":1: error: \\x needs two hexadecimal digits (\\x00 to \\xFF)"},
      {"raw high byte", "1 \"caf\x82\"\n", ":1: error: byte 0x82 inside a string; write it as \\x82"},
      {"no string", "1\n", ":1: error: a quoted string \"...\" is expected (\"\" for the empty text)"},
      {"junk after string", "1 \"a\" b\n",
       ":1: error: after a quoted string only another string or a ; comment may follow"},
      {"continuation first", "  \"orphan\"\n1 \"a\"\n",
       ":1: error: a continuation line needs a numbered text above it"},
  };
  for (const SourceFault& f : faults) {
    SCOPED_TRACE(f.Name);
    TempFolder work;
    const std::string source = work.File("BAD.TXT");
    WriteText(source, f.Source);
    const ProgramResult r = RunOxpln("compile", source, work.File("OUT.PLN"));
    EXPECT_EQ(r.Status, 1);
    // The newline at the end makes the match run to the end of the line, so an error with extra
    // words after the expected ones fails.
    EXPECT_NE(r.Output.find(source + f.Message + "\n"), std::string::npos) << r.Output;
    EXPECT_FALSE(std::filesystem::exists(work.File("OUT.PLN")));
    // The folder is new for each case and held only BAD.TXT before the run, so a count of 1 rules
    // out leftovers under whatever name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work.Path), std::filesystem::directory_iterator()),
              1);  // no temporary file either
  }
}

TEST(OxplnTest, EveryFaultOfASourceIsReportedInLineOrder) {
  TempFolder work;
  WriteText(work.File("BAD.TXT"), "1 \"a\"\n1 \"b\"\nnonsense\n999 \"c\"\n");
  const ProgramResult r = RunOxpln("compile", work.File("BAD.TXT"), work.File("OUT.PLN"));
  EXPECT_EQ(r.Status, 1);
  const std::string prefix = work.File("BAD.TXT") + ":";
  const size_t second = r.Output.find(prefix + "2:");
  const size_t third = r.Output.find(prefix + "3:");
  const size_t fourth = r.Output.find(prefix + "4:");
  // These checks must come before the comparisons: npos is the largest size_t, so a missing fourth
  // error would pass as being after the third.
  ASSERT_NE(second, std::string::npos) << r.Output;
  ASSERT_NE(third, std::string::npos) << r.Output;
  ASSERT_NE(fourth, std::string::npos) << r.Output;
  EXPECT_LT(second, third);
  EXPECT_LT(third, fourth);
  EXPECT_NE(r.Output.find("oxpln: 3 errors; " + work.File("OUT.PLN") + " not written"), std::string::npos);
}

TEST(OxplnTest, AMissingInputIsAPlainErrorAndLeavesNoOutput) {
  TempFolder work;
  for (const char* command : {"compile", "decompile"}) {
    SCOPED_TRACE(command);
    const ProgramResult r = RunOxpln(command, work.File("NONE.TXT"), work.File("OUT.PLN"));
    EXPECT_EQ(r.Status, 1);
    // The whole output is compared, so a usage text or a second message would fail for either
    // command.
    EXPECT_EQ(r.Output, "oxpln: " + work.File("NONE.TXT") + ": no such file\n");
    EXPECT_TRUE(std::filesystem::is_empty(work.Path));
  }
}

TEST(OxplnTest, AFailedCompileKeepsTheOldPack) {
  TempFolder work;
  WriteBytes(work.File("OUT.PLN"), BuildPack({{1, "old"}}));
  WriteText(work.File("BAD.TXT"), "1 \"new\"\n1 \"newer\"\n");
  // The second line repeats number 1. The fault shows up only after a good text was read, so a
  // compiler that wrote as it read would already have spoilt the old pack.
  EXPECT_EQ(RunOxpln("compile", work.File("BAD.TXT"), work.File("OUT.PLN")).Status, 1);
  EXPECT_EQ(LookUpPackText(work.File("OUT.PLN"), 1).Text, "old");
}

}  // namespace
}  // namespace ox::testing
