/*
 * Compares two snapshots of a game folder, each a map from file name to bytes, and lists what
 * differs. CompareFolders picks a comparison by the file's layout: records and words become named
 * fields, text becomes lines, and the rest becomes byte ranges. The comparisons of fields mark the
 * bytes they account for in a shared bitmap, and ChangedRanges then reports just the unmarked
 * ones, so marking must come first. The two queue files are compared together after the other
 * files, because a message is spread over both. Renames are paired once all changes are known, and
 * the final sort puts the files in order of name.
 */
#include "lib/folder_diff.h"

#include <algorithm>
#include <cctype>

#include "core/messages.h"
#include "core/records.h"
#include "core/remote_control.h"
#include "core/run_state.h"
#include "lib/message_text.h"
#include "lib/screen_text.h"
#include "platform/binfile.h"
#include "services/exploration_maps.h"
#include "services/remote_ships.h"

namespace ox {
namespace {

using Bytes = std::vector<uint8_t>;

// Changed bytes closer together than this are given as one range.
constexpr int64_t kRangeGap = 8;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// XYPLANn.DAT, a player's planet position file.
bool IsPlayerPositionFile(const std::string& upper) {
  // The 10 is the length of "XYPLAN" plus ".DAT": "XYPLAN12.DAT" has 12 characters, which leaves
  // the 2 digits "12". The two ends cannot overlap, so the length does not go below zero, and
  // "XYPLAN.DAT" is refused for having no digits.
  if (upper.rfind("XYPLAN", 0) != 0 || !EndsWith(upper, ".DAT")) return false;
  const std::string digits = upper.substr(6, upper.size() - 10);
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A byte of a file as the add-on reads it: zero past the end.
uint8_t At(const Bytes& b, int64_t i) {
  return i >= 0 && i < static_cast<int64_t>(b.size()) ? b[static_cast<size_t>(i)] : 0;
}

// The copy has the full record size even where the file ends earlier, so the decoders can read a
// whole record from it. The missing part is zero.
Bytes Chunk(const Bytes& b, int64_t offset, int size) {
  Bytes out(static_cast<size_t>(size), 0);
  for (int i = 0; i < size; ++i) out[static_cast<size_t>(i)] = At(b, offset + i);
  return out;
}

// A word cut in half by the end of the file gets zero for its missing byte.
int16_t WordAt(const Bytes& b, int64_t offset) {
  const uint8_t w[2] = {At(b, offset), At(b, offset + 1)};
  return GetWord(w);
}

FieldValue NumberValue(int64_t v) { return {false, v, {}}; }

// Races is indexed by the player number, so the range check must come before the lookup. A blank
// race name leaves the bare number.
std::string PlayerLabel(const GameNames& names, int player) {
  std::string label = "Player " + std::to_string(player);
  if (player >= 1 && player <= 11 && !Trimmed(names.Races[static_cast<size_t>(player)]).empty())
    label += " (" + Trimmed(names.Races[static_cast<size_t>(player)]) + ")";
  return label;
}

// A number without an entry in the list of names, or with a blank one, gets the bare number as its
// label.
std::string PlanetLabel(const GameNames& names, int planet) {
  std::string label = "Planet " + std::to_string(planet);
  if (planet >= 1 && planet < static_cast<int>(names.Planets.size()) &&
      !Trimmed(names.Planets[static_cast<size_t>(planet)]).empty())
    label += " (" + Trimmed(names.Planets[static_cast<size_t>(planet)]) + ")";
  return label;
}

// Marks the bytes [offset, offset + size) that named fields account for.
void MarkNamed(std::vector<bool>& named, int64_t offset, int64_t size) {
  // Both ends are clipped to the bitmap, so callers may mark a field that lies partly or wholly
  // past the end of both files.
  for (int64_t i = std::max<int64_t>(offset, 0); i < offset + size && i < static_cast<int64_t>(named.size()); ++i)
    named[static_cast<size_t>(i)] = true;
}

// The bytes that changed outside the named fields. A byte that only one of the two
// files has counts as changed.
std::vector<ByteRange> ChangedRanges(const Bytes& a, const Bytes& b, const std::vector<bool>& named) {
  // The longer file sets the length, so each index is held by at least one side. When inA equals
  // inB, both sides hold the byte, and only then are the two values read.
  const auto size = static_cast<int64_t>(std::max(a.size(), b.size()));
  auto differs = [&](int64_t i) {
    // The bitmap may be shorter than the files; bytes past its end count as unnamed. The text file
    // of the queue relies on this with an empty bitmap.
    if (i < static_cast<int64_t>(named.size()) && named[static_cast<size_t>(i)]) return false;
    const bool inA = i < static_cast<int64_t>(a.size()), inB = i < static_cast<int64_t>(b.size());
    return inA != inB || a[static_cast<size_t>(i)] != b[static_cast<size_t>(i)];
  };
  std::vector<ByteRange> ranges;
  int64_t i = 0;
  while (i < size) {
    if (!differs(i)) {
      ++i;
      continue;
    }
    const int64_t start = i;
    int64_t end = i + 1;  // one past the last changed byte
    // The window moves along with end, so a range grows as long as another change follows soon
    // enough. Changes at 10 and 18 make one range, as 7 unchanged bytes lie between them; changes
    // at 10 and 19 make two. Bytes in the gap, named ones included, become part of the range.
    for (int64_t j = end; j < size && j < end + kRangeGap; ++j)
      if (differs(j)) end = j + 1;
    ByteRange r;
    r.Offset = start;
    for (int64_t k = start; k < end; ++k) {
      // The sides are filled separately, so the one whose file ended is shorter. The report reads
      // new or cut off bytes from that difference.
      if (k < static_cast<int64_t>(a.size())) r.Old.push_back(a[static_cast<size_t>(k)]);
      if (k < static_cast<int64_t>(b.size())) r.New.push_back(b[static_cast<size_t>(k)]);
    }
    ranges.push_back(std::move(r));
    i = end;
  }
  return ranges;
}

// --- record files ---------------------------------------------------------------------

struct RecordFile {
  RecordKind Kind;
  // This word ends up in RecordChange.Kind, and the report chooses its nouns by comparing it, so a
  // changed word must be changed there too.
  const char* KindName;
  int Count;
};

// Expects the name in upper case and leaves file as it was when it returns false. Count is the
// highest record number to compare, and starbases share the numbering of the planets, which is why
// their label can look up a planet's name.
bool RecordFileOf(const std::string& upper, RecordFile& file) {
  if (upper == "PDATA.HST")
    file = {RecordKind::Planet, "planet", kPlanets};
  else if (upper == "SHIP.HST")
    file = {RecordKind::Ship, "ship", kShipSlots};
  else if (upper == "BDATA.HST")
    file = {RecordKind::Base, "starbase", kPlanets};
  else if (upper == "MINES.HST")
    file = {RecordKind::Minefield, "minefield", kMinefields};
  else if (upper == "XYPLAN.HST" || IsPlayerPositionFile(upper))
    file = {RecordKind::PlanetPosition, "position", kPlanets};
  else if (upper == "ORBITAX.HST" || upper == "OLDORBIX.HST")
    file = {RecordKind::Config, "config", 1};
  else
    return false;
  return true;
}

int64_t RecordOffset(RecordKind kind, int n) {
  switch (kind) {
    case RecordKind::Planet: return PlanetRecordOffset(n);
    case RecordKind::Ship: return ShipRecordOffset(n);
    case RecordKind::Base: return BaseRecordOffset(n);
    case RecordKind::Minefield: return MinefieldRecordOffset(n);
    case RecordKind::PlanetPosition: return PlanetPositionOffset(n);
    // The configuration file is a single record that starts at the first byte.
    case RecordKind::Config: return 0;
  }
  return 0;
}

// The label of a record: what it is, by the record's state after the run (or before,
// when the run emptied it).
std::string RecordLabel(RecordKind kind, int n, const Bytes& a, const Bytes& b, const GameNames& names) {
  switch (kind) {
    case RecordKind::Planet:
    case RecordKind::PlanetPosition: return PlanetLabel(names, n);
    case RecordKind::Ship: {
      ShipRecord s = DecodeShip(b.data());
      // A record without an owner after the run was emptied by it, so the name and owner are taken
      // from the state before. If there was no owner before either, the label stays without a
      // player.
      if (s.Owner <= 0) s = DecodeShip(a.data());
      std::string label = "Ship " + std::to_string(n);
      if (!Trimmed(FieldText(s.Name)).empty()) label += " \"" + Trimmed(FieldText(s.Name)) + "\"";
      if (s.Owner > 0) label += " of player " + std::to_string(s.Owner);
      return label;
    }
    case RecordKind::Base: {
      BaseRecord base = DecodeBase(b.data());
      if (base.Owner <= 0) base = DecodeBase(a.data());
      std::string label = "Starbase " + std::to_string(n);
      if (n < static_cast<int>(names.Planets.size()) && !Trimmed(names.Planets[static_cast<size_t>(n)]).empty())
        label += " at " + Trimmed(names.Planets[static_cast<size_t>(n)]);
      if (base.Owner > 0) label += " of player " + std::to_string(base.Owner);
      return label;
    }
    case RecordKind::Minefield: {
      MinefieldRecord m = DecodeMinefield(b.data());
      if (m.Owner <= 0) m = DecodeMinefield(a.data());
      std::string label = "Minefield " + std::to_string(n);
      if (m.Owner > 0) label += " of player " + std::to_string(m.Owner);
      return label;
    }
    case RecordKind::Config: return {};
  }
  return {};
}

// Walks the records by number and compares each as a whole before splitting it into fields. A side
// that ends early is filled with zeros, so a new record of zeros equals a missing one and shows up
// in the file size alone.
void CompareRecordFile(const RecordFile& file, const Bytes& a, const Bytes& b, const GameNames& names,
                       FileChange& change, std::vector<bool>& named) {
  const std::vector<FieldSpan> spans = FieldSpans(file.Kind);
  const int size = RecordSize(file.Kind);
  const auto extent = static_cast<int64_t>(std::max(a.size(), b.size()));
  for (int n = 1; n <= file.Count; ++n) {
    const int64_t at = RecordOffset(file.Kind, n);
    // The first record that starts past both files ends the loop, which relies on offsets that
    // rise with the number.
    if (at >= extent) break;
    // The whole record is marked even when it is equal, so the byte ranges later cover just what
    // lies outside the records.
    MarkNamed(named, at, size);
    const Bytes ra = Chunk(a, at, size), rb = Chunk(b, at, size);
    if (ra == rb) continue;
    RecordChange record;
    record.Kind = file.KindName;
    // A file with a single record has nothing to number, which 0 stands for.
    record.Number = file.Count > 1 ? n : 0;
    record.Label = RecordLabel(file.Kind, n, ra, rb, names);
    // CompareRecords gives offsets within the record; adding the record's place turns them into
    // offsets within the file.
    for (FieldDifference& d : CompareRecords(file.Kind, spans, ra.data(), rb.data()))
      record.Fields.push_back({d.Name, at + d.Offset, d.Size, std::move(d.Old), std::move(d.New), {}, {}});
    change.Records.push_back(std::move(record));
  }
}

// --- files of words -------------------------------------------------------------------

std::string AlliesNote(int16_t word) {
  // Player q has bit q - 1: the word 5 has bits 0 and 2 set and reads "allies 1, 3". The cast to
  // unsigned keeps a negative word from being shifted with its sign.
  std::string allies;
  for (int q = 1; q <= kPlayers; ++q)
    if ((static_cast<uint16_t>(word) >> (q - 1)) & 1u) allies += (allies.empty() ? "" : ", ") + std::to_string(q);
  return allies.empty() ? "no allies" : "allies " + allies;
}

// The text report prints this note in place of the byte, so each mark needs words of its own.
// Bytes other than the four marks read as undiscovered.
std::string MapNote(uint8_t mark) {
  switch (static_cast<char>(mark)) {
    case kMapOwn: return "M (his own)";
    case kMapScanned: return "S (scanned)";
    case kMapAllied: return "A (an ally's own)";
    case kMapShared: return "C (scanned by an ally)";
    default: return "undiscovered";
  }
}

// One word (or byte) of a file as a named field of a record; nothing when it is unchanged.
void CompareWord(const Bytes& a, const Bytes& b, int64_t offset, int size, const std::string& name,
                 RecordChange& record, std::vector<bool>& named) {
  // Marking comes before the comparison and does not depend on it, so the field's bytes do not
  // turn up again as a range. A size of 1 reads an unsigned byte; with other sizes a signed word
  // is read.
  MarkNamed(named, offset, size);
  const int64_t va = size == 1 ? At(a, offset) : WordAt(a, offset);
  const int64_t vb = size == 1 ? At(b, offset) : WordAt(b, offset);
  if (va != vb) record.Fields.push_back({name, offset, size, NumberValue(va), NumberValue(vb), {}, {}});
}

// Callers build a record for each player or ship and leave it to this function to drop those
// without a changed field.
void Keep(FileChange& change, RecordChange&& record) {
  if (!record.Fields.empty()) change.Records.push_back(std::move(record));
}

void CompareAlliances(const Bytes& a, const Bytes& b, const GameNames& names, FileChange& change,
                      std::vector<bool>& named) {
  for (int p = 1; p <= kPlayers; ++p) {
    RecordChange record{"alliances", p, PlayerLabel(names, p), {}};
    // Each player has one word, in order of player: that of player 3 lies 4 bytes after the start
    // of the table. The notes are added below, from the values found here.
    CompareWord(a, b, kAllianceOffset + 2 * (p - 1), 2, "AllianceBits", record, named);
    for (FieldChange& f : record.Fields) {
      f.OldNote = AlliesNote(static_cast<int16_t>(f.Old.Number));
      f.NewNote = AlliesNote(static_cast<int16_t>(f.New.Number));
    }
    Keep(change, std::move(record));
  }
}

// The two words of a ship lie in separate tables but go into one record, so a ship with both
// changed is listed once.
void CompareRemoteTables(const Bytes& a, const Bytes& b, FileChange& change, std::vector<bool>& named) {
  for (int s = 1; s <= kShipSlots; ++s) {
    RecordChange record{"remote", s, "Ship " + std::to_string(s), {}};
    CompareWord(a, b, GrantedByOffset(s), 2, "GrantedBy", record, named);
    CompareWord(a, b, ControlledByOffset(s), 2, "ControlledBy", record, named);
    Keep(change, std::move(record));
  }
}

void CompareMaps(const Bytes& a, const Bytes& b, const GameNames& names, FileChange& change, std::vector<bool>& named) {
  for (int p = 1; p <= kPlayers; ++p) {
    RecordChange record{"map", p, "Map of " + PlayerLabel(names, p), {}};
    // The map has one row per player and one byte per planet, without a header. Both count from 1
    // while the file counts from 0, so planet 1 of player 2 lies at kMapRowBytes.
    for (int c = 1; c <= kMapRowBytes; ++c)
      CompareWord(a, b, int64_t{kMapRowBytes} * (p - 1) + (c - 1), 1, PlanetLabel(names, c), record, named);
    for (FieldChange& f : record.Fields) {
      f.OldNote = MapNote(static_cast<uint8_t>(f.Old.Number));
      f.NewNote = MapNote(static_cast<uint8_t>(f.New.Number));
    }
    Keep(change, std::move(record));
  }
}

// The file's first word is its one named field; what follows it is compared as plain bytes. The
// record has no label and the number 0.
void ComparePhaseState(const Bytes& a, const Bytes& b, FileChange& change, std::vector<bool>& named) {
  RecordChange record{"state", 0, {}, {}};
  CompareWord(a, b, 0, 2, "Phase", record, named);
  Keep(change, std::move(record));
}

// SHIPXY.HST has no named fields here; its ranges name the ships they lie in.
void NameShipPositions(std::vector<ByteRange>& ranges) {
  // The size of an entry is taken from the distance between two ships, so it follows the layout
  // that ShipPositionOffset defines.
  const int64_t size = ShipPositionOffset(2) - ShipPositionOffset(1);
  for (ByteRange& r : ranges) {
    const int64_t first = r.Offset / size + 1;
    // The - 1 makes this the last byte inside the range. Without it, a range that ends exactly at
    // the end of one ship's entry would name the next ship as well.
    const int64_t last = (r.Offset + static_cast<int64_t>(std::max(r.Old.size(), r.New.size())) - 1) / size + 1;
    r.Note =
        first == last ? "ship " + std::to_string(first) : "ships " + std::to_string(first) + "-" + std::to_string(last);
  }
}

// --- text files -----------------------------------------------------------------------

// Lines with their line ends, so that a changed line end is a changed line.
std::vector<std::string> LinesOf(const Bytes& b) {
  std::vector<std::string> lines;
  std::string cur;
  for (uint8_t c : b) {
    cur += static_cast<char>(c);
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    }
  }
  // A last line without a line end still counts as a line, and an empty file has none.
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// The line feed goes first, as the carriage return stands before it. A line that differs in its
// end alone is therefore told as removed and added with the same text.
std::string WithoutLineEnd(std::string line) {
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string Replaced(std::string line, const std::vector<TextReplacement>& replacements) {
  for (const TextReplacement& r : replacements) {
    // An empty From is found at every position, so the loop below would insert To without end.
    if (r.From.empty()) continue;
    // The search goes on behind the inserted text, so a To that contains From is not replaced
    // again. Later replacements do see the result of earlier ones.
    for (size_t at = line.find(r.From); at != std::string::npos; at = line.find(r.From, at + r.To.size()))
      line.replace(at, r.From.size(), r.To);
  }
  return line;
}

void CompareText(const Bytes& a, const Bytes& b, const std::vector<TextReplacement>& replacements, FileChange& change) {
  const std::vector<std::string> old = LinesOf(a);
  std::vector<std::string> now = LinesOf(b);
  for (std::string& line : now) line = Replaced(line, replacements);
  size_t head = 0;
  while (head < old.size() && head < now.size() && old[head] == now[head]) ++head;
  // The tail may not reach into the head, or a repeated line would be counted twice. Two equal
  // lines against one give head 1 and tail 0, so one line is told as removed.
  size_t tail = 0;
  while (tail < old.size() - head && tail < now.size() - head &&
         old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
    ++tail;
  if (head == old.size() && head == now.size()) return;  // the same lines once the paths are the game's
  LineChange lines;
  lines.Line = static_cast<int>(head) + 1;
  for (size_t k = head; k < old.size() - tail; ++k) lines.Removed.push_back(WithoutLineEnd(old[k]));
  for (size_t k = head; k < now.size() - tail; ++k) lines.Added.push_back(WithoutLineEnd(now[k]));
  change.Lines.push_back(std::move(lines));
}

// --- the message queue ----------------------------------------------------------------

constexpr int kIndexEntryBytes = 8;

// Entries and Stored run in parallel: the same index means the same message. Valid is false when
// the index cannot be read as messages.
struct ParsedQueue {
  bool Valid = true;
  std::vector<QueueEntry> Entries;
  std::vector<Bytes> Stored;  // the stored text of each entry, as far as MESS.TMP holds it
  int64_t IndexEnd = 0;       // the bytes of MESSPNT.TMP that the count and the entries take
};

ParsedQueue ParseQueue(const Bytes* index, const Bytes* texts) {
  ParsedQueue q;
  // A missing or empty index is a valid queue without messages, so a created or removed index can
  // still be told message by message. An index of one byte, or with a negative count, is not
  // valid.
  if (!index || index->empty()) return q;
  if (index->size() < 2) {
    q.Valid = false;
    return q;
  }
  const int16_t count = GetWord(index->data());
  if (count < 0) {
    q.Valid = false;
    return q;
  }
  const auto inFile = static_cast<int>((index->size() - 2) / kIndexEntryBytes);
  // The count is limited to the entries the file really holds: a count of 5 in a file of 26 bytes
  // gives (26 - 2) / 8 = 3 entries and an IndexEnd of 26.
  const int entries = std::min<int>(count, inFile);
  q.IndexEnd = 2 + int64_t{kIndexEntryBytes} * entries;
  for (int k = 1; k <= entries; ++k) {
    // An entry is a word for the recipient, four bytes for the position and a word for the length,
    // 8 bytes in all.
    const uint8_t* e = index->data() + 2 + kIndexEntryBytes * (k - 1);
    QueueEntry m{k, GetWord(e), GetLong(e + 2), GetWord(e + 6), {}};
    Bytes stored;
    // Positions count from 1, hence the - 1. A length or position below 1 gives an empty text, and
    // one that runs past the end of the file is cut there.
    if (texts && m.Length > 0 && m.Position >= 1)
      for (int64_t i = m.Position - 1; i < m.Position - 1 + m.Length && i < static_cast<int64_t>(texts->size()); ++i)
        stored.push_back((*texts)[static_cast<size_t>(i)]);
    // The decoded text is for display; messages are compared by their stored bytes.
    m.Text = DecodedText(stored);
    q.Entries.push_back(std::move(m));
    q.Stored.push_back(std::move(stored));
  }
  return q;
}

const Bytes* Find(const FolderFiles& files, const std::string& name) {
  const auto it = files.find(name);
  return it == files.end() ? nullptr : &it->second;
}

// The name of a file of the folder in any case ("" when there is none).
std::string NameInFolder(const FolderFiles& a, const FolderFiles& b, const std::string& upper) {
  // The folder after the run is searched first, so its spelling wins when the two differ.
  for (const FolderFiles* files : {&b, &a})
    for (const auto& [name, bytes] : *files)
      if (Upper(name) == upper) return name;
  return {};
}

// A null pointer means that the file does not exist on that side, and its size is then -1, which
// tells it from an empty file. At least one side must exist.
FileChange NewFileChange(const std::string& name, const Bytes* a, const Bytes* b, FileLayout layout) {
  FileChange change;
  change.Name = name;
  change.Layout = layout;
  change.Change = !a ? FileChangeKind::Created : !b ? FileChangeKind::Removed : FileChangeKind::Changed;
  change.OldSize = a ? static_cast<int64_t>(a->size()) : -1;
  change.NewSize = b ? static_cast<int64_t>(b->size()) : -1;
  return change;
}

// Pairs the messages of the queue after with those before: a message that is still
// there keeps its place in MESS.TMP, its length and its text, and the kept ones keep
// their order. What is left over after is new, what is left over before was dropped.
void CompareQueue(const FolderFiles& before, const FolderFiles& after, FolderChanges& out) {
  const std::string indexName = NameInFolder(before, after, "MESSPNT.TMP");
  const std::string textName = NameInFolder(before, after, "MESS.TMP");
  const Bytes *ia = Find(before, indexName), *ib = Find(after, indexName);
  const Bytes *ta = Find(before, textName), *tb = Find(after, textName);
  const bool indexChanged = !indexName.empty() && (!ia || !ib || *ia != *ib);
  const bool textChanged = !textName.empty() && (!ta || !tb || *ta != *tb);
  if (!indexChanged && !textChanged) return;
  // Both queues are parsed even if just one of the two files changed: a text overwritten in place
  // changes a message although the index stays the same.
  const ParsedQueue qa = ParseQueue(ia, ta), qb = ParseQueue(ib, tb);
  // If either index cannot be parsed, no messages are told and both files fall back to plain byte
  // ranges.
  const bool asMessages = qa.Valid && qb.Valid;
  const FileLayout layout = asMessages ? FileLayout::Queue : FileLayout::Bytes;
  const Bytes none;
  const Bytes& a = ia ? *ia : none;
  const Bytes& b = ib ? *ib : none;
  const Bytes& textA = ta ? *ta : none;
  const Bytes& textB = tb ? *tb : none;

  std::vector<bool> indexNamed(std::max(a.size(), b.size()), false);
  // Starts as the old text file and receives the new messages below, so that comparing it with the
  // real file leaves the changes no message explains.
  Bytes expectedTexts = textA;
  if (asMessages) {
    // Entries before next are already matched or dropped. Going from A B C to A C D, A matches
    // first, C then skips B, which is dropped, and D finds no partner and is queued.
    size_t next = 0;
    for (size_t k = 0; k < qb.Entries.size(); ++k) {
      const QueueEntry& m = qb.Entries[k];
      // The recipient is left out of the test on purpose of the pairing: a message that differs in
      // it alone is still the same message and is told as readdressed.
      size_t match = next;
      while (match < qa.Entries.size() && !(qa.Entries[match].Position == m.Position &&
                                            qa.Entries[match].Length == m.Length && qa.Stored[match] == qb.Stored[k]))
        ++match;
      // No match leaves next where it is, so the following messages can still pair with the old
      // entries that were passed over in the search.
      if (match == qa.Entries.size()) {
        out.Messages.Queued.push_back(m);
        // A new text is written at its place in MESS.TMP.
        const int64_t at = m.Position - 1;
        if (at >= 0 && !qb.Stored[k].empty()) {
          // Space between the old end and the new text is filled with zeros. If the real file
          // holds other bytes there, they are reported as a range.
          if (expectedTexts.size() < static_cast<size_t>(at) + qb.Stored[k].size())
            expectedTexts.resize(static_cast<size_t>(at) + qb.Stored[k].size(), 0);
          std::copy(qb.Stored[k].begin(), qb.Stored[k].end(), expectedTexts.begin() + at);
        }
        continue;
      }
      for (size_t d = next; d < match; ++d) out.Messages.Dropped.push_back(qa.Entries[d]);
      const QueueEntry& old = qa.Entries[match];
      if (old.Recipient != m.Recipient)
        out.Messages.Readdressed.push_back({old.Number, m.Number, old.Recipient, m.Recipient, m.Text});
      next = match + 1;
    }
    for (size_t d = next; d < qa.Entries.size(); ++d) out.Messages.Dropped.push_back(qa.Entries[d]);
    // The count and the entries are told message by message; so are entries cut off
    // the end of the index.
    MarkNamed(indexNamed, 0, qb.IndexEnd);
    // Going from 5 entries to 3 in a file cut to 26 bytes marks bytes 26 to 41. Old entries that
    // the new file still holds behind its count stay unmarked, so a change in them is reported.
    for (int64_t i = qb.IndexEnd; i < qa.IndexEnd; ++i)
      if (i >= static_cast<int64_t>(b.size())) MarkNamed(indexNamed, i, 1);
  }
  if (indexChanged) {
    FileChange change = NewFileChange(indexName, ia, ib, layout);
    change.Bytes = ChangedRanges(a, b, indexNamed);
    out.Files.push_back(std::move(change));
  }
  if (textChanged) {
    FileChange change = NewFileChange(textName, ta, tb, layout);
    // What the new messages do not account for.
    const Bytes& base = asMessages ? expectedTexts : textA;
    const std::vector<bool> noFields;
    change.Bytes = ChangedRanges(base, textB, noFields);
    if (asMessages)
      for (ByteRange& r : change.Bytes) {
        // Tell the bytes as they were, not as the new messages would have left them.
        const auto span = static_cast<int64_t>(std::max(r.Old.size(), r.New.size()));
        r.Old.clear();
        for (int64_t k = r.Offset; k < r.Offset + span && k < static_cast<int64_t>(textA.size()); ++k)
          r.Old.push_back(textA[static_cast<size_t>(k)]);
      }
    out.Files.push_back(std::move(change));
  }
}

}  // namespace

// Expects no particular case. The names listed here beside RecordFileOf each have their own branch
// in CompareFolders, so a new one must be added in both places, or its changes appear as byte
// ranges under the layout Records.
FileLayout LayoutOf(const std::string& name) {
  const std::string upper = Upper(name);
  RecordFile file{};
  if (RecordFileOf(upper, file) || upper == "GREY.HST" || upper == "REMOTE2.HST" || upper == "OXEXPMAP.HST" ||
      upper == "ORBITAX.TMP")
    return FileLayout::Records;
  if (upper == "MESSPNT.TMP" || upper == "MESS.TMP") return FileLayout::Queue;
  for (const char* end : {".LOG", ".TXT", ".INI", ".EXT"})
    if (EndsWith(upper, end)) return FileLayout::Text;
  return FileLayout::Bytes;
}

// A removed file whose bytes a created file has (and no other file had) was renamed.
void PairRenamedFiles(const FolderFiles& before, const FolderFiles& after, FolderChanges& out) {
  for (FileChange& gone : out.Files) {
    // Empty files are left out, since any two of them have the same bytes and would pair by
    // chance.
    if (gone.Change != FileChangeKind::Removed || gone.OldSize <= 0) continue;
    const Bytes* bytes = Find(before, gone.Name);
    for (FileChange& made : out.Files) {
      // A created file that already has a source is passed over, so two removed files with the
      // same bytes cannot both claim it.
      if (made.Change != FileChangeKind::Created || !made.RenamedFrom.empty()) continue;
      const Bytes* now = Find(after, made.Name);
      if (!bytes || !now || *bytes != *now) continue;
      gone.RenamedTo = made.Name;
      made.RenamedFrom = gone.Name;
      // The contents are the same as before, so the details gathered against an empty file would
      // tell nothing.
      made.Lines.clear();
      made.Bytes.clear();
      made.Records.clear();
      break;
    }
  }
}

FolderChanges CompareFolders(const FolderFiles& before, const FolderFiles& after, const GameNames& names,
                             const std::vector<TextReplacement>& replacements) {
  FolderChanges out;
  std::vector<std::string> all;
  for (const auto& [name, bytes] : before) all.push_back(name);
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) all.push_back(name);
  std::sort(all.begin(), all.end());
  for (const std::string& name : all) {
    const Bytes* a = Find(before, name);
    const Bytes* b = Find(after, name);
    // Equal files are left out before the layout matters, so what follows deals with a file that
    // differs or exists on one side.
    if (a && b && *a == *b) continue;
    const FileLayout layout = LayoutOf(name);
    if (layout == FileLayout::Queue) continue;  // both queue files together, below
    FileChange change = NewFileChange(name, a, b, layout);
    if (!b) {
      out.Files.push_back(std::move(change));  // a file removed is told as such
      continue;
    }
    // A created file is compared with an empty one: its lines all count as added, and its records
    // are compared with zeros.
    const Bytes none;
    const Bytes& old = a ? *a : none;
    std::vector<bool> named(std::max(old.size(), b->size()), false);
    const std::string upper = Upper(name);
    RecordFile file{};
    if (layout == FileLayout::Text) {
      CompareText(old, *b, replacements, change);
      // A text that differs just by the replaced paths has no lines left and is not reported. A
      // created file stays in the list even when it is empty.
      if (change.Lines.empty() && change.Change == FileChangeKind::Changed) continue;
    } else {
      if (RecordFileOf(upper, file))
        CompareRecordFile(file, old, *b, names, change, named);
      else if (upper == "GREY.HST")
        CompareAlliances(old, *b, names, change, named);
      else if (upper == "REMOTE2.HST")
        CompareRemoteTables(old, *b, change, named);
      else if (upper == "OXEXPMAP.HST")
        CompareMaps(old, *b, names, change, named);
      else if (upper == "ORBITAX.TMP")
        ComparePhaseState(old, *b, change, named);
      // Must follow the comparisons above, which fill the bitmap. For a layout without named
      // fields the bitmap is still clear, and every changed byte is reported.
      change.Bytes = ChangedRanges(old, *b, named);
      if (upper == "SHIPXY.HST") NameShipPositions(change.Bytes);
    }
    out.Files.push_back(std::move(change));
  }
  // The order matters: the queue files must be in the list before renames are paired, and as they
  // are added at its end, the list is sorted again afterwards.
  CompareQueue(before, after, out);
  PairRenamedFiles(before, after, out);
  std::sort(out.Files.begin(), out.Files.end(),
            [](const FileChange& x, const FileChange& y) { return x.Name < y.Name; });
  return out;
}

}  // namespace ox
