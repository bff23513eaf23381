// The host's data files as whole records. Each record type has the fields of its file
// in on-disk order (the byte offset in a comment), one decode and one encode over a
// buffer of the record's exact size, and accessors that read or write record n.
// Fields that no operation of the add-on names are still fields here, so a record
// read and written back keeps every byte.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ox {

struct RunState;

// The game's limits: the component types of the parts files (HULLSPEC.DAT and the others) and the
// hull slots of a race, which size the storage tables of a starbase.
constexpr int kHullTypes = 105;    // HULLSPEC.DAT
constexpr int kEngineTypes = 9;    // ENGSPEC.DAT
constexpr int kBeamTypes = 10;     // BEAMSPEC.DAT
constexpr int kTorpedoTypes = 10;  // TORPSPEC.DAT
constexpr int kHullSlots = 20;     // TRUEHULL.DAT: the hull types a race builds

// PDATA.HST, 85 bytes; record n (planet 1..500) at offset 2 + 85(n-1).
struct PlanetRecord {
  int16_t Owner = 0;                   //  0
  int16_t PlanetId = 0;                //  2
  std::array<char, 3> FriendlyCode{};  //  4
  int16_t Mines = 0;                   //  7
  int16_t Factories = 0;               //  9
  int16_t DefensePosts = 0;            // 11
  int32_t MinedNeutronium = 0;         // 13
  int32_t MinedTritanium = 0;          // 17
  int32_t MinedDuranium = 0;           // 21
  int32_t MinedMolybdenum = 0;         // 25
  int32_t Colonists = 0;               // 29 (clans)
  int32_t Supplies = 0;                // 33
  int32_t Megacredits = 0;             // 37
  int32_t GroundNeutronium = 0;        // 41
  int32_t GroundTritanium = 0;         // 45
  int32_t GroundDuranium = 0;          // 49
  int32_t GroundMolybdenum = 0;        // 53
  int16_t DensityNeutronium = 0;       // 57
  int16_t DensityTritanium = 0;        // 59
  int16_t DensityDuranium = 0;         // 61
  int16_t DensityMolybdenum = 0;       // 63
  int16_t ColonistTax = 0;             // 65
  int16_t NativeTax = 0;               // 67
  int16_t ColonistHappiness = 0;       // 69
  int16_t NativeHappiness = 0;         // 71
  int16_t NativeGovernment = 0;        // 73
  int32_t NativeClans = 0;             // 75
  int16_t NativeRace = 0;              // 79
  int16_t Temperature = 0;             // 81
  int16_t BuildBase = 0;               // 83
};
constexpr int kPlanetRecordSize = 85;

// SHIP.HST, 107 bytes; record n (ship 1..MaxShips) at offset 2 + 107(n-1).
// The cargo arrays are indexed N, T, D, M, clans, supplies, target id at [0..6].
struct ShipRecord {
  int16_t ShipId = 0;                       //   0
  int16_t Owner = 0;                        //   2
  std::array<char, 3> FriendlyCode{};       //   4
  int16_t Warp = 0;                         //   7
  int16_t WaypointDx = 0;                   //   9
  int16_t WaypointDy = 0;                   //  11
  int16_t X = 0;                            //  13
  int16_t Y = 0;                            //  15
  int16_t EngineType = 0;                   //  17
  int16_t HullType = 0;                     //  19
  int16_t BeamType = 0;                     //  21
  int16_t BeamCount = 0;                    //  23
  int16_t FighterBays = 0;                  //  25
  int16_t TorpedoType = 0;                  //  27
  int16_t Ammunition = 0;                   //  29
  int16_t TorpedoLaunchers = 0;             //  31
  int16_t Mission = 0;                      //  33
  int16_t PrimaryEnemy = 0;                 //  35
  int16_t TowTarget = 0;                    //  37
  int16_t Damage = 0;                       //  39
  int16_t Crew = 0;                         //  41
  int16_t Colonists = 0;                    //  43
  std::array<char, 20> Name{};              //  45
  int16_t Neutronium = 0;                   //  65
  int16_t Tritanium = 0;                    //  67
  int16_t Duranium = 0;                     //  69
  int16_t Molybdenum = 0;                   //  71
  int16_t Supplies = 0;                     //  73
  std::array<int16_t, 7> UnloadToPlanet{};  //  75
  std::array<int16_t, 7> TransferToShip{};  //  89
  int16_t InterceptTarget = 0;              // 103
  int16_t Megacredits = 0;                  // 105
};
constexpr int kShipRecordSize = 107;

// BDATA.HST, 156 bytes; record n (the planet of the base, 1..500) at offset 2 + 156(n-1).
struct BaseRecord {
  int16_t BaseId = 0;                   //   0
  int16_t Owner = 0;                    //   2
  int16_t DefensePosts = 0;             //   4
  int16_t Damage = 0;                   //   6
  int16_t EngineTech = 0;               //   8
  int16_t HullTech = 0;                 //  10
  int16_t BeamTech = 0;                 //  12
  int16_t TorpedoTech = 0;              //  14
  std::array<int16_t, 9> Engines{};     //  16, engine types 1..9 at [0..8]
  std::array<int16_t, 20> Hulls{};      //  34, the owner's hull slots 1..20
  std::array<int16_t, 10> Beams{};      //  74, beam types 1..10
  std::array<int16_t, 10> Launchers{};  //  94, torpedo types 1..10
  std::array<int16_t, 10> Torpedoes{};  // 114, torpedo types 1..10
  int16_t Fighters = 0;                 // 134
  int16_t ShipToFix = 0;                // 136 (ship to fix or recycle)
  int16_t ShipyardAction = 0;           // 138
  int16_t Mission = 0;                  // 140
  int16_t BuildHullSlot = 0;            // 142 (0 = nothing ordered)
  int16_t BuildEngineType = 0;          // 144
  int16_t BuildBeamType = 0;            // 146
  int16_t BuildBeamCount = 0;           // 148
  int16_t BuildTorpedoType = 0;         // 150
  int16_t BuildLauncherCount = 0;       // 152
  int16_t LastWord = 0;                 // 154
};
constexpr int kBaseRecordSize = 156;

// MINES.HST, 12 bytes; record n (minefield 1..500) at offset 12(n-1).
struct MinefieldRecord {
  int16_t X = 0;      //  0
  int16_t Y = 0;      //  2
  int16_t Owner = 0;  //  4 (0 = slot free)
  int32_t Units = 0;  //  6 (radius = square root of the units)
  int16_t Kind = 0;   // 10 (web or normal)
};
constexpr int kMinefieldRecordSize = 12;

// XYPLAN.HST, 6 bytes; record n (1..500) at offset 6(n-1).
struct PlanetPosition {
  int16_t X = 0;
  int16_t Y = 0;
  int16_t Third = 0;
};
constexpr int kPlanetPositionSize = 6;

// HULLSPEC.DAT, 60 bytes; hulls 1..kHullTypes.
struct HullSpec {
  std::array<char, 30> Name{};  //  0
  int16_t Picture = 0;          // 30
  int16_t Unknown = 0;          // 32
  int16_t Tritanium = 0;        // 34
  int16_t Duranium = 0;         // 36
  int16_t Molybdenum = 0;       // 38
  int16_t FuelTank = 0;         // 40
  int16_t Crew = 0;             // 42
  int16_t Engines = 0;          // 44
  int16_t Mass = 0;             // 46
  int16_t TechLevel = 0;        // 48
  int16_t Cargo = 0;            // 50
  int16_t FighterBays = 0;      // 52
  int16_t MaxLaunchers = 0;     // 54
  int16_t MaxBeams = 0;         // 56
  int16_t Megacredits = 0;      // 58
};
constexpr int kHullSpecSize = 60;

// ENGSPEC.DAT, 66 bytes; engines 1..9.
struct EngineSpec {
  std::array<char, 20> Name{};       //  0
  int16_t Megacredits = 0;           // 20
  int16_t Tritanium = 0;             // 22
  int16_t Duranium = 0;              // 24
  int16_t Molybdenum = 0;            // 26
  int16_t TechLevel = 0;             // 28
  std::array<int32_t, 9> FuelUse{};  // 30, warp 1..9
};
constexpr int kEngineSpecSize = 66;

// BEAMSPEC.DAT, 36 bytes; beams 1..10.
struct BeamSpec {
  std::array<char, 20> Name{};  //  0
  int16_t Megacredits = 0;      // 20
  int16_t Tritanium = 0;        // 22
  int16_t Duranium = 0;         // 24
  int16_t Molybdenum = 0;       // 26
  int16_t Mass = 0;             // 28
  int16_t TechLevel = 0;        // 30
  int16_t KillPower = 0;        // 32
  int16_t DamagePower = 0;      // 34
};
constexpr int kBeamSpecSize = 36;

// TORPSPEC.DAT, 38 bytes; torpedo types 1..10.
struct TorpSpec {
  std::array<char, 20> Name{};  //  0
  int16_t TorpedoCost = 0;      // 20
  int16_t LauncherCost = 0;     // 22
  int16_t Tritanium = 0;        // 24
  int16_t Duranium = 0;         // 26
  int16_t Molybdenum = 0;       // 28
  int16_t Mass = 0;             // 30
  int16_t TechLevel = 0;        // 32
  int16_t KillPower = 0;        // 34
  int16_t DamagePower = 0;      // 36
};
constexpr int kTorpSpecSize = 38;

// TRUEHULL.DAT, 40 bytes a player: the hull type in each hull slot 1..20.
struct TrueHullRow {
  std::array<int16_t, 20> HullType{};
};
constexpr int kTrueHullRowSize = 40;

// Where the universe pass finds the few fields it reads without decoding a whole record.
constexpr int kPlanetOwnerAt = 0;
constexpr int kPlanetMinedTritaniumAt = 17;  // then duranium at 21, molybdenum at 25
constexpr int kShipOwnerAt = 2;
constexpr int kShipFriendlyCodeAt = 4;
constexpr int kShipXAt = 13;
constexpr int kShipYAt = 15;
constexpr int kShipMissionAt = 33;
constexpr int kBaseOwnerAt = 2;

// Byte offset of record n in its file (n counted from 1).
constexpr int64_t PlanetRecordOffset(int n) { return 2 + int64_t{kPlanetRecordSize} * (n - 1); }
constexpr int64_t ShipRecordOffset(int n) { return 2 + int64_t{kShipRecordSize} * (n - 1); }
constexpr int64_t ShipPositionOffset(int n) { return int64_t{8} * (n - 1); }  // SHIPXY.HST
constexpr int64_t BaseRecordOffset(int n) { return 2 + int64_t{kBaseRecordSize} * (n - 1); }
constexpr int64_t MinefieldRecordOffset(int n) { return int64_t{kMinefieldRecordSize} * (n - 1); }
constexpr int64_t PlanetPositionOffset(int n) { return int64_t{kPlanetPositionSize} * (n - 1); }

// Where a file is looked up: the host's data files in GameFolder; the name
// files GameFolder first, then the current folder; the component files the
// current folder first, then GameFolder. The result is a DOS path for the platform layer.
std::string HostFilePath(const RunState& run, const std::string& name);
std::string NameFilePath(RunState& run, const std::string& name);
std::string SpecFilePath(RunState& run, const std::string& name);

// Decode from / encode to exactly the record's size in bytes.
PlanetRecord DecodePlanet(const uint8_t* b);
void EncodePlanet(const PlanetRecord& r, uint8_t* b);
ShipRecord DecodeShip(const uint8_t* b);
void EncodeShip(const ShipRecord& r, uint8_t* b);
BaseRecord DecodeBase(const uint8_t* b);
void EncodeBase(const BaseRecord& r, uint8_t* b);
MinefieldRecord DecodeMinefield(const uint8_t* b);
void EncodeMinefield(const MinefieldRecord& r, uint8_t* b);
PlanetPosition DecodePlanetPosition(const uint8_t* b);
void EncodePlanetPosition(const PlanetPosition& r, uint8_t* b);
HullSpec DecodeHullSpec(const uint8_t* b);
void EncodeHullSpec(const HullSpec& r, uint8_t* b);
EngineSpec DecodeEngineSpec(const uint8_t* b);
void EncodeEngineSpec(const EngineSpec& r, uint8_t* b);
BeamSpec DecodeBeamSpec(const uint8_t* b);
void EncodeBeamSpec(const BeamSpec& r, uint8_t* b);
TorpSpec DecodeTorpSpec(const uint8_t* b);
void EncodeTorpSpec(const TorpSpec& r, uint8_t* b);
TrueHullRow DecodeTrueHull(const uint8_t* b);
void EncodeTrueHull(const TrueHullRow& r, uint8_t* b);

// Accessors: each opens the file, transfers one whole record and closes it.
// A record past the end reads as zeros; writing it extends the file.
void ReadPlanet(RunState& run, int n, PlanetRecord& rec);
void WritePlanet(RunState& run, int n, const PlanetRecord& rec);
void ReadShip(RunState& run, int n, ShipRecord& rec);
// Only the friendly code of ship n (what ReadShip gives as FriendlyCode).
std::array<char, 3> ShipFriendlyCode(RunState& run, int n);
// The same read from SHIP.HST's bytes as GameFileBytes gives them (n from 1; bytes past
// the end read as zeros), for passes that look at the codes of many ships.
inline std::array<char, 3> ShipFriendlyCodeIn(const std::vector<uint8_t>& shipFile, int n) {
  const auto at = static_cast<size_t>(ShipRecordOffset(n) + kShipFriendlyCodeAt);
  std::array<char, 3> code{};
  for (size_t i = 0; i < code.size() && at + i < shipFile.size(); ++i) code[i] = static_cast<char>(shipFile[at + i]);
  return code;
}
// Writes the record, then x, y and owner into SHIPXY.HST record n (first three words).
void WriteShip(RunState& run, int n, const ShipRecord& rec);
void ReadBase(RunState& run, int n, BaseRecord& rec);
void WriteBase(RunState& run, int n, const BaseRecord& rec);
void ReadMinefield(RunState& run, int n, MinefieldRecord& rec);
void WriteMinefield(RunState& run, int n, const MinefieldRecord& rec);
// The component readers leave the buffer as it was when n is out of range.
void ReadHullSpec(RunState& run, int n, HullSpec& rec);          // 1..kHullTypes
void ReadEngineSpec(RunState& run, int n, EngineSpec& rec);      // 1..kEngineTypes
void ReadBeamSpec(RunState& run, int n, BeamSpec& rec);          // 1..kBeamTypes
void ReadTorpSpec(RunState& run, int n, TorpSpec& rec);          // 1..kTorpedoTypes
void ReadTrueHull(RunState& run, int player, TrueHullRow& row);  // no range check

// Names.
std::string PlanetName(RunState& run, int n);  // 20 characters, upper-cased
// form 1 long (30), 2 short (20), 3 adjective (12); characters >= 128 or < 12 become blanks;
// empty for a player outside 1..11 or a form outside 1..3.
std::string RaceName(RunState& run, int player, int form);
void SetRaceName(RunState& run, int player, int form, const std::string& text);

// Cargo space of a ship left free: the hull's cargo minus ammunition, clans, supplies,
// molybdenum, duranium and tritanium (neutronium takes no cargo space). Below 0 for an
// overloaded hold.
int FreeCargo(const ShipRecord& ship, const HullSpec& hull);

void ClearShipRecord(ShipRecord& rec);
void ClearMinefieldRecord(MinefieldRecord& rec);

// AllianceBits at GREY.HST offset 1822: the word of player p at 1822 + 2(p-1).
constexpr int64_t kAllianceOffset = 1822;
void LoadAlliances(RunState& run);
void SaveAlliances(RunState& run);

// Text field helpers: a std::string of a fixed-width field, and back (cut and blank-padded).
template <size_t N>
std::string FieldText(const std::array<char, N>& f) {
  return std::string(f.data(), N);
}
template <size_t N>
void SetFieldText(std::array<char, N>& f, const std::string& s) {
  for (size_t i = 0; i < N; ++i) f[i] = i < s.size() ? s[i] : ' ';
}

}  // namespace ox
