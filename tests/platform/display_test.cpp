// The key script as a key source, the PNG form of the surface, a headless display.
#include "platform/display.h"

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/key_script.h"
#include "platform/png_writer.h"

namespace ox {
namespace {

// Turns script lines into BIOS key codes, feeds them to a headless display through the polling and
// waiting calls, and checks surfaces written as indexed PNGs. A test attaches a script to a
// display and then polls; each poll uses the script up in order, so the expectations cannot be
// reordered. PNGs are read back both by plain libpng and by ReadSurfacePng, so a mistake shared by
// writer and reader still shows. The files of all tests lie in one temporary folder named after
// gtest's seed, which is 0 unless tests are shuffled, so files of an earlier run may still be
// there and names must differ between tests.
std::string TempPath(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("ox_display_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

TEST(KeyScript, LinesBecomeBiosKeys) {
  struct Case {
    std::string Line;
    ScriptLine::Kind What;
    int Byte;
    // -1 marks a key of one byte; an extended key has byte 0 and its scan code here.
    int Scan;
  };
  const Case cases[] = {
      {"7", ScriptLine::Key, '7', -1},   {"a", ScriptLine::Key, 'a', -1},       {"A", ScriptLine::Key, 'A', -1},
      {" ", ScriptLine::Key, ' ', -1},   {"Enter", ScriptLine::Key, 13, -1},    {"esc", ScriptLine::Key, 27, -1},
      {"Tab", ScriptLine::Key, 9, -1},   {"Backspace", ScriptLine::Key, 8, -1}, {"Up", ScriptLine::Key, 0, 72},
      {"Down", ScriptLine::Key, 0, 80},  {"Left", ScriptLine::Key, 0, 75},      {"Right", ScriptLine::Key, 0, 77},
      {"Home", ScriptLine::Key, 0, 71},  {"End", ScriptLine::Key, 0, 79},       {"Del", ScriptLine::Key, 0, 83},
      {"Alt+X", ScriptLine::Key, 0, 45}, {"Alt+q", ScriptLine::Key, 0, 16},     {"Alt+A", ScriptLine::Key, 0, 30},
      {"Alt+M", ScriptLine::Key, 0, 50}, {"Alt+L", ScriptLine::Key, 0, 38},     {"Enter\r", ScriptLine::Key, 13, -1},
      {"", ScriptLine::Skip, 0, -1},     {"Alt+1", ScriptLine::Skip, 0, -1},    {"Nonsense", ScriptLine::Skip, 0, -1},
  };
  for (const Case& c : cases) {
    const ScriptLine k = ParseScriptLine(c.Line);
    EXPECT_EQ(k.What, c.What) << c.Line;
    EXPECT_EQ(k.Byte, c.Byte) << c.Line;
    EXPECT_EQ(k.ScanCode, c.Scan) << c.Line;
  }
  // The path runs to the end of the line, so a space in it is kept.
  const ScriptLine shot = ParseScriptLine("shot out/page 1.png");
  EXPECT_EQ(shot.What, ScriptLine::Shot);
  EXPECT_EQ(shot.ShotPath, "out/page 1.png");
}

// Scan codes run on without a gap along each keyboard row: E is third in the first row, 16 + 2 =
// 18, and X second in the last, 44 + 1 = 45, the code Alt+X gives above.
TEST(KeyScript, EveryLetterHasItsScanCode) {
  const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int first[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r)
    for (size_t i = 0; i < rows[r].size(); ++i) EXPECT_EQ(LetterScanCode(rows[r][i]), first[r] + static_cast<int>(i));
  EXPECT_EQ(LetterScanCode('1'), 0);
}

TEST(KeyScript, OneKeyPerPollAndEscWhenUsedUp) {
  Surface s;
  Display d = HeadlessDisplay(s);
  // Up and Alt+X take two polls each, 0 and then the scan code, while the empty line takes none.
  // Four keys thus fill six polls before Esc repeats.
  UseKeyScript(d, {"a", "Up", "", "Alt+X", "Enter"});
  EXPECT_EQ(PollKey(d), 'a');
  EXPECT_EQ(PollKey(d), 0);
  EXPECT_EQ(PollKey(d), 72);
  EXPECT_EQ(PollKey(d), 0);
  EXPECT_EQ(PollKey(d), 45);
  EXPECT_EQ(PollKey(d), 13);
  EXPECT_EQ(PollKey(d), 27);
  EXPECT_EQ(PollKey(d), 27);
}

TEST(KeyScript, KeyStrokesJoinTheTwoBytes) {
  Surface s;
  Display d = HeadlessDisplay(s);
  UseKeyScript(d, {"Left", "x", "Del"});
  // One call takes both bytes. The added kExtendedKey keeps Left, scan code 75, apart from the
  // letter K, which is also 75.
  EXPECT_EQ(PollKeyStroke(d), kExtendedKey + kScanLeft);
  EXPECT_EQ(PollKeyStroke(d), 'x');
  EXPECT_EQ(PollKeyStroke(d), kExtendedKey + kScanDel);
  EXPECT_EQ(PollKeyStroke(d), kKeyEsc);
}

TEST(KeyScript, DiscardingWaitingKeysNeverEatsScriptLines) {
  Surface s;
  Display d = HeadlessDisplay(s);
  UseKeyScript(d, {"Home", "b"});
  // Called before, within and after the two bytes of Home: neither the pending scan code nor the
  // lines still to come may be lost.
  DiscardWaitingKeys(d);
  EXPECT_EQ(PollKey(d), 0);
  DiscardWaitingKeys(d);  // between the two bytes of an extended key
  EXPECT_EQ(PollKey(d), kScanHome);
  DiscardWaitingKeys(d);
  EXPECT_EQ(PollKey(d), 'b');
}

TEST(KeyScript, AShotLineWritesTheSurfaceWhenReached) {
  Surface s;
  Display d = HeadlessDisplay(s);
  const std::string first = TempPath("first.png");
  const std::string second = TempPath("second.png");
  // A file left by an earlier run would make the exists checks below meaningless.
  std::remove(first.c_str());
  std::remove(second.c_str());
  UseKeyScript(d, {"shot " + first, "1", "shot " + second});
  DrawPoint(s, 5, 5, 9);
  EXPECT_EQ(PollKey(d), '1');  // passes the first shot line on its way
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_FALSE(std::filesystem::exists(second));
  DrawPoint(s, 6, 6, 10);
  // No key follows the second shot line, yet the poll that finds the script used up still writes
  // it before answering Esc.
  EXPECT_EQ(PollKey(d), kKeyEsc);
  Surface a, b;
  ASSERT_TRUE(ReadSurfacePng(first, a));
  ASSERT_TRUE(ReadSurfacePng(second, b));
  EXPECT_EQ(PixelAt(a, 5, 5), 9);
  // The point at 6,6 was drawn after the first shot, so only the second picture has it.
  EXPECT_EQ(PixelAt(a, 6, 6), 0);
  EXPECT_EQ(PixelAt(b, 6, 6), 10);
}

TEST(KeyScript, LoadedFromAFileWithCrLf) {
  const std::string path = TempPath("keys.txt");
  {
    // Binary mode keeps the line ends as given: two lines with CR LF and a last one with LF alone.
    std::ofstream out(path, std::ios::binary);
    out << "Tab\r\n5\r\nEnter\n";
  }
  Surface s;
  Display d = HeadlessDisplay(s);
  ASSERT_TRUE(LoadKeyScript(d, path));
  EXPECT_EQ(d.Keys, KeySource::Script);
  EXPECT_EQ(PollKey(d), 9);
  EXPECT_EQ(PollKey(d), '5');
  EXPECT_EQ(PollKey(d), 13);
  Display missing = HeadlessDisplay(s);
  EXPECT_FALSE(LoadKeyScript(missing, TempPath("no such file")));
  EXPECT_EQ(missing.Keys, KeySource::None);
}

TEST(KeyScript, AWaitAnswersAtOnceHavingWaitedNoPoll) {
  Surface s;
  Display d = HeadlessDisplay(s);
  UseKeyScript(d, {"Up", "7"});
  // Starts at a value no wait should give, so the 0 below proves that the call stored it.
  int waited = -1;
  EXPECT_EQ(WaitKeyStroke(d, 2500, &waited), kExtendedKey + kScanUp);
  EXPECT_EQ(waited, 0);
  EXPECT_EQ(WaitKeyStroke(d, kWaitWithoutLimit), '7');
  EXPECT_EQ(WaitKeyStroke(d, kWaitWithoutLimit, &waited), kKeyEsc);  // used up
  EXPECT_EQ(waited, 0);
  Display none = HeadlessDisplay(s);
  // Without a limit and without a key source, anything but an immediate Esc would hang the test.
  EXPECT_EQ(WaitKeyStroke(none, kWaitWithoutLimit), kKeyEsc);
}

// SIGTERM, SIGHUP and SIGINT, once answered, no longer end the process: every key read
// from then on is Esc, from a script as from a window. (In a child process, since the
// signals are the whole process's.)
TEST(EndSignals, AreNotedAndAnsweredWithEsc) {
  // Only "a" is read before the signal. With "b" and "c" still in the script, the Esc afterwards
  // comes from the signal and not from a script used up.
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    EXPECT_EXIT(
        {
          Surface s;
          Display d = HeadlessDisplay(s);
          UseKeyScript(d, {"a", "b", "c"});
          AnswerEndSignalsWithEsc();
          const bool before = !EndSignalled() && PollKey(d) == 'a';
          ::raise(signal);
          const bool after = EndSignalled() && PollKey(d) == kKeyEsc && WaitKeyStroke(d, 10) == kKeyEsc;
          std::exit(before && after ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << signal;
  }
}

TEST(Display, WithoutAKeySourceEveryKeyIsEsc) {
  Surface s;
  Display d = HeadlessDisplay(s);
  EXPECT_EQ(PollKey(d), kKeyEsc);
  PresentFrame(d);  // nothing to show, nothing happens
  CloseDisplay(d);
  EXPECT_EQ(PollKeyStroke(d), kKeyEsc);
}

// The PNG as another program sees it.
struct RawPng {
  png_uint_32 Width = 0, Height = 0;
  int Depth = 0, Type = 0;
  std::vector<png_color> Palette;
  std::vector<std::vector<uint8_t>> Rows;
};

// libpng's part; the caller owns the file.
bool ReadRawPngFrom(FILE* f, RawPng& r) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point with a nonzero result, so failures of
  // the calls below end in this branch.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  png_get_IHDR(png, info, &r.Width, &r.Height, &r.Depth, &r.Type, nullptr, nullptr, nullptr);
  png_colorp pal = nullptr;
  int n = 0;
  // The palette belongs to libpng's structures and is copied before they are destroyed.
  if (png_get_PLTE(png, info, &pal, &n)) r.Palette.assign(pal, pal + n);
  r.Rows.assign(r.Height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
  for (auto& row : r.Rows) png_read_row(png, row.data(), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

RawPng ReadRawPng(const std::string& path) {
  RawPng r;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return r;
  // Drops a half-filled result; a failed read then looks like a missing file, with width 0 and no
  // palette.
  if (!ReadRawPngFrom(f, r)) r = RawPng{};
  std::fclose(f);
  return r;
}

TEST(SurfacePng, IndexedWithTheSixteenPaletteEntriesScaledToEightBits) {
  Surface s;
  SetPaletteEntry(s, 6, 37, 18, 3);
  SetPaletteEntry(s, 7, 50, 49, 47);
  SetPaletteEntry(s, 14, 60, 59, 1);
  DrawPoint(s, 0, 0, 15);
  DrawPoint(s, 639, 479, 6);
  DrawPoint(s, 17, 3, 14);
  const std::string path = TempPath("surface.png");
  WriteSurfacePng(s, path);
  const RawPng r = ReadRawPng(path);
  EXPECT_EQ(r.Width, 640u);
  EXPECT_EQ(r.Height, 480u);
  EXPECT_EQ(r.Type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(r.Depth, 8);
  // Stops the test here on a short palette, since the entries are indexed below.
  ASSERT_EQ(r.Palette.size(), 16u);
  // v * 255 / 63 rounded: 37 -> 149.76 -> 150, 18 -> 72.86 -> 73, 3 -> 12.14 -> 12.
  EXPECT_EQ(r.Palette[6].red, 150);
  EXPECT_EQ(r.Palette[6].green, 73);
  EXPECT_EQ(r.Palette[6].blue, 12);
  // 50 -> 202.38, 49 -> 198.33, 47 -> 190.24; 60 -> 242.86, 59 -> 238.81, 1 -> 4.05.
  EXPECT_EQ(r.Palette[7].red, 202);
  EXPECT_EQ(r.Palette[7].green, 198);
  EXPECT_EQ(r.Palette[7].blue, 190);
  EXPECT_EQ(r.Palette[14].red, 243);
  EXPECT_EQ(r.Palette[14].green, 239);
  EXPECT_EQ(r.Palette[14].blue, 4);
  // Entries 15, 8 and 1 were not set above: these are the surface's starting colours, scaled
  // alike, 21 * 255 / 63 = 85.
  EXPECT_EQ(r.Palette[15].red, 255);  // the VGA's 63
  EXPECT_EQ(r.Palette[8].red, 85);    // 21
  EXPECT_EQ(r.Palette[1].blue, 170);  // 42
  // Pixel values are the colour numbers.
  EXPECT_EQ(r.Rows[0][0], 15);
  // Rows are indexed y first, DrawPoint takes x first.
  EXPECT_EQ(r.Rows[479][639], 6);
  EXPECT_EQ(r.Rows[3][17], 14);
  EXPECT_EQ(r.Rows[3][18], 0);
}

TEST(SurfacePng, ReadsBackWhatWasWritten) {
  Surface s;
  // All values stay within 0..63; entry 15 gets 61, 18 and 41. Scaling to eight bits puts
  // neighbours about 4 apart, so rounding merges no two and the palette can come back exactly.
  for (int i = 0; i < 16; ++i) SetPaletteEntry(s, i, i * 4 + 1, 63 - i * 3, (i * 7) % 64);
  // The sparse grid uses all sixteen colours: x 35, y 14 gets 7 + 2 = 9.
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) DrawPoint(s, x, y, (x / 5 + y / 7) % 16);
  const std::string path = TempPath("round.png");
  WriteSurfacePng(s, path);
  Surface back;
  ASSERT_TRUE(ReadSurfacePng(path, back));
  EXPECT_EQ(back.Pixels, s.Pixels);
  EXPECT_EQ(back.Palette, s.Palette);
  EXPECT_FALSE(ReadSurfacePng(TempPath("missing.png"), back));
}

TEST(SurfacePng, AnUnwritablePathRaisesAFault) {
  Surface s;
  // TempPath creates only its own folder, so the subfolders named here do not exist and the file
  // cannot be opened.
  EXPECT_ANY_THROW(WriteSurfacePng(s, TempPath("no/such/folder/x.png")));
}

}  // namespace
}  // namespace ox
