/*
 * Checks how raw record bytes become structs and back, then the functions that read and write
 * those records in a game folder, and last the helpers for clearing records, cargo room and
 * alliance words. The codec tests work in pairs: the random round trip shows that no byte is lost
 * but would also pass if decode and encode swapped the same two fields, so the ramp tests pin
 * fields to fixed offsets. The accessor tests build their own temporary folders and a RunState on
 * one of them, act through that run, and often compare the files byte by byte. Records, players
 * and name forms are numbered from 1, so offsets are worked out with n - 1.
 */
#include "core/records.h"

#include <gtest/gtest.h>

#include <random>

#include "core/fixture.h"
#include "core/run_state.h"
#include "platform/fault.h"
#include "platform/folder_snapshot.h"

namespace ox {
namespace {

using namespace fixture;

// ---------------------------------------------------------------------------
// Decode and encode.
// ---------------------------------------------------------------------------

// Random bytes decoded and encoded again come back identical: no byte is lost.
template <class R>
void ExpectRoundTrip(int size, R (*decode)(const uint8_t*), void (*encode)(const R&, uint8_t*)) {
  // The seed is fixed for each record size, so a failing trial comes back with the same bytes on
  // the next run.
  std::mt19937 random(20000148u + static_cast<unsigned>(size));
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<uint8_t> in(static_cast<size_t>(size));
    for (auto& b : in) b = static_cast<uint8_t>(random());
    // Prefilled with 0xEE so that a byte the encoder skips keeps that value and differs from the
    // input. One trial could match by chance when the input byte is 0xEE too; 200 trials make that
    // practically impossible.
    std::vector<uint8_t> out(static_cast<size_t>(size), 0xEE);
    encode(decode(in.data()), out.data());
    // ASSERT leaves only this helper, so after the first bad trial of one record type the caller
    // still goes on to the next type.
    ASSERT_EQ(out, in) << "record of " << size << " bytes, trial " << trial;
  }
}

TEST(RecordCodec, RandomBytesComeBackIdentical) {
  ExpectRoundTrip<PlanetRecord>(kPlanetRecordSize, DecodePlanet, EncodePlanet);
  ExpectRoundTrip<ShipRecord>(kShipRecordSize, DecodeShip, EncodeShip);
  ExpectRoundTrip<BaseRecord>(kBaseRecordSize, DecodeBase, EncodeBase);
  ExpectRoundTrip<MinefieldRecord>(kMinefieldRecordSize, DecodeMinefield, EncodeMinefield);
  ExpectRoundTrip<PlanetPosition>(kPlanetPositionSize, DecodePlanetPosition, EncodePlanetPosition);
  ExpectRoundTrip<HullSpec>(kHullSpecSize, DecodeHullSpec, EncodeHullSpec);
  ExpectRoundTrip<EngineSpec>(kEngineSpecSize, DecodeEngineSpec, EncodeEngineSpec);
  ExpectRoundTrip<BeamSpec>(kBeamSpecSize, DecodeBeamSpec, EncodeBeamSpec);
  ExpectRoundTrip<TorpSpec>(kTorpSpecSize, DecodeTorpSpec, EncodeTorpSpec);
  ExpectRoundTrip<TrueHullRow>(kTrueHullRowSize, DecodeTrueHull, EncodeTrueHull);
}

// A buffer whose byte at offset i is i + 1: every field reads a different value, so a
// swapped or shifted field shows.
std::vector<uint8_t> Ramp(int size) {
  // The cast wraps at 256, so byte values are distinct only in records of up to 256 bytes. A
  // longer record would need another pattern to show a field shifted by 256.
  std::vector<uint8_t> b(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
  return b;
}
// The little-endian word a ramp holds at this offset, low byte first: W(7) is 8 | 9 << 8, which is
// 0x0908. It must stay in step with the i + 1 rule of Ramp.
int16_t W(int offset) { return static_cast<int16_t>((offset + 1) | ((offset + 2) << 8)); }
// The same for four bytes: L(13) joins 14, 15, 16 and 17 into 0x11100F0E. The shifts are done
// unsigned so that a top byte of 128 or more would not be shifted into the sign bit of an int.
int32_t L(int offset) {
  return static_cast<int32_t>(static_cast<uint32_t>(offset + 1) | (static_cast<uint32_t>(offset + 2) << 8) |
                              (static_cast<uint32_t>(offset + 3) << 16) | (static_cast<uint32_t>(offset + 4) << 24));
}

TEST(RecordCodec, PlanetFieldsAtTheirOffsets) {
  const auto b = Ramp(kPlanetRecordSize);
  const PlanetRecord p = DecodePlanet(b.data());
  EXPECT_EQ(p.Owner, W(0));
  EXPECT_EQ(p.PlanetId, W(2));
  // The code fills offsets 4 to 6, three bytes without a terminator, so the next field starts at
  // the odd offset 7. Fields lie packed, without the padding a compiler would put into a struct.
  EXPECT_EQ(FieldText(p.FriendlyCode), std::string("\x05\x06\x07"));
  EXPECT_EQ(p.Mines, W(7));
  EXPECT_EQ(p.Factories, W(9));
  EXPECT_EQ(p.DefensePosts, W(11));
  EXPECT_EQ(p.MinedNeutronium, L(13));
  EXPECT_EQ(p.MinedTritanium, L(17));
  EXPECT_EQ(p.MinedDuranium, L(21));
  EXPECT_EQ(p.MinedMolybdenum, L(25));
  EXPECT_EQ(p.Colonists, L(29));
  EXPECT_EQ(p.Supplies, L(33));
  EXPECT_EQ(p.Megacredits, L(37));
  // The eight bytes between this field (41 to 44) and GroundMolybdenum at 53 are not checked by
  // name here. The random round trip still shows that none of them is lost, but not that they are
  // in the right order.
  EXPECT_EQ(p.GroundNeutronium, L(41));
  EXPECT_EQ(p.GroundMolybdenum, L(53));
  EXPECT_EQ(p.DensityNeutronium, W(57));
  EXPECT_EQ(p.DensityMolybdenum, W(63));
  EXPECT_EQ(p.ColonistTax, W(65));
  EXPECT_EQ(p.NativeTax, W(67));
  EXPECT_EQ(p.ColonistHappiness, W(69));
  EXPECT_EQ(p.NativeHappiness, W(71));
  EXPECT_EQ(p.NativeGovernment, W(73));
  EXPECT_EQ(p.NativeClans, L(75));
  EXPECT_EQ(p.NativeRace, W(79));
  EXPECT_EQ(p.Temperature, W(81));
  // The last word covers offsets 83 and 84, which makes the record 85 bytes long, the size the
  // PDATA.HST test below counts with.
  EXPECT_EQ(p.BuildBase, W(83));
}

TEST(RecordCodec, ShipFieldsAtTheirOffsets) {
  const auto b = Ramp(kShipRecordSize);
  const ShipRecord s = DecodeShip(b.data());
  EXPECT_EQ(s.ShipId, W(0));
  EXPECT_EQ(s.Owner, W(2));
  EXPECT_EQ(FieldText(s.FriendlyCode), std::string("\x05\x06\x07"));
  EXPECT_EQ(s.Warp, W(7));
  EXPECT_EQ(s.WaypointDx, W(9));
  EXPECT_EQ(s.WaypointDy, W(11));
  EXPECT_EQ(s.X, W(13));
  EXPECT_EQ(s.Y, W(15));
  EXPECT_EQ(s.EngineType, W(17));
  EXPECT_EQ(s.HullType, W(19));
  EXPECT_EQ(s.BeamType, W(21));
  EXPECT_EQ(s.BeamCount, W(23));
  EXPECT_EQ(s.FighterBays, W(25));
  EXPECT_EQ(s.TorpedoType, W(27));
  EXPECT_EQ(s.Ammunition, W(29));
  EXPECT_EQ(s.TorpedoLaunchers, W(31));
  EXPECT_EQ(s.Mission, W(33));
  EXPECT_EQ(s.PrimaryEnemy, W(35));
  EXPECT_EQ(s.TowTarget, W(37));
  EXPECT_EQ(s.Damage, W(39));
  EXPECT_EQ(s.Crew, W(41));
  EXPECT_EQ(s.Colonists, W(43));
  // Name holds 20 characters at offsets 45 to 64, so its first and last bytes are 46 and 65 in the
  // ramp, and Neutronium follows directly at 65.
  EXPECT_EQ(s.Name[0], 46);
  EXPECT_EQ(s.Name[19], 65);
  EXPECT_EQ(s.Neutronium, W(65));
  EXPECT_EQ(s.Supplies, W(73));
  // Each of these two arrays is checked at elements 0 and 6, which lie 12 bytes apart. Element 6
  // of the first ends at offset 88 and the second begins at 89, so a wrong element count or width
  // would show.
  EXPECT_EQ(s.UnloadToPlanet[0], W(75));
  EXPECT_EQ(s.UnloadToPlanet[6], W(87));
  EXPECT_EQ(s.TransferToShip[0], W(89));
  EXPECT_EQ(s.TransferToShip[6], W(101));
  EXPECT_EQ(s.InterceptTarget, W(103));
  EXPECT_EQ(s.Megacredits, W(105));
}

TEST(RecordCodec, FieldsReadWithoutDecodingAreWhereTheDecodeFindsThem) {
  const auto planet = Ramp(kPlanetRecordSize);
  const PlanetRecord p = DecodePlanet(planet.data());
  // The offset constants let code read one field from raw bytes without a full decode. They repeat
  // knowledge the decoder has too, so a layout change must be made in both; the ramp gives each
  // offset its own value, and a constant that lags behind fails here.
  EXPECT_EQ(GetWord(planet.data() + kPlanetOwnerAt), p.Owner);
  EXPECT_EQ(GetLong(planet.data() + kPlanetMinedTritaniumAt), p.MinedTritanium);
  // The three mined minerals are consecutive longs at 17, 21 and 25, so steps of 4 from the
  // tritanium offset must reach the other two.
  EXPECT_EQ(GetLong(planet.data() + kPlanetMinedTritaniumAt + 4), p.MinedDuranium);
  EXPECT_EQ(GetLong(planet.data() + kPlanetMinedTritaniumAt + 8), p.MinedMolybdenum);
  const auto ship = Ramp(kShipRecordSize);
  const ShipRecord s = DecodeShip(ship.data());
  EXPECT_EQ(GetWord(ship.data() + kShipOwnerAt), s.Owner);
  EXPECT_EQ(GetWord(ship.data() + kShipXAt), s.X);
  EXPECT_EQ(GetWord(ship.data() + kShipYAt), s.Y);
  EXPECT_EQ(GetWord(ship.data() + kShipMissionAt), s.Mission);
  EXPECT_EQ(static_cast<char>(ship[kShipFriendlyCodeAt]), s.FriendlyCode[0]);
  const auto base = Ramp(kBaseRecordSize);
  EXPECT_EQ(GetWord(base.data() + kBaseOwnerAt), DecodeBase(base.data()).Owner);
}

TEST(RecordCodec, BaseFieldsAtTheirOffsets) {
  const auto b = Ramp(kBaseRecordSize);
  const BaseRecord r = DecodeBase(b.data());
  EXPECT_EQ(r.BaseId, W(0));
  EXPECT_EQ(r.Owner, W(2));
  EXPECT_EQ(r.DefensePosts, W(4));
  EXPECT_EQ(r.Damage, W(6));
  EXPECT_EQ(r.EngineTech, W(8));
  EXPECT_EQ(r.TorpedoTech, W(14));
  EXPECT_EQ(r.Engines[0], W(16));
  EXPECT_EQ(r.Engines[8], W(32));
  EXPECT_EQ(r.Hulls[0], W(34));
  EXPECT_EQ(r.Hulls[19], W(72));
  EXPECT_EQ(r.Beams[0], W(74));
  EXPECT_EQ(r.Launchers[0], W(94));
  EXPECT_EQ(r.Torpedoes[0], W(114));
  // From offset 126 on, the high byte of a ramp word is 128 or more and the value is negative:
  // W(132) is 0x8685, read as -31099. The checks from here down therefore also cover sign
  // handling.
  EXPECT_EQ(r.Torpedoes[9], W(132));
  EXPECT_EQ(r.Fighters, W(134));
  EXPECT_EQ(r.ShipToFix, W(136));
  EXPECT_EQ(r.ShipyardAction, W(138));
  EXPECT_EQ(r.Mission, W(140));
  EXPECT_EQ(r.BuildHullSlot, W(142));
  EXPECT_EQ(r.BuildEngineType, W(144));
  EXPECT_EQ(r.BuildBeamType, W(146));
  EXPECT_EQ(r.BuildBeamCount, W(148));
  EXPECT_EQ(r.BuildTorpedoType, W(150));
  EXPECT_EQ(r.BuildLauncherCount, W(152));
  EXPECT_EQ(r.LastWord, W(154));
}

TEST(RecordCodec, SmallRecordsAtTheirOffsets) {
  // The buffer made by Ramp lives until the end of this statement, which is long enough because
  // the decode returns the record by value.
  const auto m = DecodeMinefield(Ramp(kMinefieldRecordSize).data());
  EXPECT_EQ(m.X, W(0));
  EXPECT_EQ(m.Y, W(2));
  EXPECT_EQ(m.Owner, W(4));
  // Units is a long in the middle of words, so Kind lands at 10 and not at 8, and the record takes
  // 12 bytes.
  EXPECT_EQ(m.Units, L(6));
  EXPECT_EQ(m.Kind, W(10));

  const auto xy = DecodePlanetPosition(Ramp(kPlanetPositionSize).data());
  EXPECT_EQ(xy.X, W(0));
  EXPECT_EQ(xy.Y, W(2));
  EXPECT_EQ(xy.Third, W(4));

  const auto row = DecodeTrueHull(Ramp(kTrueHullRowSize).data());
  EXPECT_EQ(row.HullType[0], W(0));
  EXPECT_EQ(row.HullType[19], W(38));
}

TEST(RecordCodec, ComponentFieldsAtTheirOffsets) {
  const auto h = DecodeHullSpec(Ramp(kHullSpecSize).data());
  EXPECT_EQ(h.Name[29], 30);
  EXPECT_EQ(h.Picture, W(30));
  EXPECT_EQ(h.Unknown, W(32));
  EXPECT_EQ(h.Tritanium, W(34));
  EXPECT_EQ(h.Duranium, W(36));
  EXPECT_EQ(h.Molybdenum, W(38));
  EXPECT_EQ(h.FuelTank, W(40));
  EXPECT_EQ(h.Crew, W(42));
  EXPECT_EQ(h.Engines, W(44));
  EXPECT_EQ(h.Mass, W(46));
  EXPECT_EQ(h.TechLevel, W(48));
  EXPECT_EQ(h.Cargo, W(50));
  EXPECT_EQ(h.FighterBays, W(52));
  EXPECT_EQ(h.MaxLaunchers, W(54));
  EXPECT_EQ(h.MaxBeams, W(56));
  EXPECT_EQ(h.Megacredits, W(58));

  const auto e = DecodeEngineSpec(Ramp(kEngineSpecSize).data());
  EXPECT_EQ(e.Name[19], 20);
  EXPECT_EQ(e.Megacredits, W(20));
  EXPECT_EQ(e.TechLevel, W(28));
  EXPECT_EQ(e.FuelUse[0], L(30));
  // Nine longs starting at 30 put the last at 30 + 4 * 8 = 62, and the record ends at 66 bytes.
  EXPECT_EQ(e.FuelUse[8], L(62));

  const auto beam = DecodeBeamSpec(Ramp(kBeamSpecSize).data());
  EXPECT_EQ(beam.Megacredits, W(20));
  EXPECT_EQ(beam.Mass, W(28));
  EXPECT_EQ(beam.TechLevel, W(30));
  EXPECT_EQ(beam.KillPower, W(32));
  EXPECT_EQ(beam.DamagePower, W(34));

  const auto t = DecodeTorpSpec(Ramp(kTorpSpecSize).data());
  EXPECT_EQ(t.TorpedoCost, W(20));
  EXPECT_EQ(t.LauncherCost, W(22));
  EXPECT_EQ(t.Tritanium, W(24));
  EXPECT_EQ(t.Mass, W(30));
  EXPECT_EQ(t.TechLevel, W(32));
  EXPECT_EQ(t.KillPower, W(34));
  EXPECT_EQ(t.DamagePower, W(36));
}

// ---------------------------------------------------------------------------
// Accessors.
// ---------------------------------------------------------------------------

TEST(RecordAccess, PlanetGoesToItsRecordAndLeavesTheFileHead) {
  TempFolder folder;
  RunState run = RunIn(folder);
  WriteBytes(folder.File("PDATA.HST"), {0xAB, 0xCD});
  PlanetRecord p = DecodePlanet(Ramp(kPlanetRecordSize).data());
  WritePlanet(run, 3, p);
  EXPECT_EQ(BytesAt(folder.File("PDATA.HST"), 0, 2), (std::vector<uint8_t>{0xAB, 0xCD}));
  // Two head bytes and three records of 85 give 257, so record 3 starts at 2 + 2 * 85 = 172.
  // Writing it has to extend a file that held nothing but its head.
  EXPECT_EQ(Length(folder.File("PDATA.HST")), 2 + 3 * 85);
  EXPECT_EQ(BytesAt(folder.File("PDATA.HST"), PdataOffset(3), 85), Ramp(kPlanetRecordSize));
  PlanetRecord back;
  ReadPlanet(run, 3, back);
  // Encoding the record read back and comparing bytes covers all its fields at once, without a
  // list that would have to grow with the struct.
  std::vector<uint8_t> bytes(kPlanetRecordSize);
  EncodePlanet(back, bytes.data());
  EXPECT_EQ(bytes, Ramp(kPlanetRecordSize));
}

TEST(RecordAccess, FriendlyCodesInPlaceAreTheCodesTheFileGives) {
  // SHIP.HST cut inside ship 3's friendly code: ships 1 and 2 whole, ship 3 with one
  // byte of its code, ship 4 past the end.
  TempFolder folder;
  RunState run = RunIn(folder);
  std::vector<uint8_t> ships = {0x02, 0x00};
  for (int n = 1; n <= 3; ++n) {
    const auto record = Ramp(kShipRecordSize);
    ships.insert(ships.end(), record.begin(), record.end());
    // Replaces the first byte of the friendly code, at offset 4 of the record, so that the ships
    // differ: 'B', 'C' and 'D' for ships 1 to 3. The other two code bytes keep the ramp values 6
    // and 7.
    ships[static_cast<size_t>(ShipOffset(n) + 4)] = static_cast<uint8_t>('A' + n);
  }
  // Ship 3 keeps five bytes, offsets 0 to 4, and the last of them is the first byte of its code.
  ships.resize(static_cast<size_t>(ShipOffset(3) + 5));
  WriteBytes(folder.File("SHIP.HST"), ships);
  const std::vector<uint8_t>& inPlace = GameFileBytes(run.Files, KnownFileId(run, kShipFile));
  // Stops the test on a mismatch, since the codes below mean nothing if the bytes in memory are
  // not those of the file.
  ASSERT_EQ(inPlace, ships);
  const std::array<char, 3> expected[] = {{'B', 6, 7}, {'C', 6, 7}, {'D', 0, 0}, {0, 0, 0}};
  for (int n = 1; n <= 4; ++n) {
    // Both ways to get a code must agree for a whole record, a cut one and one past the end. Bytes
    // the file does not have count as zero, so ship 3 gives 'D', 0, 0.
    EXPECT_EQ(ShipFriendlyCodeIn(inPlace, n), expected[n - 1]) << n;
    EXPECT_EQ(ShipFriendlyCode(run, n), expected[n - 1]) << n;
  }
}

TEST(RecordAccess, RecordPastTheEndReadsAsZeros) {
  TempFolder folder;
  RunState run = RunIn(folder);
  PlanetRecord p;
  // Set to a nonzero value first, as are Damage and Units below, so that a zero afterwards shows
  // the read has overwritten the field and not just left it alone.
  p.Owner = 9;
  ReadPlanet(run, 500, p);  // a missing PDATA.HST reads as zeros and is not created
  EXPECT_EQ(p.Owner, 0);
  EXPECT_FALSE(Exists(folder.File("PDATA.HST")));
  BaseRecord b;
  b.Damage = 5;
  ReadBase(run, 7, b);
  EXPECT_EQ(b.Damage, 0);
  MinefieldRecord m;
  m.Units = 44;
  ReadMinefield(run, 12, m);
  EXPECT_EQ(m.Units, 0);
}

TEST(RecordAccess, ShipBaseAndMinefieldGoToTheirRecords) {
  TempFolder folder;
  RunState run = RunIn(folder);
  ShipRecord s = MakeShip(4, 2, 1100, 1200, "abc");
  s.Mission = 7;
  WriteShip(run, 4, s);
  // GetShip is given the folder and not the run, so the write is checked by another route than
  // ReadShip with the same run.
  EXPECT_EQ(GetShip(folder, 4).Mission, 7);
  ShipRecord back;
  ReadShip(run, 4, back);
  EXPECT_EQ(FieldText(back.FriendlyCode), "abc");
  EXPECT_EQ(back.X, 1100);

  BaseRecord base;
  base.BaseId = 9;
  base.Owner = 3;
  // A negative value shows that the sign survives the way to the file and back.
  base.LastWord = -2;
  WriteBase(run, 9, base);
  EXPECT_EQ(GetBase(folder, 9).LastWord, -2);
  BaseRecord baseBack;
  ReadBase(run, 9, baseBack);
  EXPECT_EQ(baseBack.Owner, 3);

  MinefieldRecord m{10, 20, 5, 400, 1};
  WriteMinefield(run, 2, m);
  // Two records of 12 bytes and nothing else: unlike PDATA.HST, this file has no head, so record 2
  // starts at 12.
  EXPECT_EQ(Length(folder.File("MINES.HST")), 24);
  EXPECT_EQ(GetMinefield(folder, 2).Units, 400);
  MinefieldRecord mBack;
  ReadMinefield(run, 2, mBack);
  EXPECT_EQ(mBack.Kind, 1);
}

TEST(RecordAccess, WriteShipUpdatesTheFirstThreeWordsOfShipXy) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // The fourth word, 0x1234, is not part of what WriteShip updates and must come through
  // unchanged.
  PutShipPosition(folder, 5, {1500, 1600, 4, 0x1234});
  ShipRecord s = MakeShip(5, 0, 1510, 1620, "   ");  // owner set to 0: the slot is emptied
  WriteShip(run, 5, s);
  // Position and owner follow the ship record, so the owner goes from 4 to 0 here when the slot is
  // emptied.
  EXPECT_EQ(GetShipPosition(folder, 5), (ShipPosition{1510, 1620, 0, 0x1234}));
  EXPECT_EQ(GetShip(folder, 5).Owner, 0);
}

// SHIP.HST and SHIPXY.HST change together or not at all.
TEST(RecordAccess, WriteShipChangesNothingWhenShipXyCannotBeWritten) {
  TempFolder folder;
  RunState run = RunIn(folder);
  PutShipPosition(folder, 5, {1500, 1600, 4, 0x1234});
  WriteShip(run, 5, MakeShip(5, 4, 1500, 1600, "abc"));
  const std::vector<uint8_t> ships = ReadBytes(folder.File("SHIP.HST"));
  // The failing write uses a new run, so it does not depend on state that the first, successful
  // write left in the other one.
  RunState again = RunIn(folder);
  // Declared after folder, so it is destroyed before the folder is.
  const testing::ReadOnlyFile positions(folder.File("SHIPXY.HST"));
  // Permission bits do not stop root. Without the skip, the write below would succeed there and be
  // reported as a failure.
  if (!positions.Effective()) GTEST_SKIP() << "no way to make a file read-only for root here";
  try {
    WriteShip(again, 5, MakeShip(5, 4, 1510, 1620, "abc"));
    ADD_FAILURE() << "a read-only SHIPXY.HST must stop the write";
  } catch (const Fault& f) {
    EXPECT_EQ(f.Code, kFaultPermissionDenied);
  }
  // The rejected write moved the ship to 1510, 1620. Neither file may show that, which rules out
  // writing SHIP.HST first and only then finding SHIPXY.HST closed.
  EXPECT_EQ(ReadBytes(folder.File("SHIP.HST")), ships);
  EXPECT_EQ(GetShipPosition(folder, 5), (ShipPosition{1500, 1600, 4, 0x1234}));
}

TEST(RecordAccess, ComponentReadersKeepTheBufferOutsideTheirRange) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // Component files are looked for in the current folder first, so it is set to the test's own
  // folder to keep a stray file elsewhere from being read.
  InFolder here(folder.Path);
  // Every record of every component file is 0x5A throughout.
  WriteBytes(folder.File("HULLSPEC.DAT"), std::vector<uint8_t>(60 * 106, 0x5A));
  // Each file holds one record more than its reader accepts: 106 hulls for numbers up to 105, 10
  // engines for up to 9, 11 beams and torpedoes for up to 10. A kept value for the number just
  // above the range therefore comes from the range check, not from the end of the file.
  WriteBytes(folder.File("ENGSPEC.DAT"), std::vector<uint8_t>(66 * 10, 0x5A));
  WriteBytes(folder.File("BEAMSPEC.DAT"), std::vector<uint8_t>(36 * 11, 0x5A));
  WriteBytes(folder.File("TORPSPEC.DAT"), std::vector<uint8_t>(38 * 11, 0x5A));
  // A word made of two 0x5A bytes is 0x5A5A in either byte order, and it cannot be confused with
  // the 77 set beforehand.
  const int16_t kept = 77, read = 0x5A5A;

  // Zero and a negative number lie below the range, 106 is the first above it. In all three cases
  // the caller's record stays as it was, where a read past the end of a planet file would give
  // zeros.
  for (int n : {0, -1, 106}) {
    HullSpec h;
    h.Mass = kept;
    ReadHullSpec(run, n, h);
    EXPECT_EQ(h.Mass, kept) << n;
  }
  HullSpec h;
  ReadHullSpec(run, 105, h);
  EXPECT_EQ(h.Mass, read);

  for (int n : {0, 10}) {
    EngineSpec e;
    e.TechLevel = kept;
    ReadEngineSpec(run, n, e);
    EXPECT_EQ(e.TechLevel, kept) << n;
  }
  EngineSpec e;
  ReadEngineSpec(run, 9, e);
  EXPECT_EQ(e.TechLevel, read);

  for (int n : {0, 11}) {
    BeamSpec b;
    b.KillPower = kept;
    ReadBeamSpec(run, n, b);
    EXPECT_EQ(b.KillPower, kept) << n;
    TorpSpec t;
    t.KillPower = kept;
    ReadTorpSpec(run, n, t);
    EXPECT_EQ(t.KillPower, kept) << n;
  }
  BeamSpec b;
  ReadBeamSpec(run, 10, b);
  EXPECT_EQ(b.KillPower, read);
  TorpSpec t;
  ReadTorpSpec(run, 10, t);
  EXPECT_EQ(t.KillPower, read);
}

TEST(RecordAccess, ComponentFilesComeFromTheCurrentFolderFirst) {
  TempFolder current, game;
  RunState run = RunIn(game);
  InFolder here(current.Path);
  HullSpec inGame;
  inGame.Mass = 200;
  std::vector<uint8_t> bytes(kHullSpecSize);
  EncodeHullSpec(inGame, bytes.data());
  WriteBytes(game.File("HULLSPEC.DAT"), bytes);

  HullSpec h;
  ReadHullSpec(run, 1, h);
  EXPECT_EQ(h.Mass, 200);  // not in the current folder: the game folder's

  HullSpec inCurrent;
  inCurrent.Mass = 300;
  EncodeHullSpec(inCurrent, bytes.data());
  WriteBytes(current.File("HULLSPEC.DAT"), bytes);
  // The same run has already read this hull from the game folder. It must look again on each read
  // and not hold on to the place where it first found the file.
  ReadHullSpec(run, 1, h);
  EXPECT_EQ(h.Mass, 300);

  TrueHullRow row;
  row.HullType[2] = 61;
  std::vector<uint8_t> rowBytes(kTrueHullRowSize);
  EncodeTrueHull(row, rowBytes.data());
  // Rows are 20 words, 40 bytes, and the file has no head, so row 4 starts at 120. The file exists
  // only in the game folder, which makes this a second check of the fallback.
  PutBytes(game.File("TRUEHULL.DAT"), 40 * 3, rowBytes);
  TrueHullRow back;
  ReadTrueHull(run, 4, back);
  EXPECT_EQ(back.HullType[2], 61);
}

TEST(RecordAccess, NameFilesComeFromTheGameFolderFirst) {
  TempFolder current, game;
  RunState run = RunIn(game);
  InFolder here(current.Path);
  // Names are 20 bytes each, blank-padded, so the second starts at offset 20. The read turns them
  // into upper case but keeps the padding.
  WriteBytes(current.File("PLANET.NM"), TextBytes("Current one         Current two         "));
  EXPECT_EQ(PlanetName(run, 2), "CURRENT TWO         ");
  // Once the game folder has the file it wins over the current folder, the reverse of the order
  // for component files, and that holds even within a run that has just used the other one.
  WriteBytes(game.File("PLANET.NM"), TextBytes("Vulcan              Organia             "));
  EXPECT_EQ(PlanetName(run, 2), "ORGANIA             ");
  EXPECT_EQ(PlanetName(run, 1), "VULCAN              ");
}

// Found by fuzzing: a game without its name files made every name read create an
// empty RACE.NM (or PLANET.NM) in the current folder, which the Config Pad then took
// for the race names of every game edited from that folder.
TEST(RecordAccess, MissingNameFilesReadAsBlanksAndAreNotCreated) {
  TempFolder current, game;
  RunState run = RunIn(game);
  InFolder here(current.Path);
  EXPECT_EQ(RaceName(run, 3, 3), std::string(12, ' '));
  // Unlike a race name, a planet name keeps the zero bytes that stand for missing data. Code that
  // looks for an absent name must expect blanks in one case and zeros in the other.
  EXPECT_EQ(PlanetName(run, 7), std::string(20, '\0'));
  EXPECT_FALSE(Exists(current.File("RACE.NM")));
  EXPECT_FALSE(Exists(current.File("PLANET.NM")));
  EXPECT_FALSE(Exists(game.File("RACE.NM")));
  EXPECT_FALSE(Exists(game.File("PLANET.NM")));
}

TEST(RaceNames, FieldsOfTheThreeForms) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // The size is 11 * 30 long names, 11 * 20 short names and 11 * 12 adjectives: 330 + 220 + 132 =
  // 682. The blocks therefore start at 0, 330 and 550.
  std::vector<uint8_t> nm(682, ' ');
  auto put = [&](int offset, const std::string& s) { std::copy(s.begin(), s.end(), nm.begin() + offset); };
  put(30 * 2, "The Lizard Alliance");
  put(330 + 20 * 2, "The Lizards");
  put(550 + 12 * 2, "Lizard");
  WriteBytes(folder.File("RACE.NM"), nm);
  EXPECT_EQ(RaceName(run, 3, 1), "The Lizard Alliance           ");
  EXPECT_EQ(RaceName(run, 3, 2), "The Lizards         ");
  EXPECT_EQ(RaceName(run, 3, 3), "Lizard      ");
  // A player outside 1 to 11 or a form outside 1 to 3 gives an empty string, not a field of
  // blanks, so callers can tell the two apart by length.
  EXPECT_EQ(RaceName(run, 0, 1), "");
  EXPECT_EQ(RaceName(run, 12, 1), "");
  EXPECT_EQ(RaceName(run, 3, 0), "");
  EXPECT_EQ(RaceName(run, 3, 4), "");
}

TEST(RaceNames, CharactersAbove127AndBelow12ShowAsBlanks) {
  TempFolder folder;
  RunState run = RunIn(folder);
  std::vector<uint8_t> nm(682, ' ');
  const std::vector<uint8_t> name = {'K', 0x8E, 'h', 0xFF, 0x0B, 0x0C, 'x', 0x80, 0x7F, 0x00};
  std::copy(name.begin(), name.end(), nm.begin() + 330);  // short name of player 1
  WriteBytes(folder.File("RACE.NM"), nm);
  // Both limits are tested from either side: 0x0B becomes a blank and 0x0C stays, 0x7F stays and
  // 0x80 becomes a blank. The ten characters given are followed by ten blanks of padding. The
  // escape \x0C ends before the x because x is not a hex digit.
  EXPECT_EQ(RaceName(run, 1, 2), std::string("K h  \x0Cx \x7F ") + std::string(10, ' '));
}

TEST(RaceNames, SetRaceNameUpperCasesTrimsCutsAndPads) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // Filled with '#' and not with blanks, so that padding written into a neighbouring field would
  // show.
  std::vector<uint8_t> nm(682, '#');
  WriteBytes(folder.File("RACE.NM"), nm);
  SetRaceName(run, 5, 2, "The Very Long Old Short Name");
  // The short form is 20 characters wide, so the 28 given are cut after "SH".
  EXPECT_EQ(RaceName(run, 5, 2), "THE VERY LONG OLD SH");
  SetRaceName(run, 5, 2, "   bots");  // shorter over longer: no trace of the old name
  EXPECT_EQ(RaceName(run, 5, 2), "BOTS                ");
  SetRaceName(run, 5, 3, "robotic");
  EXPECT_EQ(RaceName(run, 5, 3), "ROBOTIC     ");
  SetRaceName(run, 12, 1, "nobody");  // outside 1..11: nothing written
  SetRaceName(run, 5, 4, "nothing");
  // Only the two fields written changed.
  std::vector<uint8_t> expected = nm;
  const std::string s = "BOTS                ", a = "ROBOTIC     ";
  // Player 5 has index 4: the short name lies at 330 + 80 = 410 and the adjective at 550 + 48 =
  // 598.
  std::copy(s.begin(), s.end(), expected.begin() + 330 + 20 * 4);
  std::copy(a.begin(), a.end(), expected.begin() + 550 + 12 * 4);
  EXPECT_EQ(ReadBytes(folder.File("RACE.NM")), expected);
}

// ---------------------------------------------------------------------------
// Record helpers.
// ---------------------------------------------------------------------------

TEST(RecordHelpers, ClearShipRecordKeepsOnlyTheShipId) {
  // The ramp leaves no byte of the ship record at zero, so a field the clearing forgets is
  // visible.
  ShipRecord s = DecodeShip(Ramp(kShipRecordSize).data());
  ClearShipRecord(s);
  std::vector<uint8_t> b(kShipRecordSize);
  EncodeShip(s, b.data());
  std::vector<uint8_t> expected(kShipRecordSize, 0);
  expected[0] = 1;  // the ship id of the ramp
  expected[1] = 2;
  // The text fields, the code at 4 to 6 and the name at 45 to 64, are cleared to blanks and not to
  // zeros. The owner at 2 and 3 does become zero.
  for (int i = 4; i < 7; ++i) expected[static_cast<size_t>(i)] = ' ';
  for (int i = 45; i < 65; ++i) expected[static_cast<size_t>(i)] = ' ';
  EXPECT_EQ(b, expected);
}

TEST(RecordHelpers, ClearMinefieldRecordZeroesEveryField) {
  MinefieldRecord m{1, 2, 3, 4, 5};
  ClearMinefieldRecord(m);
  // Starts at 0xFF so that the zeros compared below must have been written by the encoder.
  std::vector<uint8_t> b(kMinefieldRecordSize, 0xFF);
  EncodeMinefield(m, b.data());
  EXPECT_EQ(b, std::vector<uint8_t>(kMinefieldRecordSize, 0));
}

TEST(RecordHelpers, FreeCargoCountsEverythingButNeutronium) {
  HullSpec hull;
  hull.Cargo = 1200;
  ShipRecord ship;
  ship.Ammunition = 3;
  ship.Colonists = 50;
  ship.Supplies = 7;
  ship.Molybdenum = 110;
  ship.Duranium = 20;
  ship.Tritanium = 1;
  ship.Neutronium = 900;  // fuel takes no cargo room
  // The load is 3 + 50 + 7 + 110 + 20 + 1 = 191, which leaves 1009; counting the fuel as well
  // would give 109.
  EXPECT_EQ(FreeCargo(ship, hull), 1200 - 191);
  // An overloaded hold has less than none; full words do not wrap.
  ship.Colonists = 32767;
  ship.Supplies = 32767;
  // The load is now 65668, so the result is -64468, beyond the range of a word. A sum kept in 16
  // bits would wrap to 132 and report 1068 free.
  EXPECT_EQ(FreeCargo(ship, hull), 1200 - 3 - 32767 - 32767 - 110 - 20 - 1);
}

TEST(Alliances, LoadAndSaveTouchOnlyTheirElevenWords) {
  TempFolder folder;
  RunState run = RunIn(folder);
  std::vector<uint8_t> grey(2000);
  // Neighbouring bytes differ by 7 modulo 256, so a read or write that is off by one byte or one
  // word does not match.
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i * 7 + 3);
  WriteBytes(folder.File("GREY.HST"), grey);
  LoadAlliances(run);
  // AllianceBits is indexed by player from 1, while the file starts with player 1 at 1822. Player
  // 11 is at 1842, so the block ends at 1844.
  for (int p = 1; p <= 11; ++p) EXPECT_EQ(run.World.AllianceBits[p], GetWord(grey.data() + 1822 + 2 * (p - 1)));
  for (int p = 1; p <= 11; ++p) run.World.AllianceBits[p] = static_cast<int16_t>(0x0100 * p + p);
  SaveAlliances(run);
  std::vector<uint8_t> expected = grey;
  // 0x0100 * p + p equals 0x0101 * p, so player 3 gets 0x0303. Comparing the whole file then shows
  // a change to any byte outside the eleven words.
  for (int p = 1; p <= 11; ++p) PutWord(expected.data() + 1822 + 2 * (p - 1), static_cast<int16_t>(0x0101 * p));
  EXPECT_EQ(ReadBytes(folder.File("GREY.HST")), expected);
}

TEST(Alliances, MissingGreyReadsZerosAndSaveExtendsIt) {
  TempFolder folder;
  RunState run = RunIn(folder);
  // A leftover value must not survive loading from a missing file; it has to become zero like the
  // rest.
  run.World.AllianceBits[4] = 9;
  LoadAlliances(run);
  EXPECT_EQ(run.World.AllianceBits[4], 0);
  run.World.AllianceBits[11] = 0x07FF;
  SaveAlliances(run);
  // Saving without a GREY.HST creates one that ends right after the eleven words, 1844 bytes, with
  // player 11's word at 1842.
  EXPECT_EQ(Length(folder.File("GREY.HST")), 1822 + 22);
  EXPECT_EQ(WordAt(folder.File("GREY.HST"), 1822 + 20), 0x07FF);
}

}  // namespace
}  // namespace ox
