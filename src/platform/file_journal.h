// A phase is all or nothing. Between BeginPhase and CompletePhase the first change to
// each file is preceded by a record of what the file was before the phase: its bytes,
// or only its length when the change adds bytes past its old end (a log, the message
// texts), or the fact that it did not exist. The records go to the journal in the game
// folder's hidden folder (.orbitax/JOURNAL), flushed to disk before the change is made.
//
// CompletePhase flushes the phase's files, notes what each became, and renames the
// journal to .orbitax/UNDO in one step: from then on the phase is done, and UNDO is the
// one level that UndoLastPhase can take back. A journal found at the start of a run
// belongs to a phase that did not finish (killed, a power cut, a full disk):
// RestoreUnfinishedPhase puts every file back as it was before that phase.
//
// Every function here needs the folder's lock (folder_lock.h); the journal lives in the
// locked folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/game_files.h"

namespace ox {

struct JournalOutcome {
  bool Found = false;                     // there was a journal to act on
  std::vector<std::string> Files;         // the files put back, as the system names them
  std::vector<std::string> ChangedSince;  // undo: files changed after the phase
};

// Puts back the files of a phase that did not finish and removes its journal. A journal
// whose phase had finished (only its renaming to UNDO was missing) is kept as UNDO and
// nothing is put back (Found stays false).
JournalOutcome RestoreUnfinishedPhase(GameFiles& files);

// Starts a phase: from here on every first change to a file is journaled. Raises 75
// when an unfinished journal is still there.
void BeginPhase(GameFiles& files);
// Journals files at once with a single flush, for the files a phase will surely change
// (each would otherwise cost a flush of its own at its first change): copies of the
// files that may change anywhere, the lengths of those that only grow (the logs). In a
// phase that writes behind, the records are written at once and flushed on a thread of
// their own while the phase works; the first change to go out waits for that flush.
void JournalAhead(GameFiles& files, const std::vector<GameFileId>& copies, const std::vector<GameFileId>& appends = {});
// The phase is done: its files are flushed and the journal becomes the undo level.
void CompletePhase(GameFiles& files);
// Gives the phase up: every file it changed is put back at once (after a full disk,
// say), and no phase is open any more.
JournalOutcome AbandonPhase(GameFiles& files);

// Puts the folder back as it was before the last completed phase and drops the undo
// level. Where a file changed after that phase (the host ran since, say) nothing is
// done and ChangedSince names the files, unless force is set. Found is false when
// there is nothing to undo. Raises 75 when an unfinished journal is still there.
JournalOutcome UndoLastPhase(GameFiles& files, bool force);

// Writes and flushes the records a phase that writes behind still holds (GameFiles::
// JournalHeld); the layer calls it before any change reaches a file.
void SyncJournal(GameFiles& files);
// The hidden folder of the locked game folder ("" while no folder is locked).
std::string JournalFolder(const GameFiles& files);

// Called by the layer before each change of a file: firstTouched is the lowest byte
// offset the change may alter; -1 for a replacement or a deletion, which may alter
// the file's existence as well.
void JournalBeforeChange(GameFiles& files, GameFileId id, int64_t firstTouched);

}  // namespace ox
