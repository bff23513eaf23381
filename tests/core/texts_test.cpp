#include "core/texts.h"

#include <sys/stat.h>

#include <cerrno>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/run_state.h"
#include "core/text_fixture.h"
#include "formats/language_pack.h"

namespace ox {
namespace {

using fixture::CurrentFolderIs;
using fixture::PackWithEntry;
using fixture::TempFolder;
using fixture::WriteBytes;
using fixture::WritePack;

// Every test runs with an empty current folder of its own and a separate game folder.
class TextsTest : public ::testing::Test {
 protected:
  TempFolder game;
  TempFolder here;
  CurrentFolderIs cwd{here.Path};
  RunState run;
  void SetUp() override { fixture::UseGameFolder(run, game); }
};

// --- built-in console texts ---

TEST_F(TextsTest, BuiltInTextsKeepTheirExactBytes) {
  const struct {
    int n;
    std::string text;
  } cases[] = {
      {1, "Orbitax SE failed to run."},
      {9, "Unknow Host Program detected."},
      {34, "\r\nPress a key or wait 5 seconds..."},
      {35,
       "\r\n     path     - .HST files game folder.\r\n     /STEP    - Enable 'Step by step' mode\r\n"
       "     /H /?    - This help\r\n"},
      {55, std::string(28, ' ')},
      {201, "Orbitax SE configuration has\r\nbeen changed from last turn."},
      {283, "[EXTENDED MISSION] n\xF8"},
      {300, "Execute? (Yes, No, All) "},
      {331, "                   Refit Fee Rate\r\nRaces           Engine   Beam   Tube\r\n"},
      {350, "Command Processor Commands      \r\n"},
      {343, " \x1CTransfer MCs up to max:      "},
      {377, "   \x1CHyperjump up to max:       "},
      {388, "Allow dumping whole starbase:   "},
      {406, "YES"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConsoleText(run, c.n), c.text) << "text " << c.n;
}

TEST_F(TextsTest, ReportLabelsArePaddedToTheirWidth) {
  for (int n = 335; n <= 388; ++n) {
    if (n == 350) continue;  // a heading, not a label
    const std::string label = ConsoleText(run, n);
    const size_t width = (n == 343 || n == 366 || n == 377) ? 31 : 32;
    EXPECT_EQ(label.size(), width) << "label " << n;
    EXPECT_NE(label.find(':'), std::string::npos) << "label " << n;
    EXPECT_EQ(label.back(), ' ') << "label " << n;
  }
  // Sub-options start with a blank and the character 28, main options with a letter.
  EXPECT_EQ(ConsoleText(run, 351).substr(0, 2), " \x1C");
  EXPECT_EQ(ConsoleText(run, 386).substr(0, 2), " \x1C");
  EXPECT_EQ(ConsoleText(run, 387)[0], 'S');
}

TEST_F(TextsTest, MakersNoticesAreShortLinesOfTheirOwn) {
  const std::string screen = ConsoleText(run, 11);
  const std::string log = ConsoleText(run, 14);
  ASSERT_GE(screen.size(), 3u);
  EXPECT_EQ(screen.substr(screen.size() - 2), "\r\n");
  EXPECT_EQ(screen.find("\r\n"), screen.size() - 2);
  EXPECT_FALSE(log.empty());
  EXPECT_EQ(log.find('\r'), std::string::npos);
  EXPECT_LE(screen.size(), 80u);
  EXPECT_LE(log.size(), 80u);
}

TEST_F(TextsTest, NumbersWithoutATextAreEmpty) {
  for (int n : {-1, 0, 12, 13, 20, 389, 403, 409, 500, 501, 984, 985, 32767}) EXPECT_EQ(ConsoleText(run, n), "") << n;
}

// --- choosing the language pack ---

TEST_F(TextsTest, NoPackMeansBuiltInTexts) {
  SelectLanguagePack(run);
  EXPECT_EQ(run.LanguagePackMode, 0);
  EXPECT_EQ(ConsoleText(run, 17), "HOST detected...");
}

TEST_F(TextsTest, PackInTheCurrentFolderIsUsedWhenTheGameFolderHasNone) {
  WritePack(here.File("ORBITAX.PLN"), {{17, "HOST erkannt..."}});
  SelectLanguagePack(run);
  EXPECT_EQ(run.LanguagePackMode, 2);
  EXPECT_EQ(ConsoleText(run, 17), "HOST erkannt...");
}

TEST_F(TextsTest, GameFolderPackWinsOverTheCurrentFolderOne) {
  WritePack(here.File("ORBITAX.PLN"), {{17, "current"}});
  WritePack(game.File("orbitax.pln"), {{17, "game folder"}});  // any case of the name
  SelectLanguagePack(run);
  EXPECT_EQ(run.LanguagePackMode, 1);
  EXPECT_EQ(ConsoleText(run, 17), "game folder");
}

// --- falling back to the built-in texts ---

TEST_F(TextsTest, PartialPackSwitchesTheRestOfTheRunToEnglish) {
  WritePack(game.File("ORBITAX.PLN"), {{17, "HOST gefunden"}, {201, "Konfiguration\r\ngeaendert"}});
  SelectLanguagePack(run);
  EXPECT_EQ(ConsoleText(run, 17), "HOST gefunden");
  EXPECT_EQ(ConsoleText(run, 201), "Konfiguration\r\ngeaendert");
  // 18 has no entry: English from here on, also for the texts the pack holds.
  EXPECT_EQ(ConsoleText(run, 18), "HOST.SRACE detected...");
  EXPECT_EQ(run.LanguagePackMode, 0);
  EXPECT_EQ(ConsoleText(run, 17), "HOST detected...");
  EXPECT_EQ(ConsoleText(run, 201), "Orbitax SE configuration has\r\nbeen changed from last turn.");
}

TEST_F(TextsTest, APackWithoutTheAddedTextsKeepsServingItsOwn) {
  // A translated pack of the original set knows neither the refit's storage line (319)
  // nor the console lines of the later error kinds (297).
  WritePack(game.File("ORBITAX.PLN"), {{17, "HOST gefunden"}, {306, "Raumschiff"}});
  SelectLanguagePack(run);
  EXPECT_EQ(ConsoleText(run, 319), "Torpedoes moved to storage:\r\n");
  EXPECT_EQ(ConsoleText(run, 297), "[STARFLEET SUMMARY] Player");
  EXPECT_EQ(run.LanguagePackMode, 1);
  EXPECT_EQ(ConsoleText(run, 17), "HOST gefunden");
  EXPECT_EQ(ConsoleText(run, 306), "Raumschiff");
  // A pack that has the added text is used for it.
  WritePack(game.File("ORBITAX.PLN"), {{319, "Torpedos eingelagert:"}});
  EXPECT_EQ(ConsoleText(run, 319), "Torpedos eingelagert:");
}

TEST_F(TextsTest, EmptyEntryGivesAnEmptyTextAndKeepsThePack) {
  WritePack(game.File("ORBITAX.PLN"), {{17, ""}, {18, "SRACE da"}});
  SelectLanguagePack(run);
  EXPECT_EQ(ConsoleText(run, 17), "");
  EXPECT_EQ(run.LanguagePackMode, 1);
  EXPECT_EQ(ConsoleText(run, 18), "SRACE da");
}

TEST_F(TextsTest, NumbersBeyondTheIndexNeverReachThePack) {
  WritePack(game.File("ORBITAX.PLN"), {{17, "aus dem Paket"}, {984, "letzter"}});
  SelectLanguagePack(run);
  EXPECT_EQ(ConsoleText(run, 984), "letzter");  // index position 6000: the last usable one
  EXPECT_EQ(ConsoleText(run, 985), "");
  EXPECT_EQ(run.LanguagePackMode, 0);
  EXPECT_EQ(ConsoleText(run, 17), "HOST detected...");
}

TEST_F(TextsTest, EntriesOutsideTheLimitsSwitchToEnglish) {
  const struct {
    int32_t position;
    int16_t length;
    bool usable;
  } cases[] = {
      {6000, 4, true},   {5999, 4, false},   {40000, 1, true},  {40001, 1, false},
      {6000, 500, true}, {6000, 501, false}, {6000, -1, false}, {0, 0, false},
  };
  for (const auto& c : cases) {
    const std::string text = c.length > 0 ? std::string(static_cast<size_t>(c.length), 'x') : std::string();
    WriteBytes(game.File("ORBITAX.PLN"), PackWithEntry(17, c.position, c.length, text));
    RunState fresh;
    fixture::UseGameFolder(fresh, game);
    SelectLanguagePack(fresh);
    ASSERT_EQ(fresh.LanguagePackMode, 1);
    const std::string got = ConsoleText(fresh, 17);
    if (c.usable) {
      EXPECT_EQ(got, text) << "P " << c.position << " L " << c.length;
      EXPECT_EQ(fresh.LanguagePackMode, 1);
    } else {
      EXPECT_EQ(got, "HOST detected...") << "P " << c.position << " L " << c.length;
      EXPECT_EQ(fresh.LanguagePackMode, 0);
    }
  }
}

TEST_F(TextsTest, PackThatVanishedOrIsAFolderFallsBackWithoutAFault) {
  WritePack(game.File("ORBITAX.PLN"), {{17, "Paket"}});
  SelectLanguagePack(run);
  std::filesystem::remove(game.File("ORBITAX.PLN"));
  std::filesystem::create_directory(game.File("ORBITAX.PLN"));
  EXPECT_EQ(ConsoleText(run, 17), "HOST detected...");
  EXPECT_EQ(run.LanguagePackMode, 0);
}

TEST_F(TextsTest, ReadOnlyPackIsRead) {
  WritePack(game.File("ORBITAX.PLN"), {{17, "nur lesen"}});
  WritePack(game.File("LANG.PLN"), {{7, "read only"}});
  ::chmod(game.File("ORBITAX.PLN").c_str(), 0444);
  ::chmod(game.File("LANG.PLN").c_str(), 0444);
  // The permission bits do not bind root: the fault seam refuses every change to any
  // file from here on, so a pack opened for writing fails for anyone who runs this.
  run.Files.Faults.FailAt = 1;
  run.Files.Faults.FailErrno = EACCES;
  run.Files.Faults.FailFromThenOn = true;
  SelectLanguagePack(run);
  EXPECT_EQ(ConsoleText(run, 17), "nur lesen");
  EXPECT_EQ(run.LanguagePackMode, 1);
  EXPECT_EQ(PlayerText(run, 7), "read only");
}

// --- player texts (LANG.PLN) ---

// Without a LANG.PLN (or with an empty one) the players get the English texts that the
// build compiles from data/lang/LANG.TXT, and no file is made.
TEST_F(TextsTest, NoUsablePlayerTextFileGivesTheBuiltInEnglishTexts) {
  const std::vector<uint8_t> english = fixture::ReadBytes(std::string(OX_BINARY_DIR) + "/data/LANG.PLN");
  ASSERT_FALSE(english.empty());
  fixture::WriteBytes(here.File("english.pln"), english);
  for (const bool emptyFile : {false, true}) {
    SCOPED_TRACE(emptyFile ? "an empty LANG.PLN" : "no LANG.PLN");
    if (emptyFile) fixture::WriteBytes(game.File("LANG.PLN"), {});
    EXPECT_EQ(PlayerTextPack(run), "");
    for (int n : {4, 5, 12, 425, 763, 196}) {
      const PackText expected = LookUpPackText(here.File("english.pln"), n);
      ASSERT_EQ(expected.Result, PackLookup::Found) << n;
      EXPECT_FALSE(expected.Text.empty()) << n;
      EXPECT_EQ(PlayerText(run, n), expected.Text) << n;
    }
    // Bad numbers still give their error texts.
    EXPECT_EQ(PlayerText(run, 985), "Language Error  985");
    EXPECT_EQ(PlayerText(run, 983), "Language Pointer Error:  983");
    EXPECT_EQ(fixture::Exists(game.File("LANG.PLN")), emptyFile);
    EXPECT_FALSE(fixture::Exists(here.File("LANG.PLN")));
  }
}

TEST_F(TextsTest, PlayerTextErrorsNameTheNumber) {
  WriteBytes(game.File("LANG.PLN"), PackWithEntry(7, 6000, 501, std::string(501, 'y')));
  EXPECT_EQ(PlayerText(run, 7), "Language Error Length:  7");
  EXPECT_EQ(PlayerText(run, 985), "Language Error  985");
  EXPECT_EQ(PlayerText(run, 0), "Language Error  0");
  EXPECT_EQ(PlayerText(run, -3), "Language Error -3");
  EXPECT_EQ(PlayerText(run, 8), "Language Pointer Error:  8");
}

// The receipts' texts (900 up) are newer than many a game's LANG.PLN: one the game's
// pack lacks (or holds badly) is the built-in English text, that text alone; the
// older texts keep their visible error texts.
TEST_F(TextsTest, AGamesPackWithoutTheReceiptTextsGetsTheEnglishOnes) {
  WritePack(game.File("LANG.PLN"), {{4, "Spielordner"}, {903, "  abgelehnt: "}});
  EXPECT_EQ(PlayerText(run, 903), "  abgelehnt: ");
  EXPECT_EQ(PlayerText(run, 902), "  done: ");
  EXPECT_EQ(PlayerText(run, 915), "not your ship");
  EXPECT_EQ(PlayerText(run, 4), "Spielordner");
  EXPECT_EQ(PlayerText(run, 8), "Language Pointer Error:  8");
  EXPECT_EQ(PlayerText(run, 979), "Language Pointer Error:  979");  // no English text either
  WriteBytes(game.File("LANG.PLN"), PackWithEntry(904, 6000, 501, std::string(501, 'y')));
  EXPECT_EQ(PlayerText(run, 904), "  not a command");
}

TEST_F(TextsTest, FailedPlayerLookupDoesNotAffectTheNextOne) {
  WritePack(game.File("LANG.PLN"), {{12, "free memory"}, {425, "Starfleet"}, {196, ""}});
  EXPECT_EQ(PlayerText(run, 13), "Language Pointer Error:  13");
  EXPECT_EQ(PlayerText(run, 425), "Starfleet");
  EXPECT_EQ(PlayerText(run, 196), "");
  EXPECT_EQ(PlayerText(run, 12), "free memory");
}

TEST_F(TextsTest, PlayerTextsOfTheCurrentFolderComeFirst) {
  WritePack(game.File("LANG.PLN"), {{5, "game folder: "}});
  EXPECT_EQ(PlayerText(run, 5), "game folder: ");
  WritePack(here.File("LANG.PLN"), {{5, "current folder: "}});
  EXPECT_EQ(PlayerText(run, 5), "current folder: ");
}

}  // namespace
}  // namespace ox
