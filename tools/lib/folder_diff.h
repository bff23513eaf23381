// What a run of the add-on changed in a game folder: two snapshots of the folder's
// files compared file by file. The host's record files are compared record by record
// and field by field (by the names of lib/record_fields.h), the alliance words of
// GREY.HST, the remote-control tables, the exploration maps and the phase state file
// word by word, the text files line by line, the message queue message by message;
// every other byte that changed is given as a byte range, so that nothing that
// changed is left out of the account.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lib/record_fields.h"

namespace ox {

// A folder's plain files by their names, with their bytes.
using FolderFiles = std::map<std::string, std::vector<uint8_t>>;

// Names for the labels of the account, in code page 437: the short race names of
// players 1..11 and the planet names (index n for planet n); empty when unknown.
struct GameNames {
  std::array<std::string, 12> Races;
  std::vector<std::string> Planets;
};

// A text put in place of another in the lines of the text files (the scratch
// folder's paths by the game folder's).
struct TextReplacement {
  std::string From;
  std::string To;
};

enum class FileChangeKind { Created, Removed, Changed };
enum class FileLayout { Records, Queue, Text, Bytes };

struct FieldChange {
  std::string Name;
  int64_t Offset = 0;  // in the file
  int Size = 0;
  FieldValue Old;
  FieldValue New;
  std::string OldNote;  // what a value means, where a number alone says little
  std::string NewNote;
};

struct RecordChange {
  std::string Kind;  // planet, ship, starbase, minefield, position, config, alliances, remote, map, state
  int Number = 0;    // the record's number; 0 for a file that is one record
  std::string Label;
  std::vector<FieldChange> Fields;
};

// Bytes that changed outside every named field: Old holds the bytes the file had in
// the range, New those it has now (shorter where the file ends inside the range).
struct ByteRange {
  int64_t Offset = 0;
  std::vector<uint8_t> Old;
  std::vector<uint8_t> New;
  std::string Note;  // the records the range lies in, where the file has records
};

// Lines Removed from line Line on (counted from 1) and Added in their place.
struct LineChange {
  int Line = 1;
  std::vector<std::string> Removed;
  std::vector<std::string> Added;
};

struct FileChange {
  std::string Name;
  bool InCurrentFolder = false;  // a file of the current folder (the add-on looks up some files there)
  FileChangeKind Change = FileChangeKind::Changed;
  FileLayout Layout = FileLayout::Bytes;
  int64_t OldSize = -1;  // -1: the file was not there
  int64_t NewSize = -1;  // -1: the file is gone
  // A file removed and one created with the same bytes: the file was renamed (the game
  // master's command file becomes GMCMD.TXT.DONE42, say). The new one then tells no lines.
  std::string RenamedTo;
  std::string RenamedFrom;
  std::vector<RecordChange> Records;
  std::vector<ByteRange> Bytes;
  std::vector<LineChange> Lines;
};

// A message of the queue: its number in its queue (from 1), its index entry and its
// decoded text (code page 437).
struct QueueEntry {
  int Number = 0;
  int16_t Recipient = 0;
  int32_t Position = 0;
  int16_t Length = 0;
  std::string Text;
};

struct ReaddressedMessage {
  int Before = 0;  // number in the queue before
  int After = 0;   // number in the queue after
  int16_t OldRecipient = 0;
  int16_t NewRecipient = 0;
  std::string Text;
};

struct QueueChanges {
  std::vector<QueueEntry> Queued;               // new messages (numbers in the queue after)
  std::vector<QueueEntry> Dropped;              // messages no longer in the queue (numbers before)
  std::vector<ReaddressedMessage> Readdressed;  // messages kept with another recipient
};

struct FolderChanges {
  std::vector<FileChange> Files;  // in the order of their names
  QueueChanges Messages;
};

// How a file of the game folder is compared, by its name in any case.
FileLayout LayoutOf(const std::string& name);

FolderChanges CompareFolders(const FolderFiles& before, const FolderFiles& after, const GameNames& names,
                             const std::vector<TextReplacement>& replacements = {});

}  // namespace ox
