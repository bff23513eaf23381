// One run per game folder: an advisory lock (flock) on the lock file in the folder's
// hidden folder (.orbitax/LOCK), held until the run's GameFiles closes. The system
// drops the lock of a process that dies, so a stale lock never blocks.
#pragma once
#include <string>

#include "platform/game_files.h"

namespace ox {

enum class FolderLock {
  Taken,  // this run holds the folder
  Busy,   // another run held it for the whole wait
};

// Locks the folder named by prefix (as FindGameFolder finds it), creating the hidden
// folder and the lock file when missing, and removes the temporary files that a killed
// replacement left. Waits up to waitSeconds for a run that holds it; on Busy, holder
// (when given) gets the other run's process number as the system's lock table shows it
// (empty when it cannot be told).
// Raises 53 when the folder does not exist, 70 when nothing can be created in it.
FolderLock LockGameFolder(GameFiles& files, const std::string& prefix, double waitSeconds,
                          std::string* holder = nullptr);
void UnlockGameFolder(GameFiles& files);

}  // namespace ox
