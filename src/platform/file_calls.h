// The system calls through which the game-file layer changes anything on disk, each
// counted by the fault seam (FileFaults), so that a test can make the n-th change fail
// or kill the process just before it. Used only inside src/platform.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/check_sum.h"

namespace ox {

struct FileFaults;

// The DOS fault code of an errno value: 53 not found, 61 disk full, 70 permission
// denied, 75 anything else.
int FaultCodeOfErrno(int e);

// Raises the fault of errno value e: "what path: the system's reason".
[[noreturn]] void RaiseFileFault(const std::string& what, const std::string& path, int e);

// Each returns false with errno set when the call fails (or the seam makes it fail).
bool CountedOpen(FileFaults& faults, const std::string& path, int flags, mode_t mode, int& fd);
bool CountedWriteAt(FileFaults& faults, int fd, const uint8_t* data, size_t count, int64_t offset);
bool CountedTruncate(FileFaults& faults, int fd, int64_t length);
bool CountedSync(FileFaults& faults, int fd);
// Flushes the file's bytes and what is needed to read them back (its length), not its
// times: for the journal and a phase's files, whose modes a phase does not change.
bool CountedDataSync(FileFaults& faults, int fd);
// Starts writing the file's bytes to disk without waiting, so that the flushes of
// several files that follow overlap.
void StartWriting(int fd);
bool CountedRename(FileFaults& faults, const std::string& from, const std::string& to);
bool CountedUnlink(FileFaults& faults, const std::string& path);
bool CountedMakeFolder(FileFaults& faults, const std::string& path, mode_t mode);
bool CountedChangeMode(FileFaults& faults, int fd, mode_t mode);

// Counts one changing call that another thread makes (the journal's background write
// and flush) on the open file fd (-1: none): false, with errno set, when the seam makes
// it fail; the seam's kill happens here.
bool CountedElsewhere(FileFaults& faults, int fd = -1);
// Notes the failure e of a call made elsewhere (a full disk gives the phase up).
void NoteFailedCall(FileFaults& faults, int e);

// Flushes a folder's entries (after a create, rename or delete in it).
bool SyncFolder(FileFaults& faults, const std::string& folder);

// Writes count bytes at offset, uncounted (a call counted elsewhere); false, with errno
// set, on failure (ENOSPC when nothing more could be written).
bool WriteAllAt(int fd, const uint8_t* data, size_t count, int64_t offset);
// Reads count bytes at offset from an open file; fewer at its end. False on failure.
bool ReadAllAt(int fd, uint8_t* data, size_t count, int64_t offset, size_t& got);
// The whole of an open file.
bool ReadWholeFd(int fd, std::vector<uint8_t>& bytes);

// The check sums (HashBytes, HashWords) are in check_sum.h.

// A folder prefix for file names: "" stays "", anything else ends in '/'.
std::string FolderPrefix(const std::string& folder);

}  // namespace ox
