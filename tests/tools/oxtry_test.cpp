// oxtry against the real thing: on games written by mkgame, each phase is tried with
// oxtry, then run for real with orbitax on the same folder; what oxtry told must be
// exactly what the real run changed, and the dry run must leave the folder as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/run_support.h"
#include "core/records.h"
#include "formats/config_block.h"
#include "lib/game_writer.h"
#include "platform/binfile.h"
#include "platform/console.h"
#include "support/json_reader.h"
#include "support/temp_folder.h"

namespace ox::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using Files = std::map<std::string, Bytes>;

// Programs are taken from the build's own folder by full path, so the test works from whatever
// current folder it sets and does not depend on PATH.
std::string Tool(const char* name) { return std::string(OX_BINARY_DIR) + "/" + name; }

struct Outcome {
  // Stays -1 unless the shell that ran the program exited normally, so it cannot be mistaken for
  // an exit status.
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs a program with standard output and standard error apart, standard input empty.
Outcome RunApart(const std::string& program, const std::string& arguments, const std::string& cwd = {},
                 const std::string& environment = {}) {
  // The two streams go to a folder of their own. Files written into the game folder or the current
  // folder would show up as changes there.
  TempFolder streams;
  const std::string out = streams.File("out"), err = streams.File("err");
  std::string cmd;
  if (!cwd.empty()) cmd += "cd " + Quote(cwd) + " && ";
  // The assignments stand before the program name, so they hold for this one command. The caller's
  // environment comes after ORBITAX_SEED and can override it. Both environment and arguments are
  // pasted in raw, so callers must quote paths inside them.
  cmd += "ORBITAX_SEED=7 " + environment + " " + Quote(program) + " " + arguments + " </dev/null >" + Quote(out) +
         " 2>" + Quote(err);
  // std::system returns a wait status and not the exit code, hence the macros in the lines that
  // follow.
  const int st = std::system(cmd.c_str());
  Outcome o;
  o.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  o.Out = ReadText(out);
  o.Err = ReadText(err);
  return o;
}

// --- the folder as it was -------------------------------------------------------------

struct EntryState {
  // Stays empty for an entry that is not a regular file; such an entry is compared by its Stat
  // alone.
  Bytes Content;
  struct stat Stat {};
};

struct FolderState {
  // Sorted by name, so two states compare alike whatever order the directory lists its entries in.
  std::map<std::string, EntryState> Entries;
  struct stat Folder {};
};

FolderState StateOf(const std::string& folder) {
  FolderState s;
  ::lstat(folder.c_str(), &s.Folder);
  // Only the top level is read: a subfolder is recorded as an entry, but its contents are not.
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    EntryState entry;
    ::lstat(e.path().c_str(), &entry.Stat);
    if (e.is_regular_file()) entry.Content = ReadBytes(e.path().string());
    s.Entries[e.path().filename().string()] = std::move(entry);
  }
  return s;
}

// The nanoseconds count too, so a file rewritten within the same second can still be noticed.
bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Bytes, sizes, modes, modification and change times of every entry and of the folder;
// access times are left out, since what only reads may set them.
void ExpectUnchanged(const FolderState& was, const FolderState& is, const std::string& what) {
  // The folder's own times change when an entry is created, removed or renamed in it. A temporary
  // file made and deleted again is noticed this way, although the list of names is the same. The
  // change time also gives away a modification time that was set back.
  EXPECT_TRUE(SameTime(was.Folder.st_mtim, is.Folder.st_mtim)) << what << ": the folder's modification time";
  EXPECT_TRUE(SameTime(was.Folder.st_ctim, is.Folder.st_ctim)) << what << ": the folder's change time";
  std::vector<std::string> namesWas, namesIs;
  for (const auto& [name, e] : was.Entries) namesWas.push_back(name);
  for (const auto& [name, e] : is.Entries) namesIs.push_back(name);
  // This has to be an ASSERT: the loop below uses at(name), which throws if a file of the first
  // state is missing in the second.
  ASSERT_EQ(namesWas, namesIs) << what << ": the files of the folder";
  for (const auto& [name, e] : was.Entries) {
    const EntryState& now = is.Entries.at(name);
    EXPECT_EQ(e.Content, now.Content) << what << ": " << name;
    EXPECT_EQ(e.Stat.st_size, now.Stat.st_size) << what << ": " << name;
    EXPECT_EQ(e.Stat.st_mode, now.Stat.st_mode) << what << ": " << name;
    // A file replaced by another with the same bytes, as by writing a new one and renaming it, has
    // a different inode number.
    EXPECT_EQ(e.Stat.st_ino, now.Stat.st_ino) << what << ": " << name;
    EXPECT_TRUE(SameTime(e.Stat.st_mtim, now.Stat.st_mtim)) << what << ": modification time of " << name;
    EXPECT_TRUE(SameTime(e.Stat.st_ctim, now.Stat.st_ctim)) << what << ": change time of " << name;
  }
}

// oxtry on a game folder, run from cwd; the folder (and the current folder) must stay
// as they were and the scratch folder must be gone afterwards.
Outcome RunOxtry(const std::string& game, const std::string& arguments, const std::string& cwd) {
  // The scratch folder is steered here through TMPDIR. That keeps it out of both watched folders
  // and lets the last check find whatever was left behind.
  TempFolder tmp;
  // Both states are taken right before the run, and StateOf is called anew right after it. If cwd
  // is the game folder, the same folder is simply compared twice.
  const FolderState gameWas = StateOf(game);
  const FolderState cwdWas = StateOf(cwd);
  Outcome o = RunApart(Tool("oxtry"), Quote(game) + " " + arguments, cwd, "TMPDIR=" + Quote(tmp.Path));
  ExpectUnchanged(gameWas, StateOf(game), "the game folder");
  ExpectUnchanged(cwdWas, StateOf(cwd), "the current folder");
  EXPECT_TRUE(std::filesystem::is_empty(tmp.Path)) << "the scratch folder is left behind";
  return o;
}

Json ReportOf(const Outcome& o) {
  // Output that does not parse fails the test with both streams shown, and the caller goes on with
  // an empty Json instead of an exception.
  try {
    return ParseJson(o.Out);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what() << "\n" << o.Out << o.Err;
    return {};
  }
}

// --- what the real run changed, against what oxtry told -------------------------------

Bytes FromHex(const std::string& hex) {
  Bytes b;
  // Two digits make a byte: 0a1f gives 0x0A and 0x1F. An empty string gives no bytes, which is how
  // a range reads on the side where the file has already ended.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    b.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return b;
}

// Reading past the end gives 0, so files of different length can be compared byte by byte without
// a bounds check at each use. The index must not be negative.
uint8_t ByteOf(const Bytes& b, int64_t i) { return i < static_cast<int64_t>(b.size()) ? b[static_cast<size_t>(i)] : 0; }

// A field's value in a file as the add-on reads it (zeros past the end), in the form
// oxtry gives it: a number, or the text as UTF-8.
Json FieldIn(const Bytes& b, int64_t offset, int size, bool text) {
  Json v;
  if (text) {
    std::string cp437;
    // The field is taken at its full width, trailing blanks and zeros included, so a difference in
    // the padding counts as a change of value.
    for (int i = 0; i < size; ++i) cp437 += static_cast<char>(ByteOf(b, offset + i));
    v.Type = Json::String;
    v.Text = Cp437ToUtf8(cp437);
    return v;
  }
  // The zeros stand for bytes past the end of the file. A two-byte field whose first byte is the
  // last of the file is read with 0 as its second byte.
  uint8_t raw[4] = {};
  for (int i = 0; i < size && i < 4; ++i) raw[i] = ByteOf(b, offset + i);
  v.Type = Json::Number;
  v.Whole = true;
  // The width picks the reader: one byte is taken unsigned, two go through GetWord, and other
  // sizes through GetLong on the four bytes in raw.
  v.Integer = size == 1 ? raw[0] : size == 2 ? GetWord(raw) : GetLong(raw);
  return v;
}

// A number never equals a text. Values that are not strings are compared by Integer alone, the
// member FieldIn fills.
bool SameValue(const Json& a, const Json& b) {
  if (a.Type != b.Type) return false;
  return a.Type == Json::String ? a.Text == b.Text : a.Integer == b.Integer;
}

// Only a CR directly before the LF is dropped; others stay part of the line. A last line without
// LF counts, while a final LF adds no empty line: "a\r\nb" and "a\r\nb\r\n" both give a and b.
std::vector<std::string> TextLines(const Bytes& b) {
  std::vector<std::string> lines;
  std::string cur;
  for (uint8_t c : b) {
    if (c == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(Cp437ToUtf8(cur));
      cur.clear();
    } else {
      cur += static_cast<char>(c);
    }
  }
  if (!cur.empty()) lines.push_back(Cp437ToUtf8(cur));
  return lines;
}

// The clock and the free memory differ from one run to the next.
std::string WithoutClock(const std::string& line) {
  // The patterns are static, so they are compiled once and not for each line. The memory pattern
  // takes in the blanks before the number and a minus sign, so a different padding width makes no
  // difference either.
  static const std::regex clock(R"(\d\d-\d\d-\d{4}  \d\d:\d\d:\d\d)");
  static const std::regex memory(R"(Free memory : +-?\d+)");
  return std::regex_replace(std::regex_replace(line, clock, "<clock>"), memory, "Free memory : <n>");
}

// The fields and byte ranges told of a file are its changed bytes, all of them and no
// others. A file of records reads as zeros past its end, so bytes that a record file
// gained or lost as zeros are told by its size alone.
void ExpectBytesAccountedFor(const Json& f, const Bytes& was, const Bytes& is) {
  const std::string name = f["name"].Str();
  const size_t size = std::max(was.size(), is.size());
  std::vector<bool> told(size, false);
  // A byte that exists in only one of the two files counts as different, even if it is 0. The
  // exception for record files is made further down and not here.
  auto differs = [&](size_t i) { return (i < was.size()) != (i < is.size()) || ByteOf(was, i) != ByteOf(is, i); };
  // Marks bytes as explained by the report. The range is cut at the longer file's end, since a
  // field may reach past the end of both.
  auto tell = [&](int64_t from, int64_t count) {
    for (int64_t i = from; i < from + count && i < static_cast<int64_t>(size); ++i) told[static_cast<size_t>(i)] = true;
  };
  // Each field is checked against both files on its own, and its bytes are ticked off in told.
  // What is still unticked at the end must not have changed.
  for (const Json& r : f["records"].Items)
    for (const Json& field : r["fields"].Items) {
      const int64_t offset = field["offset"].Int();
      const int fieldSize = static_cast<int>(field["size"].Int());
      // The form of the old value in the report decides how the bytes are read: a JSON string
      // means a text field, anything else a number.
      const bool text = field["old"].Type == Json::String;
      const std::string where = name + " " + r["label"].Str() + " " + field["name"].Str();
      EXPECT_TRUE(SameValue(field["old"], FieldIn(was, offset, fieldSize, text))) << where << ": the old value";
      EXPECT_TRUE(SameValue(field["new"], FieldIn(is, offset, fieldSize, text))) << where << ": the new value";
      // A report that listed whole records, with their unchanged fields, would pass the two checks
      // above but fails here.
      EXPECT_FALSE(SameValue(field["old"], field["new"])) << where << ": told, but unchanged";
      tell(offset, fieldSize);
    }
  for (const Json& r : f["bytes"].Items) {
    const int64_t offset = r["offset"].Int();
    const Bytes old = FromHex(r["old"].Str()), now = FromHex(r["new"].Str());
    // The two sides differ in length where the file grew or shrank, so the longer one gives the
    // range its width.
    const auto span = static_cast<int64_t>(std::max(old.size(), now.size()));
    ASSERT_GT(span, 0) << name;
    // Both ends are clipped to the file before the iterators are formed. With 100 bytes before and
    // a range of 5 at offset 98, the old side is the 2 bytes from 98 and the new side can have all
    // 5.
    EXPECT_EQ(old, Bytes(was.begin() + std::min<int64_t>(offset, static_cast<int64_t>(was.size())),
                         was.begin() + std::min<int64_t>(offset + span, static_cast<int64_t>(was.size()))))
        << name << " bytes from " << offset;
    EXPECT_EQ(now, Bytes(is.begin() + std::min<int64_t>(offset, static_cast<int64_t>(is.size())),
                         is.begin() + std::min<int64_t>(offset + span, static_cast<int64_t>(is.size()))))
        << name << " bytes from " << offset;
    // A range has to be tight: its first and last byte must have changed. Unchanged bytes in
    // between are allowed.
    EXPECT_TRUE(differs(static_cast<size_t>(offset)) && differs(static_cast<size_t>(offset + span - 1)))
        << name << ": the range from " << offset << " starts or ends with an unchanged byte";
    tell(offset, span);
  }
  const bool records = f["layout"].Str() == "records";
  int untold = 0;
  // At most five missing bytes are reported for a file, or one forgotten record would flood the
  // output.
  for (size_t i = 0; i < size && untold < 5; ++i) {
    if (!differs(i) || told[i]) continue;
    // differs is true here although both bytes read as 0, so one file ends before this byte. The
    // caller compares the sizes, which covers this case.
    if (records && ByteOf(was, i) == 0 && ByteOf(is, i) == 0) continue;  // a zero past one end
    ADD_FAILURE() << name << ": byte " << i << " changed (" << int{ByteOf(was, i)} << " -> " << int{ByteOf(is, i)}
                  << ") but was not told";
    ++untold;
  }
}

void ExpectLinesAccountedFor(const Json& f, const Bytes& was, const Bytes& is) {
  // The changes are applied to the old lines one after another, as a patch would be, and the
  // result must be the new file.
  std::vector<std::string> lines = TextLines(was);
  for (const Json& change : f["lines"].Items) {
    const auto at = static_cast<size_t>(change["line"].Int() - 1);
    // Without this check, a change reaching past the last line would index and erase beyond the
    // end of the vector.
    ASSERT_LE(at + change["removed"].size(), lines.size()) << f["name"].Str();
    for (size_t k = 0; k < change["removed"].size(); ++k)
      EXPECT_EQ(change["removed"][k].Str(), lines[at + k]) << f["name"].Str() << " line " << at + k + 1;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at),
                lines.begin() + static_cast<std::ptrdiff_t>(at + change["removed"].size()));
    std::vector<std::string> added;
    for (const Json& l : change["added"].Items) added.push_back(l.Str());
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  }
  std::vector<std::string> expected = TextLines(is);
  // The clock is masked only now, on both sides. The removed lines were compared above as they
  // stand, because they come from the old file, which both the report and the test read.
  for (std::string& l : lines) l = WithoutClock(l);
  for (std::string& l : expected) l = WithoutClock(l);
  EXPECT_EQ(lines, expected) << f["name"].Str() << ": the lines told are not the lines the run wrote";
}

std::vector<QueuedMessage> QueueOf(const Files& files) {
  // ReadQueueMessages takes a folder, so the two queue files of the snapshot are written out to a
  // temporary one. A file that the snapshot lacks is left out there too.
  TempFolder t;
  for (const char* name : {"MESSPNT.TMP", "MESS.TMP"})
    if (files.count(name)) WriteBytes(t.File(name), files.at(name));
  return ReadQueueMessages(t.Path);
}

// The queue before, less the messages dropped, with the new recipients, and with the
// messages queued at their places, is the queue the run left.
void ExpectQueueAccountedFor(const Json& messages, const Files& was, const Files& is) {
  const std::vector<QueuedMessage> before = QueueOf(was), after = QueueOf(is);
  std::set<long long> dropped;
  for (const Json& d : messages["dropped"].Items) {
    const long long n = d["number"].Int();
    // Numbers in the report start at 1 and count within the queue before the run. The range is
    // checked first because n - 1 is then used as an index.
    ASSERT_TRUE(n >= 1 && n <= static_cast<long long>(before.size())) << n;
    EXPECT_EQ(d["recipient"].Int(), before[static_cast<size_t>(n - 1)].Recipient);
    EXPECT_EQ(d["text"].Str(), Cp437ToUtf8(before[static_cast<size_t>(n - 1)].Text));
    dropped.insert(n);
  }
  std::map<long long, long long> readdressed;
  for (const Json& r : messages["readdressed"].Items) {
    EXPECT_EQ(r["oldRecipient"].Int(), before[static_cast<size_t>(r["before"].Int() - 1)].Recipient);
    readdressed[r["before"].Int()] = r["newRecipient"].Int();
  }
  struct Slot {
    bool Filled = false;
    long long Recipient = 0;
    std::string Text;  // UTF-8
  };
  // One place for each message of the queue after the run. The queued ones are put at their told
  // numbers first, and the kept ones then have to fill what is free.
  std::vector<Slot> slots(after.size());
  for (const Json& q : messages["queued"].Items) {
    const long long n = q["number"].Int();
    ASSERT_TRUE(n >= 1 && n <= static_cast<long long>(after.size())) << n;
    slots[static_cast<size_t>(n - 1)] = {true, q["recipient"].Int(), q["text"].Str()};
  }
  // Kept messages take the free places in their old order. Take three messages of which the second
  // is dropped, with a new one queued as number 2: the first stays in place 1 and the third lands
  // in place 3.
  size_t next = 0;
  for (size_t k = 0; k < before.size(); ++k) {
    const long long n = static_cast<long long>(k) + 1;
    if (dropped.count(n)) continue;
    while (next < slots.size() && slots[next].Filled) ++next;
    ASSERT_LT(next, slots.size()) << "more messages kept than the queue holds";
    // A readdressed message keeps its text; only its recipient is taken from the report.
    slots[next] = {true, readdressed.count(n) ? readdressed[n] : before[k].Recipient, Cp437ToUtf8(before[k].Text)};
  }
  for (size_t k = 0; k < after.size(); ++k) {
    // An unfilled place is a message that the run left in the queue and that the report neither
    // queued nor let stand.
    ASSERT_TRUE(slots[k].Filled) << "message " << k + 1 << " of the queue after is not accounted for";
    EXPECT_EQ(slots[k].Recipient, after[k].Recipient) << "message " << k + 1;
    EXPECT_EQ(slots[k].Text, Cp437ToUtf8(after[k].Text)) << "message " << k + 1;
  }
}

// Every file that the real run changed in the folder is told, and each one exactly.
void ExpectFolderAccountedFor(const Json& report, const std::string& folder, const Files& was, const Files& is) {
  // changed is worked out from the two snapshots alone and told from the report. The comparison at
  // the end thus catches a file left out as well as one listed without cause.
  std::set<std::string> changed, told;
  for (const auto& [name, bytes] : was)
    if (!is.count(name) || is.at(name) != bytes) changed.insert(name);
  for (const auto& [name, bytes] : is)
    if (!was.count(name)) changed.insert(name);
  for (const Json& f : report["files"].Items) {
    // A report covers the game folder and the current folder together, so a file of the same name
    // in the other one must not be counted here.
    if (f["folder"].Str() != folder) continue;
    const std::string name = f["name"].Str();
    told.insert(name);
    const bool before = was.count(name) > 0, after = is.count(name) > 0;
    EXPECT_EQ(f["change"].Str(), !before ? "created" : !after ? "removed" : "changed") << name;
    // A created file has no old size and is told with -1, which keeps it apart from a file that
    // was there but empty.
    EXPECT_EQ(f["oldSize"].Int(), before ? static_cast<long long>(was.at(name).size()) : -1) << name;
    if (!after) continue;
    // The conditional yields a temporary in either case, and binding it to a const reference keeps
    // it alive to the end of this pass of the loop.
    const Bytes& old = before ? was.at(name) : Bytes{};
    const std::string layout = f["layout"].Str();
    if (layout == "text") {
      ExpectLinesAccountedFor(f, old, is.at(name));
      continue;
    }
    EXPECT_EQ(f["newSize"].Int(), static_cast<long long>(is.at(name).size())) << name;
    // The contents of the queue files are checked through the messages in ExpectQueueAccountedFor,
    // so here there must only be no raw bytes left over.
    if (layout == "queue")
      EXPECT_EQ(f["bytes"].size(), 0u) << name << ": bytes the messages do not account for";
    else
      ExpectBytesAccountedFor(f, old, is.at(name));
  }
  EXPECT_EQ(told, changed) << "the files of the " << folder << " folder";
}

// --- the games ------------------------------------------------------------------------

enum class CurrentFolder {
  Empty,      // a folder of its own, without the add-on's files
  TheGame,    // the game master works in the game folder
  NameFiles,  // RACE.NM and LANG.PLN lie in the current folder, not in the game's
};

struct GameCase {
  const char* Name;
  std::string MkgameOptions;
  bool EnglishTexts;  // LANG.PLN of the build in the game folder
  bool EveryService;  // exploration maps, remote control and the native services switched on
  bool MoreCommands;  // REMOTE and RACENAME commands of the first player besides mkgame's
  CurrentFolder Where;
};

// The first ship of a player in SHIP.HST.
int ShipOf(const std::string& game, int player) {
  const Bytes ships = ReadBytes(game + "/SHIP.HST");
  // Ship numbers start at 1. The condition asks for the whole record to lie within the file, so a
  // cut-off last record is not decoded.
  for (int n = 1; ShipRecordOffset(n) + kShipRecordSize <= static_cast<int64_t>(ships.size()); ++n)
    if (DecodeShip(ships.data() + ShipRecordOffset(n)).Owner == player) return n;
  // No ship has the number 0, so it can stand for a player without ships; MakeGame asserts on it.
  return 0;
}

// Game and Cwd are paths that MakeGame fills in, Cwd possibly with the same path as Game.
// ExpectRunAccountedFor looks at that to avoid checking one folder under two names.
struct Table {
  TempFolder Work;
  std::string Game;
  std::string Cwd;
};

// Builds the game in steps that depend on each other: mkgame first, then the files that go over or
// beside its own, and the current folder last. An ASSERT in here ends only this function, not the
// test that called it.
void MakeGame(const GameCase& c, Table& t, const std::vector<int>& players) {
  t.Game = t.Work.File("game");
  const ProgramResult made = RunProgram(Tool("mkgame"), Quote(t.Game) + " " + c.MkgameOptions);
  ASSERT_EQ(made.Status, 0) << made.Output;
  if (c.EnglishTexts) std::filesystem::copy_file(std::string(OX_BINARY_DIR) + "/data/LANG.PLN", t.Game + "/LANG.PLN");
  if (c.EveryService) {
    // Starts from the defaults and switches on four services, so the other settings stay as
    // NewConfig gives them.
    ConfigBlock config = NewConfig();
    config.ExplorationMaps = 1;
    config.RemoteShipControl = 1;
    config.NativesJoinColonists = 1;
    config.HelpFromNatives = 1;
    WriteBytes(t.Game + "/ORBITAX.HST", EncodeConfig(config));
  }
  if (c.MoreCommands) {
    // This needs at least two players: the first sends the commands and the second is the one
    // allowed to control the ship. With players 2, 5, 9 the command reads REMOTE ALLOW, a ship of
    // player 2, then 5.
    const int p = players[0], ally = players[1];
    const int ship = ShipOf(t.Game, p);
    ASSERT_GT(ship, 0);
    AppendQueueMessages(t.Game, {{static_cast<int16_t>(p), PlayerMessageText(p, p,
                                                                             {"REMOTE ALLOW " + std::to_string(ship) +
                                                                                  " " + std::to_string(ally),
                                                                              "RACENAME SHORT The Free Union"})}});
  }
  switch (c.Where) {
    case CurrentFolder::Empty:
      t.Cwd = t.Work.File("cwd");
      std::filesystem::create_directory(t.Cwd);
      break;
    case CurrentFolder::TheGame: t.Cwd = t.Game; break;
    // LANG.PLN was copied into the game folder above and is moved out again here, so this step has
    // to come after the copy. The check for existence covers a game made without the English
    // texts.
    case CurrentFolder::NameFiles:
      t.Cwd = t.Work.File("cwd");
      std::filesystem::create_directory(t.Cwd);
      for (const char* name : {"RACE.NM", "LANG.PLN"})
        if (std::filesystem::exists(t.Game + "/" + name))
          std::filesystem::rename(t.Game + "/" + name, t.Cwd + "/" + name);
      break;
  }
}

// To be called after the real run, with snapshots from before it: the state after the run is read
// here.
void ExpectRunAccountedFor(const Json& report, const Table& t, const Files& gameWas, const Files& cwdWas) {
  ExpectFolderAccountedFor(report, "game", gameWas, Snapshot(t.Game));
  if (t.Cwd != t.Game) ExpectFolderAccountedFor(report, "current", cwdWas, Snapshot(t.Cwd));
  ExpectQueueAccountedFor(report["messages"], gameWas, Snapshot(t.Game));
}

const GameCase kGames[] = {
    {"three players, English texts, every service", "--players 1,2,3 --planets 60 --ships 60 --minefields 8 --seed 3",
     true, true, true, CurrentFolder::Empty},
    {"eleven players under HOST.SRACE, run in the game folder", "--host SRACE --seed 5", false, false, false,
     CurrentFolder::TheGame},
    {"the name files in the current folder", "--players 2,5,9 --planets 100 --ships 40 --seed 11", true, true, true,
     CurrentFolder::NameFiles},
};

// Reads the players back out of the option string. The fallback of 1 and 2 is not used by the case
// without a --players option, since MakeGame looks at the list only when MoreCommands is set. A
// new case with MoreCommands and other players needs a line of its own here.
std::vector<int> PlayersOf(const GameCase& c) {
  if (c.MkgameOptions.find("--players 1,2,3") != std::string::npos) return {1, 2, 3};
  if (c.MkgameOptions.find("--players 2,5,9") != std::string::npos) return {2, 5, 9};
  return {1, 2};
}

TEST(OxtryTest, EachPhaseToldIsWhatTheRealRunDoes) {
  for (const GameCase& c : kGames) {
    SCOPED_TRACE(c.Name);
    Table t;
    MakeGame(c, t, PlayersOf(c));
    // The phases build on one another in the same folder. The dry run goes first each time; the
    // real run then moves the folder on, so that the next pass meets the next phase.
    for (int phase = 1; phase <= 3; ++phase) {
      SCOPED_TRACE("phase " + std::to_string(phase));
      const Files gameWas = Snapshot(t.Game), cwdWas = Snapshot(t.Cwd);
      const Outcome tried = RunOxtry(t.Game, "--json --seed 7", t.Cwd);
      ASSERT_EQ(tried.Status, 0) << tried.Err;
      const Json report = ReportOf(tried);
      ASSERT_EQ(report["phases"].size(), 1u);
      EXPECT_EQ(report["phases"][0]["phase"].Int(), phase);
      // No phase was asked for, so oxtry takes the one that is due, and nothing has to be set in
      // the copy.
      EXPECT_FALSE(report["phases"][0]["set"].Flag);
      EXPECT_TRUE(report["complete"].Flag);
      EXPECT_GT(report["files"].size(), 0u);

      const ProgramResult real = RunProgram(Orbitax(), Quote(t.Game), {}, t.Cwd);
      ASSERT_EQ(real.Status, 0) << real.Output;
      ExpectRunAccountedFor(report, t, gameWas, cwdWas);
      if (phase == 1) {
        EXPECT_GT(report["messages"]["dropped"].size(), 0u) << "the command messages go";
      }
      // Phases 1 and 3 must queue messages. Phase 2 may queue none, so it is left out here; its
      // messages are still checked by the exact accounting above.
      if (phase != 2) {
        EXPECT_GT(report["messages"]["queued"].size(), 0u) << "the answers and the reports";
      }
    }
  }
}

TEST(OxtryTest, ServicesOfEveryKindAreToldByName) {
  // The first game over a whole turn: the records, words and texts it changes come
  // under their own names (what the exact accounting above does not show by itself).
  const GameCase& c = kGames[0];
  Table t;
  MakeGame(c, t, PlayersOf(c));
  const Outcome tried = RunOxtry(t.Game, "--json --seed 7 --phases 1,2,3", t.Cwd);
  ASSERT_EQ(tried.Status, 0) << tried.Err;
  const Json report = ReportOf(tried);
  // A file missing from the report gets an empty set through operator[], so the comparisons below
  // fail cleanly instead of throwing.
  std::map<std::string, std::set<std::string>> kinds;  // file -> kinds of records told
  for (const Json& f : report["files"].Items)
    for (const Json& r : f["records"].Items) kinds[f["name"].Str()].insert(r["kind"].Str());
  // Comparing whole sets also fails if a file has records told under a second kind.
  EXPECT_EQ(kinds["PDATA.HST"], std::set<std::string>{"planet"});
  EXPECT_EQ(kinds["SHIP.HST"], std::set<std::string>{"ship"});
  EXPECT_EQ(kinds["GREY.HST"], std::set<std::string>{"alliances"});
  EXPECT_EQ(kinds["REMOTE2.HST"], std::set<std::string>{"remote"});
  EXPECT_EQ(kinds["OXEXPMAP.HST"], std::set<std::string>{"map"});
  EXPECT_EQ(kinds["XYPLAN1.DAT"], std::set<std::string>{"position"});
  EXPECT_EQ(kinds["OLDORBIX.HST"], std::set<std::string>{"config"});
  std::string renamed, handedOver;
  // These two files are looked at through their raw byte ranges. Only the first range is read, and
  // a file without one leaves its string empty, which makes the check below fail.
  for (const Json& f : report["files"].Items) {
    if (f["name"].Str() == "RACE.NM" && f["bytes"].size() > 0) renamed = f["bytes"][0]["new"].Str();
    if (f["name"].Str() == "SHIPXY.HST" && f["bytes"].size() > 0) handedOver = f["bytes"][0]["note"].Str();
  }
  std::string hex;  // of the new name, upper-cased as RACE.NM holds names
  for (char ch : std::string("FREE UNION")) {
    // High half first, in lower-case digits, because the search below is case-sensitive: F is 0x46
    // and gives 46, a blank gives 20.
    hex += "0123456789abcdef"[(ch >> 4) & 15];
    hex += "0123456789abcdef"[ch & 15];
  }
  EXPECT_NE(renamed.find(hex), std::string::npos) << "RACENAME SHORT writes the new name into RACE.NM";
  EXPECT_EQ(handedOver.rfind("ship ", 0), 0u) << "the ship lent goes to its controller, in SHIPXY.HST too";

  // The whole turn at once is the three real runs one after the other.
  const Files was = Snapshot(t.Game), cwdWas = Snapshot(t.Cwd);
  for (int phase = 1; phase <= 3; ++phase) ASSERT_EQ(RunProgram(Orbitax(), Quote(t.Game), {}, t.Cwd).Status, 0);
  ExpectRunAccountedFor(report, t, was, cwdWas);
}

// The folder as typed, with one in capitals beside it; in it ORBITAX.HST and an older
// orbitax.hst with other switches. The copy keeps the files' times, so that the dry run
// takes the newer spelling as the real run does and tells what the real run changes.
TEST(OxtryTest, TheFolderAsTypedAndOfTwoSpellingsTheNewerAsTheRealRun) {
  Table t;
  t.Game = t.Work.File("game");
  t.Cwd = t.Work.File("cwd");
  std::filesystem::create_directory(t.Cwd);
  // Two names that differ only in case, filled from different seeds. A tool that folded the case
  // and took the wrong folder would tell changes that do not fit the game.
  for (const char* folder : {"game", "GAME"}) {
    const ProgramResult made =
        RunProgram(Tool("mkgame"), Quote(t.Work.File(folder)) + " --players 1,2,3 --planets 40 --ships 30 --seed " +
                                       (folder[0] == 'g' ? "4" : "9"));
    ASSERT_EQ(made.Status, 0) << made.Output;
  }
  // Three switches are turned off in the capital spelling only. If the dry run and the real run
  // picked different files, their changes would come apart.
  ConfigBlock used = NewConfig();
  used.Racename = 0;
  used.Allies = 0;
  used.Extern = 0;
  WriteBytes(t.Game + "/ORBITAX.HST", EncodeConfig(used));
  WriteBytes(t.Game + "/orbitax.hst", EncodeConfig(NewConfig()));
  // orbitax.hst was written last and would be the newer one. Setting it back two hours turns that
  // round, with a gap no coarse file time can blur.
  std::filesystem::last_write_time(t.Game + "/orbitax.hst",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  const Files gameWas = Snapshot(t.Game), cwdWas = Snapshot(t.Cwd), capitalsWas = Snapshot(t.Work.File("GAME"));
  const Outcome tried = RunOxtry(t.Game, "--json --seed 7", t.Cwd);
  ASSERT_EQ(tried.Status, 0) << tried.Err;
  const Json report = ReportOf(tried);
  const ProgramResult real = RunProgram(Orbitax(), Quote(t.Game), {}, t.Cwd);
  ASSERT_EQ(real.Status, 0) << real.Output;
  ExpectRunAccountedFor(report, t, gameWas, cwdWas);
  EXPECT_EQ(Snapshot(t.Work.File("GAME")), capitalsWas) << "the folder in capitals is not the one typed";
}

TEST(OxtryTest, APhaseOtherThanTheNextIsSetInTheCopy) {
  const GameCase& c = kGames[0];
  Table t;
  MakeGame(c, t, PlayersOf(c));
  const Files was = Snapshot(t.Game), cwdWas = Snapshot(t.Cwd);
  // The options are given with an equals sign here, where most of the other tests use a blank, so
  // both ways of writing them are run.
  const Outcome tried = RunOxtry(t.Game, "--phases=2,3 --json --seed=7", t.Cwd);
  ASSERT_EQ(tried.Status, 0) << tried.Err;
  const Json report = ReportOf(tried);
  ASSERT_EQ(report["phases"].size(), 2u);
  EXPECT_EQ(report["phases"][0]["phase"].Int(), 2);
  EXPECT_TRUE(report["phases"][0]["set"].Flag) << "the folder's next phase is 1";
  EXPECT_EQ(report["phases"][1]["phase"].Int(), 3);
  EXPECT_FALSE(report["phases"][1]["set"].Flag) << "phase 3 follows phase 2 by itself";

  // For real: ORBITAX.TMP says phase 1 was run, then phases 2 and 3.
  WriteBytes(t.Game + "/ORBITAX.TMP", {1, 0});
  for (int run = 0; run < 2; ++run) ASSERT_EQ(RunProgram(Orbitax(), Quote(t.Game), {}, t.Cwd).Status, 0);
  ExpectRunAccountedFor(report, t, was, cwdWas);
}

TEST(OxtryTest, TheScreenTellsTheSameInWords) {
  const GameCase& c = kGames[0];
  Table t;
  MakeGame(c, t, PlayersOf(c));
  // Both runs start from the same state because neither changes the folder, so their accounts can
  // be compared item by item.
  const Outcome json = RunOxtry(t.Game, "--json --seed 7", t.Cwd);
  const Outcome text = RunOxtry(t.Game, "--seed 7 --all", t.Cwd);
  ASSERT_EQ(text.Status, 0) << text.Err;
  EXPECT_EQ(text.Err, "");
  const Json report = ReportOf(json);
  const std::string& out = text.Out;
  // Searching backwards from position 0 can only match at the very start, so this line must come
  // first. The tool prints the resolved path, hence canonical.
  EXPECT_EQ(out.rfind("Dry run of " + std::filesystem::canonical(t.Game).string() +
                          ": a copy was changed, the folder itself was not.\n",
                      0),
            0u)
      << out;
  EXPECT_NE(out.find("\nPhase 1 (the next phase, as ORBITAX.TMP says): orbitax ended normally.\nDice: seed 7.\n"),
            std::string::npos)
      << out;
  // Every file, record label and field of the JSON account is on the screen, and every message.
  for (const Json& f : report["files"].Items) {
    EXPECT_NE(out.find("\n  " + f["name"].Str() + " "), std::string::npos) << f["name"].Str();
    for (const Json& r : f["records"].Items) {
      // A record may have an empty label, for which there is no heading line to look for.
      if (!r["label"].Str().empty()) {
        EXPECT_NE(out.find("\n  " + r["label"].Str() + "\n"), std::string::npos) << r["label"].Str();
      }
      for (const Json& field : r["fields"].Items)
        EXPECT_NE(out.find(field["name"].Str() + " "), std::string::npos) << field["name"].Str();
    }
  }
  // Equal counts also rule out messages that the screen shows but the JSON report does not have.
  EXPECT_EQ(CountOf(out, "\n---- queued as message "), report["messages"]["queued"].size());
  EXPECT_EQ(CountOf(out, "\n---- dropped: message "), report["messages"]["dropped"].size());
  // Player 1 has the bit of value 1 and player 2 the bit of value 2, so adding player 1 to the old
  // 2 gives 3.
  EXPECT_NE(out.find("\n    AllianceBits                 2 (allies 2) -> 3 (allies 1, 2)\n"), std::string::npos)
      << "player 1 adds himself and player 2 as his allies";
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << "no terminal codes in a pipe";
}

TEST(OxtryTest, AFailedPhaseIsToldAndTheFolderStaysAsItWas) {
  Table t;
  t.Game = t.Work.File("game");
  ASSERT_EQ(RunProgram(Tool("mkgame"), Quote(t.Game) + " --host PHOST --players 1,2 --planets 20 --ships 10").Status,
            0);
  t.Cwd = t.Game;
  const Outcome tried = RunOxtry(t.Game, "--json --phases 1,2", t.Cwd);
  // oxtry itself ends with 1 whatever status the phase had; the 3 of orbitax is found in the
  // message and in the report. The JSON is written all the same, so it can be read after a
  // failure.
  EXPECT_EQ(tried.Status, 1);
  EXPECT_NE(tried.Err.find("oxtry: phase 1: orbitax ended with status 3; what it said:"), std::string::npos)
      << tried.Err;
  const Json report = ReportOf(tried);
  ASSERT_EQ(report["phases"].size(), 1u) << "phase 2 is not run after a failed phase 1";
  EXPECT_EQ(report["phases"][0]["status"].Int(), 3) << "a host the add-on refuses";
  EXPECT_FALSE(report["complete"].Flag);
  // No --seed is given here, so the number comes from the ORBITAX_SEED=7 that RunApart sets.
  EXPECT_EQ(report["seed"].Int(), 7) << "ORBITAX_SEED of the environment, as the add-on takes it";
}

TEST(OxtryTest, TheCommandLineIsCheckedBeforeAnythingRuns) {
  TempFolder game;
  const std::string g = Quote(game.Path);
  struct Case {
    std::string Arguments;
    int Status;
    std::string Said;  // on standard error, or on standard output for status 0
  };
  // The game folder is empty and holds no game, so the complaints about options show that the
  // command line is judged before the folder's contents. Several rows give only the part of the
  // message that tells them apart.
  const Case cases[] = {
      {"--help", 0, "usage: oxtry GAMEDIR [--phases 1,2,3] [--seed N] [--json] [--all]\n"},
      {"-h", 0, "usage: oxtry GAMEDIR"},
      {"--version", 0, "oxtry (Orbitax SE) 2.00.148\n"},
      {"", 2, "oxtry: which game folder?\n"},
      {g + " --frobnicate", 2, "oxtry: unknown option --frobnicate\n"},
      {g + " --phases", 2, "oxtry: --phases needs a value\n"},
      {g + " --phases 4", 2, "oxtry: --phases takes phases 1, 2 and 3 in turn order, such as 1,2,3 (not \"4\")\n"},
      {g + " --phases 2,1", 2, "(not \"2,1\")"},
      {g + " --phases 1,1", 2, "(not \"1,1\")"},
      {g + " --phases 1,,2", 2, "(not \"1,,2\")"},
      {g + " --seed -3", 2, "oxtry: --seed takes a whole number (not \"-3\")\n"},
      {g + " --seed 12x", 2, "(not \"12x\")"},
      {g + " " + g, 2, "oxtry: one game folder only"},
      {Quote(game.File("nowhere")), 1, "oxtry: " + game.File("nowhere") + ": no such folder\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments);
    TempFolder tmp;
    const Outcome o = RunApart(Tool("oxtry"), c.Arguments, {}, "TMPDIR=" + Quote(tmp.Path));
    EXPECT_EQ(o.Status, c.Status) << o.Out << o.Err;
    if (c.Status == 0) {
      EXPECT_NE(o.Out.find(c.Said), std::string::npos) << o.Out;
      EXPECT_EQ(o.Err, "");
    } else {
      EXPECT_NE(o.Err.find(c.Said), std::string::npos) << o.Err;
      EXPECT_EQ(o.Out, "") << "nothing on standard output";
      // The usage text is required only for a wrong command line. A folder that does not exist
      // gives status 1 and is not tied to it.
      if (c.Status == 2) {
        EXPECT_NE(o.Err.find("usage: oxtry"), std::string::npos);
      }
    }
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path));
  }
  EXPECT_TRUE(std::filesystem::is_empty(game.Path)) << "refusals touch nothing";
}

TEST(OxtryTest, NoScratchFolderIsLeftWhereverItIsStopped) {
  Table t;
  t.Game = t.Work.File("game");
  ASSERT_EQ(RunProgram(Tool("mkgame"), Quote(t.Game) + " --host 999 --ships 900").Status, 0);
  const FolderState was = StateOf(t.Game);
  // Stopped at once, while copying, while a phase runs, or after it ended: in every
  // case the scratch folder goes and the game folder stays as it was.
  for (int ms : {0, 2, 5, 10, 20, 40, 80}) {
    SCOPED_TRACE(ms);
    TempFolder tmp;
    // Built before the fork, so the child only passes on finished strings. putenv keeps the
    // pointer it is given, so tmpdir has to live until exec. It is not quoted, since no shell
    // reads it.
    const std::string program = Tool("oxtry"), tmpdir = "TMPDIR=" + tmp.Path;
    // RunApart would put a shell in between. With fork and exec the pid is that of oxtry itself,
    // and the signal goes straight to it.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::putenv(const_cast<char*>(tmpdir.c_str()));
      ::execl(program.c_str(), program.c_str(), t.Game.c_str(), "--phases", "1,2,3", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    ::kill(pid, SIGTERM);
    // Waiting comes before the checks, or they could look at the folder while the program is still
    // tidying up. A child that ended before the signal keeps its pid until this call, so the kill
    // cannot hit another process.
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Either the run had finished with 0, or it died from SIGTERM itself, not with an exit code of
    // its own. A failed exec ends with 127 and fails here. With no delay the signal may arrive
    // before exec, which also counts as death by SIGTERM.
    EXPECT_TRUE(WIFEXITED(status) ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path)) << "the scratch folder is left behind";
    ExpectUnchanged(was, StateOf(t.Game), "the game folder");
  }
}

TEST(OxtryTest, NoRoomForTheScratchFolderIsSaidPlainly) {
  TempFolder game;
  // TMPDIR names a folder that was never made. It lies inside the game folder, so the last check
  // also shows that oxtry does not create it.
  const Outcome o = RunApart(Tool("oxtry"), Quote(game.Path), {}, "TMPDIR=" + Quote(game.File("missing")));
  EXPECT_EQ(o.Status, 1);
  EXPECT_EQ(o.Err, "oxtry: cannot make a scratch folder in " + game.File("missing") +
                       ": No such file or directory (error 53)\n");
  EXPECT_EQ(o.Out, "");
  EXPECT_TRUE(std::filesystem::is_empty(game.Path));
}

}  // namespace
}  // namespace ox::testing
