// RACENAME and CONFIG on a real game folder: RACE.NM afterwards, the race name report
// byte for byte, and one configuration report per player and run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_fixture.h"

namespace ox::testing {
namespace {

TEST(RaceNameTest, NewNamesAreStoredInUpperCaseAndReported) {
  TempFolder folder;
  CommandGame game;
  game.Messages = {
      Commands(3, {"RACENAME LONG the  big,bad   wolf pack", "RA S tiny", "RACENAME ADJECTIVE Wolfish", "RACENAME GET",
                   "RACENAME FOO bar", "ra g"}),
      Commands(4, {"RACENAME L"}),
      Commands(5, {"RACENAME SHORT abcdefghijklmnopqrstuvwxyz"}),
  };
  WriteCommandGame(folder, game);
  const std::vector<uint8_t> before = ReadBytes(folder.File("RACE.NM"));
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

  // Every other byte of RACE.NM stays as it was.
  std::vector<uint8_t> expected = before;
  auto put = [&](size_t offset, const std::string& field) {
    std::copy(field.begin(), field.end(), expected.begin() + offset);
  };
  put(30 * 2, Padded("THE BIG BAD WOLF PACK", 30));
  put(330 + 20 * 2, Padded("TINY", 20));
  put(550 + 12 * 2, Padded("WOLFISH", 12));
  put(30 * 3, std::string(30, ' '));
  put(330 + 20 * 4, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(ReadBytes(folder.File("RACE.NM")), expected);

  const std::string report =
      "(-a0003)<<< Race Name Report >>>\r\n\r\nLong name:\r\n    THE BIG BAD WOLF PACK         \r\n"
      "Short name:\r\n    TINY                \r\nAdjective name:\r\n    WOLFISH     ";
  EXPECT_EQ(TextsFor(folder, 3), (std::vector<std::string>{report, UnknownReply("RACENAME FOO BAR"), report}));
  EXPECT_TRUE(TextsFor(folder, 4).empty());
}

TEST(RaceNameTest, ControlCharactersInANewNameAreStoredAsBlanks) {
  // RACE.NM is read by the host and by every player's client: a player's name must not
  // carry an escape sequence, a bell or a line feed into it.
  struct Case {
    std::string Line;
    size_t Offset;
    std::string Field;
  };
  const Case cases[] = {
      {"RACENAME LONG evil\x1b[2J\x07name\x0cX\x7f \x82"
       "ber",
       30 * 2,
       Padded("EVIL [2J NAME X\x7f \x82"
              "BER",
              30)},
      {"RACENAME SHORT \x01\x02"
       "abc\ndef\x1f",
       330 + 20 * 2, Padded("ABC DEF", 20)},
      {"RACENAME A \t\x1b", 550 + 12 * 2, std::string(12, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    TempFolder folder;
    CommandGame game;
    game.Messages = {Commands(3, {c.Line})};
    WriteCommandGame(folder, game);
    const std::vector<uint8_t> before = ReadBytes(folder.File("RACE.NM"));
    std::string expected(before.begin(), before.end());
    expected.replace(c.Offset, c.Field.size(), c.Field);
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
    const std::vector<uint8_t> after = ReadBytes(folder.File("RACE.NM"));
    EXPECT_EQ(std::string(after.begin(), after.end()), expected);
  }
}

TEST(ConfigCommandTest, TheReportGoesOncePerPlayerAndRun) {
  TempFolder folder;
  CommandGame game;
  game.Messages = {Commands(1, {"CONFIG", "CFG"}), Commands(1, {"config"}), Commands(2, {"CFG"})};
  WriteCommandGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

  for (int p : {1, 2}) {
    const std::vector<std::string> texts = TextsFor(folder, p);
    ASSERT_EQ(texts.size(), 7u) << "player " << p;
    for (const std::string& t : texts)
      EXPECT_EQ(t.rfind("(-g000" + std::to_string(p) + ")<< Orbitax SE Config >>\r\r", 0), 0u) << t;
  }
  EXPECT_TRUE(TextsFor(folder, 3).empty());
}

TEST(ConfigCommandTest, AfterTheChangeNoticeCONFIGSendsNothingMore) {
  // The configuration changed since the last turn: every active player already has the
  // report of this run, so his CONFIG does not send it twice.
  TempFolder folder;
  CommandGame game;
  game.ActivePlayers = {1, 2, 3};
  game.Messages = {Commands(1, {"CONFIG"}), Commands(4, {"CFG"})};
  WriteCommandGame(folder, game);
  ConfigBlock old = game.Config;
  old.Give = static_cast<int16_t>(game.Config.Give > 0 ? 0 : 1);
  WriteBytes(folder.File("OLDORBIX.HST"), EncodeConfig(old));
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

  for (int p : {1, 2, 3}) {
    const std::vector<std::string> texts = TextsFor(folder, p);
    ASSERT_EQ(texts.size(), 8u) << "player " << p;  // the notice and the seven reports
    EXPECT_EQ(texts[0].rfind("(-g000" + std::to_string(p) + ")<< Orbitax SE >>", 0), 0u);
    for (size_t i = 1; i < texts.size(); ++i)
      EXPECT_EQ(texts[i].rfind("(-g000" + std::to_string(p) + ")<< Orbitax SE Config >>\r\r", 0), 0u);
  }
  // Race 4 is not in the game, so the change passed it by; it asked, and is answered.
  EXPECT_EQ(TextsFor(folder, 4).size(), 7u);
}

}  // namespace
}  // namespace ox::testing
