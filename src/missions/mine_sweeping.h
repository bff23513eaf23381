// Scooping and sweeping minefields: a ship or a starbase looks at every minefield within
// the host's minefield scan range, scoops its own back into torpedoes (scoop only),
// sweeps foreign ones with beams and, for race 11, fighters, and reports each field.
#pragma once

namespace ox {

struct RunState;
struct MineReportPieces;

// actor: a ship (works on run.CurrentShip, asks for confirmation in step-by-step mode)
// or, with isBase, a planet with a starbase, which does so at most once a run
// (BaseSwept). sweep 0 scoops: i is the most torpedoes to make (a base: 0 = as many as
// it can). sweep 1 sweeps: i is the race whose fields are swept (0 = any). t 1..500
// works on that field only. Reports go to the actor's owner with tag "m0" and the
// field number. A field's write fault is error kind 21 (scoop) or 22 (sweep), other
// faults kind 4 (scoop) or 5 (sweep); after a fault nothing more is done or written.
void ScoopAndSweep(RunState& run, int actor, int i, int t, int sweep, bool isBase);

// The same, with the report pieces shared by the actors of one pass of missions.
void ScoopAndSweep(RunState& run, int actor, int i, int t, int sweep, bool isBase, MineReportPieces& pieces);

}  // namespace ox
