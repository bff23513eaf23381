#include "lib/game_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/host.h"
#include "core/records.h"
#include "core/run_state.h"
#include "platform/binfile.h"
#include "platform/clock.h"
#include "platform/fault.h"
#include "platform/game_files.h"

namespace ox {
namespace {

struct Dice {
  RandomSource Source;
  int Roll(int lo, int hi) {  // lo..hi inclusive
    return lo + static_cast<int>(NextUniform(Source) * (hi - lo + 1));
  }
};

std::string Folder(const std::string& folder) {
  std::string f = folder;
  if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
  return f;
}

// Each file is written whole through the game-file layer: a new file gets its upper-case
// name, one that is there already (a game written again) keeps its spelling.
void WriteWhole(GameFiles& files, const std::string& path, const std::vector<uint8_t>& bytes) {
  ReplaceGameFile(files, FindGameFile(files, path), bytes);
}

constexpr const char* kRaceLong[11] = {"The Solar Federation",       "The Lizard Alliance",
                                       "The Empire of the Birds",    "The Fascist Empire",
                                       "The Privateer Bands",        "The Cyborg",
                                       "The Crystal Confederation",  "The Evil Empire",
                                       "The Robotic Imperium",       "The Rebel Confederation",
                                       "The Missing Colonies of Man"};
constexpr const char* kRaceShort[11] = {"The Feds",       "The Lizards", "The Bird Men",    "The Fascists",
                                        "The Privateers", "The Cyborg",  "The Crystalline", "The Evil Empire",
                                        "The Robots",     "The Rebels",  "The Colonies"};
constexpr const char* kRaceAdjective[11] = {"Fed",         "Lizard", "Bird Man", "Fascist", "Privateer", "Cyborg",
                                            "Crystalline", "Empire", "Robotic",  "Rebel",   "Colonial"};
constexpr const char* kSyllables[16] = {"Ar", "Bel", "Cor", "Dra", "Eph", "Fal", "Gor", "Hel",
                                        "Ix", "Jun", "Kal", "Lor", "Mar", "Nex", "Or",  "Pra"};

std::string PlanetNameOf(int n) {
  std::string s = std::string(kSyllables[n % 16]) + kSyllables[(n / 16) % 16];
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s + " " + std::to_string(n);
}

char RaceDigit(int race) { return race <= 9 ? static_cast<char>('0' + race) : static_cast<char>('A' + race - 10); }

std::string Fixed(const std::string& s, size_t width) {
  std::string out = s.substr(0, width);
  out.resize(width, ' ');
  return out;
}

// The host's configuration, HCONFIG.HST: 340 bytes of settings, each at a typical value
// inside the range the host accepts. Most settings are 16-bit words, the per-race ones a
// word for each of twelve slots; the meteors' ore ranges (two groups of eight) and the
// planetary income limit are 32-bit numbers. Every value the add-on reads is here.
struct HostSetting {
  int Offset;  // byte offset in the file
  int Width;   // 2 or 4 bytes
  int Count;   // consecutive values of that width
  int32_t Value;
};
constexpr int kHostConfigFileBytes = 340;
constexpr int kMinefieldSwitch = 4;
// clang-format off
constexpr HostSetting kHostSettings[] = {
    {0,   2, 1,  75},     // recycle rate, percent of a scrapped part's minerals
    {2,   2, 1,  2},      // random meteor rate
    {4,   2, 1,  1},      // minefields allowed (set from the game below)
    {6,   2, 1,  1},      // alchemy ships allowed
    {8,   2, 1,  1},      // old messages deleted
    {10,  2, 1,  0},      // passwords disabled
    {12,  2, 12, 1},      // ground attack kill factor, per race
    {36,  2, 12, 1},      // ground defense factor, per race
    {60,  2, 12, 0},      // free fighters per starbase, per race
    {84,  2, 12, 100},    // mining rate, percent, per race
    {108, 2, 12, 100},    // colonist tax rate, percent, per race
    {132, 2, 1,  1},      // race 10 builds fighters in space
    {134, 2, 1,  1},      // race 11 builds fighters in space
    {136, 2, 1,  1},      // race 9 builds fighters in space
    {138, 2, 1,  1},      // cloak failure rate
    {140, 2, 1,  0},      // cloaked ships can be robbed
    {142, 2, 1,  300},    // scan range
    {144, 2, 1,  200},    // dark sense range
    {146, 2, 1,  1},      // happy starbase planets (the ship-mission happiness bonus)
    {148, 2, 1,  1},      // rebel ground attack
    {150, 2, 1,  1},      // super refit
    {152, 2, 1,  1},      // web mines allowed
    {154, 2, 1,  5},      // cloak fuel burn
    {156, 2, 1,  200},    // long scan range
    {158, 2, 1,  1},      // new natives
    {160, 2, 1,  1},      // planets attack ships
    {162, 2, 1,  100},    // assimilation rate, percent
    {164, 2, 1,  5},      // web mine decay, percent
    {166, 2, 1,  5},      // mine decay, percent
    {168, 2, 1,  150},    // largest minefield radius
    {170, 2, 1,  5},      // fuel decay, percent
    {172, 2, 1,  1},      // structure decay
    {174, 2, 1,  1},      // colonists eat supplies
    {176, 2, 1,  1},      // movement without fuel
    {178, 2, 1,  1},      // mine hit odds, percent
    {180, 2, 1,  5},      // web mine hit odds, percent
    {182, 2, 1,  200},    // minefield scan range
    {184, 2, 1,  1},      // mines destroy mines
    {186, 2, 1,  0},      // engine shield bonus
    {188, 2, 1,  0},      // engine shield bonus rate
    {190, 2, 1,  20},     // mine units swept per fighter
    {192, 2, 1,  1},      // fighters sweep web mines
    {194, 2, 1,  4},      // mine units swept per beam, per beam type squared
    {196, 2, 1,  3},      // web mine units swept the same way
    {198, 2, 1,  5},      // happiness bonus per starbase
    {200, 2, 1,  1},      // robbery failure rate
    {202, 2, 1,  0},      // planets attack race 10
    {204, 2, 1,  0},      // planets attack race 4
    {206, 2, 1,  5},      // beam sweep range, normal mines
    {208, 2, 1,  3},      // beam sweep range, web mines
    {210, 2, 1,  1},      // science missions
    {212, 2, 1,  5},      // mine hit odds of cloaked ships, tenths of a percent
    {214, 2, 1,  1},      // damage that makes a cloak fail
    {216, 2, 1,  1},      // race 1 combat bonus
    {218, 2, 1,  0},      // meteor shower odds, percent
    {220, 4, 4,  10},     // meteor shower ore, least of each mineral
    {236, 4, 4,  200},    // meteor shower ore, most of each mineral
    {252, 2, 1,  2},      // large meteors per turn
    {254, 4, 4,  100},    // large meteor ore, least of each mineral
    {270, 4, 4,  10000},  // large meteor ore, most of each mineral
    {286, 2, 1,  1},      // meteor messages
    {288, 2, 1,  0},      // towing with one engine
    {290, 2, 1,  1},      // hyperwarp hulls
    {292, 2, 1,  10},     // climate death rate, percent
    {294, 2, 1,  1},      // gravity wells
    {296, 2, 1,  1},      // race 7 prefers hot planets
    {298, 2, 1,  0},      // mines destroy web mines
    {300, 2, 1,  1},      // climate limits population
    {302, 4, 1,  5000},   // most megacredits a planet earns per turn
    {306, 2, 1,  0},      // ion storm activity
    {308, 2, 1,  1},      // chunnel hulls
    {310, 2, 1,  1},      // super spy deluxe
    {312, 2, 1,  1},      // ion storms hide mines
    {314, 2, 1,  1},      // glory device hulls
    {316, 2, 1,  1},      // anti-cloak hull
    {318, 2, 1,  1},      // gambling hull
    {320, 2, 1,  1},      // cloaked ships attack
    {322, 2, 1,  1},      // ship cloning
    {324, 2, 1,  1},      // boarding parties
    {326, 2, 1,  1},      // imperial assault hull
    {328, 2, 1,  2},      // ram scoop fuel per light year
    {330, 2, 1,  1},      // advanced refinery hull
    {332, 2, 1,  1},      // bioscanner hulls
    {334, 2, 1,  7},      // hull tech below which damage also limits the warp
    {336, 2, 1,  0},      // a host switch, off
    {338, 2, 1,  1},      // a host switch, on
};
// clang-format on

std::vector<uint8_t> HostConfiguration(bool minefieldsAllowed) {
  std::vector<uint8_t> bytes(kHostConfigFileBytes, 0);
  for (const HostSetting& h : kHostSettings)
    for (int i = 0; i < h.Count; ++i) {
      uint8_t* at = bytes.data() + h.Offset + h.Width * i;
      if (h.Width == 4)
        PutLong(at, h.Value);
      else
        PutWord(at, static_cast<int16_t>(h.Value));
    }
  PutWord(bytes.data() + kMinefieldSwitch, minefieldsAllowed ? 1 : 0);
  return bytes;
}

void WriteNames(GameFiles& files, const std::string& dir) {
  std::vector<uint8_t> race(682, ' ');
  for (int p = 0; p < 11; ++p) {
    const std::string l = Fixed(kRaceLong[p], 30), s = Fixed(kRaceShort[p], 20), a = Fixed(kRaceAdjective[p], 12);
    std::copy(l.begin(), l.end(), race.begin() + 30 * p);
    std::copy(s.begin(), s.end(), race.begin() + 330 + 20 * p);
    std::copy(a.begin(), a.end(), race.begin() + 550 + 12 * p);
  }
  WriteWhole(files, dir + "RACE.NM", race);
  std::vector<uint8_t> names;
  for (int n = 1; n <= 500; ++n) {
    const std::string s = Fixed(PlanetNameOf(n), 20);
    names.insert(names.end(), s.begin(), s.end());
  }
  WriteWhole(files, dir + "PLANET.NM", names);
}

void WriteSpecifications(GameFiles& files, const std::string& dir, Dice& d) {
  std::vector<uint8_t> hulls(105 * kHullSpecSize);
  for (int n = 1; n <= 105; ++n) {
    HullSpec h;
    SetFieldText(h.Name, "HULL CLASS " + std::to_string(n));
    h.Picture = static_cast<int16_t>(n);
    h.Tritanium = static_cast<int16_t>(10 + n % 50);
    h.Duranium = static_cast<int16_t>(5 + n % 40);
    h.Molybdenum = static_cast<int16_t>(3 + n % 30);
    h.FuelTank = static_cast<int16_t>(100 + 10 * (n % 40));
    h.Crew = static_cast<int16_t>(10 + 5 * (n % 60));
    h.Engines = static_cast<int16_t>(1 + n % 4);
    h.Mass = static_cast<int16_t>(30 + 7 * (n % 50));
    h.TechLevel = static_cast<int16_t>(1 + n % 10);
    h.Cargo = static_cast<int16_t>(20 + 15 * (n % 30));
    h.FighterBays = static_cast<int16_t>(n % 7 == 0 ? 2 + n % 9 : 0);
    h.MaxLaunchers = static_cast<int16_t>(n % 7 == 0 ? 0 : n % 8);
    h.MaxBeams = static_cast<int16_t>(1 + n % 10);
    h.Megacredits = static_cast<int16_t>(50 + 9 * (n % 80));
    EncodeHullSpec(h, hulls.data() + (n - 1) * kHullSpecSize);
  }
  WriteWhole(files, dir + "HULLSPEC.DAT", hulls);
  std::vector<uint8_t> engines(9 * kEngineSpecSize);
  for (int n = 1; n <= 9; ++n) {
    EngineSpec e;
    SetFieldText(e.Name, "STARDRIVE " + std::to_string(n));
    e.Megacredits = static_cast<int16_t>(n * n * 5);
    e.Tritanium = static_cast<int16_t>(n * 3);
    e.Duranium = static_cast<int16_t>(n * 2);
    e.Molybdenum = static_cast<int16_t>(n * 4);
    e.TechLevel = static_cast<int16_t>(std::min(n + 1, 10));
    for (int w = 1; w <= 9; ++w) e.FuelUse[w - 1] = 100 * w * w * (10 - n) / 9 + w;
    EncodeEngineSpec(e, engines.data() + (n - 1) * kEngineSpecSize);
  }
  WriteWhole(files, dir + "ENGSPEC.DAT", engines);
  std::vector<uint8_t> beams(10 * kBeamSpecSize);
  for (int n = 1; n <= 10; ++n) {
    BeamSpec b;
    SetFieldText(b.Name, "BEAM MARK " + std::to_string(n));
    b.Megacredits = static_cast<int16_t>(n * 10);
    b.Tritanium = static_cast<int16_t>(n);
    b.Duranium = static_cast<int16_t>(n / 2 + 1);
    b.Molybdenum = static_cast<int16_t>(n * 2);
    b.Mass = static_cast<int16_t>(1 + n / 2);
    b.TechLevel = static_cast<int16_t>(n);
    b.KillPower = static_cast<int16_t>(n * 5);
    b.DamagePower = static_cast<int16_t>(n * 4 + d.Roll(0, 3));
    EncodeBeamSpec(b, beams.data() + (n - 1) * kBeamSpecSize);
  }
  WriteWhole(files, dir + "BEAMSPEC.DAT", beams);
  std::vector<uint8_t> torps(10 * kTorpSpecSize);
  for (int n = 1; n <= 10; ++n) {
    TorpSpec t;
    SetFieldText(t.Name, "TORPEDO MARK " + std::to_string(n));
    t.TorpedoCost = static_cast<int16_t>(n * 3);
    t.LauncherCost = static_cast<int16_t>(n * 12);
    t.Tritanium = static_cast<int16_t>(n);
    t.Duranium = static_cast<int16_t>(n);
    t.Molybdenum = static_cast<int16_t>(n * 2);
    t.Mass = static_cast<int16_t>(2 + n / 3);
    t.TechLevel = static_cast<int16_t>(n);
    t.KillPower = static_cast<int16_t>(n * 6);
    t.DamagePower = static_cast<int16_t>(n * 8);
    EncodeTorpSpec(t, torps.data() + (n - 1) * kTorpSpecSize);
  }
  WriteWhole(files, dir + "TORPSPEC.DAT", torps);
  std::vector<uint8_t> truehull(11 * kTrueHullRowSize);
  for (int p = 1; p <= 11; ++p) {
    TrueHullRow row;
    for (int s = 1; s <= 20; ++s)
      row.HullType[s - 1] = static_cast<int16_t>(s <= 12 ? ((p - 1) * 9 + s - 1) % 105 + 1 : 0);
    EncodeTrueHull(row, truehull.data() + (p - 1) * kTrueHullRowSize);
  }
  WriteWhole(files, dir + "TRUEHULL.DAT", truehull);
}

}  // namespace

std::string PlayerMessageText(int from, int to, const std::vector<std::string>& body) {
  // The header names the sender's race: a message whose race digit is its own
  // recipient is one that a player wrote to himself.
  std::string t = "(-r";
  t += RaceDigit(from);
  t += "000)<<< Sub Space Message >>>\r";
  t += "FROM: " + Fixed(kRaceLong[(from - 1) % 11], 30) + "\r";
  t += "  TO: " + Fixed(kRaceLong[(to - 1) % 11], 30) + "\r";
  for (const auto& line : body) t += line + "\r";
  return t;
}

namespace {

void AppendQueue(GameFiles& files, const std::string& dir, const std::vector<QueuedMessage>& messages) {
  const GameFileId index = FindGameFile(files, dir + "MESSPNT.TMP");
  const GameFileId texts = FindGameFile(files, dir + "MESS.TMP");
  const int before = ReadGameWord(files, index, 0);
  const int64_t textsBefore = std::max<int64_t>(GameFileLength(files, texts), 0);
  // The new entries and texts, each file then written once.
  std::vector<uint8_t> entries, encoded;
  int count = before;
  for (const auto& m : messages) {
    ++count;
    uint8_t entry[8];
    PutWord(entry, m.Recipient);
    PutLong(entry + 2, static_cast<int32_t>(textsBefore + static_cast<int64_t>(encoded.size()) + 1));
    PutWord(entry + 6, CheckedWord(static_cast<long long>(m.Text.size())));
    entries.insert(entries.end(), entry, entry + 8);
    for (unsigned char c : m.Text) encoded.push_back(static_cast<uint8_t>(c + 13 > 254 ? ' ' + 13 : c + 13));
  }
  // Both files exist afterwards, as the host leaves them (an empty queue too).
  WriteGameBytes(files, texts, textsBefore, encoded.data(), encoded.size());
  WriteGameBytes(files, index, 2 + 8LL * before, entries.data(), entries.size());
  WriteGameWord(files, index, 0, CheckedWord(count));
}

}  // namespace

void AppendQueueMessages(const std::string& folder, const std::vector<QueuedMessage>& messages) {
  GameFiles files;
  AppendQueue(files, Folder(folder), messages);
}

std::vector<QueuedMessage> ReadQueueMessages(const std::string& folder) {
  const std::string dir = Folder(folder);
  GameFiles files;
  std::vector<QueuedMessage> out;
  const GameFileId index = FindGameFile(files, dir + "MESSPNT.TMP");
  if (!GameFileExists(files, index)) return out;
  const std::vector<uint8_t> entries = GameFileBytes(files, index);
  const std::vector<uint8_t> texts = GameFileBytes(files, FindGameFile(files, dir + "MESS.TMP"));
  // Past the end of a file: zeros.
  auto at = [](const std::vector<uint8_t>& bytes, int64_t offset) -> uint8_t {
    return offset >= 0 && offset < static_cast<int64_t>(bytes.size()) ? bytes[static_cast<size_t>(offset)] : 0;
  };
  uint8_t head[2] = {at(entries, 0), at(entries, 1)};
  const int count = GetWord(head);
  for (int k = 1; k <= count; ++k) {
    uint8_t entry[8];
    for (int i = 0; i < 8; ++i) entry[i] = at(entries, 2 + 8LL * (k - 1) + i);
    QueuedMessage m;
    m.Recipient = GetWord(entry);
    const int32_t pos = GetLong(entry + 2);
    const int16_t len = GetWord(entry + 6);
    if (pos >= 1 && len > 0) {
      for (int64_t i = 0; i < len; ++i) {
        const uint8_t b = at(texts, pos - 1 + i);
        m.Text += static_cast<char>(b >= 14 ? b - 13 : b);
      }
    }
    out.push_back(m);
  }
  return out;
}

void WriteGameFolder(const std::string& folder, const GameSpec& game) {
  // The folder is made as the user named it; new files in it get their upper-case names,
  // files there already keep theirs (the game-file layer finds them in any case).
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string dir = Folder(folder);
  GameFiles files;
  Dice d{RandomSourceFromSeed(game.Seed)};
  const int planets = std::clamp(game.Planets, 0, 500);
  const int slots = game.ShipSlots > 500 ? 999 : 500;
  const int ships = std::clamp(game.Ships, 0, slots);
  const int fields = std::clamp(game.Minefields, 0, 500);
  std::vector<int> players = game.ActivePlayers;
  if (players.empty()) players = {1};
  auto ownerOf = [&](int i) { return players[static_cast<size_t>(i) % players.size()]; };

  // HOST.LOG head of the chosen host, and the time stamp of the turn.
  WriteGameTextLines(files, FindGameFile(files, dir + "HOST.LOG"), SampleHostLogHead(game.HostKind, game.HostVersion));
  {
    std::vector<uint8_t> next(20, 0);
    const std::string stamp = "12-23-202621:05:11";
    std::copy(stamp.begin(), stamp.end(), next.begin());
    PutWord(next.data() + 18, static_cast<int16_t>(game.Turn));
    WriteWhole(files, dir + "NEXTTURN.HST", next);
  }

  // GEN.HST: the active players and the turn number.
  {
    std::vector<uint8_t> gen(500, 0);
    const std::string stamp = "12-23-202621:05:11";
    std::copy(stamp.begin(), stamp.end(), gen.begin());
    for (int p : players)
      if (p >= 1 && p <= 11) PutWord(gen.data() + 46 + 2 * (p - 1), 1);
    PutWord(gen.data() + 448, static_cast<int16_t>(game.Turn));
    WriteWhole(files, dir + "GEN.HST", gen);
  }

  // HCONFIG.HST: the host's configuration at typical settings.
  WriteWhole(files, dir + "HCONFIG.HST", HostConfiguration(game.MinefieldsAllowed));

  // GREY.HST: alliance words at 1822; players 1 and 2 are allied.
  {
    std::vector<uint8_t> grey(1822 + 22 + 16, 0);
    for (size_t i = 0; i < 1822; ++i) grey[i] = static_cast<uint8_t>(d.Roll(0, 255));
    PutWord(grey.data() + 1822, 0x0002);
    PutWord(grey.data() + 1824, 0x0001);
    WriteWhole(files, dir + "GREY.HST", grey);
  }
  if (game.HostKind == 2) {
    std::vector<uint8_t> friday(22, 0);
    for (int p = 1; p <= 11; ++p) PutWord(friday.data() + 2 * (p - 1), static_cast<int16_t>(12 - p));
    WriteWhole(files, dir + "FRIDAY.HST", friday);
  }

  // Planets and their positions; the first planets belong to the players in turn.
  std::vector<uint8_t> xy(500 * kPlanetPositionSize, 0);
  std::vector<uint8_t> pdata(2 + 500 * kPlanetRecordSize, 0);
  std::vector<uint8_t> bdata(2 + 500 * kBaseRecordSize, 0);
  PutWord(pdata.data(), static_cast<int16_t>(planets));
  PutWord(bdata.data(), static_cast<int16_t>(planets));
  std::vector<PlanetPosition> where(501);
  const int owned = static_cast<int>(players.size()) * 4;
  for (int n = 1; n <= planets; ++n) {
    PlanetPosition pos;
    pos.X = static_cast<int16_t>(1000 + d.Roll(0, 2000));
    pos.Y = static_cast<int16_t>(1000 + d.Roll(0, 2000));
    pos.Third = static_cast<int16_t>(d.Roll(0, 9));
    where[n] = pos;
    EncodePlanetPosition(pos, xy.data() + (n - 1) * kPlanetPositionSize);
    PlanetRecord p;
    p.Owner = static_cast<int16_t>(n <= owned ? ownerOf(n - 1) : 0);
    p.PlanetId = static_cast<int16_t>(n);
    SetFieldText(p.FriendlyCode, std::string(1, static_cast<char>('a' + n % 26)) + std::to_string(n % 90 + 10));
    p.Mines = static_cast<int16_t>(p.Owner ? d.Roll(5, 200) : 0);
    p.Factories = static_cast<int16_t>(p.Owner ? d.Roll(5, 250) : 0);
    p.DefensePosts = static_cast<int16_t>(p.Owner ? d.Roll(0, 150) : 0);
    p.MinedNeutronium = d.Roll(0, 900);
    p.MinedTritanium = d.Roll(0, 900);
    p.MinedDuranium = d.Roll(0, 900);
    p.MinedMolybdenum = d.Roll(0, 900);
    // A few planets carry the negative counts that the add-on repairs.
    if (n % 97 == 5) p.MinedTritanium = -d.Roll(1, 50);
    if (n % 89 == 7) p.MinedNeutronium = -d.Roll(1, 50);
    p.Colonists = p.Owner ? d.Roll(10, 9000) : 0;
    p.Supplies = p.Owner ? d.Roll(0, 800) : 0;
    p.Megacredits = p.Owner ? d.Roll(0, 5000) : 0;
    p.GroundNeutronium = d.Roll(0, 5000);
    p.GroundTritanium = d.Roll(0, 5000);
    p.GroundDuranium = d.Roll(0, 5000);
    p.GroundMolybdenum = d.Roll(0, 5000);
    p.DensityNeutronium = static_cast<int16_t>(d.Roll(10, 95));
    p.DensityTritanium = static_cast<int16_t>(d.Roll(10, 95));
    p.DensityDuranium = static_cast<int16_t>(d.Roll(10, 95));
    p.DensityMolybdenum = static_cast<int16_t>(d.Roll(10, 95));
    p.ColonistTax = static_cast<int16_t>(p.Owner ? d.Roll(0, 15) : 0);
    p.NativeTax = static_cast<int16_t>(d.Roll(0, 10));
    p.ColonistHappiness = static_cast<int16_t>(d.Roll(60, 100));
    p.NativeHappiness = static_cast<int16_t>(d.Roll(50, 100));
    p.NativeGovernment = static_cast<int16_t>(d.Roll(0, 9));
    p.NativeClans = n % 3 == 0 ? d.Roll(100, 60000) : 0;
    p.NativeRace = static_cast<int16_t>(p.NativeClans ? d.Roll(1, 9) : 0);
    p.Temperature = static_cast<int16_t>(d.Roll(0, 100));
    EncodePlanet(p, pdata.data() + 2 + (n - 1) * kPlanetRecordSize);
  }
  // Starbases on the first planets of each player.
  int bases = 0;
  for (int n = 1; n <= std::min(owned, planets) && bases < game.BasesPerPlayer * static_cast<int>(players.size());
       ++n) {
    BaseRecord b;
    b.BaseId = static_cast<int16_t>(n);
    b.Owner = static_cast<int16_t>(ownerOf(n - 1));
    b.DefensePosts = static_cast<int16_t>(d.Roll(0, 200));
    b.Damage = static_cast<int16_t>(n % 3 == 0 ? d.Roll(1, 60) : 0);
    b.EngineTech = static_cast<int16_t>(d.Roll(1, 10));
    b.HullTech = static_cast<int16_t>(d.Roll(1, 10));
    b.BeamTech = static_cast<int16_t>(d.Roll(1, 10));
    b.TorpedoTech = static_cast<int16_t>(d.Roll(1, 10));
    for (auto& e : b.Engines) e = static_cast<int16_t>(d.Roll(0, 3));
    for (int s = 0; s < 12; ++s) b.Hulls[s] = static_cast<int16_t>(d.Roll(0, 2));
    for (auto& e : b.Beams) e = static_cast<int16_t>(d.Roll(0, 4));
    for (auto& e : b.Launchers) e = static_cast<int16_t>(d.Roll(0, 3));
    for (auto& e : b.Torpedoes) e = static_cast<int16_t>(d.Roll(0, 20));
    b.Fighters = static_cast<int16_t>(d.Roll(0, 40));
    if (n % 3 == 0) {
      b.BuildHullSlot = static_cast<int16_t>(d.Roll(1, 12));
      b.BuildEngineType = static_cast<int16_t>(d.Roll(1, 9));
      b.BuildBeamType = static_cast<int16_t>(d.Roll(1, 10));
      b.BuildBeamCount = static_cast<int16_t>(d.Roll(0, 6));
      b.BuildTorpedoType = static_cast<int16_t>(d.Roll(1, 10));
      b.BuildLauncherCount = static_cast<int16_t>(d.Roll(0, 4));
    }
    EncodeBase(b, bdata.data() + 2 + (n - 1) * kBaseRecordSize);
    ++bases;
  }
  WriteWhole(files, dir + "XYPLAN.HST", xy);
  WriteWhole(files, dir + "PDATA.HST", pdata);
  WriteWhole(files, dir + "BDATA.HST", bdata);

  // Ships: the occupied slots spread over the players; some sit at their planets.
  std::vector<uint8_t> ship(2 + static_cast<size_t>(slots) * kShipRecordSize, 0);
  std::vector<uint8_t> shipxy(static_cast<size_t>(slots) * 8, 0);
  PutWord(ship.data(), static_cast<int16_t>(ships));
  for (int n = 1; n <= slots; ++n) {
    ShipRecord s;
    s.ShipId = static_cast<int16_t>(n);
    if (n <= ships) {
      s.Owner = static_cast<int16_t>(ownerOf(n - 1));
      const char* codes[] = {"FF3", "EE1", "ff3", "abc", "123", "FF ", "xyz", "MDA"};
      SetFieldText(s.FriendlyCode, codes[n % 8]);
      s.Warp = static_cast<int16_t>(d.Roll(0, 9));
      if (planets > 0 && n % 2 == 0) {
        const int at = (n - 1) % std::min(std::max(owned, 1), planets) + 1;
        s.X = where[at].X;
        s.Y = where[at].Y;
      } else {
        s.X = static_cast<int16_t>(1000 + d.Roll(0, 2000));
        s.Y = static_cast<int16_t>(1000 + d.Roll(0, 2000));
      }
      s.EngineType = static_cast<int16_t>(d.Roll(1, 9));
      s.HullType = static_cast<int16_t>(((s.Owner - 1) * 9 + d.Roll(0, 11)) % 105 + 1);
      s.BeamType = static_cast<int16_t>(d.Roll(0, 10));
      s.BeamCount = static_cast<int16_t>(s.BeamType ? d.Roll(1, 6) : 0);
      if (n % 5 == 0) {
        s.FighterBays = static_cast<int16_t>(d.Roll(1, 10));
        s.Ammunition = static_cast<int16_t>(d.Roll(0, 60));
      } else {
        s.TorpedoType = static_cast<int16_t>(d.Roll(0, 10));
        s.TorpedoLaunchers = static_cast<int16_t>(s.TorpedoType ? d.Roll(1, 6) : 0);
        s.Ammunition = static_cast<int16_t>(s.TorpedoType ? d.Roll(0, 40) : 0);
      }
      s.Mission = static_cast<int16_t>(d.Roll(0, 9));
      s.Damage = static_cast<int16_t>(n % 6 == 0 ? d.Roll(1, 80) : 0);
      s.Crew = static_cast<int16_t>(d.Roll(10, 300));
      s.Colonists = static_cast<int16_t>(d.Roll(0, 100));
      SetFieldText(s.Name, "SHIP " + std::to_string(n));
      s.Neutronium = static_cast<int16_t>(d.Roll(0, 300));
      s.Tritanium = static_cast<int16_t>(d.Roll(0, 100));
      s.Duranium = static_cast<int16_t>(d.Roll(0, 100));
      s.Molybdenum = static_cast<int16_t>(d.Roll(0, 100));
      s.Supplies = static_cast<int16_t>(d.Roll(0, 100));
      s.Megacredits = static_cast<int16_t>(d.Roll(0, 1000));
    } else {
      ClearShipRecord(s);
    }
    EncodeShip(s, ship.data() + 2 + static_cast<size_t>(n - 1) * kShipRecordSize);
    uint8_t* p = shipxy.data() + static_cast<size_t>(n - 1) * 8;
    PutWord(p, s.X);
    PutWord(p + 2, s.Y);
    PutWord(p + 4, s.Owner);
    PutWord(p + 6, static_cast<int16_t>(s.Owner ? d.Roll(0, 100) : 0));
  }
  WriteWhole(files, dir + "SHIP.HST", ship);
  WriteWhole(files, dir + "SHIPXY.HST", shipxy);

  // Minefields.
  std::vector<uint8_t> mines(500 * kMinefieldRecordSize, 0);
  for (int n = 1; n <= fields; ++n) {
    MinefieldRecord m;
    m.X = static_cast<int16_t>(1000 + d.Roll(0, 2000));
    m.Y = static_cast<int16_t>(1000 + d.Roll(0, 2000));
    m.Owner = static_cast<int16_t>(ownerOf(n - 1));
    m.Units = d.Roll(100, 40000);
    m.Kind = static_cast<int16_t>(n % 4 == 0 ? 1 : 0);
    EncodeMinefield(m, mines.data() + (n - 1) * kMinefieldRecordSize);
  }
  WriteWhole(files, dir + "MINES.HST", mines);

  WriteNames(files, dir);
  WriteSpecifications(files, dir, d);

  // The message queue of the turn.
  DeleteGameFile(files, FindGameFile(files, dir + "MESSPNT.TMP"));
  DeleteGameFile(files, FindGameFile(files, dir + "MESS.TMP"));
  std::vector<QueuedMessage> queue;
  for (size_t i = 0; i < players.size(); ++i) {
    const int p = players[i];
    const int other = players[(i + 1) % players.size()];
    if (game.PlayerMessages)
      queue.push_back({static_cast<int16_t>(other),
                       PlayerMessageText(p, other, {"Greetings, neighbour.", "Shall we talk about the border?"})});
    if (game.CommandMessages) {
      // Orders to the add-on: a message to one's own race, one order a line.
      const std::vector<std::string> orders = {"RACENAME GET", "CONFIG", "EXTERN SCAN SECTOR " + std::to_string(p),
                                               "ALLIES ADD " + std::to_string(other), "FROBNICATE 12"};
      queue.push_back({static_cast<int16_t>(p), PlayerMessageText(p, p, orders)});
      // A message relayed by the add-on: the command line goes, the rest is the text.
      const std::vector<std::string> relay = {"MESSAGE " + std::to_string(other), "Our fleet salutes you.",
                                              "Meet us at the nebula."};
      queue.push_back({static_cast<int16_t>(p), PlayerMessageText(p, p, relay)});
    }
  }
  AppendQueue(files, dir, queue);
}

}  // namespace ox
