// The extended missions: a ship whose mission number m is at least
// ExtendedMissionsStartAt (S) carries extended mission q = m - S (0..26; a larger q is
// ignored). The dispatcher runs them in six passes, checks each mission's switch and
// hands the ship, read into run.CurrentShip, to the routine of its mission family.
#pragma once
#include "missions/ammunition.h"

namespace ox {

struct RunState;

constexpr int kExtendedMissionCount = 27;  // q = 0..26

// Pass n (1..6): logs console text 60 + n, then handles the ships 1..MaxShips in
// ascending order. Pass 3 first turns the host's mine laying into extended missions
// when LayMines is on. Each mission routine is a fault boundary (error kind 11 with
// the mission number S + q).
void RunMissionPass(RunState& run, int pass);

// The pass in which extended mission q runs, 0 for a mission never acted on (10) and
// for a q outside 0..26.
int MissionPass(int q);

// The "Runs when" column of the mission table for a ship of player owner; mission 12
// (by race, FighterBuildCost) and mission 22 (Drill, a planet at the ship) are decided
// further where they are carried out. False for 10 and a q outside 0..26.
bool MissionSwitchOn(const RunState& run, int q, int owner);

// Whether a ship of player owner may build fighters from a planet, and at what unit
// cost: races 9, 10 and 11 by the host's fighter-building words at the fixed cost 3 T,
// 0 D, 2 M, 5 supplies, 0 MC; races 1..8 when BuildFighters is on, at the configured
// cost of the owner's player slot. False when nothing is to be built.
bool FighterBuildCost(const RunState& run, int owner, UnitCost& cost);

}  // namespace ox
