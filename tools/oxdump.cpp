// oxdump: shows the files of a game folder in readable form.
//   oxdump FOLDER [planets] [ships] [bases] [minefields] [config] [messages] [all]
// Without a what, the message queue is shown: every message as the players will
// receive it. The folder and the files are found through the game-file layer, as the
// add-on finds them: the folder as typed first (/HOME/GM/GAME finds /home/gm/game when
// no /HOME exists), names in any case, of two spellings the newer (with a note).
// Nothing is written or created: files are read whole, and damaged files are shown as
// far as they can be, with a note where they end or point into nothing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "core/records.h"
#include "core/run_state.h"
#include "formats/config_block.h"
#include "lib/message_text.h"
#include "lib/record_fields.h"
#include "lib/screen_text.h"
#include "lib/tool_command_line.h"
#include "platform/binfile.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "platform/game_files.h"

namespace ox {
namespace {

constexpr const char* kRule = "========================================";

// A file of the game folder, read whole (or missing).
struct FolderFile {
  std::string Name;
  bool Present = false;
  std::vector<uint8_t> Bytes;
};

// A missing file comes back with Present false and no bytes, so a caller may either test Present
// or let its own size checks treat the file as too short.
FolderFile LoadFile(RunState& run, const std::string& name) {
  FolderFile f;
  f.Name = name;
  const GameFileId id = FindGameFile(run.Files, GamePath(run, name));
  if (GameFileExists(run.Files, id)) {
    f.Present = true;
    f.Bytes = GameFileBytes(run.Files, id);
  }
  return f;
}

// Writes by length, not as a C string, so a NUL inside the text does not cut the line.
void Out(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
}

void Note(const std::string& text) { Out("  [" + text + "]"); }

// The result is cut at 511 characters. The values go through C varargs, so each must match its
// conversion exactly; that is why callers cast to long or long long, and join names on as strings
// instead of passing them here.
std::string Format(const char* format, auto... values) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, values...);
  return buf;
}

// Race names of RACE.NM in the game folder; empty when the file is not there.
std::string ShortRaceName(RunState& run, int player) {
  // The range is tested before the name file is consulted, so a damaged player number never
  // reaches RaceName.
  if (player < 1 || player > kPlayers || !GamePathExists(run.Files, GamePath(run, "RACE.NM"))) return {};
  try {
    return Shown(Trimmed(RaceName(run, player, 2)));
  } catch (const Fault&) {
    // A name is only decoration here: when it cannot be read, the caller prints the number alone
    // and the dump goes on.
    return {};
  }
}

std::string PlanetNameShown(RunState& run, int planet) {
  // Checked first so that a folder without the name file gives blank names; a Fault while reading
  // gives the same result.
  if (!GamePathExists(run.Files, GamePath(run, "PLANET.NM"))) return {};
  try {
    return Shown(Trimmed(PlanetName(run, planet)));
  } catch (const Fault&) {
    return {};
  }
}

// Walks the records 1..last of a file; a record that the file only holds in part ends
// the walk with a note.
template <typename Record, typename Decode, typename Show>
void EachRecord(const FolderFile& f, int last, int size, int64_t (*offsetOf)(int), Decode decode, Show show) {
  // Record numbers start at 1 and offsetOf turns them into byte positions. Record has to be named
  // by the caller, since it appears in no parameter and cannot be deduced.
  for (int n = 1; n <= last; ++n) {
    const int64_t at = offsetOf(n);
    if (at + size > static_cast<int64_t>(f.Bytes.size())) {
      // Tells a cut record from a clean end. If a record of 20 bytes starts at 100, a file of 110
      // bytes gets the note, while one of 100 bytes just ends the walk.
      if (at < static_cast<int64_t>(f.Bytes.size()))
        Note(f.Name + " ends inside record " + std::to_string(n) + " (" + std::to_string(f.Bytes.size()) +
             " bytes); the rest is not shown");
      return;
    }
    // Reached only when the whole record lies inside the file, so decode can read size bytes from
    // here.
    const Record rec = decode(f.Bytes.data() + at);
    show(n, rec);
  }
}

// Reports and tests in one step: on true the note is already printed and the caller only has to
// return.
bool Missing(const FolderFile& f) {
  if (f.Present) return false;
  Note(f.Name + " is not in the folder");
  return true;
}

void Section(const std::string& title) {
  Out("");
  Out("=== " + title + " ===");
}

// --- planets, ships, bases, minefields -------------------------------------------------

void DumpPlanets(RunState& run) {
  Section("Planets (PDATA.HST)");
  const FolderFile data = LoadFile(run, "PDATA.HST");
  if (Missing(data)) return;
  // Not checked with Missing, because the planets can be listed without it; its empty Bytes then
  // fail the size test for each planet and the coordinates stay dashes.
  const FolderFile positions = LoadFile(run, "XYPLAN.HST");
  Out(" Id  Own    X    Y  Name                  FC   Clans  Mine  Fact   Def   Neu   Tri   Dur   Mol"
      "   Sup    MCs  Natives");
  int shown = 0;
  EachRecord<PlanetRecord>(data, kPlanets, kPlanetRecordSize, PlanetRecordOffset, DecodePlanet,
                           [&](int n, const PlanetRecord& p) {
                             // Records without an owner are passed over and not counted, so the
                             // closing total covers the printed lines only.
                             if (p.Owner <= 0) return;
                             ++shown;
                             // Ten characters wide, like the two %5d that replace it, so the
                             // columns after it stay in line.
                             std::string xy = "    -    -";
                             const int64_t at = PlanetPositionOffset(n);
                             if (at + kPlanetPositionSize <= static_cast<int64_t>(positions.Bytes.size())) {
                               const PlanetPosition pos = DecodePlanetPosition(positions.Bytes.data() + at);
                               xy = Format("%5d%5d", pos.X, pos.Y);
                             }
                             std::string natives = "-";
                             if (p.NativeClans > 0)
                               natives = Format("race %d, %ld clans", p.NativeRace, static_cast<long>(p.NativeClans));
                             // Names go through Padded and not through a %-20s, which would count
                             // bytes and shift the columns after any character that takes several
                             // bytes in UTF-8.
                             Out(Format("%3d %4d", n, p.Owner) + xy + "  " + Padded(PlanetNameShown(run, n), 20) +
                                 "  " + Padded(FieldShown(p.FriendlyCode), 3) +
                                 Format(" %7ld %5d %5d %5d %5ld %5ld %5ld %5ld %5ld %6ld  ",
                                        static_cast<long>(p.Colonists), p.Mines, p.Factories, p.DefensePosts,
                                        static_cast<long>(p.MinedNeutronium), static_cast<long>(p.MinedTritanium),
                                        static_cast<long>(p.MinedDuranium), static_cast<long>(p.MinedMolybdenum),
                                        static_cast<long>(p.Supplies), static_cast<long>(p.Megacredits)) +
                                 natives);
                           });
  Note(std::to_string(shown) + " owned planets");
}

std::vector<HullSpec> LoadHulls(RunState& run) {
  std::vector<HullSpec> hulls;
  // Looked up the way the add-on does: the current folder first, then the game folder.
  const GameFileId hullFile = FindGameFile(run.Files, SpecFilePath(run, "HULLSPEC.DAT"));
  if (!GameFileExists(run.Files, hullFile)) return hulls;
  const std::vector<uint8_t> bytes = GameFileBytes(run.Files, hullFile);
  // Takes whole records only, at most 105 of them; a partial one at the end is ignored. Hull type
  // t ends up at index t - 1.
  for (size_t at = 0; at + kHullSpecSize <= bytes.size() && hulls.size() < 105; at += kHullSpecSize)
    hulls.push_back(DecodeHullSpec(bytes.data() + at));
  return hulls;
}

void DumpShips(RunState& run) {
  Section("Ships (SHIP.HST)");
  const FolderFile data = LoadFile(run, "SHIP.HST");
  if (Missing(data)) return;
  // Loaded once for the whole list. When the file is missing the vector is empty and ships show
  // the bare hull number.
  const std::vector<HullSpec> hulls = LoadHulls(run);
  Out(" Id  Own    X    Y  Name                  FC  Hull                  Warp Miss     I     T  Dmg  Crew"
      " Clans   Neu   Tri   Dur   Mol   Sup   MCs  Ammunition");
  int shown = 0;
  EachRecord<ShipRecord>(
      data, kShipSlots, kShipRecordSize, ShipRecordOffset, DecodeShip, [&](int n, const ShipRecord& s) {
        if (s.Owner <= 0) return;
        ++shown;
        // The number is always shown; a name is added only when the type falls inside the list, so
        // type 0 or one past its end cannot index outside the vector.
        std::string hull = std::to_string(s.HullType);
        if (s.HullType >= 1 && s.HullType <= static_cast<int>(hulls.size()))
          hull += " " + FieldShown(hulls[static_cast<size_t>(s.HullType - 1)].Name);
        std::string ammunition = "-";
        // One Ammunition field serves both kinds of weapon. Bays are tested first, so a ship with
        // bays has its count shown as fighters whatever its launcher field holds.
        if (s.FighterBays > 0)
          ammunition = Format("%d fighters (%d bays)", s.Ammunition, s.FighterBays);
        else if (s.TorpedoLaunchers > 0)
          ammunition = Format("%d torpedoes type %d (%d tubes)", s.Ammunition, s.TorpedoType, s.TorpedoLaunchers);
        Out(Format("%3d %4d%5d%5d  ", n, s.Owner, s.X, s.Y) + Padded(FieldShown(s.Name), 20) + "  " +
            Padded(FieldShown(s.FriendlyCode), 3) + " " + Padded(hull, 21) +
            Format("%5d%5d%6d%6d%5d%6d%6d%6d%6d%6d%6d%6d%6d  ", s.Warp, s.Mission, s.InterceptTarget, s.TowTarget,
                   s.Damage, s.Crew, s.Colonists, s.Neutronium, s.Tritanium, s.Duranium, s.Molybdenum, s.Supplies,
                   s.Megacredits) +
            ammunition);
      });
  Note(std::to_string(shown) + " ships");
}

void DumpBases(RunState& run) {
  Section("Starbases (BDATA.HST)");
  const FolderFile data = LoadFile(run, "BDATA.HST");
  if (Missing(data)) return;
  Out(" Id  Own  Planet                Def  Dmg  Tech  E  H  B  T  Fighters  Engines  Hulls  Beams  Tubes  Torps"
      "  Building");
  int shown = 0;
  // Sums in long because the counts are 16-bit words: two counts of 30000 make 60000, more than
  // such a word can hold.
  auto total = [](const auto& counts) {
    long sum = 0;
    for (int16_t c : counts) sum += c;
    return sum;
  };
  EachRecord<BaseRecord>(
      data, kPlanets, kBaseRecordSize, BaseRecordOffset, DecodeBase, [&](int n, const BaseRecord& b) {
        if (b.Owner <= 0) return;
        ++shown;
        // A hull slot above 0 marks a build order; without one the other build fields are not
        // shown. The value printed is the base's slot number, not a hull type.
        std::string building = "-";
        if (b.BuildHullSlot > 0)
          building =
              Format("hull slot %d, engine %d, %d beams type %d, %d tubes type %d", b.BuildHullSlot, b.BuildEngineType,
                     b.BuildBeamCount, b.BuildBeamType, b.BuildLauncherCount, b.BuildTorpedoType);
        // A base has the same number as its planet, so n also finds the planet's name.
        Out(Format("%3d %4d  ", n, b.Owner) + Padded(PlanetNameShown(run, n), 20) +
            Format("%5d%5d  %3d%3d%3d%3d %9d %8ld %6ld %6ld %6ld %6ld  ", b.DefensePosts, b.Damage, b.EngineTech,
                   b.HullTech, b.BeamTech, b.TorpedoTech, b.Fighters, total(b.Engines), total(b.Hulls), total(b.Beams),
                   total(b.Launchers), total(b.Torpedoes)) +
            building);
      });
  Note(std::to_string(shown) + " starbases");
}

void DumpMinefields(RunState& run) {
  Section("Minefields (MINES.HST)");
  const FolderFile data = LoadFile(run, "MINES.HST");
  if (Missing(data)) return;
  Out(" Id  Own    X    Y      Units  Radius  Kind");
  int shown = 0;
  EachRecord<MinefieldRecord>(data, kMinefields, kMinefieldRecordSize, MinefieldRecordOffset, DecodeMinefield,
                              [&](int n, const MinefieldRecord& m) {
                                if (m.Owner <= 0) return;
                                ++shown;
                                // Radius is the whole part of the square root of the units, found
                                // by counting up in integers: 1000 units give 31, since 31 * 31 =
                                // 961 fits and 32 * 32 = 1024 does not. Zero or negative units
                                // give 0.
                                long radius = 0;
                                while ((radius + 1) * (radius + 1) <= static_cast<long>(m.Units)) ++radius;
                                Out(Format("%3d %4d%5d%5d %10ld %7ld  %s", n, m.Owner, m.X, m.Y,
                                           static_cast<long>(m.Units), radius, m.Kind > 0 ? "web" : "normal"));
                              });
  Note(std::to_string(shown) + " minefields");
}

// --- configuration ---------------------------------------------------------------------

void DumpConfig(RunState& run) {
  Section("Configuration (ORBITAX.HST)");
  const FolderFile file = LoadFile(run, "ORBITAX.HST");
  if (Missing(file)) return;
  std::vector<uint8_t> bytes = file.Bytes;
  // Taken before the resize below, because the filling of missing fields and the notes at the end
  // need the length the file really has.
  const auto length = static_cast<int64_t>(bytes.size());
  // Brings the buffer to exactly one block, padding a short file with zeros and cutting a long
  // one, so that the decoder can read all of it.
  bytes.resize(kConfigBytes, 0);
  ConfigBlock c = DecodeConfig(bytes.data());
  // Must follow the decoding, as it works on the decoded block; the length tells it how much came
  // from the file.
  FillMissingFields(c, length);
  Out(Padded("ConfigVersion", 26) + "\"" + Shown(ConfigVersionText(c)) + "\"");
  for (const FieldSpan& f : FieldSpans(RecordKind::Config)) {
    if (f.Type != FieldType::Word) continue;  // the version text, shown above
    std::string values;
    // Words are two bytes apart, so element k lies at Offset + 2 * k: the third element of an
    // array at 20 is read at 24.
    for (int k = 0; k < f.Count; ++k) values += Format(f.Count == 1 ? "%d" : "%5d", ConfigWordAt(c, f.Offset + 2 * k));
    std::string line = Padded(f.Name, 26) + values;
    if (f.Count > 1) line = Padded(f.Name, 26) + Padded(Format("(1..%d)", f.Count), 7) + values;
    // A field counts as present only when its last byte is in the file. An array of 3 words at
    // offset 200 ends at 206, so a file of 204 bytes gets the remark although two of its elements
    // are there.
    if (length < f.Offset + 2 * f.Count)
      line += f.Offset >= 194 ? "   [not in the file: the value the add-on fills in]" : "   [not in the file]";
    Out(line);
  }
  if (length != kConfigBytes)
    Note("ORBITAX.HST has " + std::to_string(length) + " bytes; the block has " + std::to_string(kConfigBytes));
}

// --- message queue ---------------------------------------------------------------------

std::string RecipientText(RunState& run, int recipient) {
  // Tested before the player range, which would otherwise report this marker as a recipient that
  // is no player.
  if (recipient == kWithdrawnRecipient) return "withdrawn (recipient 50)";
  if (recipient < 1 || recipient > kPlayers) return "to recipient " + std::to_string(recipient) + " (no player)";
  const std::string race = ShortRaceName(run, recipient);
  return "to player " + std::to_string(recipient) + (race.empty() ? "" : " (" + race + ")");
}

// The index file starts with a count word, followed by entries of 8 bytes: recipient (word),
// position in the text file (long) and length (word). Neither count nor entries are taken on
// trust; each is checked against the real file sizes before it is used to reach into the bytes.
void DumpMessages(RunState& run) {
  Section("Message queue (MESSPNT.TMP, MESS.TMP)");
  const FolderFile index = LoadFile(run, "MESSPNT.TMP");
  const FolderFile texts = LoadFile(run, "MESS.TMP");
  if (!index.Present) {
    Note("MESSPNT.TMP is not in the folder: no messages are queued");
    return;
  }
  // No return here, unlike for a missing index: recipients, positions and lengths can still be
  // listed without the texts.
  if (!texts.Present) Note("MESS.TMP is not in the folder: the texts cannot be shown");
  // Needed before the count is read, and also for the entry calculation below, where size() - 2
  // would wrap around on a shorter file.
  if (index.Bytes.size() < 2) {
    Note("MESSPNT.TMP holds no message count (" + std::to_string(index.Bytes.size()) + " bytes)");
    return;
  }
  const int count = GetWord(index.Bytes.data());
  // The division drops a partial entry at the end: 27 bytes hold (27 - 2) / 8 = 3 entries.
  const auto entriesInFile = static_cast<int>((index.Bytes.size() - 2) / 8);
  Out(Format("%d message%s queued; MESS.TMP holds %zu bytes", count, count == 1 ? "" : "s", texts.Bytes.size()));
  // Kept apart from count: count is what the file claims and goes into the notes, shown is how
  // many entries may be read.
  int shown = count;
  if (count < 0) {
    Note("the message count " + std::to_string(count) + " is negative; the index is damaged");
    shown = 0;
  } else if (count > entriesInFile) {
    Note("the count names " + std::to_string(count) + " messages, but MESSPNT.TMP holds only " +
         std::to_string(entriesInFile) + " entries");
    shown = entriesInFile;
  }
  const auto textBytes = static_cast<int64_t>(texts.Bytes.size());
  for (int k = 1; k <= shown; ++k) {
    // Entries follow the count word, and k starts at 1, so entry 3 begins at byte 2 + 8 * 2 = 18.
    const uint8_t* entry = index.Bytes.data() + 2 + 8 * (k - 1);
    const int recipient = GetWord(entry);
    const int64_t position = GetLong(entry + 2);
    const int length = GetWord(entry + 6);
    Out(kRule);
    Out(Format("Message %d ", k) + RecipientText(run, recipient) +
        Format(", position %lld, %d bytes", static_cast<long long>(position), length));
    // Has to be caught before the text is copied, since a negative length would put the end of the
    // range before its start.
    if (length < 0) {
      Note("negative length: no text");
      continue;
    }
    if (length == 0) {
      Note("empty text");
      continue;
    }
    if (!texts.Present) continue;
    // Positions count from 1. Position 0 or less would place the start of the copy before the
    // first byte.
    if (position < 1) {
      Note("the position lies before the start of MESS.TMP: no text");
      continue;
    }
    // A position equal to textBytes is still valid and names the last byte.
    if (position > textBytes) {
      Note("the text lies past the end of MESS.TMP (" + std::to_string(textBytes) + " bytes)");
      continue;
    }
    // Limits the text to what the file holds: position 95 with length 20 in a file of 100 bytes
    // leaves 100 - 95 + 1 = 6 bytes. After the checks above, at least 1 byte remains.
    const int64_t available = std::min<int64_t>(length, textBytes - position + 1);
    const std::vector<uint8_t> stored(texts.Bytes.begin() + (position - 1),
                                      texts.Bytes.begin() + (position - 1 + available));
    // The stored bytes are decoded first, then split into lines, and only then drawn as glyphs;
    // drawing earlier would turn line ends that are control codes into visible characters.
    for (const std::string& line : MessageLines(DecodeMessageText(stored))) Out("  " + Shown(line));
    if (available < length)
      Note("the text runs past the end of MESS.TMP: only " + std::to_string(available) + " of " +
           std::to_string(length) + " bytes are there");
  }
  if (shown > 0) Out(kRule);
  // A negative count was already reported as damage and is left out here. With a count of 3 and 5
  // entries in the file, 2 are mentioned.
  if (count >= 0 && entriesInFile > count)
    Note(std::to_string(entriesInFile - count) + " more entries lie past the count; the host does not read them");
}

// --- command line ----------------------------------------------------------------------

constexpr const char* kWhats[] = {"planets", "ships", "bases", "minefields", "config", "messages"};

constexpr const char* kUsage =
    "usage: oxdump FOLDER [WHAT...]\n"
    "       oxdump --help | --version\n"
    "Prints the files of a game folder in readable form; changes nothing.\n"
    "  WHAT: planets ships bases minefields config messages all (default: messages)\n"
    "  messages: the host's queue (MESSPNT.TMP, MESS.TMP) decoded message by message\n"
    "Exit status: 0 done, 1 the folder or a file could not be read, 2 bad usage.\n";

int Run(int argc, char** argv) {
  // Comes first so that help and version are answered without a folder and without touching the
  // file layer.
  if (AnswerHelpOrVersion(argc, argv, "oxdump", kUsage)) return kToolDone;
  if (argc < 2) return ToolUsageError("oxdump", "FOLDER is missing", kUsage);
  if (argv[1][0] == '-') return ToolUsageError("oxdump", std::string("unknown option ") + argv[1], kUsage);
  const std::string typed = argv[1];
  std::string folder = typed;
  // The folder name must end in a separator before file names are joined to it; either kind of
  // slash counts as one. The name as typed is kept apart for the lookup and the error message.
  if (folder.back() != '/' && folder.back() != '\\') folder += '\\';
  RunState run;
  run.GameFolder = folder;
  const int found = OpenGameFolder(run.Files, run.GameFolder, typed);
  if (!GameFolderExists(run.Files, found)) {
    std::fprintf(stderr, "oxdump: %s: no such folder\n", typed.c_str());
    return 1;
  }
  std::vector<std::string> wanted;
  for (int i = 2; i < argc; ++i) {
    const std::string what = argv[i];
    // Every word is checked before the first section is printed, so a misspelt one gives only the
    // usage error and no partial dump.
    const bool known = what == "all" || std::find(std::begin(kWhats), std::end(kWhats), what) != std::end(kWhats);
    if (!known) {
      return ToolUsageError("oxdump", "unknown what: " + what, kUsage);
    }
    // Expands in place and may repeat words given separately; the loop over done removes the
    // repeats.
    if (what == "all")
      wanted.insert(wanted.end(), std::begin(kWhats), std::end(kWhats));
    else
      wanted.push_back(what);
  }
  if (wanted.empty()) wanted.push_back("messages");
  std::string native = GameFolderNative(run.Files, found);
  // An empty native name is shown as the current folder: "./" loses its slash in the next step and
  // prints as ".". The size test there keeps a plain "/" whole.
  if (native.empty()) native = "./";
  if (native.size() > 1 && native.back() == '/') native.pop_back();
  Out("Game folder: " + Shown(native));
  std::vector<std::string> done;
  for (const std::string& what : wanted) {
    // The first mention decides the place: "ships all" prints ships, then planets, bases and the
    // rest, without ships again.
    if (std::find(done.begin(), done.end(), what) != done.end()) continue;
    done.push_back(what);
    // The final else stands for messages, so a word added to kWhats needs its own branch here or
    // it would print the message queue.
    if (what == "planets")
      DumpPlanets(run);
    else if (what == "ships")
      DumpShips(run);
    else if (what == "bases")
      DumpBases(run);
    else if (what == "minefields")
      DumpMinefields(run);
    else if (what == "config")
      DumpConfig(run);
    else
      DumpMessages(run);
  }
  // Two spellings of one file: which was shown.
  if (!run.Files.Notices.empty()) Out("");
  // Printed last because the file lookups made by the sections above can still add notices.
  for (const std::string& notice : run.Files.Notices) Note(Shown(notice));
  return 0;
}

}  // namespace
}  // namespace ox

int main(int argc, char** argv) {
  try {
    return ox::Run(argc, argv);
  } catch (const ox::Fault& f) {
    // Standard output may be buffered while standard error is not; flushing puts the sections
    // already printed ahead of the error message when both go to the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "oxdump: %s (error %d)\n", f.what(), f.Code);
    return 1;
  }
}
