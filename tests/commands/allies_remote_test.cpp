// ALLIES and REMOTE on a real game folder: the alliance masks in GREY.HST after phase
// 1 and the tables of REMOTE2.HST.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_fixture.h"

namespace ox::testing {
namespace {

int16_t Bits(std::initializer_list<int> races) {
  int mask = 0;
  for (int r : races) mask |= 1 << (r - 1);
  return static_cast<int16_t>(mask);
}

TEST(AlliesCommandTest, MasksAfterPhaseOne) {
  struct Case {
    std::string Name;
    bool SingleAlliance;
    int Player;
    int16_t Before;
    std::vector<std::string> Lines;
    int16_t After;
  };
  const Case cases[] = {
      {"add two races: the player's own bit comes with them", false, 2, 0, {"ALLIES ADD 3 5"}, Bits({2, 3, 5})},
      {"drop one, keep the rest", false, 3, Bits({4, 7, 9}), {"A D 7"}, Bits({3, 4, 9})},
      {"the player's own number changes nothing", false, 4, 0, {"ALLIES ADD 4"}, 0},
      {"numbers as players type them",
       false,
       5,
       0,
       {"ALLIES A 2.5 -1 ABC 11.5 0 99999999999999999999 " + std::string(330, '9') + " 1e3"},
       Bits({1, 2, 5})},
      {"race numbers stop at token 11", false, 6, 0, {"ALLIES ADD 1,1,1,1,1,1,1,1,1,1,2 3"}, Bits({1, 6})},
      {"an unknown sub-command changes nothing", false, 7, Bits({1}), {"ALLIES JOIN 3"}, Bits({1})},
      {"single alliance: the last race added is the only ally",
       true,
       2,
       0,
       {"ALLIES ADD 3", "ALLIES ADD 5"},
       Bits({5})},
      {"single alliance: a drop of any race ends the alliance", true, 3, Bits({4}), {"ALLIES DROP 7"}, 0},
      {"single alliance: adding several keeps the last", true, 8, 0, {"ALLIES ADD 1 2 3"}, Bits({3})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFolder folder;
    CommandGame game;
    game.Config.SingleAllianceGame = c.SingleAlliance ? 1 : 0;
    game.Alliances[static_cast<size_t>(c.Player)] = c.Before;
    game.Alliances[10] = Bits({1, 2});  // a bystander
    game.Messages = {Commands(c.Player, c.Lines)};
    WriteCommandGame(folder, game);
    ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
    EXPECT_EQ(AllianceMask(folder, c.Player), c.After);
    EXPECT_EQ(AllianceMask(folder, 10), Bits({1, 2}));
  }
}

TEST(AlliesCommandTest, AnUnknownSubCommandIsAnswered) {
  TempFolder folder;
  CommandGame game;
  game.Messages = {Commands(7, {"allies join 3"})};
  WriteCommandGame(folder, game);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);
  EXPECT_EQ(TextsFor(folder, 7), std::vector<std::string>{UnknownReply("ALLIES JOIN 3")});
}

TEST(RemoteCommandTest, TablesOfRemoteTwo) {
  TempFolder folder;
  CommandGame game;
  game.Config.RemoteShipControl = 1;
  game.ActivePlayers = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11};  // 9 has left
  game.Alliances[2] = Bits({4, 9});
  game.Ships = {ShipOf(5, 2), ShipOf(6, 2), ShipOf(8, 4), ShipOf(9, 3), ShipOf(12, 2), ShipOf(500, 2)};
  game.Messages = {
      Commands(2, {"REMOTE ALLOW 5 4",      // owner to an active ally
                   "RE A 6 3",              // 3 is no ally
                   "RE A 12 9",             // 9 is not in the game
                   "REMOTE ALLOW 499.5 4",  // the last ship (halves to even)
                   "REMOTE ALLOW 501 4",    // beyond the game's ships
                   "REMOTE ALLOW 99999999999999999999 4", "REMOTE ALLOW -5 4", "REMOTE ALLOW 0.5 4",
                   "REMOTE FORBID 8",  // granted by 2, now 4's ship
                   "REMOTE XYZ 5"}),
      Commands(3, {"REMOTE ALLOW 5 3",  // not his ship
                   "REMOTE D 9"}),      // his own ship
  };
  WriteCommandGame(folder, game);
  // Before the turn: ship 8 was granted by 2 to 4, ship 9 by 3 to 1.
  std::vector<uint8_t> remote(3996, 0);
  PutWord(remote.data() + 2 * 7, 2);
  PutWord(remote.data() + 1998 + 2 * 7, 4);
  PutWord(remote.data() + 2 * 8, 3);
  PutWord(remote.data() + 1998 + 2 * 8, 1);
  WriteBytes(folder.File("REMOTE2.HST"), remote);
  ASSERT_EQ(RunPhaseOneOn(folder).Status, 0);

  std::vector<uint8_t> expected = remote;
  PutWord(expected.data() + 2 * 4, 2);         // ship 5: granted by 2
  PutWord(expected.data() + 1998 + 2 * 4, 4);  //         to 4
  PutWord(expected.data() + 2 * 499, 2);       // ship 500
  PutWord(expected.data() + 1998 + 2 * 499, 4);
  PutWord(expected.data() + 1998 + 2 * 7, 0);  // ship 8: taken back
  PutWord(expected.data() + 1998 + 2 * 8, 0);  // ship 9: dropped
  EXPECT_EQ(ReadBytes(folder.File("REMOTE2.HST")), expected);
  EXPECT_EQ(TextsFor(folder, 2), std::vector<std::string>{UnknownReply("REMOTE XYZ 5")});
}

// A ship lent to another race is still the lender's: in phase 1 the controller holds it
// until the ships go back. He cannot grant it to anyone, but he may hand it back with
// DROP, as the lender may end the control; nobody else may.
TEST(RemoteCommandTest, TheControllerOfALentShipCannotGrantItButMayHandItBack) {
  auto run = [](int holder, const std::vector<QueuedMessage>& messages) {
    TempFolder folder;
    CommandGame game;
    game.Config.RemoteShipControl = 1;
    game.Alliances[4] = Bits({2, 5});
    game.Alliances[2] = Bits({4});
    game.Ships = {ShipOf(8, holder)};  // granted by 2 to 4 last turn
    game.Messages = messages;
    WriteCommandGame(folder, game);
    fixture::WriteRemoteTables(folder, {{8, 2, 4}});
    EXPECT_EQ(RunPhaseOneOn(folder).Status, 0);
    return ReadBytes(folder.File("REMOTE2.HST"));
  };
  struct Case {
    const char* What;
    int Holder;  // who has the ship in SHIP.HST during the commands
    int Player;
    std::vector<std::string> Lines;
    bool Dropped;
  };
  const Case cases[] = {
      {"the controller grants it on", 4, 4, {"REMOTE ALLOW 8 5", "REMOTE ALLOW 8 4"}, false},
      {"the controller hands it back", 4, 4, {"REMOTE DROP 8"}, true},
      {"the lender ends the control", 4, 2, {"REMOTE DROP 8"}, true},
      {"a third race", 4, 5, {"REMOTE DROP 8", "REMOTE D 8"}, false},
      {"the race granted it declines before it arrives", 2, 4, {"REMOTE D 8"}, true},
  };
  const std::vector<uint8_t> untouched = run(4, {});
  ASSERT_EQ(GetWord(untouched.data() + 1998 + 2 * 7), 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::vector<uint8_t> after = run(c.Holder, {Commands(c.Player, c.Lines)});
    std::vector<uint8_t> expected = untouched;
    if (c.Dropped) PutWord(expected.data() + 1998 + 2 * 7, 0);  // only the controller's word goes
    EXPECT_EQ(after, expected);
  }
}

}  // namespace
}  // namespace ox::testing
