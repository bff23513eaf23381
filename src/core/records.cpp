/*
 * Moves fixed-size game records between the host's data files and C++ structs, along with names
 * and alliance words. A read finds the file's id, works out the record's byte offset, fetches the
 * bytes into a stack buffer and runs the record's walk over them with a Decoder; a write runs the
 * same walk with an Encoder before the bytes go out. File ids are kept in run.Known and refer to
 * entries of run.Files, so they hold only as long as those files do. Writes replace whole records,
 * so a caller that means to change one field reads the record first.
 */
#include "core/records.h"

#include <bit>
#include <cstring>

#include "core/run_state.h"
#include "formats/text.h"
#include "platform/binfile.h"
#include "platform/fault.h"

namespace ox {
namespace {

// ---------------------------------------------------------------------------
// Record layouts. Each record type has one walk that names its fields in on-disk
// order, each with its byte offset. The same walk decodes (Decoder), encodes
// (Encoder) and, at compile time, proves the layout (LayoutCheck): every field
// starts where the previous one ended and the last one ends at the record's size,
// so no byte of the host's record is skipped or read twice.
// ---------------------------------------------------------------------------

struct LayoutCheck {
  // Where the next field has to start: the sum of the widths seen so far.
  int At = 0;
  bool Ok = true;
  constexpr void Field(int offset, int width) {
    // Ok never turns true again after one wrong offset. In WalkPlanet the three-byte code at 4
    // brings At to 7, so the next field must say 7; 6 would be an overlap and 8 a gap.
    Ok = Ok && offset == At;
    At += width;
  }
  // The width follows from the method called, not from the field's own type. A 32-bit field walked
  // with Word is turned down by Decoder instead, whose non-const int16_t& cannot bind to it.
  constexpr void Word(int offset, const int16_t&) { Field(offset, 2); }
  constexpr void Long(int offset, const int32_t&) { Field(offset, 4); }
  // N is deduced from the record's array, so changing an array's length in the header shifts every
  // later offset and the build stops until the walk agrees.
  template <size_t N>
  constexpr void Chars(int offset, const std::array<char, N>&) {
    Field(offset, static_cast<int>(N));
  }
  template <size_t N>
  constexpr void Words(int offset, const std::array<int16_t, N>&) {
    Field(offset, static_cast<int>(2 * N));
  }
  template <size_t N>
  constexpr void Longs(int offset, const std::array<int32_t, N>&) {
    Field(offset, static_cast<int>(4 * N));
  }
};

// On a little-endian machine a run of characters or words lies in memory as it lies in
// the file: it moves in one copy. Elsewhere each word is put together from its bytes.
constexpr bool kFileOrder = std::endian::native == std::endian::little;

// Fills the fields of a record from the bytes at B. The pointer is borrowed and no length is
// checked, so the buffer must hold the record's full size and outlive the walk.
struct Decoder {
  const uint8_t* B;
  void Word(int offset, int16_t& f) const { f = GetWord(B + offset); }
  void Long(int offset, int32_t& f) const { f = GetLong(B + offset); }
  template <size_t N>
  void Chars(int offset, std::array<char, N>& f) const {
    std::memcpy(f.data(), B + offset, N);
  }
  template <size_t N>
  void Words(int offset, std::array<int16_t, N>& f) const {
    // Copying bytes also copes with arrays at odd offsets, such as the one at byte 75 of a ship,
    // where reading through an int16_t pointer would be misaligned.
    if constexpr (kFileOrder)
      std::memcpy(f.data(), B + offset, 2 * N);
    else
      for (size_t i = 0; i < N; ++i) f[i] = GetWord(B + offset + 2 * i);
  }
  template <size_t N>
  void Longs(int offset, std::array<int32_t, N>& f) const {
    if constexpr (kFileOrder)
      std::memcpy(f.data(), B + offset, 4 * N);
    else
      for (size_t i = 0; i < N; ++i) f[i] = GetLong(B + offset + 4 * i);
  }
};

// The mirror of Decoder: the same offsets, with the fields as source. As the layout proofs leave
// no gaps, a full walk sets each byte of the output buffer and nothing it held before shows
// through.
struct Encoder {
  uint8_t* B;
  void Word(int offset, const int16_t& f) const { PutWord(B + offset, f); }
  void Long(int offset, const int32_t& f) const { PutLong(B + offset, f); }
  template <size_t N>
  void Chars(int offset, const std::array<char, N>& f) const {
    std::memcpy(B + offset, f.data(), N);
  }
  template <size_t N>
  void Words(int offset, const std::array<int16_t, N>& f) const {
    if constexpr (kFileOrder)
      std::memcpy(B + offset, f.data(), 2 * N);
    else
      for (size_t i = 0; i < N; ++i) PutWord(B + offset + 2 * i, f[i]);
  }
  template <size_t N>
  void Longs(int offset, const std::array<int32_t, N>& f) const {
    if constexpr (kFileOrder)
      std::memcpy(B + offset, f.data(), 4 * N);
    else
      for (size_t i = 0; i < N; ++i) PutLong(B + offset + 4 * i, f[i]);
  }
};

// Io and R are both deduced: R becomes a const record when encoding and a plain one when decoding,
// so one walk serves both directions. It is constexpr so that LayoutCheck can run it during
// compilation. To add or move a field, change the struct, the walk and the size constant together.
template <class Io, class R>
constexpr void WalkPlanet(Io& io, R& r) {
  io.Word(0, r.Owner);
  io.Word(2, r.PlanetId);
  // Three bytes wide, which puts every number after it at an odd offset. The record therefore
  // cannot be overlaid on the file bytes as an ordinary aligned struct.
  io.Chars(4, r.FriendlyCode);
  io.Word(7, r.Mines);
  io.Word(9, r.Factories);
  io.Word(11, r.DefensePosts);
  io.Long(13, r.MinedNeutronium);
  io.Long(17, r.MinedTritanium);
  io.Long(21, r.MinedDuranium);
  io.Long(25, r.MinedMolybdenum);
  io.Long(29, r.Colonists);
  io.Long(33, r.Supplies);
  io.Long(37, r.Megacredits);
  io.Long(41, r.GroundNeutronium);
  io.Long(45, r.GroundTritanium);
  io.Long(49, r.GroundDuranium);
  io.Long(53, r.GroundMolybdenum);
  io.Word(57, r.DensityNeutronium);
  io.Word(59, r.DensityTritanium);
  io.Word(61, r.DensityDuranium);
  io.Word(63, r.DensityMolybdenum);
  io.Word(65, r.ColonistTax);
  io.Word(67, r.NativeTax);
  io.Word(69, r.ColonistHappiness);
  io.Word(71, r.NativeHappiness);
  io.Word(73, r.NativeGovernment);
  io.Long(75, r.NativeClans);
  io.Word(79, r.NativeRace);
  io.Word(81, r.Temperature);
  // The last word covers bytes 83 and 84, which gives the 85 of kPlanetRecordSize.
  io.Word(83, r.BuildBase);
}

template <class Io, class R>
constexpr void WalkShip(Io& io, R& r) {
  io.Word(0, r.ShipId);
  io.Word(2, r.Owner);
  io.Chars(4, r.FriendlyCode);
  io.Word(7, r.Warp);
  io.Word(9, r.WaypointDx);
  io.Word(11, r.WaypointDy);
  io.Word(13, r.X);
  io.Word(15, r.Y);
  io.Word(17, r.EngineType);
  io.Word(19, r.HullType);
  io.Word(21, r.BeamType);
  io.Word(23, r.BeamCount);
  io.Word(25, r.FighterBays);
  io.Word(27, r.TorpedoType);
  io.Word(29, r.Ammunition);
  io.Word(31, r.TorpedoLaunchers);
  io.Word(33, r.Mission);
  io.Word(35, r.PrimaryEnemy);
  io.Word(37, r.TowTarget);
  io.Word(39, r.Damage);
  io.Word(41, r.Crew);
  io.Word(43, r.Colonists);
  // Twenty characters, bytes 45 to 64, so the cargo words start at 65.
  io.Chars(45, r.Name);
  io.Word(65, r.Neutronium);
  io.Word(67, r.Tritanium);
  io.Word(69, r.Duranium);
  io.Word(71, r.Molybdenum);
  io.Word(73, r.Supplies);
  // Seven words take 14 bytes: 75 + 14 = 89 for the next array, and 89 + 14 = 103 for the word
  // after that.
  io.Words(75, r.UnloadToPlanet);
  io.Words(89, r.TransferToShip);
  io.Word(103, r.InterceptTarget);
  io.Word(105, r.Megacredits);
}

template <class Io, class R>
constexpr void WalkBase(Io& io, R& r) {
  io.Word(0, r.BaseId);
  io.Word(2, r.Owner);
  io.Word(4, r.DefensePosts);
  io.Word(6, r.Damage);
  io.Word(8, r.EngineTech);
  io.Word(10, r.HullTech);
  io.Word(12, r.BeamTech);
  io.Word(14, r.TorpedoTech);
  // The storage arrays differ in length: 9 engine words end at 16 + 18 = 34, 20 hull words at 34 +
  // 40 = 74, and the three arrays of 10 words take 20 bytes each, up to 134.
  io.Words(16, r.Engines);
  io.Words(34, r.Hulls);
  io.Words(74, r.Beams);
  io.Words(94, r.Launchers);
  io.Words(114, r.Torpedoes);
  io.Word(134, r.Fighters);
  io.Word(136, r.ShipToFix);
  io.Word(138, r.ShipyardAction);
  io.Word(140, r.Mission);
  io.Word(142, r.BuildHullSlot);
  io.Word(144, r.BuildEngineType);
  io.Word(146, r.BuildBeamType);
  io.Word(148, r.BuildBeamCount);
  io.Word(150, r.BuildTorpedoType);
  io.Word(152, r.BuildLauncherCount);
  io.Word(154, r.LastWord);
}

template <class Io, class R>
constexpr void WalkMinefield(Io& io, R& r) {
  io.Word(0, r.X);
  io.Word(2, r.Y);
  io.Word(4, r.Owner);
  // A four-byte number at offset 6. With the usual four-byte alignment the struct in memory has
  // padding before this field, so its size is not the 12 bytes on disk and it cannot be copied
  // whole.
  io.Long(6, r.Units);
  io.Word(10, r.Kind);
}

template <class Io, class R>
constexpr void WalkPlanetPosition(Io& io, R& r) {
  io.Word(0, r.X);
  io.Word(2, r.Y);
  io.Word(4, r.Third);
}

template <class Io, class R>
constexpr void WalkHullSpec(Io& io, R& r) {
  io.Chars(0, r.Name);
  io.Word(30, r.Picture);
  io.Word(32, r.Unknown);
  io.Word(34, r.Tritanium);
  io.Word(36, r.Duranium);
  io.Word(38, r.Molybdenum);
  io.Word(40, r.FuelTank);
  io.Word(42, r.Crew);
  io.Word(44, r.Engines);
  io.Word(46, r.Mass);
  io.Word(48, r.TechLevel);
  io.Word(50, r.Cargo);
  io.Word(52, r.FighterBays);
  io.Word(54, r.MaxLaunchers);
  io.Word(56, r.MaxBeams);
  io.Word(58, r.Megacredits);
}

template <class Io, class R>
constexpr void WalkEngineSpec(Io& io, R& r) {
  io.Chars(0, r.Name);
  io.Word(20, r.Megacredits);
  io.Word(22, r.Tritanium);
  io.Word(24, r.Duranium);
  io.Word(26, r.Molybdenum);
  io.Word(28, r.TechLevel);
  // Nine four-byte numbers from 30, ending at 30 + 36 = 66, the record's size.
  io.Longs(30, r.FuelUse);
}

template <class Io, class R>
constexpr void WalkBeamSpec(Io& io, R& r) {
  io.Chars(0, r.Name);
  io.Word(20, r.Megacredits);
  io.Word(22, r.Tritanium);
  io.Word(24, r.Duranium);
  io.Word(26, r.Molybdenum);
  io.Word(28, r.Mass);
  io.Word(30, r.TechLevel);
  io.Word(32, r.KillPower);
  io.Word(34, r.DamagePower);
}

template <class Io, class R>
constexpr void WalkTorpSpec(Io& io, R& r) {
  io.Chars(0, r.Name);
  io.Word(20, r.TorpedoCost);
  io.Word(22, r.LauncherCost);
  io.Word(24, r.Tritanium);
  io.Word(26, r.Duranium);
  io.Word(28, r.Molybdenum);
  io.Word(30, r.Mass);
  io.Word(32, r.TechLevel);
  io.Word(34, r.KillPower);
  io.Word(36, r.DamagePower);
}

template <class Io, class R>
constexpr void WalkTrueHull(Io& io, R& r) {
  io.Words(0, r.HullType);
}

// Walks a default record with a LayoutCheck and compares the final position with the declared
// size. Ok catches a wrong offset between fields; the comparison with size catches a field left
// out at the end, which no later offset would reveal.
template <class R, class Walk>
constexpr bool LayoutCovers(Walk walk, int size) {
  LayoutCheck check;
  R r{};
  walk(check, r);
  return check.Ok && check.At == size;
}

// A function template cannot be passed as an argument while its Io is still open, so each walk is
// wrapped in a generic lambda. A layout mistake stops the build here, before any file can be
// written with it.
static_assert(LayoutCovers<PlanetRecord>([](auto& io, auto& r) { WalkPlanet(io, r); }, kPlanetRecordSize));
static_assert(LayoutCovers<ShipRecord>([](auto& io, auto& r) { WalkShip(io, r); }, kShipRecordSize));
static_assert(LayoutCovers<BaseRecord>([](auto& io, auto& r) { WalkBase(io, r); }, kBaseRecordSize));
static_assert(LayoutCovers<MinefieldRecord>([](auto& io, auto& r) { WalkMinefield(io, r); }, kMinefieldRecordSize));
static_assert(LayoutCovers<PlanetPosition>([](auto& io, auto& r) { WalkPlanetPosition(io, r); }, kPlanetPositionSize));
static_assert(LayoutCovers<HullSpec>([](auto& io, auto& r) { WalkHullSpec(io, r); }, kHullSpecSize));
static_assert(LayoutCovers<EngineSpec>([](auto& io, auto& r) { WalkEngineSpec(io, r); }, kEngineSpecSize));
static_assert(LayoutCovers<BeamSpec>([](auto& io, auto& r) { WalkBeamSpec(io, r); }, kBeamSpecSize));
static_assert(LayoutCovers<TorpSpec>([](auto& io, auto& r) { WalkTorpSpec(io, r); }, kTorpSpecSize));
static_assert(LayoutCovers<TrueHullRow>([](auto& io, auto& r) { WalkTrueHull(io, r); }, kTrueHullRowSize));

// ---------------------------------------------------------------------------
// One-record transfers: open, read or write the whole record, close.
// ---------------------------------------------------------------------------

template <int Size, class R, class DecodeFn>
void ReadRecordAt(RunState& run, GameFileId file, int64_t offset, R& rec, DecodeFn decode) {
  // Left uninitialised, so this counts on ReadGameBytes setting all Size bytes, with zeros for
  // what lies past the end of the file.
  std::array<uint8_t, Size> bytes;
  ReadGameBytes(run.Files, file, offset, bytes.data(), bytes.size());
  // rec changes only once the read has returned.
  rec = decode(bytes.data());
}

// A whole record read straight into the caller's buffer: the walk decodes every field
// (the layout proofs above), so nothing the buffer held before is left.
template <int Size, class R, class WalkFn>
void ReadRecordInto(RunState& run, GameFileId file, int64_t offset, R& rec, WalkFn walk) {
  std::array<uint8_t, Size> bytes;
  ReadGameBytes(run.Files, file, offset, bytes.data(), bytes.size());
  Decoder io{bytes.data()};
  // Decodes in place, without the temporary record that ReadRecordAt assigns from.
  walk(io, rec);
}

template <int Size, class R, class DecodeFn>
void ReadRecordAt(RunState& run, const std::string& path, int64_t offset, R& rec, DecodeFn decode) {
  ReadRecordAt<Size>(run, FindGameFile(run.Files, path), offset, rec, decode);
}

// Encodes the whole record in memory first, then hands it over in a single write. Size must be the
// size that encode fills, since the compiler does not tie the two together.
template <int Size, class R, class EncodeFn>
void WriteRecordAt(RunState& run, GameFileId file, int64_t offset, const R& rec, EncodeFn encode) {
  std::array<uint8_t, Size> bytes{};
  encode(rec, bytes.data());
  WriteGameBytes(run.Files, file, offset, bytes.data(), bytes.size());
}

// RACE.NM: field width and offset of player p's name in form 1 (long), 2 (short), 3 (adjective).
struct RaceNameField {
  int Width;
  int64_t Offset;
};
// The file holds three blocks, one for each form, with the players in order inside each. Eleven
// long names of 30 bytes end at 330, where the short names start; eleven of 20 end at 550, where
// the adjectives start. Player 3's short name is thus at 330 + 20 * 2 = 370. On false, field is
// left as it was.
bool RaceNameFieldOf(int player, int form, RaceNameField& field) {
  if (player < 1 || player > kPlayers) return false;
  switch (form) {
    case 1: field = {30, 30 * int64_t{player - 1}}; return true;
    case 2: field = {20, 330 + 20 * int64_t{player - 1}}; return true;
    case 3: field = {12, 550 + 12 * int64_t{player - 1}}; return true;
    default: return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Decode and encode.
// ---------------------------------------------------------------------------

PlanetRecord DecodePlanet(const uint8_t* b) {
  // The members' default values do not survive: the walk sets every field from b, which must point
  // to at least kPlanetRecordSize readable bytes. The other decoders work the same way with their
  // own sizes.
  PlanetRecord r;
  Decoder io{b};
  WalkPlanet(io, r);
  return r;
}
// Writes exactly kPlanetRecordSize bytes at b. Encoding a decoded record gives back the same
// bytes, because the walk carries every field, including those with no known use; the other
// encoders keep the same rule.
void EncodePlanet(const PlanetRecord& r, uint8_t* b) {
  Encoder io{b};
  WalkPlanet(io, r);
}
ShipRecord DecodeShip(const uint8_t* b) {
  ShipRecord r;
  Decoder io{b};
  WalkShip(io, r);
  return r;
}
void EncodeShip(const ShipRecord& r, uint8_t* b) {
  Encoder io{b};
  WalkShip(io, r);
}
BaseRecord DecodeBase(const uint8_t* b) {
  BaseRecord r;
  Decoder io{b};
  WalkBase(io, r);
  return r;
}
void EncodeBase(const BaseRecord& r, uint8_t* b) {
  Encoder io{b};
  WalkBase(io, r);
}
MinefieldRecord DecodeMinefield(const uint8_t* b) {
  MinefieldRecord r;
  Decoder io{b};
  WalkMinefield(io, r);
  return r;
}
void EncodeMinefield(const MinefieldRecord& r, uint8_t* b) {
  Encoder io{b};
  WalkMinefield(io, r);
}
PlanetPosition DecodePlanetPosition(const uint8_t* b) {
  PlanetPosition r;
  Decoder io{b};
  WalkPlanetPosition(io, r);
  return r;
}
void EncodePlanetPosition(const PlanetPosition& r, uint8_t* b) {
  Encoder io{b};
  WalkPlanetPosition(io, r);
}
HullSpec DecodeHullSpec(const uint8_t* b) {
  HullSpec r;
  Decoder io{b};
  WalkHullSpec(io, r);
  return r;
}
void EncodeHullSpec(const HullSpec& r, uint8_t* b) {
  Encoder io{b};
  WalkHullSpec(io, r);
}
EngineSpec DecodeEngineSpec(const uint8_t* b) {
  EngineSpec r;
  Decoder io{b};
  WalkEngineSpec(io, r);
  return r;
}
void EncodeEngineSpec(const EngineSpec& r, uint8_t* b) {
  Encoder io{b};
  WalkEngineSpec(io, r);
}
BeamSpec DecodeBeamSpec(const uint8_t* b) {
  BeamSpec r;
  Decoder io{b};
  WalkBeamSpec(io, r);
  return r;
}
void EncodeBeamSpec(const BeamSpec& r, uint8_t* b) {
  Encoder io{b};
  WalkBeamSpec(io, r);
}
TorpSpec DecodeTorpSpec(const uint8_t* b) {
  TorpSpec r;
  Decoder io{b};
  WalkTorpSpec(io, r);
  return r;
}
void EncodeTorpSpec(const TorpSpec& r, uint8_t* b) {
  Encoder io{b};
  WalkTorpSpec(io, r);
}
TrueHullRow DecodeTrueHull(const uint8_t* b) {
  TrueHullRow r;
  Decoder io{b};
  WalkTrueHull(io, r);
  return r;
}
void EncodeTrueHull(const TrueHullRow& r, uint8_t* b) {
  Encoder io{b};
  WalkTrueHull(io, r);
}

// ---------------------------------------------------------------------------
// Where files are looked up.
// ---------------------------------------------------------------------------

std::string HostFilePath(const RunState& run, const std::string& name) { return GamePath(run, name); }

namespace {
// clang-format off
constexpr const char* kKnownFileNames[kKnownFileCount] = {
    "PDATA.HST", "SHIP.HST", "SHIPXY.HST", "BDATA.HST", "MINES.HST", "GREY.HST",
    "MESSPNT.TMP", "MESS.TMP", "ORBIXERR.LOG", "HOST.LOG", "REMOTE2.HST",
};
// clang-format on
}  // namespace

// Forgets every kept file id and ties the cache to the current run.Files and GameFolder. Any
// negative id means "not looked up yet" to the finders below, so both -1 and -2 lead to a fresh
// lookup.
KnownFiles& RenewKnownFiles(RunState& run) {
  KnownFiles& known = run.Known;
  known.In = &run.Files;
  known.Folder = run.GameFolder;
  known.Ids.fill(-1);
  known.PlayerPack = -2;
  // The texts stay where they are (a caller may still read one); each is looked up anew.
  known.PlayerTextKnown.assign(known.PlayerTextKnown.size(), false);
  known.ConsolePack = -2;
  known.Lookups.fill(-2);
  return known;
}

// Gives the id of one of the host's files, looking it up when the kept one no longer fits. id is a
// reference into the cache, so assigning it also stores the result for the next call. The tests
// run in a needed order: the sign before the cast to size_t, and the bounds before the entry's Key
// is read.
GameFileId FindKnownFile(RunState& run, KnownFile file) {
  KnownFiles& known = KnownFilesOf(run);
  GameFileId& id = known.Ids[file];
  // An id found in files that were since replaced by others is looked up again.
  if (id < 0 || static_cast<size_t>(id) >= run.Files.Files.size() ||
      run.Files.Files[static_cast<size_t>(id)].Key != kKnownFileNames[file])
    id = FindGameFile(run.Files, GamePath(run, kKnownFileNames[file]));
  return id;
}

// Gives the current folder's file only when the game folder lacks the name and the current folder
// has it. When neither has it, the result is the game folder's path, so that is where a new name
// file would be addressed.
std::string NameFilePath(RunState& run, const std::string& name) {
  const std::string inGame = GamePath(run, name);
  return GamePathExists(run.Files, inGame) || !GamePathExists(run.Files, name) ? inGame : name;
}

// The order is the reverse of NameFilePath, so a component file in the current folder overrides
// the one in the game folder. If neither exists, the game folder's path is returned here too.
std::string SpecFilePath(RunState& run, const std::string& name) {
  return GamePathExists(run.Files, name) ? name : GamePath(run, name);
}

namespace {

// The file of a lookup, found once while the folder is held (every time otherwise, as
// another program may change what is there).
template <class PathFn>
GameFileId LookedUp(RunState& run, LookedUpFile which, PathFn path) {
  // A reference, so the assignment below fills the cache slot itself.
  GameFileId& kept = KnownFilesOf(run).Lookups[which];
  // While the folder is not held, the slot is neither used nor updated, and path() checks the
  // folders again on each call.
  if (!GameFilesKept(run.Files)) return FindGameFile(run.Files, path());
  if (kept < 0) kept = FindGameFile(run.Files, path());
  return kept;
}

// The cache slot is chosen by which alone. Each value of which must go with one file name, or a
// second name would be given the first one's id. The lambda may capture by reference because
// LookedUp calls it before returning and does not store it.
GameFileId SpecFile(RunState& run, LookedUpFile which, const char* name) {
  return LookedUp(run, which, [&] { return SpecFilePath(run, name); });
}

// Reading and setting race names share one slot and one search order, so while the folder is held
// a changed name goes to the file it is read from.
GameFileId NameFile(RunState& run, LookedUpFile which, const char* name) {
  return LookedUp(run, which, [&] { return NameFilePath(run, name); });
}

}  // namespace

// ---------------------------------------------------------------------------
// Accessors.
// ---------------------------------------------------------------------------

void ReadPlanet(RunState& run, int n, PlanetRecord& rec) {
  // n counts from 1 and is not checked here. Two bytes precede the first record, so planet 1
  // starts at 2, planet 2 at 87 and planet 500 at 2 + 85 * 499 = 42417.
  ReadRecordInto<kPlanetRecordSize>(run, KnownFileId(run, kPlanetFile), PlanetRecordOffset(n), rec,
                                    [](Decoder& io, PlanetRecord& r) { WalkPlanet(io, r); });
}

// n alone picks the slot; rec.PlanetId is stored as it stands and is not compared with n.
void WritePlanet(RunState& run, int n, const PlanetRecord& rec) {
  WriteRecordAt<kPlanetRecordSize>(run, KnownFileId(run, kPlanetFile), PlanetRecordOffset(n), rec, EncodePlanet);
}

// Ship 3 starts at 2 + 107 * 2 = 216.
void ReadShip(RunState& run, int n, ShipRecord& rec) {
  ReadRecordInto<kShipRecordSize>(run, KnownFileId(run, kShipFile), ShipRecordOffset(n), rec,
                                  [](Decoder& io, ShipRecord& r) { WalkShip(io, r); });
}

// Fetches three bytes and skips the decoding of the other 104. For ship 2 they are at 2 + 107 + 4
// = 113. The offset must stay equal to the one WalkShip uses for FriendlyCode.
std::array<char, 3> ShipFriendlyCode(RunState& run, int n) {
  std::array<uint8_t, 3> bytes;
  ReadGameBytes(run.Files, KnownFileId(run, kShipFile), ShipRecordOffset(n) + kShipFriendlyCodeAt, bytes.data(),
                bytes.size());
  return {static_cast<char>(bytes[0]), static_cast<char>(bytes[1]), static_cast<char>(bytes[2])};
}

// Position and owner are stored in two files, and this keeps them in step. Changing them in
// SHIP.HST by another route would leave the old values in SHIPXY.HST.
void WriteShip(RunState& run, int n, const ShipRecord& rec) {
  // Both files or neither: SHIPXY.HST is opened for writing first (a write of no bytes),
  // so one that cannot be written stops the write before SHIP.HST changes.
  const GameFileId positions = KnownFileId(run, kShipPositionFile);
  WriteGameBytes(run.Files, positions, 0, nullptr, 0);
  WriteRecordAt<kShipRecordSize>(run, KnownFileId(run, kShipFile), ShipRecordOffset(n), rec, EncodeShip);
  // SHIPXY.HST: x, y and owner; the fourth word of the position record stays.
  std::array<uint8_t, 6> position{};
  PutWord(position.data() + 0, rec.X);
  PutWord(position.data() + 2, rec.Y);
  PutWord(position.data() + 4, rec.Owner);
  // Position records are eight bytes apart but six are written: for ship 2, bytes 8 to 13 change
  // and 14 and 15 keep their contents.
  WriteGameBytes(run.Files, positions, ShipPositionOffset(n), position.data(), position.size());
}

// n is the number of the planet the base orbits, so the records are found by planet and not by a
// running count of bases.
void ReadBase(RunState& run, int n, BaseRecord& rec) {
  ReadRecordInto<kBaseRecordSize>(run, KnownFileId(run, kBaseFile), BaseRecordOffset(n), rec,
                                  [](Decoder& io, BaseRecord& r) { WalkBase(io, r); });
}

void WriteBase(RunState& run, int n, const BaseRecord& rec) {
  WriteRecordAt<kBaseRecordSize>(run, KnownFileId(run, kBaseFile), BaseRecordOffset(n), rec, EncodeBase);
}

// Unlike the planet, ship and base files, this one has no bytes before its first record: minefield
// 1 is at 0 and minefield 2 at 12.
void ReadMinefield(RunState& run, int n, MinefieldRecord& rec) {
  ReadRecordAt<kMinefieldRecordSize>(run, KnownFileId(run, kMinefieldFile), MinefieldRecordOffset(n), rec,
                                     DecodeMinefield);
}

void WriteMinefield(RunState& run, int n, const MinefieldRecord& rec) {
  WriteRecordAt<kMinefieldRecordSize>(run, KnownFileId(run, kMinefieldFile), MinefieldRecordOffset(n), rec,
                                      EncodeMinefield);
}

// An n out of range returns without any sign of it, so a caller that reuses rec would go on with
// the previous hull's values. Hull 105, the last, starts at 60 * 104 = 6240.
void ReadHullSpec(RunState& run, int n, HullSpec& rec) {
  if (n < 1 || n > kHullTypes) return;
  ReadRecordAt<kHullSpecSize>(run, SpecFile(run, kHullSpecLookup, "HULLSPEC.DAT"), int64_t{kHullSpecSize} * (n - 1),
                              rec, DecodeHullSpec);
}

// Engine 9 starts at 66 * 8 = 528. As with the hulls, a number out of range leaves rec alone and
// touches no file.
void ReadEngineSpec(RunState& run, int n, EngineSpec& rec) {
  if (n < 1 || n > kEngineTypes) return;
  ReadRecordAt<kEngineSpecSize>(run, SpecFile(run, kEngineSpecLookup, "ENGSPEC.DAT"),
                                int64_t{kEngineSpecSize} * (n - 1), rec, DecodeEngineSpec);
}

void ReadBeamSpec(RunState& run, int n, BeamSpec& rec) {
  if (n < 1 || n > kBeamTypes) return;
  ReadRecordAt<kBeamSpecSize>(run, SpecFile(run, kBeamSpecLookup, "BEAMSPEC.DAT"), int64_t{kBeamSpecSize} * (n - 1),
                              rec, DecodeBeamSpec);
}

void ReadTorpSpec(RunState& run, int n, TorpSpec& rec) {
  if (n < 1 || n > kTorpedoTypes) return;
  ReadRecordAt<kTorpSpecSize>(run, SpecFile(run, kTorpSpecLookup, "TORPSPEC.DAT"), int64_t{kTorpSpecSize} * (n - 1),
                              rec, DecodeTorpSpec);
}

// Each player has a row of 40 bytes, so player 2's row starts at 40. A player beyond the last row
// reads as zeros, which means no hull type in any slot.
void ReadTrueHull(RunState& run, int player, TrueHullRow& row) {
  // No range check; a player below 1 gives a negative offset, which the file layer
  // refuses with the file access fault.
  ReadRecordAt<kTrueHullRowSize>(run, SpecFile(run, kTrueHullLookup, "TRUEHULL.DAT"),
                                 int64_t{kTrueHullRowSize} * (player - 1), row, DecodeTrueHull);
}

// ---------------------------------------------------------------------------
// Names.
// ---------------------------------------------------------------------------

// A name file that exists in neither folder reads as zeros, as an empty one would; the
// read leaves no empty file behind in the current folder. (Something else of the name,
// a folder say, is still a file access error.)

std::string PlanetName(RunState& run, int n) {
  // The file has no header: planet 1 is at 0 and planet 500 at 20 * 499 = 9980. Widening n before
  // the subtraction keeps the sum out of int. All 20 bytes go into the string, so a zero byte does
  // not end the name early.
  std::array<uint8_t, 20> bytes;
  ReadGameBytes(run.Files, NameFile(run, kPlanetNameLookup, "PLANET.NM"), 20 * (int64_t{n} - 1), bytes.data(),
                bytes.size());
  return UpperText(std::string(bytes.begin(), bytes.end()));
}

// The result has the field's full width with its padding, or is empty for a player or form that
// does not exist. A missing file gives a string of blanks, since its zeros are below 12 and get
// replaced.
std::string RaceName(RunState& run, int player, int form) {
  RaceNameField field{};
  if (!RaceNameFieldOf(player, form, field)) return {};
  std::string name(static_cast<size_t>(field.Width), '\0');
  ReadGameBytes(run.Files, NameFile(run, kRaceNameLookup, "RACE.NM"), field.Offset,
                reinterpret_cast<uint8_t*>(name.data()), name.size());
  for (char& c : name) {
    // Where plain char is signed, a byte such as 200 would compare as negative; the cast lets the
    // test against 128 see its real value. Codes 12 to 31 pass through unchanged.
    const auto code = static_cast<unsigned char>(c);
    if (code >= 128 || code < 12) c = ' ';
  }
  return name;
}

void SetRaceName(RunState& run, int player, int form, const std::string& text) {
  RaceNameField field{};
  if (!RaceNameFieldOf(player, form, field)) return;
  // Leading blanks go before the text is cut, so they do not use up the field's width.
  std::string name = WithoutLeadingBlanks(UpperText(text));
  // Cuts a long text and pads a short one, so the whole field is overwritten and no tail of a
  // longer old name remains.
  name.resize(static_cast<size_t>(field.Width), ' ');
  WriteGameBytes(run.Files, NameFile(run, kRaceNameLookup, "RACE.NM"), field.Offset,
                 reinterpret_cast<const uint8_t*>(name.data()), name.size());
}

// ---------------------------------------------------------------------------
// Record helpers.
// ---------------------------------------------------------------------------

void ClearShipRecord(ShipRecord& rec) {
  // Saved first because the decode below replaces the whole record, and the slot has to keep its
  // own number.
  const int16_t id = rec.ShipId;
  std::array<uint8_t, kShipRecordSize> bytes{};  // every number from offset 7 to 44 and 65 to 106 zero
  rec = DecodeShip(bytes.data());
  rec.ShipId = id;
  rec.Owner = 0;
  // Decoding zeros leaves zero characters in both text fields; these calls turn them into the
  // blanks that a padded text field holds.
  SetFieldText(rec.FriendlyCode, "");
  SetFieldText(rec.Name, "");
}

// Owner becomes 0, which marks the slot as free. This changes the caller's record alone; the file
// follows once WriteMinefield is called.
void ClearMinefieldRecord(MinefieldRecord& rec) { rec = MinefieldRecord{}; }

// With a cargo of 100, 20 torpedoes or fighters, 30 clans, 10 supplies and 5 of each of the three
// minerals, 75 is used and 25 is returned.
int FreeCargo(const ShipRecord& ship, const HullSpec& hull) {
  // Six words and the hull's cargo: the sum is exact in int.
  const int used = ship.Ammunition + ship.Colonists + ship.Supplies + ship.Molybdenum + ship.Duranium + ship.Tritanium;
  return hull.Cargo - used;
}

// ---------------------------------------------------------------------------
// Alliances.
// ---------------------------------------------------------------------------

void LoadAlliances(RunState& run) {
  const auto bytes = ReadGamePath(run.Files, GamePath(run, "GREY.HST"), kAllianceOffset, 2 * kPlayers);
  // AllianceBits is indexed by player number from 1, while the bytes start with player 1 at 0;
  // player 3's word comes from byte 4 of the buffer, 1826 in the file. Element 0 is not set.
  for (int p = 1; p <= kPlayers; ++p) run.World.AllianceBits[p] = GetWord(bytes.data() + 2 * (p - 1));
}

// Passes on just the players' words at kAllianceOffset, using the same index shift as
// LoadAlliances. Changes to AllianceBits stay in memory until this runs, and a LoadAlliances
// before then overwrites them.
void SaveAlliances(RunState& run) {
  std::vector<uint8_t> bytes(2 * kPlayers);
  for (int p = 1; p <= kPlayers; ++p) PutWord(bytes.data() + 2 * (p - 1), run.World.AllianceBits[p]);
  WriteGamePath(run.Files, HostFilePath(run, "GREY.HST"), kAllianceOffset, bytes);
}

}  // namespace ox
