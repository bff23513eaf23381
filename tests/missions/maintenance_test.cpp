// Maintenance on a small game folder: who is repaired and who pays, which ships the
// selection takes, the supplies running out, and the reports split at ten repairs.
#include "missions/maintenance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/numbers.h"
#include "missions/ship_mission_fixture.h"

namespace ox {
namespace {

using namespace ship_missions_test;

constexpr int kShip = 5;
constexpr int kX = 1500;
constexpr int kY = 1600;

// A hull-13 repair ship of player 1 (who counts player 2 as an ally).
ShipRecord Mender(int damage, int supplies) {
  // Tests also build the expected ship with this function, passing the damage and supplies that
  // should be left, so a change to another field shows up in the byte comparison.
  ShipRecord s = MakeShip(kShip, 1, kX, kY, "fix");
  SetFieldText(s.Name, "Mender");
  s.HullType = 13;
  s.Neutronium = 10;
  s.Damage = static_cast<int16_t>(damage);
  s.Supplies = static_cast<int16_t>(supplies);
  s.Crew = 44;
  s.Mission = 41;
  return s;
}

// The id goes into the name and the crew, so each wreck can be told apart in the records and in
// the report lines. By default it lies at the mender's position.
ShipRecord Damaged(int id, int owner, int damage, int x = kX, int y = kY) {
  ShipRecord s = MakeShip(id, owner, x, y, "dmg");
  SetFieldText(s.Name, "Wreck " + std::to_string(id));
  s.HullType = 30;
  s.Damage = static_cast<int16_t>(damage);
  s.Crew = static_cast<int16_t>(id + 3);
  return s;
}

// Reports are compared as whole strings, so the spelling and spacing here must match the mission's
// text exactly.
const std::string kHeader = "<<< Repair Report >>>\r\n\r\nFROM: " + Name20("Mender") + " ID# 5\r\n\r\n" +
                            "Repairing             Damage Remainig\r\n" + std::string(39, '-') + "\r\n";

// The percentages come as text with their leading blank, such as \" 30\" or \" 0\", in the form
// SignedText gives for numbers that are not negative.
std::string Line(const std::string& name, const std::string& before, const std::string& after) {
  return Name20(name) + "  " + before + " % ->" + after + " %\r\n";
}

struct Outcome {
  RunState Run;
  std::vector<QueuedMessage> Queue;
};

// Runs one maintenance mission and returns the run together with the messages it queued. The
// folder belongs to the caller, who still reads ships from it afterwards. A named id of 0 names no
// ship.
Outcome RunMaintain(const TempFolder& folder, const ShipRecord& mender, const std::vector<ShipRecord>& others,
                    int named, int selection) {
  WriteEmptyGame(folder);
  PutOwnedShip(folder, mender);
  for (const ShipRecord& o : others) PutOwnedShip(folder, o);
  Outcome out{LoadMissionRun(folder), {}};
  // Set after loading because it changes the loaded world. Bit 1 stands for player 2, so player n
  // has bit n - 1.
  out.Run.World.AllianceBits[1] = 0x0002;
  ReadShip(out.Run, kShip, out.Run.CurrentShip);
  MaintainShips(out.Run, kShip, named, selection);
  out.Queue = ReadQueueMessages(folder.Path);
  return out;
}

TEST(MaintainTest, ItsOwnDamageIsFreeUnlessItNamesAnotherShip) {
  {
    TempFolder folder;
    // With no ship named, all 30 points go and the 20 supplies stay untouched.
    const Outcome o = RunMaintain(folder, Mender(30, 20), {}, 0, kMaintainNone);
    ShipRecord expected = Mender(0, 20);
    EXPECT_EQ(Bytes(GetShip(folder, kShip)), Bytes(expected));
    ASSERT_EQ(o.Queue.size(), 1u);
    EXPECT_EQ(o.Queue[0].Recipient, 1);
    EXPECT_EQ(o.Queue[0].Text, Header("sc", 5) + kHeader + Line("Mender", " 30", " 0"));
  }
  {
    // The named ship (of a player who is no ally) is repaired free; the mender pays for itself.
    TempFolder folder;
    // One supply mends one point: the 20 supplies bring the mender from 30 to 10. Ship 7 still
    // loses all its 25 points with no supplies left, and being named is enough although player 4
    // is no ally.
    const Outcome o = RunMaintain(folder, Mender(30, 20), {Damaged(7, 4, 25)}, 7, kMaintainEveryAlly);
    EXPECT_EQ(Bytes(GetShip(folder, kShip)), Bytes(Mender(10, 0)));
    EXPECT_EQ(Bytes(GetShip(folder, 7)), Bytes(Damaged(7, 4, 0)));
    ASSERT_EQ(o.Queue.size(), 1u);
    EXPECT_EQ(o.Queue[0].Text, Header("sc", 5) + kHeader + Line("Mender", " 30", " 10") + Line("Wreck 7", " 25", " 0"));
  }
  {
    // A named ship elsewhere or out of range is not repaired; naming itself is a free repair.
    for (int named : {7, 1000, -3, kShip}) {
      // Ship 7 lies one step away and 1000 is no usable id, yet both count as naming another ship,
      // so the mender pays 30 of its 50 supplies. With -3 or its own id it keeps all 50.
      TempFolder folder;
      const Outcome o = RunMaintain(folder, Mender(30, 50), {Damaged(7, 4, 25, kX + 1, kY)}, named, kMaintainNone);
      const bool pays = named == 7 || named == 1000;
      EXPECT_EQ(Bytes(GetShip(folder, kShip)), Bytes(Mender(0, pays ? 20 : 50))) << named;
      EXPECT_EQ(GetShip(folder, 7).Damage, 25) << named;
      ASSERT_EQ(o.Queue.size(), 1u) << named;
      EXPECT_EQ(o.Queue[0].Text, Header("sc", 5) + kHeader + Line("Mender", " 30", " 0")) << named;
    }
  }
}

TEST(MaintainTest, TheSelectionChoosesTheOtherShips) {
  // At the mender: ship 2 of player 1, ship 3 of ally 2, ship 4 of player 4 (no ally);
  // ship 6 of player 2 is elsewhere.
  const std::vector<ShipRecord> ships = {Damaged(2, 1, 11), Damaged(3, 2, 12), Damaged(4, 4, 13),
                                         Damaged(6, 2, 14, kX, kY + 1)};
  struct Case {
    int Selection;
    std::vector<int> Repaired;
  };
  // Selection 0 takes the owner's ships and the ally's, 1 the owner's, 2 those of player 2.
  // Selection 4 finds a ship of player 4 but leaves it, as that player is no ally. Both 13 and -1
  // take the ally's ship and pass over the owner's.
  const Case cases[] = {{0, {2, 3}}, {1, {2}}, {2, {3}}, {4, {}}, {12, {}}, {13, {3}}, {-1, {3}}};
  for (const Case& c : cases) {
    TempFolder folder;
    const Outcome o = RunMaintain(folder, Mender(0, 100), ships, 0, c.Selection);
    // The mender is undamaged and gets no line of its own. The expected lines follow the order of
    // the ships vector, which is ascending by id like the report. Selection 0 costs 11 + 12 = 23
    // supplies and leaves 77.
    std::string lines;
    int paid = 0;
    for (const ShipRecord& s : ships) {
      const bool repaired = std::find(c.Repaired.begin(), c.Repaired.end(), s.ShipId) != c.Repaired.end();
      EXPECT_EQ(GetShip(folder, s.ShipId).Damage, repaired ? 0 : s.Damage) << c.Selection << " ship " << s.ShipId;
      if (repaired) {
        lines += Line("Wreck " + std::to_string(s.ShipId), SignedText(s.Damage), " 0");
        paid += s.Damage;
      }
    }
    EXPECT_EQ(GetShip(folder, kShip).Supplies, 100 - paid) << c.Selection;
    ASSERT_EQ(o.Queue.size(), 1u) << c.Selection;
    // A mission that repairs nothing still sends its one report, with this sentence in place of
    // the lines.
    const std::string body = lines.empty() ? "  No damaged ships detected..." : lines;
    EXPECT_EQ(o.Queue[0].Text, Header("sc", 5) + kHeader + body) << c.Selection;
  }
}

TEST(MaintainTest, SuppliesRunOut) {
  TempFolder folder;
  // Ships are served by ascending id: ship 2 uses 10 of the 15 supplies, ship 3 gets the last 5
  // and stays at 5, and ship 4 gets neither a repair nor a line.
  const Outcome o = RunMaintain(folder, Mender(0, 15), {Damaged(2, 1, 10), Damaged(3, 2, 10), Damaged(4, 2, 10)}, 0, 0);
  EXPECT_EQ(GetShip(folder, 2).Damage, 0);
  EXPECT_EQ(GetShip(folder, 3).Damage, 5);
  EXPECT_EQ(GetShip(folder, 4).Damage, 10);
  EXPECT_EQ(Bytes(GetShip(folder, kShip)), Bytes(Mender(0, 0)));
  ASSERT_EQ(o.Queue.size(), 1u);
  EXPECT_EQ(o.Queue[0].Text, Header("sc", 5) + kHeader + Line("Wreck 2", " 10", " 0") + Line("Wreck 3", " 10", " 5"));
}

TEST(MaintainTest, TwelveRepairsMakeTwoReports) {
  std::vector<ShipRecord> ships;
  std::string first;
  std::string second;
  // Ids 10 to 21 double as the damage. Even ids belong to ally 2 and odd ones to player 1, so
  // selection 0 takes all twelve; the first ten fill one report and 20 and 21 go into the next.
  for (int id = 10; id < 22; ++id) {
    ships.push_back(Damaged(id, id % 2 ? 1 : 2, id));
    (id < 20 ? first : second) += Line("Wreck " + std::to_string(id), SignedText(id), " 0");
  }
  TempFolder folder;
  const Outcome o = RunMaintain(folder, Mender(0, 500), ships, 0, 0);
  ASSERT_EQ(o.Queue.size(), 2u);
  EXPECT_EQ(o.Queue[0].Text, Header("sc", 5) + kHeader + first);
  EXPECT_EQ(o.Queue[1].Text, Header("sc", 5) + kHeader + second);
  // The damages 10 to 21 form six pairs of 31, 186 in all, which leaves 314 supplies.
  EXPECT_EQ(GetShip(folder, kShip).Supplies, 500 - (10 + 21) * 6);
}

TEST(MaintainTest, OnlyFuelledRepairHullsWork) {
  // Without neutronium, or with hull 14, the mender does not even mend itself, and no report is
  // sent.
  ShipRecord empty = Mender(30, 20);
  empty.Neutronium = 0;
  ShipRecord other = Mender(30, 20);
  other.HullType = 14;
  for (const ShipRecord& s : {empty, other}) {
    TempFolder folder;
    const Outcome o = RunMaintain(folder, s, {Damaged(2, 1, 10)}, 0, 0);
    EXPECT_EQ(Bytes(GetShip(folder, kShip)), Bytes(s));
    EXPECT_EQ(GetShip(folder, 2).Damage, 10);
    EXPECT_TRUE(o.Queue.empty());
  }
}

}  // namespace
}  // namespace ox
