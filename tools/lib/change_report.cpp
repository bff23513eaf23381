/*
 * Turns the result of a folder comparison into two reports: text for a person and JSON members for
 * a script. ChangesText prints one summary line per file, then the details file by file, then the
 * messages; ChangesJsonMembers writes the same data through JsonFile and JsonEntry. The helpers
 * return a string or append to the one they are given and share no state, so their order decides
 * nothing but the order of the output. Texts of the game go through Shown on their way to the
 * screen and through JsonText on their way to JSON.
 */
#include "lib/change_report.h"

#include <cctype>
#include <cstdio>

#include "lib/message_text.h"
#include "lib/screen_text.h"
#include "platform/console.h"

namespace ox {
namespace {

// Field names are padded to this width so that the old and new values line up.
constexpr int kNameColumn = 28;
constexpr size_t kBytesShown = 16;  // a byte range up to this size is shown byte by byte

// The casts matter: toupper is undefined for negative values, which a plain char can hold for
// bytes above 127. Lengths are compared first, so one index serves both strings.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string Plural(int64_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Two hex digits per byte, with the separator between bytes and not at the ends: 0a and ff give
// "0a ff" on the screen and "0aff" in JSON.
std::string Hex(const std::vector<uint8_t>& bytes, const char* separator) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
    if (i > 0) out += separator;
    out += buf;
  }
  return out;
}

// The first record's kind stands for the whole file, because the comparison gives all records of
// one file the same kind. Kinds not named here, such as "config" and "state", have a single record
// per file, so their changed fields are counted instead.
std::string KindsOf(const FileChange& f) {
  if (f.Records.empty()) return {};
  const std::string& kind = f.Records.front().Kind;
  const auto n = static_cast<int64_t>(f.Records.size());
  if (kind == "planet") return Plural(n, "planet", "planets");
  if (kind == "ship") return Plural(n, "ship", "ships");
  if (kind == "starbase") return Plural(n, "starbase", "starbases");
  if (kind == "minefield") return Plural(n, "minefield", "minefields");
  if (kind == "position") return Plural(n, "planet position", "planet positions");
  if (kind == "alliances") return Plural(n, "player's alliances", "players' alliances");
  if (kind == "remote") return Plural(n, "ship's remote control", "ships' remote control");
  if (kind == "map") return Plural(n, "player's map", "players' maps");
  size_t fields = 0;
  for (const RecordChange& r : f.Records) fields += r.Fields.size();
  return Plural(static_cast<int64_t>(fields), "field", "fields");
}

// Prints just the sizes that exist: a created file has an OldSize of -1 and a removed one a
// NewSize of -1. A rename is told at both ends, and a changed file of equal size gets no numbers.
std::string SizeText(const FileChange& f) {
  switch (f.Change) {
    case FileChangeKind::Created:
      if (!f.RenamedFrom.empty())
        return "renamed from " + Shown(f.RenamedFrom) + ", " + Plural(f.NewSize, "byte", "bytes");
      return "created, " + Plural(f.NewSize, "byte", "bytes");
    case FileChangeKind::Removed:
      if (!f.RenamedTo.empty()) return "renamed " + Shown(f.RenamedTo) + " (same bytes)";
      return "removed (it had " + Plural(f.OldSize, "byte", "bytes") + ")";
    case FileChangeKind::Changed: break;
  }
  if (f.OldSize == f.NewSize) return "changed";
  return "changed, " + std::to_string(f.OldSize) + " -> " + Plural(f.NewSize, "byte", "bytes");
}

// One line of the summary: what changes in the file.
std::string SummaryOf(const FileChange& f, const FolderChanges& all) {
  // Each sort of change adds a part, and the parts are joined behind the size text at the end, as
  // in "changed, 10 -> 18 bytes: 2 messages queued, 1 dropped".
  std::vector<std::string> parts;
  if (f.Layout == FileLayout::Queue && SameName(f.Name, "MESSPNT.TMP")) {  // the index tells the messages
    const QueueChanges& m = all.Messages;
    if (!m.Queued.empty())
      parts.push_back(Plural(static_cast<int64_t>(m.Queued.size()), "message", "messages") + " queued");
    if (!m.Dropped.empty()) parts.push_back(std::to_string(m.Dropped.size()) + " dropped");
    if (!m.Readdressed.empty()) parts.push_back(std::to_string(m.Readdressed.size()) + " readdressed");
  }
  // A queue that could not be parsed has the layout Bytes, so it skips this branch and the one
  // above and is summed up by its byte ranges.
  if (f.Layout == FileLayout::Queue && SameName(f.Name, "MESS.TMP") && !all.Messages.Queued.empty())
    parts.push_back("the texts of the messages queued");
  if (const std::string kinds = KindsOf(f); !kinds.empty()) parts.push_back(kinds);
  for (const LineChange& l : f.Lines) {
    if (!l.Added.empty()) parts.push_back(Plural(static_cast<int64_t>(l.Added.size()), "line", "lines") + " added");
    if (!l.Removed.empty())
      parts.push_back(Plural(static_cast<int64_t>(l.Removed.size()), "line", "lines") + " removed");
  }
  if (!f.Bytes.empty()) parts.push_back(Plural(static_cast<int64_t>(f.Bytes.size()), "range", "ranges") + " of bytes");
  std::string text = SizeText(f);
  for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? ": " : ", ") + parts[i];
  return text;
}

std::string TextValue(const std::string& cp437, const std::string& other) {
  // Trailing blanks are left out unless they are what changed.
  const bool blanksMatter = Trimmed(cp437) == Trimmed(other);
  return "\"" + Shown(blanksMatter ? cp437 : Trimmed(cp437)) + "\"";
}

// The value on the far side of the arrow is passed as other, to see whether blanks are what
// changed. A map mark is shown by its note alone, while a number gets its note in brackets, as in
// "5 (allies 1, 3)".
std::string ValueText(const FieldValue& v, const FieldValue& other, const std::string& note, const std::string& kind) {
  if (v.IsText) return TextValue(v.Text, other.Text);
  if (kind == "map") return note;
  return std::to_string(v.Number) + (note.empty() ? "" : " (" + note + ")");
}

// Old and new swap places between the two ValueText calls, so both sides of the arrow keep their
// trailing blanks or both drop them.
void FieldLines(std::string& out, const RecordChange& r, const std::string& indent) {
  for (const FieldChange& f : r.Fields)
    out += indent + Padded(Shown(f.Name), kNameColumn) + " " + ValueText(f.Old, f.New, f.OldNote, r.Kind) + " -> " +
           ValueText(f.New, f.Old, f.NewNote, r.Kind) + "\n";
}

// The end of the range is inclusive: offset 10 with 3 old and 5 new bytes has a span of 5 and
// reads "bytes 10-14". The longer side sets the span, since a side is shorter where its file
// ended.
std::string RangeText(const ByteRange& r) {
  const size_t span = std::max(r.Old.size(), r.New.size());
  std::string text =
      "  bytes " + std::to_string(r.Offset) + "-" + std::to_string(r.Offset + static_cast<int64_t>(span) - 1);
  if (!r.Note.empty()) text += " (" + r.Note + ")";
  // Above the limit just counts are given. Of 20 bytes of which the old file held 12, 8 are told
  // as new; a shorter new side is told as cut off.
  if (span > kBytesShown) {
    text += ": " + Plural(static_cast<int64_t>(span), "byte", "bytes");
    if (r.Old.size() < span) text += ", " + std::to_string(span - r.Old.size()) + " of them new";
    if (r.New.size() < span) text += ", " + std::to_string(span - r.New.size()) + " of them cut off";
  } else {
    text += ": " + (r.Old.empty() ? std::string("(none)") : Hex(r.Old, " ")) + " -> " +
            (r.New.empty() ? std::string("(none)") : Hex(r.New, " "));
  }
  return text + "\n";
}

// Recipient 50 is tested first, as the range check would report it as no player. Races is indexed
// by the player number itself, so the check for 1 to 11 must stay ahead of the lookup.
std::string RecipientText(int recipient, const GameNames& names) {
  if (recipient == 50) return "withdrawn (recipient 50)";
  if (recipient < 1 || recipient > 11) return "recipient " + std::to_string(recipient) + " (no player)";
  const std::string race = Trimmed(names.Races[static_cast<size_t>(recipient)]);
  return "player " + std::to_string(recipient) + (race.empty() ? "" : " (" + Shown(race) + ")");
}

// Length and position come from the queue entry, so a text that runs past the end of the text file
// shows fewer bytes than the heading says.
void MessageText(std::string& out, const std::string& heading, const QueueEntry& m, const GameNames& names) {
  out += "---- " + heading + ", to " + RecipientText(m.Recipient, names) + ", " + Plural(m.Length, "byte", "bytes") +
         " at " + std::to_string(m.Position) + "\n";
  for (const std::string& line : MessageLines(m.Text)) out += "  " + Shown(line) + "\n";
}

// RecordsShown limits the records alone; byte ranges and lines are listed in full.
void FileDetails(std::string& out, const FileChange& f, const ReportOptions& options) {
  out += "\n== " + Shown(f.Name) + (f.InCurrentFolder ? " (in the current folder)" : "") + ": " + SizeText(f) + "\n";
  int shown = 0;
  for (const RecordChange& r : f.Records) {
    // With a limit of 50 and 53 records, the 51st pass prints "... and 3 more records" and stops.
    // With exactly 50 records the loop ends by itself and no such line appears.
    if (options.RecordsShown > 0 && shown == options.RecordsShown) {
      out += "  ... and " + Plural(static_cast<int64_t>(f.Records.size()) - shown, "more record", "more records") +
             " (--all lists every one)\n";
      break;
    }
    ++shown;
    // Records without a label, such as the configuration, put their fields straight under the
    // file's heading.
    if (r.Label.empty()) {
      FieldLines(out, r, "  ");
    } else {
      out += "  " + Shown(r.Label) + "\n";
      FieldLines(out, r, "    ");
    }
  }
  for (const ByteRange& r : f.Bytes) out += RangeText(r);
  for (const LineChange& l : f.Lines) {
    out += "  at line " + std::to_string(l.Line) + ":\n";
    for (const std::string& line : l.Removed) out += "  - " + Shown(line) + "\n";
    for (const std::string& line : l.Added) out += "  + " + Shown(line) + "\n";
  }
}

// --- JSON ------------------------------------------------------------------------------

std::string JsonValue(const FieldValue& v) { return v.IsText ? JsonText(v.Text) : std::to_string(v.Number); }

// The race stays empty for a recipient outside 1 to 11, which also keeps the lookup within the
// players. A script must therefore tell a withdrawn message by its recipient number.
std::string JsonEntry(const QueueEntry& m, const GameNames& names) {
  std::string race;
  if (m.Recipient >= 1 && m.Recipient <= 11) race = Trimmed(names.Races[static_cast<size_t>(m.Recipient)]);
  std::string lines;
  for (const std::string& l : MessageLines(m.Text)) lines += (lines.empty() ? "" : ",") + JsonText(l);
  return "{\"number\":" + std::to_string(m.Number) + ",\"recipient\":" + std::to_string(m.Recipient) +
         ",\"race\":" + JsonText(race) + ",\"position\":" + std::to_string(m.Position) +
         ",\"length\":" + std::to_string(m.Length) + ",\"text\":" + JsonText(m.Text) + ",\"lines\":[" + lines + "]}";
}

// The last enumerator breaks out to the final return, so there is a value on every path.
// LayoutName has the same shape.
const char* ChangeName(FileChangeKind k) {
  switch (k) {
    case FileChangeKind::Created: return "created";
    case FileChangeKind::Removed: return "removed";
    case FileChangeKind::Changed: break;
  }
  return "changed";
}

const char* LayoutName(FileLayout l) {
  switch (l) {
    case FileLayout::Records: return "records";
    case FileLayout::Queue: return "queue";
    case FileLayout::Text: return "text";
    case FileLayout::Bytes: break;
  }
  return "bytes";
}

// The JSON is put together by hand, so names, labels and notes go through JsonText, while kind,
// change and layout are fixed words that need no escaping. A size of -1 means that the file does
// not exist on that side.
std::string JsonFile(const FileChange& f) {
  std::string out = "{\"name\":" + JsonText(f.Name) + ",\"folder\":\"" + (f.InCurrentFolder ? "current" : "game") +
                    "\",\"change\":\"" + ChangeName(f.Change) + "\",\"layout\":\"" + LayoutName(f.Layout) +
                    "\",\"oldSize\":" + std::to_string(f.OldSize) + ",\"newSize\":" + std::to_string(f.NewSize);
  if (!f.RenamedTo.empty()) out += ",\"renamedTo\":" + JsonText(f.RenamedTo);
  if (!f.RenamedFrom.empty()) out += ",\"renamedFrom\":" + JsonText(f.RenamedFrom);
  out += ",\"records\":[";
  for (size_t i = 0; i < f.Records.size(); ++i) {
    const RecordChange& r = f.Records[i];
    // The comma is wrapped in std::string because two character pointers cannot be added.
    out += std::string(i ? "," : "") + "{\"kind\":\"" + r.Kind + "\",\"number\":" + std::to_string(r.Number) +
           ",\"label\":" + JsonText(r.Label) + ",\"fields\":[";
    for (size_t k = 0; k < r.Fields.size(); ++k) {
      const FieldChange& c = r.Fields[k];
      // The offset counts from the start of the file, not of the record.
      out += std::string(k ? "," : "") + "{\"name\":" + JsonText(c.Name) + ",\"offset\":" + std::to_string(c.Offset) +
             ",\"size\":" + std::to_string(c.Size) + ",\"old\":" + JsonValue(c.Old) + ",\"new\":" + JsonValue(c.New);
      // The notes come as a pair or not at all, so a script that finds one can read the other,
      // which may be empty.
      if (!c.OldNote.empty() || !c.NewNote.empty())
        out += ",\"oldNote\":" + JsonText(c.OldNote) + ",\"newNote\":" + JsonText(c.NewNote);
      out += "}";
    }
    out += "]}";
  }
  out += "],\"bytes\":[";
  for (size_t i = 0; i < f.Bytes.size(); ++i) {
    const ByteRange& r = f.Bytes[i];
    out += std::string(i ? "," : "") + "{\"offset\":" + std::to_string(r.Offset) + ",\"old\":\"" + Hex(r.Old, "") +
           "\",\"new\":\"" + Hex(r.New, "") + "\",\"note\":" + JsonText(r.Note) + "}";
  }
  out += "],\"lines\":[";
  for (size_t i = 0; i < f.Lines.size(); ++i) {
    const LineChange& l = f.Lines[i];
    out += std::string(i ? "," : "") + "{\"line\":" + std::to_string(l.Line) + ",\"removed\":[";
    for (size_t k = 0; k < l.Removed.size(); ++k) out += (k ? "," : "") + JsonText(l.Removed[k]);
    out += "],\"added\":[";
    for (size_t k = 0; k < l.Added.size(); ++k) out += (k ? "," : "") + JsonText(l.Added[k]);
    out += "]}";
  }
  return out + "]}";
}

}  // namespace

// Expects UTF-8 and escapes byte by byte; bytes from 0x80 up are copied, so multi-byte characters
// stay whole. The unsigned c is needed, since a negative char would pass the test for control
// characters.
std::string JsonUtf8(const std::string& utf8) {
  std::string out = "\"";
  char buf[8];
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

std::string JsonText(const std::string& cp437) { return JsonUtf8(Cp437ToUtf8(cp437)); }

// UTF-8 is tested first, because reading such a path as code page 437 would turn each byte of a
// multi-byte character into a character of its own.
std::string JsonPath(const std::string& path) { return IsUtf8(path) ? JsonUtf8(path) : JsonText(path); }

std::string ChangesText(const FolderChanges& changes, const GameNames& names, const ReportOptions& options) {
  std::string out;
  if (changes.Files.empty()) return "Nothing would change.\n";
  out += "What would change:\n";
  // The longest name sets the column, so that the summaries start at the same place.
  size_t width = 0;
  for (const FileChange& f : changes.Files) width = std::max(width, f.Name.size());
  for (const FileChange& f : changes.Files)
    out += "  " + Padded(Shown(f.Name), width) + "  " + SummaryOf(f, changes) +
           (f.InCurrentFolder ? " (in the current folder)" : "") + "\n";
  for (const FileChange& f : changes.Files) {
    // A changed queue file whose bytes are all explained by messages has nothing left to detail,
    // as the messages follow below. One that was created or removed still gets its heading.
    if (f.Layout == FileLayout::Queue && f.Bytes.empty() && f.Change == FileChangeKind::Changed) continue;
    FileDetails(out, f, options);
  }
  const QueueChanges& m = changes.Messages;
  if (!m.Queued.empty() || !m.Dropped.empty() || !m.Readdressed.empty()) {
    out += "\n== Messages: " + std::to_string(m.Queued.size()) + " queued, " + std::to_string(m.Dropped.size()) +
           " dropped, " + std::to_string(m.Readdressed.size()) + " readdressed\n";
    // Queued messages carry their number in the new queue, dropped ones their number in the old
    // queue; a readdressed message shows both, as it may have moved up.
    for (const QueueEntry& e : m.Queued) MessageText(out, "queued as message " + std::to_string(e.Number), e, names);
    for (const ReaddressedMessage& r : m.Readdressed)
      out += "---- readdressed: message " + std::to_string(r.Before) + " (now message " + std::to_string(r.After) +
             "), from " + RecipientText(r.OldRecipient, names) + " to " + RecipientText(r.NewRecipient, names) + "\n";
    for (const QueueEntry& e : m.Dropped)
      MessageText(out, "dropped: message " + std::to_string(e.Number) + " of the queue before", e, names);
  }
  return out;
}

// Unlike the text report this applies no record limit and leaves out no file. The three message
// lists are written even when empty, so a script can rely on the keys.
std::string ChangesJsonMembers(const FolderChanges& changes, const GameNames& names) {
  std::string out = "\"files\":[";
  for (size_t i = 0; i < changes.Files.size(); ++i) out += (i ? "," : "") + JsonFile(changes.Files[i]);
  out += "],\"messages\":{\"queued\":[";
  const QueueChanges& m = changes.Messages;
  for (size_t i = 0; i < m.Queued.size(); ++i) out += (i ? "," : "") + JsonEntry(m.Queued[i], names);
  out += "],\"dropped\":[";
  for (size_t i = 0; i < m.Dropped.size(); ++i) out += (i ? "," : "") + JsonEntry(m.Dropped[i], names);
  out += "],\"readdressed\":[";
  for (size_t i = 0; i < m.Readdressed.size(); ++i) {
    const ReaddressedMessage& r = m.Readdressed[i];
    out += std::string(i ? "," : "") + "{\"before\":" + std::to_string(r.Before) +
           ",\"after\":" + std::to_string(r.After) + ",\"oldRecipient\":" + std::to_string(r.OldRecipient) +
           ",\"newRecipient\":" + std::to_string(r.NewRecipient) + ",\"text\":" + JsonText(r.Text) + "}";
  }
  return out + "]}";
}

}  // namespace ox
