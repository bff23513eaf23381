// oxdump: shows the files of a game folder in readable form.
//   oxdump FOLDER [planets] [ships] [bases] [minefields] [config] [messages] [all]
// Without a what, the message queue is shown: every message as the players will
// receive it. The folder may be given DOS-style (/HOME/GM/GAME finds /home/gm/game).
// Nothing is written: files are read whole, and damaged files are shown as far as
// they can be, with a note where they end or point into nothing.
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
#include "platform/binfile.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "platform/paths.h"

namespace ox {
namespace {

constexpr const char* kRule = "========================================";

// A file of the game folder, read whole (or missing).
struct FolderFile {
  std::string Name;
  bool Present = false;
  std::vector<uint8_t> Bytes;
};

FolderFile LoadFile(const RunState& run, const std::string& name) {
  FolderFile f;
  f.Name = name;
  const std::string path = GamePath(run, name);
  if (FileExists(path)) {
    f.Present = true;
    f.Bytes = ReadWholeFile(path);
  }
  return f;
}

void Out(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
}

void Note(const std::string& text) { Out("  [" + text + "]"); }

// Code page 437 glyphs of the control codes, so that a player's text can never send
// a control sequence to the terminal and every byte stays visible.
constexpr char16_t kControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

void AppendUtf8(std::string& out, char16_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// Code page 437 text for the screen.
std::string Shown(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32)
      AppendUtf8(out, kControlGlyphs[c]);
    else if (c == 127)
      AppendUtf8(out, 0x2302);
    else
      out += Cp437ToUtf8(std::string_view(&ch, 1));
  }
  return out;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

template <size_t N>
std::string FieldShown(const std::array<char, N>& f) {
  return Shown(Trimmed(FieldText(f)));
}

std::string Padded(std::string utf8, size_t width) {
  // Width in characters: count the bytes that start a UTF-8 character.
  size_t chars = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  if (chars < width) utf8.append(width - chars, ' ');
  return utf8;
}

std::string Format(const char* format, auto... values) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, values...);
  return buf;
}

// Race names of RACE.NM in the game folder; empty when the file is not there.
std::string ShortRaceName(RunState& run, int player) {
  if (player < 1 || player > kPlayers || !FileExists(GamePath(run, "RACE.NM"))) return {};
  try {
    return Shown(Trimmed(RaceName(run, player, 2)));
  } catch (const Fault&) {
    return {};
  }
}

std::string PlanetNameShown(RunState& run, int planet) {
  if (!FileExists(GamePath(run, "PLANET.NM"))) return {};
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
  for (int n = 1; n <= last; ++n) {
    const int64_t at = offsetOf(n);
    if (at + size > static_cast<int64_t>(f.Bytes.size())) {
      if (at < static_cast<int64_t>(f.Bytes.size()))
        Note(f.Name + " ends inside record " + std::to_string(n) + " (" + std::to_string(f.Bytes.size()) +
             " bytes); the rest is not shown");
      return;
    }
    const Record rec = decode(f.Bytes.data() + at);
    show(n, rec);
  }
}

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
  const FolderFile positions = LoadFile(run, "XYPLAN.HST");
  Out(" Id  Own    X    Y  Name                  FC   Clans  Mine  Fact   Def   Neu   Tri   Dur   Mol"
      "   Sup    MCs  Natives");
  int shown = 0;
  EachRecord<PlanetRecord>(data, kPlanets, kPlanetRecordSize, PlanetRecordOffset, DecodePlanet,
                           [&](int n, const PlanetRecord& p) {
                             if (p.Owner <= 0) return;
                             ++shown;
                             std::string xy = "    -    -";
                             const int64_t at = PlanetPositionOffset(n);
                             if (at + kPlanetPositionSize <= static_cast<int64_t>(positions.Bytes.size())) {
                               const PlanetPosition pos = DecodePlanetPosition(positions.Bytes.data() + at);
                               xy = Format("%5d%5d", pos.X, pos.Y);
                             }
                             std::string natives = "-";
                             if (p.NativeClans > 0)
                               natives = Format("race %d, %ld clans", p.NativeRace, static_cast<long>(p.NativeClans));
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

std::vector<HullSpec> LoadHulls(const RunState& run) {
  std::vector<HullSpec> hulls;
  // Looked up the way the add-on does: the current folder first, then the game folder.
  const std::string path = SpecFilePath(run, "HULLSPEC.DAT");
  if (!FileExists(path)) return hulls;
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  for (size_t at = 0; at + kHullSpecSize <= bytes.size() && hulls.size() < 105; at += kHullSpecSize)
    hulls.push_back(DecodeHullSpec(bytes.data() + at));
  return hulls;
}

void DumpShips(RunState& run) {
  Section("Ships (SHIP.HST)");
  const FolderFile data = LoadFile(run, "SHIP.HST");
  if (Missing(data)) return;
  const std::vector<HullSpec> hulls = LoadHulls(run);
  Out(" Id  Own    X    Y  Name                  FC  Hull                  Warp Miss     I     T  Dmg  Crew"
      " Clans   Neu   Tri   Dur   Mol   Sup   MCs  Ammunition");
  int shown = 0;
  EachRecord<ShipRecord>(
      data, kShipSlots, kShipRecordSize, ShipRecordOffset, DecodeShip, [&](int n, const ShipRecord& s) {
        if (s.Owner <= 0) return;
        ++shown;
        std::string hull = std::to_string(s.HullType);
        if (s.HullType >= 1 && s.HullType <= static_cast<int>(hulls.size()))
          hull += " " + FieldShown(hulls[static_cast<size_t>(s.HullType - 1)].Name);
        std::string ammunition = "-";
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
  auto total = [](const auto& counts) {
    long sum = 0;
    for (int16_t c : counts) sum += c;
    return sum;
  };
  EachRecord<BaseRecord>(
      data, kPlanets, kBaseRecordSize, BaseRecordOffset, DecodeBase, [&](int n, const BaseRecord& b) {
        if (b.Owner <= 0) return;
        ++shown;
        std::string building = "-";
        if (b.BuildHullSlot > 0)
          building =
              Format("hull slot %d, engine %d, %d beams type %d, %d tubes type %d", b.BuildHullSlot, b.BuildEngineType,
                     b.BuildBeamCount, b.BuildBeamType, b.BuildLauncherCount, b.BuildTorpedoType);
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
                                long radius = 0;
                                while ((radius + 1) * (radius + 1) <= static_cast<long>(m.Units)) ++radius;
                                Out(Format("%3d %4d%5d%5d %10ld %7ld  %s", n, m.Owner, m.X, m.Y,
                                           static_cast<long>(m.Units), radius, m.Kind > 0 ? "web" : "normal"));
                              });
  Note(std::to_string(shown) + " minefields");
}

// --- configuration ---------------------------------------------------------------------

// The fields of ORBITAX.HST in file order: name, byte offset, number of words.
struct ConfigField {
  const char* Name;
  int Offset;
  int Count;
};

constexpr ConfigField kConfigFields[] = {
    // clang-format off
    {"Autodestruct", 8, 1},           {"Decommiss", 10, 1},
    {"BuildFighters", 12, 1},         {"Maintain", 14, 1},
    {"StarfleetSummaryMessage", 16, 1}, {"BaseLayMines", 18, 1},
    {"AlliancesMessage", 20, 1},      {"BuildQueueMessage", 22, 1},
    {"ExtendedMissions", 24, 1},      {"Extern", 26, 1},
    {"MessageRumor", 28, 1},          {"Waypoint", 30, 1},
    {"RemoteShipControl", 32, 1},     {"BasesTransferMoney", 34, 1},
    {"TransferMCsMax", 36, 1},        {"Refit", 38, 1},
    {"Give", 40, 1},                  {"Fix", 42, 1},
    {"AlternativeScore", 44, 1},      {"ExtendedMissionsStartAt", 46, 1},
    {"RefitEngineFee", 48, 11},       {"RefitBeamFee", 70, 11},
    {"RefitTubeFee", 92, 11},         {"FighterTritanium", 114, 8},
    {"FighterDuranium", 130, 8},      {"FighterMolybdenum", 146, 8},
    {"FighterSupplies", 162, 8},      {"FighterMegacredits", 178, 8},
    {"Drill", 194, 1},                {"ExactHyperjump", 196, 1},
    {"Detonate", 198, 1},             {"AutoTax", 200, 1},
    {"BaseScoopMines", 202, 1},       {"BaseSweepMines", 204, 1},
    {"HyperjumpMax", 206, 1},         {"HelpFromNatives", 208, 1},
    {"NativesJoinColonists", 210, 1}, {"MultiMinefields", 212, 1},
    {"ExplorationMaps", 214, 1},      {"RandomScan", 216, 1},
    {"LowScanRange", 218, 1},         {"ShareAllied", 220, 1},
    {"ShareScanned", 222, 1},         {"AntiScan", 224, 11},
    {"Racename", 246, 1},             {"Dump", 248, 1},
    {"BuildTorpedoes", 250, 1},       {"LayMines", 252, 1},
    {"LayMinesIn", 254, 1},           {"ScoopMines", 256, 1},
    {"SweepMines", 258, 1},           {"TransferTorpedoes", 260, 1},
    {"TransferFighters", 262, 1},     {"TransferCredits", 264, 1},
    {"TransferCrew", 266, 1},         {"BeamUpCredits", 268, 1},
    {"BeamUpClans", 270, 1},          {"BeamUpMultiple", 272, 1},
    {"BaseLayMinesIn", 274, 1},       {"Allies", 276, 1},
    {"SingleAllianceGame", 278, 1},   {"AllowDumpWholeBase", 280, 1},
    // clang-format on
};

// The table covers every word of the block once, in order, after the version text.
constexpr bool ConfigTableIsComplete() {
  int next = 8;
  for (const ConfigField& f : kConfigFields) {
    if (f.Offset != next || f.Count < 1) return false;
    next += 2 * f.Count;
  }
  return next == kConfigBytes;
}
static_assert(ConfigTableIsComplete(), "the configuration table must cover the 137 words of ORBITAX.HST");

void DumpConfig(RunState& run) {
  Section("Configuration (ORBITAX.HST)");
  const FolderFile file = LoadFile(run, "ORBITAX.HST");
  if (Missing(file)) return;
  std::vector<uint8_t> bytes = file.Bytes;
  const auto length = static_cast<int64_t>(bytes.size());
  bytes.resize(kConfigBytes, 0);
  ConfigBlock c = DecodeConfig(bytes.data());
  FillMissingFields(c, length);
  Out(Padded("ConfigVersion", 26) + "\"" + Shown(ConfigVersionText(c)) + "\"");
  for (const ConfigField& f : kConfigFields) {
    std::string values;
    for (int k = 0; k < f.Count; ++k) values += Format(f.Count == 1 ? "%d" : "%5d", ConfigWordAt(c, f.Offset + 2 * k));
    std::string line = Padded(f.Name, 26) + values;
    if (f.Count > 1) line = Padded(f.Name, 26) + Padded(Format("(1..%d)", f.Count), 7) + values;
    if (length < f.Offset + 2 * f.Count)
      line += f.Offset >= 194 ? "   [not in the file: the value the add-on fills in]" : "   [not in the file]";
    Out(line);
  }
  if (length != kConfigBytes)
    Note("ORBITAX.HST has " + std::to_string(length) + " bytes; the block has " + std::to_string(kConfigBytes));
}

// --- message queue ---------------------------------------------------------------------

// Lines of a message: split at CR, a LF right after a CR belongs to the line end.
// A line break at the very end of the text starts no further line.
std::vector<std::string> MessageLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  bool open = true;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines.push_back(cur);
      cur.clear();
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      open = false;
    } else {
      cur += text[i];
      open = true;
    }
  }
  if (open) lines.push_back(cur);
  return lines;
}

std::string RecipientText(RunState& run, int recipient) {
  if (recipient == kWithdrawnRecipient) return "withdrawn (recipient 50)";
  if (recipient < 1 || recipient > kPlayers) return "to recipient " + std::to_string(recipient) + " (no player)";
  const std::string race = ShortRaceName(run, recipient);
  return "to player " + std::to_string(recipient) + (race.empty() ? "" : " (" + race + ")");
}

void DumpMessages(RunState& run) {
  Section("Message queue (MESSPNT.TMP, MESS.TMP)");
  const FolderFile index = LoadFile(run, "MESSPNT.TMP");
  const FolderFile texts = LoadFile(run, "MESS.TMP");
  if (!index.Present) {
    Note("MESSPNT.TMP is not in the folder: no messages are queued");
    return;
  }
  if (!texts.Present) Note("MESS.TMP is not in the folder: the texts cannot be shown");
  if (index.Bytes.size() < 2) {
    Note("MESSPNT.TMP holds no message count (" + std::to_string(index.Bytes.size()) + " bytes)");
    return;
  }
  const int count = GetWord(index.Bytes.data());
  const auto entriesInFile = static_cast<int>((index.Bytes.size() - 2) / 8);
  Out(Format("%d message%s queued; MESS.TMP holds %zu bytes", count, count == 1 ? "" : "s", texts.Bytes.size()));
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
    const uint8_t* entry = index.Bytes.data() + 2 + 8 * (k - 1);
    const int recipient = GetWord(entry);
    const int64_t position = GetLong(entry + 2);
    const int length = GetWord(entry + 6);
    Out(kRule);
    Out(Format("Message %d ", k) + RecipientText(run, recipient) +
        Format(", position %lld, %d bytes", static_cast<long long>(position), length));
    if (length < 0) {
      Note("negative length: no text");
      continue;
    }
    if (length == 0) {
      Note("empty text");
      continue;
    }
    if (!texts.Present) continue;
    if (position < 1) {
      Note("the position lies before the start of MESS.TMP: no text");
      continue;
    }
    if (position > textBytes) {
      Note("the text lies past the end of MESS.TMP (" + std::to_string(textBytes) + " bytes)");
      continue;
    }
    const int64_t available = std::min<int64_t>(length, textBytes - position + 1);
    const std::vector<uint8_t> stored(texts.Bytes.begin() + (position - 1),
                                      texts.Bytes.begin() + (position - 1 + available));
    for (const std::string& line : MessageLines(DecodeMessageText(stored))) Out("  " + Shown(line));
    if (available < length)
      Note("the text runs past the end of MESS.TMP: only " + std::to_string(available) + " of " +
           std::to_string(length) + " bytes are there");
  }
  if (shown > 0) Out(kRule);
  if (count >= 0 && entriesInFile > count)
    Note(std::to_string(entriesInFile - count) + " more entries lie past the count; the host does not read them");
}

// --- command line ----------------------------------------------------------------------

constexpr const char* kWhats[] = {"planets", "ships", "bases", "minefields", "config", "messages"};

void Usage() {
  std::fprintf(stderr,
               "usage: oxdump FOLDER [what...]\n"
               "  what: planets ships bases minefields config messages all (default: messages)\n");
}

int Run(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    Usage();
    return 1;
  }
  std::string folder = argv[1];
  if (!IsFolder(folder)) {
    std::fprintf(stderr, "oxdump: %s: no such folder\n", folder.c_str());
    return 1;
  }
  if (folder.back() != '/' && folder.back() != '\\') folder += '\\';
  std::vector<std::string> wanted;
  for (int i = 2; i < argc; ++i) {
    const std::string what = argv[i];
    const bool known = what == "all" || std::find(std::begin(kWhats), std::end(kWhats), what) != std::end(kWhats);
    if (!known) {
      std::fprintf(stderr, "oxdump: unknown what: %s\n", what.c_str());
      Usage();
      return 1;
    }
    if (what == "all")
      wanted.insert(wanted.end(), std::begin(kWhats), std::end(kWhats));
    else
      wanted.push_back(what);
  }
  if (wanted.empty()) wanted.push_back("messages");
  RunState run;
  run.GameFolder = folder;
  Out("Game folder: " + Shown(ResolvePath(folder)));
  std::vector<std::string> done;
  for (const std::string& what : wanted) {
    if (std::find(done.begin(), done.end(), what) != done.end()) continue;
    done.push_back(what);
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
  return 0;
}

}  // namespace
}  // namespace ox

int main(int argc, char** argv) {
  try {
    return ox::Run(argc, argv);
  } catch (const ox::Fault& f) {
    std::fflush(stdout);
    std::fprintf(stderr, "oxdump: %s (error %d)\n", f.what(), f.Code);
    return 1;
  }
}
