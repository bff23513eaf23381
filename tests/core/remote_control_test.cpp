// The remote-control tables of REMOTE2.HST: who controls a ship, and whose ship a lent
// ship still is.
#include "core/remote_control.h"

#include <gtest/gtest.h>

#include "core/fixture.h"

namespace ox {
namespace {

using namespace fixture;

using Grant = RemoteGrant;

TEST(RemoteController, WhoControlsAShip) {
  struct Case {
    int16_t GrantedBy, ControlledBy;
    int Controller;
  };
  const Case cases[] = {{3, 5, 5}, {11, 1, 1}, {0, 5, 0}, {3, 0, 0}, {3, 3, 0}, {3, 12, 0}, {-3, 5, 0}, {12, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.GrantedBy << " " << c.ControlledBy);
    TempFolder folder;
    RunState run = RunIn(folder);
    WriteRemoteTables(folder, {{999, c.GrantedBy, c.ControlledBy}});  // the last entry of each table
    EXPECT_EQ(RemoteController(run, 999), c.Controller);
    EXPECT_EQ(ControllerOf(ReadRemoteTables(run), 999), c.Controller);
    EXPECT_EQ(RemoteController(run, 998), 0);
  }
  TempFolder empty;
  RunState run = RunIn(empty);
  EXPECT_EQ(RemoteController(run, 5), 0);
  EXPECT_FALSE(Exists(empty.File("REMOTE2.HST")));
}

// The owner a command should see: the granting player while the ship is lent.
TEST(RemoteShipOwner, LentShipsBelongToWhoGrantedThem) {
  struct Case {
    const char* What;
    int16_t Owner;
    Grant Tables;
    int Expected;
  };
  const Case cases[] = {
      {"with its controller", 5, {1, 3, 5}, 3},   {"back with its owner", 3, {1, 3, 5}, 3},
      {"taken by someone else", 4, {1, 3, 5}, 4}, {"not granted", 5, {1, 5, 0}, 5},
      {"damaged table A", 5, {1, 14, 5}, 5},      {"empty slot", 0, {1, 3, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempFolder folder;
    RunState run = RunIn(folder);
    run.World.ShipTable[1].Owner = c.Owner;
    WriteRemoteTables(folder, {{1, c.Tables.GrantedBy, c.Tables.ControlledBy}});
    EXPECT_EQ(RemoteShipOwner(run, 1), c.Expected);
  }
}

}  // namespace
}  // namespace ox
