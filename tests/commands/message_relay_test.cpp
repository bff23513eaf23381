// MESSAGE and RUMOUR on a real game folder: the copies byte for byte, the targets,
// and the withdrawal of the command message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_fixture.h"

namespace ox::testing {
namespace {

using Copy = std::pair<int, std::string>;

std::vector<Copy> Queue(const TempFolder& folder) {
  std::vector<Copy> out;
  for (const QueuedMessage& m : ReadQueueMessages(folder.Path)) out.emplace_back(m.Recipient, m.Text);
  return out;
}

// The copy for race to of a message by from: header, sender, the addressee line naming
// the recipient in upper case, then the lines left of the body.
std::string CopyText(const std::string& header, const std::string& senderLine, int to,
                     const std::vector<std::string>& rest) {
  std::string t = header + "<<< Sub Space Message >>>\r" + senderLine + "\r  TO: " + Upper(LongName(to)) + "\r";
  for (const std::string& line : rest) t += line + "\r";
  return t;
}
std::string MessageCopy(int from, int to, const std::vector<std::string>& rest) {
  return CopyText(std::string("(-r") + RaceDigitOf(from) + "000)", "FROM: " + LongName(from), to, rest);
}
std::string RumourCopy(int to, const std::vector<std::string>& rest) {
  return CopyText("(-r000))", "FROM: ?" + std::string(29, ' '), to, rest);
}

TEST(MessageRelayTest, CopiesForEveryTargetAndNothingElseOfTheCommandMessage) {
  TempFolder folder;
  CommandGame game;
  game.Config.RemoteShipControl = 1;
  game.Alliances[2] = (1 << 3) | (1 << 6);  // race 2 counts 4 and 7 as allies
  game.Ships = {ShipOf(7, 2)};
  game.Messages = {
      // A race named twice gets two copies; a REMOTE line after the relay is never obeyed.
      Commands(2, {"MESSAGE 3 5 3", "Meet at the nebula.", "REMOTE ALLOW 7 4"}),
      Commands(2, {"RUMOUR ALLIES", "The emperor is ill."}),
      // The sender's own copy is delivered, and its lines are not read as commands.
      Commands(2, {"M 2", "REMOTE ALLOW 7 4"}),
      Commands(2, {"MESSAGE ENEMIES", "x"}),
      // Only tokens strictly between 0 and 12 name races, rounded to the nearest.
      Commands(6, {"MESSAGE 0 12 WORD 2.6 -3 99999999999999999999 11.4 0.4 1E400", "hi"}),
      // A command line in lower case is not found, so it stays in the copy.
      Commands(8, {"message 4", "lower case"}),
      Commands(9, {"MESSAGE", "nobody"}),
      // An alliance made in step 1 counts in step 2.
      Commands(11, {"ALLIES ADD 1"}),
      Commands(11, {"MESS A", "allies"}),
      Commands(5, {"RU U", "all"}),
  };
  WriteCommandGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

  std::vector<Copy> expected = {
      {3, MessageCopy(2, 3, {"Meet at the nebula.", "REMOTE ALLOW 7 4"})},
      {5, MessageCopy(2, 5, {"Meet at the nebula.", "REMOTE ALLOW 7 4"})},
      {3, MessageCopy(2, 3, {"Meet at the nebula.", "REMOTE ALLOW 7 4"})},
      {2, RumourCopy(2, {"The emperor is ill."})},
      {4, RumourCopy(4, {"The emperor is ill."})},
      {7, RumourCopy(7, {"The emperor is ill."})},
      {2, MessageCopy(2, 2, {"REMOTE ALLOW 7 4"})},
  };
  for (int r : {1, 3, 5, 6, 8, 9, 10, 11}) expected.push_back({r, MessageCopy(2, r, {"x"})});
  expected.push_back({3, MessageCopy(6, 3, {"hi"})});
  expected.push_back({11, MessageCopy(6, 11, {"hi"})});
  expected.push_back({1, MessageCopy(6, 1, {"hi"})});  // 1E400 is the number 1
  expected.push_back({4, MessageCopy(8, 4, {"message 4", "lower case"})});
  expected.push_back({1, MessageCopy(11, 1, {"allies"})});
  expected.push_back({11, MessageCopy(11, 11, {"allies"})});
  for (int r = 1; r <= 11; ++r) expected.push_back({r, RumourCopy(r, {"all"})});
  EXPECT_EQ(Queue(folder), expected);

  // Nobody gave ship 7 away.
  EXPECT_EQ(WordOf(folder.File("REMOTE2.HST"), 2 * 6), 0);
  EXPECT_EQ(WordOf(folder.File("REMOTE2.HST"), 1998 + 2 * 6), 0);
}

TEST(MessageRelayTest, TheTextToRelayIsNeverReadAsCommands) {
  // Lines after MESSAGE are the text: in step 1 "A ..." would be ALLIES, "X ..." EXTERN.
  TempFolder folder;
  CommandGame game;
  game.Messages = {Commands(2, {"EXTERN before", "MESSAGE 3", "A new alliance?", "X marks the spot", "Config it"})};
  WriteCommandGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
  EXPECT_EQ(Queue(folder),
            (std::vector<Copy>{
                {3, MessageCopy(2, 3, {"EXTERN before", "A new alliance?", "X marks the spot", "Config it"})}}));
  EXPECT_EQ(FileLines(folder.File("XTERNCMD.EXT")).back(), "2: BEFORE");
  EXPECT_EQ(AllianceMask(folder, 2), 0);
}

// A copy a player relays to himself keeps his header, so it reads as a command message.
// Phase 1 run again before the host (ORBITAX.TMP lost) must not carry out its text; the
// host's queue of the next turn is read as always.
TEST(MessageRelayTest, ACopyToOneselfIsNeverCarriedOutWhenPhaseOneRunsAgain) {
  TempFolder folder;
  CommandGame game;
  game.Messages = {Commands(2, {"M 2", "EXTERN copied", "CONFIG"})};
  WriteCommandGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
  const std::vector<Copy> afterFirst = Queue(folder);
  ASSERT_EQ(afterFirst, (std::vector<Copy>{{2, MessageCopy(2, 2, {"EXTERN copied", "CONFIG"})}}));
  const std::vector<std::string> externLines = FileLines(folder.File("XTERNCMD.EXT"));

  std::filesystem::remove(folder.File("ORBITAX.TMP"));
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
  EXPECT_EQ(Queue(folder), afterFirst);  // no configuration report, the copy still there
  EXPECT_EQ(FileLines(folder.File("XTERNCMD.EXT")), externLines);
  for (const std::string& line : FileLines(folder.File("XTERNCMD.EXT")))
    EXPECT_EQ(line.find("COPIED"), std::string::npos) << line;

  // The host's next turn: a new queue, whose commands run, even where one stands at the
  // place the copy stood.
  for (const char* file : {"MESSPNT.TMP", "MESS.TMP", "ORBITAX.TMP"}) std::filesystem::remove(folder.File(file));
  AppendQueueMessages(folder.Path, {{2, PlayerMessageText(2, 2, {"EXTERN next turn"})}});
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
  EXPECT_EQ(FileLines(folder.File("XTERNCMD.EXT")).back(), "2: NEXT TURN");
}

TEST(MessageRelayTest, TheHeaderLinesAreNeverCut) {
  // The sender's name holds the command text, and the addressee field is one character:
  // only the command line goes, and the addressee field ends at its own line end.
  TempFolder folder;
  CommandGame game;
  const std::string head = "(-r2000)<<< Sub Space Message >>>\rFROM: The M 3 Raiders\r";
  game.Messages = {{2, head + "  TO: X\rM 3\rSee you.\r"}};
  WriteCommandGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
  EXPECT_EQ(Queue(folder), (std::vector<Copy>{{3, head + "  TO: " + Upper(LongName(3)) + "\rSee you.\r"}}));
}

TEST(MessageRelayTest, DamagedHeadLinesGiveWholeCopies) {
  // Head lines as a player's own program may write them: the copies keep every line
  // whole and never take text from the body for the addressee.
  const std::string head = "(-r2000)<<< Sub Space Message >>>\r";
  const std::string name3 = Upper(LongName(3));
  struct Case {
    std::string Name;
    std::string Text;  // message of race 2 to itself
    std::string Copy;  // what race 3 receives
  };
  const Case cases[] = {
      {"addressee line without a colon", head + "FROM: me\r  TO you\rM 3\rTime: now\r",
       head + "FROM: me\r  TO you\rTime: now\r"},
      {"addressee line ends at its colon", head + "FROM: me\r  TO:\rM 3\rx\r",
       head + "FROM: me\r  TO:" + name3 + "\rx\r"},
      {"empty sender and addressee lines", head + "\r\rMESSAGE 3\rx: y\r", head + "\r\rx: y\r"},
      {"a header of four characters", "(-r2\rFROM: me\r  TO: you\rRU 3\rx",
       "(-r000)\rFROM: ? \r  TO: " + name3 + "\rx"},
      {"a sender line of one character after its colon", head + "FROM:x\r  TO: you\rRU 3\r",
       "(-r000))<<< Sub Space Message >>>\rFROM: \r  TO: " + name3 + "\r"},
      {"the command line is the last, without a line end", head + "FROM: me\r  TO: you\r\rM 3",
       head + "FROM: me\r  TO: " + name3 + "\r\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    CommandGame game;
    game.Messages = {{2, c.Text}};
    WriteCommandGame(folder, game);
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
    EXPECT_EQ(Queue(folder), (std::vector<Copy>{{3, c.Copy}}));
  }
}

TEST(MessageRelayTest, WithTheSwitchOffNothingIsRelayedAndTheLinesAreCommands) {
  TempFolder folder;
  CommandGame game;
  game.Config.MessageRumor = 0;
  game.Messages = {Commands(2, {"MESSAGE 3", "text"})};
  WriteCommandGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
  EXPECT_EQ(Queue(folder), (std::vector<Copy>{{2, UnknownReply("TEXT ")}}));
}

}  // namespace
}  // namespace ox::testing
