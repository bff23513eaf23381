// The shared field tables of the tools and the comparison of two folder snapshots.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/remote_control.h"
#include "formats/config_block.h"
#include "lib/change_report.h"
#include "lib/folder_diff.h"
#include "lib/record_fields.h"
#include "lib/screen_text.h"
#include "platform/binfile.h"
#include "services/remote_ships.h"

namespace ox {
namespace {

using Bytes = std::vector<uint8_t>;

// The coverage test below walks this list, so a record kind left out of it has its field table go
// unchecked there.
constexpr RecordKind kKinds[] = {RecordKind::Planet,    RecordKind::Ship,           RecordKind::Base,
                                 RecordKind::Minefield, RecordKind::PlanetPosition, RecordKind::Config};

// Where an element lies, by its name; -1 when no field has that name.
struct Place {
  int Offset = -1;
  int Size = 0;
};
// Tries the elements of each span in turn, element k lying k widths after the span's start. The
// seven two-byte values of UnloadToPlanet start at 75, so Supplies, with k = 5, is found at 75 + 5
// * 2 = 85.
Place PlaceOf(RecordKind kind, const std::string& name) {
  for (const FieldSpan& f : FieldSpans(kind))
    for (int k = 0; k < f.Count; ++k)
      if (ElementName(f, k) == name) return {f.Offset + k * f.Width, f.Width};
  // The default Place has offset -1 and size 0, which no real field has, so a misspelt name in a
  // test's table fails its expectations instead of matching something.
  return {};
}

TEST(RecordFieldsTest, TheNamedFieldsCoverEveryByteOfEachRecordOnce) {
  for (RecordKind kind : kKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    int next = 0;
    // The set starts afresh for each kind: an element name must be unique within its record, but
    // two kinds may share one.
    std::set<std::string> names;
    for (const FieldSpan& f : FieldSpans(kind)) {
      // A start beyond `next` is a gap and one before it an overlap. `next` is then taken from
      // this span's own offset, so one misplaced span isn't reported again for all those after it.
      EXPECT_EQ(f.Offset, next) << f.Name;
      EXPECT_GT(f.Width, 0) << f.Name;
      next = f.Offset + f.Width * f.Count;
      for (int k = 0; k < f.Count; ++k) EXPECT_TRUE(names.insert(ElementName(f, k)).second) << ElementName(f, k);
    }
    // The loop sees only gaps in front of a span; bytes left over after the last one show up here.
    EXPECT_EQ(next, RecordSize(kind));
  }
}

// The offsets are written out as numbers because the coverage test can't tell when two
// neighbouring fields are swapped: the record would still be covered without a gap. Offsets count
// from the record's start, and sizes are those of one element, not of a whole array.
TEST(RecordFieldsTest, FieldsLieWhereTheHostsFilesHaveThem) {
  struct Case {
    RecordKind Kind;
    const char* Name;
    int Offset;
    int Size;
  };
  const Case cases[] = {
      {RecordKind::Planet, "FriendlyCode", 4, 3},
      {RecordKind::Planet, "MinedTritanium", 17, 4},
      {RecordKind::Planet, "NativeClans", 75, 4},
      {RecordKind::Planet, "BuildBase", 83, 2},
      {RecordKind::Ship, "Name", 45, 20},
      {RecordKind::Ship, "UnloadToPlanet.Neutronium", 75, 2},
      {RecordKind::Ship, "UnloadToPlanet.Planet", 87, 2},
      {RecordKind::Ship, "TransferToShip.Ship", 101, 2},
      {RecordKind::Ship, "Megacredits", 105, 2},
      {RecordKind::Base, "Hulls[20]", 72, 2},
      {RecordKind::Base, "Torpedoes[10]", 132, 2},
      {RecordKind::Base, "LastWord", 154, 2},
      {RecordKind::Minefield, "Units", 6, 4},
      {RecordKind::Minefield, "Kind", 10, 2},
      {RecordKind::PlanetPosition, "Third", 4, 2},
      {RecordKind::Config, "ConfigVersion", 0, 8},
      {RecordKind::Config, "RefitEngineFee[1]", 48, 2},
      {RecordKind::Config, "FighterMegacredits[8]", 192, 2},
      {RecordKind::Config, "AntiScan[11]", 244, 2},
      {RecordKind::Config, "AllowDumpWholeBase", 280, 2},
  };
  for (const Case& c : cases) {
    const Place p = PlaceOf(c.Kind, c.Name);
    EXPECT_EQ(p.Offset, c.Offset) << c.Name;
    EXPECT_EQ(p.Size, c.Size) << c.Name;
  }
}

TEST(RecordFieldsTest, OnlyTheFieldsThatDifferAreNamedWithBothValues) {
  ShipRecord a;
  a.ShipId = 12;
  a.Owner = 4;
  a.Warp = 7;
  SetFieldText(a.Name, "Star Hopper");
  a.UnloadToPlanet = {1, 2, 3, 4, 5, 6, 7};
  // Copying after every field is set leaves exactly the three edits below as differences.
  ShipRecord b = a;
  b.Warp = 9;
  SetFieldText(b.Name, "Dust Devil");
  b.UnloadToPlanet[5] = 66;
  // CompareRecords gets bare pointers and no length, so both buffers must hold a whole encoded
  // record.
  Bytes ba(kShipRecordSize), bb(kShipRecordSize);
  EncodeShip(a, ba.data());
  EncodeShip(b, bb.data());
  const auto d = CompareRecords(RecordKind::Ship, FieldSpans(RecordKind::Ship), ba.data(), bb.data());
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].Name, "Warp");
  EXPECT_EQ(d[0].Offset, 7);
  EXPECT_EQ(d[0].Old.Number, 7);
  EXPECT_EQ(d[0].New.Number, 9);
  EXPECT_EQ(d[1].Name, "Name");
  EXPECT_TRUE(d[1].New.IsText);
  // Text comes back at the field's full width of 20 characters: the 11 of "Star Hopper" and 9
  // blanks.
  EXPECT_EQ(d[1].Old.Text, "Star Hopper         ");
  EXPECT_EQ(d[1].New.Text, "Dust Devil          ");
  EXPECT_EQ(d[2].Name, "UnloadToPlanet.Supplies");
  EXPECT_EQ(d[2].Offset, 85);
  EXPECT_EQ(d[2].Old.Number, 6);
  EXPECT_EQ(d[2].New.Number, 66);
}

// --- folders --------------------------------------------------------------------------

Bytes Stored(const std::string& text) {
  Bytes b;
  // Message texts are stored with 13 added to each byte, modulo 256: 'J' (74) becomes 87, or 0x57.
  // Going through unsigned char keeps characters above 127 from turning negative before the
  // addition.
  for (char c : text) b.push_back(static_cast<uint8_t>(static_cast<unsigned char>(c) + 13));
  return b;
}

// One message in the queue's index, eight bytes in the file: a word, a 32-bit number and a word.
// Position counts from 1 into the text file, so the first message lies at 1, not 0.
struct Entry {
  int16_t Recipient;
  int32_t Position;
  int16_t Length;
};
// Builds a MESSPNT.TMP: a word with the count, then eight bytes for each entry. The second entry
// (k = 1) has its recipient at byte 10, its position at 12 and its length at 16; three entries
// make 26 bytes.
Bytes Index(const std::vector<Entry>& entries) {
  Bytes b(2 + 8 * entries.size());
  PutWord(b.data(), static_cast<int16_t>(entries.size()));
  for (size_t k = 0; k < entries.size(); ++k) {
    PutWord(b.data() + 2 + 8 * k, entries[k].Recipient);
    PutLong(b.data() + 4 + 8 * k, entries[k].Position);
    PutWord(b.data() + 8 + 8 * k, entries[k].Length);
  }
  return b;
}

// The result points into c.Files, so it is good only while `c` lives unchanged. It is null when
// the file isn't among the changes, which is why callers assert it before use.
const FileChange* FileNamed(const FolderChanges& c, const std::string& name) {
  for (const FileChange& f : c.Files)
    if (f.Name == name) return &f;
  return nullptr;
}

// A folder before and after a run with one change of each kind the account knows.
struct TwoFolders {
  // A name present in only one of the two maps stands for a file created or removed by the run.
  FolderFiles Before, After;
  GameNames Names;
  TwoFolders() {
    Names.Races[4] = "The Fascists        ";
    // Planet names are indexed by planet number, so planet 2 needs a vector of three.
    Names.Planets.resize(3);
    Names.Planets[2] = "VEGA                ";

    Bytes pdata(2 + 85 * 3, 0);
    PutWord(pdata.data(), 3);
    PlanetRecord p;
    p.Owner = 4;
    p.MinedTritanium = -5;
    EncodePlanet(p, pdata.data() + PlanetRecordOffset(2));
    Before["PDATA.HST"] = pdata;
    PutWord(pdata.data(), 4);  // the first word is no planet's
    // Going from -5 to 0 changes all four bytes of the field (FB FF FF FF to zeros), yet it must
    // be told as one signed number.
    p.MinedTritanium = 0;
    EncodePlanet(p, pdata.data() + PlanetRecordOffset(2));
    After["PDATA.HST"] = pdata;

    Bytes mines(12 * 2, 0);
    // Only the second 12-byte slot is filled; the first stays zero to show that an empty slot in a
    // created file isn't reported.
    EncodeMinefield({1200, 1300, 4, 900, 0}, mines.data() + MinefieldRecordOffset(2));
    After["MINES.HST"] = mines;  // created

    Bytes shipxy(8 * 4, 0);
    Before["SHIPXY.HST"] = shipxy;
    // Each ship takes eight bytes, so ship 3 starts at (3 - 1) * 8 = 16. Byte 17 stays zero
    // between the two changed ones, which tests that ranges are joined across a small gap.
    shipxy[16] = 0x10;
    shipxy[18] = 0x20;  // ship 3's x and y
    After["SHIPXY.HST"] = shipxy;

    Bytes grey(kAllianceOffset + 22, 0);
    Before["GREY.HST"] = grey;
    // Each player has a 16-bit word, so player 4's is (4 - 1) * 2 = 6 bytes in. Bit n - 1 stands
    // for player n: 0x0009 has bits 0 and 3 set.
    PutWord(grey.data() + kAllianceOffset + 6, 0x0009);  // player 4 counts 1 and 4 as allies
    After["GREY.HST"] = grey;

    Bytes remote(kRemoteTableBytes, 0);
    Before["REMOTE2.HST"] = remote;
    PutWord(remote.data() + ControlledByOffset(7), 5);
    After["REMOTE2.HST"] = remote;

    Before["HOST.LOG"] = {'a', '\r', '\n', 'b', '\r', '\n'};
    const std::string log = "a\r\nb\r\nin /tmp/oxtry-1/cwd/ and G\\\r\n";
    After["HOST.LOG"] = Bytes(log.begin(), log.end());
    const std::string oldErrors = "head\r\nold\r\nfoot\r\n", newErrors = "head\r\nnew\r\nfoot\r\n";
    Before["ORBIXERR.LOG"] = Bytes(oldErrors.begin(), oldErrors.end());
    After["ORBIXERR.LOG"] = Bytes(newErrors.begin(), newErrors.end());

    Before["NOTES.DAT"] = {1, 2};
    After["NOTES.DAT"] = {1, 2, 3};
    Before["ORBITAX.TMP"] = {2, 0};  // removed

    // The queue: message 2 is dropped, message 3 goes to recipient 50, one is queued.
    // The five bytes after message 3 belong to no message; the run changes one of them.
    const std::string m1 = "to one", m2 = "(-r2000)GIVE", m3 = "three", junk = "JJJJJ", m4 = "(-a0004)new";
    const auto len = [](const std::string& s) { return static_cast<int16_t>(s.size()); };
    // Positions count from 1 and the lengths are 6, 12, 5, 5 and 11, so p2 = 7, p3 = 19 and p4 =
    // 29. The stray bytes must be counted in p4, since the new text is appended after them.
    const int32_t p2 = 1 + len(m1), p3 = p2 + len(m2), p4 = p3 + len(m3) + len(junk);
    Before["MESSPNT.TMP"] = Index({{1, 1, len(m1)}, {2, p2, len(m2)}, {3, p3, len(m3)}});
    Before["MESS.TMP"] = Stored(m1 + m2 + m3 + junk);
    // Old message 3 moves up to second place but keeps its position and length; only its recipient
    // differs. The dropped message's text stays in MESS.TMP, so no later position shifts.
    After["MESSPNT.TMP"] = Index({{1, 1, len(m1)}, {50, p3, len(m3)}, {4, p4, len(m4)}});
    After["MESS.TMP"] = Stored(m1 + m2 + m3 + "JJxJJ" + m4);
  }
};

TEST(FolderDiffTest, EachFileIsToldInItsOwnTerms) {
  const TwoFolders t;
  // The last argument pairs a path found in the texts with the one to show in its place; the
  // HOST.LOG expectation below depends on both pairs.
  const FolderChanges c =
      CompareFolders(t.Before, t.After, t.Names, {{"/tmp/oxtry-1/cwd/", "/home/gm/"}, {"G\\", "/HOME/GM/GAME\\"}});
  std::vector<std::string> names;
  for (const FileChange& f : c.Files) names.push_back(f.Name);
  // The files come in byte order of their names, so MESS.TMP precedes MESSPNT.TMP: '.' sorts
  // before 'P'.
  EXPECT_EQ(names,
            (std::vector<std::string>{"GREY.HST", "HOST.LOG", "MESS.TMP", "MESSPNT.TMP", "MINES.HST", "NOTES.DAT",
                                      "ORBITAX.TMP", "ORBIXERR.LOG", "PDATA.HST", "REMOTE2.HST", "SHIPXY.HST"}));

  const FileChange* pdata = FileNamed(c, "PDATA.HST");
  ASSERT_TRUE(pdata);
  ASSERT_EQ(pdata->Records.size(), 1u);
  EXPECT_EQ(pdata->Records[0].Label, "Planet 2 (VEGA)");
  ASSERT_EQ(pdata->Records[0].Fields.size(), 1u);
  const FieldChange& tri = pdata->Records[0].Fields[0];
  EXPECT_EQ(tri.Name, "MinedTritanium");
  // Offsets in a folder comparison count from the start of the file, whereas CompareRecords alone
  // counts from the start of the record.
  EXPECT_EQ(tri.Offset, PlanetRecordOffset(2) + 17);
  EXPECT_EQ(tri.Old.Number, -5);
  EXPECT_EQ(tri.New.Number, 0);
  ASSERT_EQ(pdata->Bytes.size(), 1u);
  EXPECT_EQ(pdata->Bytes[0].Offset, 0);
  // The braces make a vector of one byte with the value 3; Bytes(3) would be three zero bytes.
  EXPECT_EQ(pdata->Bytes[0].Old, Bytes{3});
  EXPECT_EQ(pdata->Bytes[0].New, Bytes{4});

  const FileChange* mines = FileNamed(c, "MINES.HST");
  ASSERT_TRUE(mines);
  EXPECT_EQ(mines->Change, FileChangeKind::Created);
  // -1 means there was no file, which a size of 0 could not tell from an empty one.
  EXPECT_EQ(mines->OldSize, -1);
  ASSERT_EQ(mines->Records.size(), 1u) << "the empty first slot reads as it was: zeros";
  EXPECT_EQ(mines->Records[0].Label, "Minefield 2 of player 4");
  EXPECT_EQ(mines->Records[0].Fields.size(), 4u) << "X, Y, Owner and Units; Kind stays 0";

  const FileChange* shipxy = FileNamed(c, "SHIPXY.HST");
  ASSERT_TRUE(shipxy);
  ASSERT_EQ(shipxy->Bytes.size(), 1u) << "bytes close together make one range";
  EXPECT_EQ(shipxy->Bytes[0].Offset, 16);
  // The unchanged zero at offset 17 is part of the joined range.
  EXPECT_EQ(shipxy->Bytes[0].New, (Bytes{0x10, 0, 0x20}));
  EXPECT_EQ(shipxy->Bytes[0].Note, "ship 3");

  const FileChange* grey = FileNamed(c, "GREY.HST");
  ASSERT_TRUE(grey);
  ASSERT_EQ(grey->Records.size(), 1u);
  EXPECT_EQ(grey->Records[0].Label, "Player 4 (The Fascists)");
  EXPECT_EQ(grey->Records[0].Fields[0].Offset, kAllianceOffset + 6);
  EXPECT_EQ(grey->Records[0].Fields[0].OldNote, "no allies");
  EXPECT_EQ(grey->Records[0].Fields[0].NewNote, "allies 1, 4");
  EXPECT_TRUE(grey->Bytes.empty());

  const FileChange* remote = FileNamed(c, "REMOTE2.HST");
  ASSERT_TRUE(remote);
  ASSERT_EQ(remote->Records.size(), 1u);
  EXPECT_EQ(remote->Records[0].Number, 7);
  EXPECT_EQ(remote->Records[0].Fields[0].Name, "ControlledBy");
  EXPECT_EQ(remote->Records[0].Fields[0].New.Number, 5);

  const FileChange* log = FileNamed(c, "HOST.LOG");
  ASSERT_TRUE(log);
  ASSERT_EQ(log->Lines.size(), 1u);
  EXPECT_EQ(log->Lines[0].Line, 3);
  EXPECT_TRUE(log->Lines[0].Removed.empty());
  EXPECT_EQ(log->Lines[0].Added, std::vector<std::string>{"in /home/gm/ and /HOME/GM/GAME\\"})
      << "the scratch folder's paths are the game's";
  const FileChange* errors = FileNamed(c, "ORBIXERR.LOG");
  ASSERT_TRUE(errors);
  ASSERT_EQ(errors->Lines.size(), 1u);
  EXPECT_EQ(errors->Lines[0].Line, 2);
  EXPECT_EQ(errors->Lines[0].Removed, std::vector<std::string>{"old"});
  EXPECT_EQ(errors->Lines[0].Added, std::vector<std::string>{"new"});

  const FileChange* notes = FileNamed(c, "NOTES.DAT");
  ASSERT_TRUE(notes);
  ASSERT_EQ(notes->Bytes.size(), 1u);
  EXPECT_EQ(notes->Bytes[0].Offset, 2);
  EXPECT_TRUE(notes->Bytes[0].Old.empty()) << "the byte is new";
  EXPECT_EQ(notes->Bytes[0].New, Bytes{3});

  const FileChange* state = FileNamed(c, "ORBITAX.TMP");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->Change, FileChangeKind::Removed);
  EXPECT_EQ(state->NewSize, -1);
}

TEST(FolderDiffTest, TheQueueIsToldMessageByMessageAndStrayBytesAsBytes) {
  const TwoFolders t;
  const FolderChanges c = CompareFolders(t.Before, t.After, t.Names);
  const QueueChanges& m = c.Messages;
  ASSERT_EQ(m.Queued.size(), 1u);
  // Queued messages are numbered by their place in the new queue, dropped ones by their place in
  // the old; a readdressed message carries both numbers.
  EXPECT_EQ(m.Queued[0].Number, 3);
  EXPECT_EQ(m.Queued[0].Recipient, 4);
  EXPECT_EQ(m.Queued[0].Text, "(-a0004)new");
  ASSERT_EQ(m.Dropped.size(), 1u);
  EXPECT_EQ(m.Dropped[0].Number, 2);
  EXPECT_EQ(m.Dropped[0].Text, "(-r2000)GIVE");
  ASSERT_EQ(m.Readdressed.size(), 1u);
  EXPECT_EQ(m.Readdressed[0].Before, 3);
  EXPECT_EQ(m.Readdressed[0].After, 2);
  EXPECT_EQ(m.Readdressed[0].OldRecipient, 3);
  EXPECT_EQ(m.Readdressed[0].NewRecipient, 50);

  const FileChange* index = FileNamed(c, "MESSPNT.TMP");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->Layout, FileLayout::Queue);
  EXPECT_TRUE(index->Bytes.empty()) << "the messages account for the whole index";
  const FileChange* texts = FileNamed(c, "MESS.TMP");
  ASSERT_TRUE(texts);
  ASSERT_EQ(texts->Bytes.size(), 1u) << "the new text is told as a message, the stray byte as a byte";
  // Byte offsets count from 0, unlike message positions: three texts of 6, 12 and 5 bytes, then
  // the third stray byte, give 25.
  EXPECT_EQ(texts->Bytes[0].Offset, 6 + 12 + 5 + 2);
  EXPECT_EQ(texts->Bytes[0].Old, Bytes{'J' + 13});
  EXPECT_EQ(texts->Bytes[0].New, Bytes{'x' + 13});
}

TEST(FolderDiffTest, AnIndexThatCannotBeReadIsToldAsBytes) {
  FolderFiles before, after;
  // The count is read as a signed little-endian word. With no usable count, the file falls back to
  // a plain byte comparison and no messages are reported.
  before["MESSPNT.TMP"] = {0xFE, 0xFF};  // a count of -2
  after["MESSPNT.TMP"] = {0xFE, 0xFF, 1};
  const FolderChanges c = CompareFolders(before, after, {});
  ASSERT_EQ(c.Files.size(), 1u);
  EXPECT_EQ(c.Files[0].Layout, FileLayout::Bytes);
  ASSERT_EQ(c.Files[0].Bytes.size(), 1u);
  EXPECT_EQ(c.Files[0].Bytes[0].Offset, 2);
  EXPECT_TRUE(c.Messages.Queued.empty());
}

// The game master's command file goes under its .DONE name: one rename, not a file
// lost and another made; a file removed with bytes no new file has is removed.
TEST(FolderDiffTest, AFileRenamedIsToldAsRenamed) {
  const std::vector<uint8_t> commands = {'1', ':', ' ', 'F', 'I', 'X', '\r', '\n'};
  FolderFiles before{{"GMCMD.TXT", commands}, {"OLD.TXT", {'x', '\r', '\n'}}};
  FolderFiles after{{"GMCMD.TXT.DONE42", commands}};
  const FolderChanges c = CompareFolders(before, after, GameNames{});
  // A rename yields two entries, one under each name, so one rename and one removal make three.
  // The entries are sorted by name, which fixes the indexes used below.
  ASSERT_EQ(c.Files.size(), 3u);
  EXPECT_EQ(c.Files[0].RenamedTo, "GMCMD.TXT.DONE42");
  EXPECT_EQ(c.Files[1].RenamedFrom, "GMCMD.TXT");
  EXPECT_TRUE(c.Files[1].Lines.empty());
  EXPECT_TRUE(c.Files[2].RenamedTo.empty());
  const std::string text = ChangesText(c, GameNames{});
  // The name column is as wide as the longest name, here 16 characters, plus two blanks.
  EXPECT_NE(text.find("  GMCMD.TXT         renamed GMCMD.TXT.DONE42 (same bytes)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  GMCMD.TXT.DONE42  renamed from GMCMD.TXT, 8 bytes\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  OLD.TXT           removed (it had 3 bytes)"), std::string::npos) << text;
  const std::string json = ChangesJsonMembers(c, GameNames{});
  EXPECT_NE(json.find("\"renamedTo\":\"GMCMD.TXT.DONE42\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"renamedFrom\":\"GMCMD.TXT\""), std::string::npos) << json;
}

TEST(FolderDiffTest, TheScreenShowsFieldsLinesAndMessages) {
  const TwoFolders t;
  FolderFiles before, after;
  // Each of these names must exist in both maps, because at() throws for a missing key.
  for (const char* name : {"PDATA.HST", "GREY.HST", "ORBIXERR.LOG", "MESSPNT.TMP", "MESS.TMP"}) {
    before[name] = t.Before.at(name);
    after[name] = t.After.at(name);
  }
  const std::string text = ChangesText(CompareFolders(before, after, t.Names), t.Names);
  // MESSPNT.TMP has a summary line but no section of its own, as its changes are told under
  // Messages. The stray byte's 25 counts from 0 and the new message's 29 from 1. Players 2 and 3
  // appear by number alone because only race 4 was given a name.
  EXPECT_EQ(text,
            "What would change:\n"
            "  GREY.HST      changed: 1 player's alliances\n"
            "  MESS.TMP      changed, 28 -> 39 bytes: the texts of the messages queued, 1 range of bytes\n"
            "  MESSPNT.TMP   changed: 1 message queued, 1 dropped, 1 readdressed\n"
            "  ORBIXERR.LOG  changed: 1 line added, 1 line removed\n"
            "  PDATA.HST     changed: 1 planet, 1 range of bytes\n"
            "\n"
            "== GREY.HST: changed\n"
            "  Player 4 (The Fascists)\n"
            "    AllianceBits                 0 (no allies) -> 9 (allies 1, 4)\n"
            "\n"
            "== MESS.TMP: changed, 28 -> 39 bytes\n"
            "  bytes 25-25: 57 -> 85\n"
            "\n"
            "== ORBIXERR.LOG: changed\n"
            "  at line 2:\n"
            "  - old\n"
            "  + new\n"
            "\n"
            "== PDATA.HST: changed\n"
            "  Planet 2 (VEGA)\n"
            "    MinedTritanium               -5 -> 0\n"
            "  bytes 0-0: 03 -> 04\n"
            "\n"
            "== Messages: 1 queued, 1 dropped, 1 readdressed\n"
            "---- queued as message 3, to player 4 (The Fascists), 11 bytes at 29\n"
            "  (-a0004)new\n"
            "---- readdressed: message 3 (now message 2), from player 3 to withdrawn (recipient 50)\n"
            "---- dropped: message 2 of the queue before, to player 2, 12 bytes at 7\n"
            "  (-r2000)GIVE\n");
}

TEST(FolderDiffTest, JsonTextsAreEscapedUtf8) {
  // JsonText reads its input as code page 437, where 0xAF is a closing guillemet, C2 BB in UTF-8.
  EXPECT_EQ(JsonText("a\"b\\c\r\n\x01\xAF"), "\"a\\\"b\\\\c\\r\\n\\u0001\xC2\xBB\"");
  EXPECT_EQ(JsonPath("/home/gm/Spiel-\xC3\x9C"), "\"/home/gm/Spiel-\xC3\x9C\"") << "a UTF-8 path stays";
  EXPECT_EQ(JsonPath("/g\x9A"), "\"/g\xC3\x9C\"") << "other bytes are read as code page 437";
}

TEST(FolderDiffTest, PathsReachTheScreenAsTheyAreOnlyWhenThatIsSafe) {
  struct Case {
    const char* Path;
    const char* Shown;
  };
  const Case cases[] = {
      {"/home/gm/game", "/home/gm/game"},
      {"/home/gm/Spiel-\xC3\x9C", "/home/gm/Spiel-\xC3\x9C"},
      {"/home/gm/\x1B[2J", "/home/gm/\xE2\x86\x90[2J"},  // an escape sequence becomes its glyph
      {"/g\x9A", "/g\xC3\x9C"},                          // not UTF-8: code page 437
      {"/g\xC3", "/g\xE2\x94\x9C"},                      // a cut UTF-8 sequence
      {"/g\xC0\x80", "/g\xE2\x94\x94\xC3\x87"},          // an overlong form
  };
  for (const Case& c : cases) EXPECT_EQ(PathShown(c.Path), c.Shown) << c.Path;
  // Escape (0x1B) and carriage return (0x0D) turn into their code page 437 glyphs, a left arrow
  // and a note, while newline and tab pass through.
  EXPECT_EQ(TerminalSafe("Fed \xC3\x9C\x1B[31m\r\n\tx"), "Fed \xC3\x9C\xE2\x86\x90[31m\xE2\x99\xAA\n\tx")
      << "the output of a run keeps its UTF-8, line ends and tabs, and loses its escapes";
}

}  // namespace
}  // namespace ox
