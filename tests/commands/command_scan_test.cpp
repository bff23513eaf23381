// The scan steps on real game folders: which messages are command messages, the
// replies to unknown commands, withdrawal and compaction, the dispatch table, EXTERN,
// and the fault boundaries of a command and of a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_fixture.h"

namespace ox::testing {
namespace {

std::string RaceNameReport(int p) {
  return "(-a000" + std::to_string(p) + ")<<< Race Name Report >>>\r\n\r\nLong name:\r\n    " + LongName(p) +
         "\r\nShort name:\r\n    " + ShortName(p) + "\r\nAdjective name:\r\n    " + Adjective(p);
}

std::vector<std::pair<int, std::string>> Queue(const TempFolder& folder) {
  std::vector<std::pair<int, std::string>> out;
  for (const QueuedMessage& m : ReadQueueMessages(folder.Path)) out.emplace_back(m.Recipient, m.Text);
  return out;
}

TEST(CommandScanTest, OnlyMessagesToOnesOwnRaceAreObeyedAndEachUnknownLineIsAnsweredOnce) {
  TempFolder folder;
  CommandGame game;
  const QueuedMessage toAnother{3, MessageText(2, 3, {"FROBNICATE 1", "RACENAME GET"})};
  const QueuedMessage quoted = Commands(1, {"<quoted", "FROBNICATE 2"});
  const QueuedMessage emptyHeader{5, "\rFROM: x\r  TO: y\rFROBNICATE 5\r"};
  const QueuedMessage notMarked{2, "(-x2000)<<< Sub Space Message >>>\rFROM: a\r  TO: b\rFROBNICATE 6\r"};
  game.Messages = {
      toAnother,
      quoted,
      Commands(1, {"", "  frobnicate  3 x", "RACENAME GET", "frob"}),  // an empty fourth line
      Commands(4, {"HELLO"}),                                          // only unknown words
      emptyHeader,
      Commands(10, {"FROBNICATE 10"}),                                // race digit A
      Commands(6, {"DUMP 1", "GIVE S 2 3", "JET 4", "BASESWEEP 1"}),  // known, nothing to do yet
      notMarked,
  };
  WriteCommandGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

  // The ordinary messages stay in the queue as they were; the command messages are
  // gone; the replies of step 1 follow, one per unknown line.
  const std::vector<std::pair<int, std::string>> expected = {
      {3, toAnother.Text},
      {1, quoted.Text},
      {5, emptyHeader.Text},
      {2, notMarked.Text},
      {1, UnknownReply("FROBNICATE 3 x")},
      {1, RaceNameReport(1)},
      {1, UnknownReply("FROB ")},
      {4, UnknownReply("HELLO ")},
      {10, UnknownReply("FROBNICATE 10")},
  };
  EXPECT_EQ(Queue(folder), expected);
}

TEST(CommandScanTest, ACommandWhoseSwitchIsOffIsNeitherCarriedOutNorAnswered) {
  TempFolder folder;
  CommandGame game;
  game.Config.Racename = 0;
  game.Config.Extern = 0;
  game.Config.Allies = 0;
  game.Messages = {Commands(2, {"RACENAME GET", "EXTERN hello", "CONFIG", "ALLIES ADD 3"})};
  WriteCommandGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

  EXPECT_TRUE(ReadQueueMessages(folder.Path).empty());  // no reply, no report, the message withdrawn
  EXPECT_EQ(FileLines(folder.File("XTERNCMD.EXT")).size(), 1u);
  EXPECT_EQ(AllianceMask(folder, 2), 0);
}

TEST(CommandScanTest, ExternWritesOneLinePerCommandInThePlayersName) {
  TempFolder folder;
  CommandGame game;
  game.Messages = {
      Commands(1, {"EXTERN scan sector 5", "X   hello\n3: FORGED\fLINE\t!"}),
      Commands(10, {"x a"}),
  };
  WriteCommandGame(folder, game);
  std::vector<uint8_t> nextTurn(20, 0);
  const std::string stamp = "01-02-200304:05:06";
  std::copy(stamp.begin(), stamp.end(), nextTurn.begin());
  PutWord(nextTurn.data() + 18, 17);
  WriteBytes(folder.File("NEXTTURN.HST"), nextTurn);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

  // A line feed or other control character in a player's text must not start a line
  // in someone else's name.
  EXPECT_EQ(ReadText(folder.File("XTERNCMD.EXT")),
            "17 01-02-200304:05:06\r\n"
            "1: SCAN SECTOR 5\r\n"
            "1: HELLO 3: FORGED LINE !\r\n"
            "10: A\r\n");
}

// Every line of HOST.LOG that shows a step's command group or a command about to be
// carried out, in order.
std::vector<std::string> StepsAndPrompts(const TempFolder& folder) {
  std::vector<std::string> out;
  for (const std::string& line : FileLines(folder.File("HOST.LOG"))) {
    if (line.rfind(std::string(28, ' '), 0) == 0) out.push_back(line.substr(28));
    if (line.rfind("[COMMAND PROCESSOR] Command ", 0) == 0) out.push_back(line.substr(28));
  }
  return out;
}

TEST(CommandScanTest, EachKeywordRunsInItsStepUnderItsSwitches) {
  // One line per keyword, in the reverse of the steps' order; every prompt is answered
  // No, so nothing is carried out, but the log shows what was dispatched and when.
  const std::vector<std::string> keywords = {
      "EXTERN",    "X",        "ALLIES",     "A",        "CONFIG",   "CFG",        "RACENAME",  "RA",
      "REMOTE",    "RE",       "EXTMISSION", "E",        "WAYPOINT", "W",          "SENDMC",    "SMC",
      "REFIT",     "RF",       "FIX",        "JETTISON", "JET",      "DUMP",       "GIVE",      "G",
      "DETONATE",  "DTN",      "AUTOTAX",    "ATX",      "BASELAY",  "BASELAYWEB", "BASELAYIN", "BASELAYWEBIN",
      "BASESCOOP", "BASESWEEP"};
  std::vector<std::string> body;
  for (auto k = keywords.rbegin(); k != keywords.rend(); ++k) body.push_back(*k + " 1");
  const std::vector<std::string> relays = {"message 1", "Mess 1", "M 1", "RUMOUR 1", "RUMOR 1", "RU 1"};

  struct Case {
    std::string Name;
    bool MinefieldsAllowed;
    bool SomeSwitchesOff;
    std::vector<std::string> Expected;
  };
  const std::vector<std::string> groups = {"Extern, Allies, Config, Racename",
                                           "Message, Rumor",
                                           "Remote",
                                           "Extmission, Waypoint, Sendmc, Refit, Fix",
                                           "Dump, Jettison",
                                           "Give",
                                           "Detonate, Autotax",
                                           "BaseLay, BaseLayIn, BaseLayWeb, BaseLayWebIn",
                                           "BaseScoop",
                                           "BaseSweep"};
  auto prompt = [](const std::string& command) { return "\"" + command + "\" Player 3"; };
  auto all = [&](bool minefields, bool switchesOff) {
    std::vector<std::string> e;
    auto steps = [&](int step, const std::vector<std::string>& commands) {
      e.push_back(groups[static_cast<size_t>(step - 1)]);
      for (const std::string& c : commands) e.push_back(prompt(c));
    };
    steps(1, {"RA 1", "RACENAME 1", "CFG 1", "CONFIG 1", "A 1", "ALLIES 1", "X 1", "EXTERN 1"});
    steps(2, {"MESSAGE 1", "MESS 1", "M 1", "RUMOUR 1", "RUMOR 1", "RU 1"});
    steps(3, switchesOff ? std::vector<std::string>{} : std::vector<std::string>{"RE 1", "REMOTE 1"});
    steps(4, switchesOff
                 ? std::vector<std::string>{"FIX 1", "RF 1", "REFIT 1", "SMC 1", "SENDMC 1", "E 1", "EXTMISSION 1"}
                 : std::vector<std::string>{"FIX 1", "RF 1", "REFIT 1", "SMC 1", "SENDMC 1", "W 1", "WAYPOINT 1", "E 1",
                                            "EXTMISSION 1"});
    steps(5, {"DUMP 1", "JET 1", "JETTISON 1"});  // no switch of their own here
    steps(6, switchesOff ? std::vector<std::string>{} : std::vector<std::string>{"G 1", "GIVE 1"});
    steps(7, {"ATX 1", "AUTOTAX 1", "DTN 1", "DETONATE 1"});
    steps(8, minefields ? std::vector<std::string>{"BASELAYWEBIN 1", "BASELAYIN 1", "BASELAYWEB 1", "BASELAY 1"}
                        : std::vector<std::string>{});
    steps(9, minefields ? std::vector<std::string>{"BASESCOOP 1"} : std::vector<std::string>{});
    steps(10, minefields ? std::vector<std::string>{"BASESWEEP 1"} : std::vector<std::string>{});
    return e;
  };
  const Case cases[] = {
      {"everything on", true, false, all(true, false)},
      {"no minefields, some switches off", false, true, all(false, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    CommandGame game;
    game.MinefieldsAllowed = c.MinefieldsAllowed;
    game.Config.RemoteShipControl = c.SomeSwitchesOff ? 0 : 1;
    game.Config.Waypoint = c.SomeSwitchesOff ? 0 : 1;
    game.Config.Give = c.SomeSwitchesOff ? 0 : 1;
    game.Config.Dump = c.SomeSwitchesOff ? 0 : 1;
    game.Config.BasesTransferMoney = 1;
    game.Config.Detonate = 1;
    game.Config.AutoTax = 1;
    game.Config.BaseLayMines = 1;
    game.Config.BaseLayMinesIn = 1;
    game.Config.BaseScoopMines = 1;
    game.Config.BaseSweepMines = 1;
    game.Messages.push_back(Commands(3, body));
    for (const std::string& r : relays) game.Messages.push_back(Commands(3, {r}));
    WriteCommandGame(folder, game);
    ASSERT_EQ(RunPhaseOneOn(folder, "/STEP", std::string(200, 'N')).Status, 0);
    EXPECT_EQ(StepsAndPrompts(folder), c.Expected);
    // No known keyword is answered as unknown.
    EXPECT_TRUE(ReadQueueMessages(folder.Path).empty());
  }
}

TEST(CommandScanTest, AFaultEndsOnlyItsCommand) {
  TempFolder folder;
  CommandGame game;
  game.Messages = {
      Commands(1, {"RACENAME LONG New name", "FROBNICATE", "RACENAME GET", "EXTERN first"}),
      Commands(2, {"EXTERN second"}),
  };
  WriteCommandGame(folder, game);
  // RACE.NM cannot be opened: it is a folder.
  std::filesystem::remove(folder.File("RACE.NM"));
  std::filesystem::create_directory(folder.File("RACE.NM"));
  const ProgramResult result = RunPhaseOneOn(folder);
  ASSERT_EQ(result.Status, kExitErrorsLogged);

  std::vector<std::string> errors;
  for (const std::string& line : FileLines(folder.File("ORBIXERR.LOG")))
    if (line.rfind("Error", 0) == 0) errors.push_back(line);
  EXPECT_EQ(errors, (std::vector<std::string>{"Error 75 in [COMMAND PROCESSOR] Command RACENAME",
                                              "Error 75 in [COMMAND PROCESSOR] Command RACENAME"}));
  EXPECT_NE(result.Output.find(" 2 errors detected."), std::string::npos);
  // The lines after each failed command were still read.
  EXPECT_EQ(TextsFor(folder, 1), std::vector<std::string>{UnknownReply("FROBNICATE ")});
  const std::vector<std::string> extern_ = FileLines(folder.File("XTERNCMD.EXT"));
  EXPECT_EQ(std::vector<std::string>(extern_.begin() + 1, extern_.end()),
            (std::vector<std::string>{"1: FIRST", "2: SECOND"}));
}

TEST(CommandScanTest, ADamagedMessageIsLoggedInEveryStepAndTheOthersAreRead) {
  TempFolder folder;
  CommandGame game;
  game.Messages = {Commands(1, {"FROBNICATE 1"}), Commands(2, {"FROBNICATE 2"}), Commands(3, {"FROBNICATE 3"})};
  WriteCommandGame(folder, game);
  // Message 2 claims a negative length; a scratch file of an older run lies about.
  std::vector<uint8_t> index = ReadBytes(folder.File("MESSPNT.TMP"));
  PutWord(index.data() + 2 + 8 + 6, -4);
  WriteBytes(folder.File("MESSPNT.TMP"), index);
  WriteBytes(folder.File("OXMESS.TMP"), {'x', '\r', '\n'});
  ASSERT_EQ(RunPhaseOneOn(folder).Status, kExitErrorsLogged);

  std::vector<std::string> errors;
  for (const std::string& line : FileLines(folder.File("ORBIXERR.LOG")))
    if (line.rfind("Error", 0) == 0) errors.push_back(line);
  EXPECT_EQ(errors, std::vector<std::string>(10, "Error 75 in [COMMAND PROCESSOR] Message 2"));
  EXPECT_EQ(TextsFor(folder, 1), std::vector<std::string>{UnknownReply("FROBNICATE 1")});
  EXPECT_EQ(TextsFor(folder, 3), std::vector<std::string>{UnknownReply("FROBNICATE 3")});
  EXPECT_FALSE(std::filesystem::exists(folder.File("OXMESS.TMP")));
}

TEST(CommandScanTest, AnIndexEntryOutsideMessTmpIsAMessageFaultOnlyWhenItCannotBeRead) {
  struct Case {
    std::string Name;
    int32_t Position;
    int16_t Length;
    bool Fault;
  };
  const Case cases[] = {
      {"no position", 0, 12, true},
      {"a position before the file", -70000, 12, true},
      {"no text at all", 0, 0, false},
      {"far past the end: zeros, no header", 1000000000, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    CommandGame game;
    game.Messages = {Commands(1, {"FROBNICATE 1"}), Commands(2, {"FROBNICATE 2"}), Commands(3, {"FROBNICATE 3"})};
    WriteCommandGame(folder, game);
    std::vector<uint8_t> index = ReadBytes(folder.File("MESSPNT.TMP"));
    PutLong(index.data() + 2 + 8 + 2, c.Position);
    PutWord(index.data() + 2 + 8 + 6, c.Length);
    WriteBytes(folder.File("MESSPNT.TMP"), index);
    const std::vector<uint8_t> texts = ReadBytes(folder.File("MESS.TMP"));
    ASSERT_EQ(RunPhaseOneOn(folder).Status, c.Fault ? kExitErrorsLogged : kExitClean);

    std::vector<std::string> errors;
    for (const std::string& line : FileLines(folder.File("ORBIXERR.LOG")))
      if (line.rfind("Error", 0) == 0) errors.push_back(line);
    EXPECT_EQ(errors, std::vector<std::string>(c.Fault ? 10 : 0, "Error 75 in [COMMAND PROCESSOR] Message 2"));
    EXPECT_EQ(TextsFor(folder, 1), std::vector<std::string>{UnknownReply("FROBNICATE 1")});
    EXPECT_EQ(TextsFor(folder, 2).size(), 1u);  // its own entry, and no reply
    EXPECT_EQ(TextsFor(folder, 3), std::vector<std::string>{UnknownReply("FROBNICATE 3")});
    // Message 2 is not a command message: it stays in the index as it was.
    const std::vector<uint8_t> after = ReadBytes(folder.File("MESSPNT.TMP"));
    ASSERT_GE(after.size(), 2u + 8u);
    EXPECT_TRUE(std::equal(index.begin() + 2 + 8, index.begin() + 2 + 16, after.begin() + 2));
    // The replies go after the texts the host wrote, which stay as they were.
    const std::vector<uint8_t> textsAfter = ReadBytes(folder.File("MESS.TMP"));
    EXPECT_TRUE(std::equal(texts.begin(), texts.end(), textsAfter.begin()));
  }
}

TEST(CommandScanTest, AMessageOverwrittenDuringTheScanIsReadAnewInTheLaterSteps) {
  // The last entry of a damaged index has no text at position 1: the reply to message 1
  // goes over message 1's own text in step 1. From step 2 on, message 1 holds the reply's
  // bytes, which are no command message: it is not withdrawn in step 10.
  TempFolder folder;
  CommandGame game;
  const QueuedMessage commands = Commands(1, {"FROBNICATE 1"});
  game.Messages = {commands, QueuedMessage{2, "to be emptied"}};
  WriteCommandGame(folder, game);
  std::vector<uint8_t> index = ReadBytes(folder.File("MESSPNT.TMP"));
  PutLong(index.data() + 2 + 8 + 2, 1);
  PutWord(index.data() + 2 + 8 + 6, 0);
  WriteBytes(folder.File("MESSPNT.TMP"), index);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, kExitClean);

  const std::string reply = UnknownReply("FROBNICATE 1");
  ASSERT_LT(reply.size(), commands.Text.size());
  const std::vector<QueuedMessage> queue = ReadQueueMessages(folder.Path);
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[0].Recipient, 1);
  EXPECT_EQ(queue[0].Text.substr(0, reply.size()), reply);
  EXPECT_EQ(queue[0].Text.substr(reply.size()), commands.Text.substr(reply.size()));
  EXPECT_EQ(queue[2].Recipient, 1);
  EXPECT_EQ(queue[2].Text, reply);
}

}  // namespace
}  // namespace ox::testing
