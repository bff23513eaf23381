// The add-on's configuration file ORBITAX.HST: an 8-character version text and 137
// little-endian signed 16-bit words, 282 bytes in all. Both programs read and write
// it through this one layout; the add-on loads it (core/config), the editor edits it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ox {

constexpr int kConfigBytes = 282;
constexpr const char* kProgramVersion = "2.00.148";

struct ConfigBlock {
  std::array<char, 8> ConfigVersion{};          //   0
  int16_t Autodestruct = 0;                     //   8
  int16_t Decommiss = 0;                        //  10
  int16_t BuildFighters = 0;                    //  12
  int16_t Maintain = 0;                         //  14
  int16_t StarfleetSummaryMessage = 0;          //  16
  int16_t BaseLayMines = 0;                     //  18
  int16_t AlliancesMessage = 0;                 //  20
  int16_t BuildQueueMessage = 0;                //  22
  int16_t ExtendedMissions = 0;                 //  24
  int16_t Extern = 0;                           //  26
  int16_t MessageRumor = 0;                     //  28
  int16_t Waypoint = 0;                         //  30
  int16_t RemoteShipControl = 0;                //  32
  int16_t BasesTransferMoney = 0;               //  34
  int16_t TransferMCsMax = 0;                   //  36
  int16_t Refit = 0;                            //  38
  int16_t Give = 0;                             //  40
  int16_t Fix = 0;                              //  42
  int16_t AlternativeScore = 0;                 //  44
  int16_t ExtendedMissionsStartAt = 0;          //  46
  std::array<int16_t, 11> RefitEngineFee{};     //  48, races 1..11 at [0..10]
  std::array<int16_t, 11> RefitBeamFee{};       //  70
  std::array<int16_t, 11> RefitTubeFee{};       //  92
  std::array<int16_t, 8> FighterTritanium{};    // 114, races 1..8
  std::array<int16_t, 8> FighterDuranium{};     // 130
  std::array<int16_t, 8> FighterMolybdenum{};   // 146
  std::array<int16_t, 8> FighterSupplies{};     // 162
  std::array<int16_t, 8> FighterMegacredits{};  // 178
  int16_t Drill = 0;                            // 194
  int16_t ExactHyperjump = 0;                   // 196
  int16_t Detonate = 0;                         // 198
  int16_t AutoTax = 0;                          // 200
  int16_t BaseScoopMines = 0;                   // 202
  int16_t BaseSweepMines = 0;                   // 204
  int16_t HyperjumpMax = 0;                     // 206
  int16_t HelpFromNatives = 0;                  // 208
  int16_t NativesJoinColonists = 0;             // 210
  int16_t MultiMinefields = 0;                  // 212
  int16_t ExplorationMaps = 0;                  // 214
  int16_t RandomScan = 0;                       // 216
  int16_t LowScanRange = 0;                     // 218
  int16_t ShareAllied = 0;                      // 220
  int16_t ShareScanned = 0;                     // 222
  std::array<int16_t, 11> AntiScan{};           // 224, races 1..11
  int16_t Racename = 0;                         // 246
  int16_t Dump = 0;                             // 248
  int16_t BuildTorpedoes = 0;                   // 250
  int16_t LayMines = 0;                         // 252
  int16_t LayMinesIn = 0;                       // 254
  int16_t ScoopMines = 0;                       // 256
  int16_t SweepMines = 0;                       // 258
  int16_t TransferTorpedoes = 0;                // 260
  int16_t TransferFighters = 0;                 // 262
  int16_t TransferCredits = 0;                  // 264
  int16_t TransferCrew = 0;                     // 266
  int16_t BeamUpCredits = 0;                    // 268
  int16_t BeamUpClans = 0;                      // 270
  int16_t BeamUpMultiple = 0;                   // 272
  int16_t BaseLayMinesIn = 0;                   // 274
  int16_t Allies = 0;                           // 276
  int16_t SingleAllianceGame = 0;               // 278
  int16_t AllowDumpWholeBase = 0;               // 280
};

// The 282 bytes of a block, and back. Decode takes exactly kConfigBytes bytes.
ConfigBlock DecodeConfig(const uint8_t* bytes);
std::vector<uint8_t> EncodeConfig(const ConfigBlock& c);

// The word at a byte offset (8, 10, ... 280), for code that walks the layout by offset
// (the change check, the editor's option tables). Raises the index fault (9) for an
// offset that is not a word of the block.
int16_t& ConfigWordAt(ConfigBlock& c, int offset);
int16_t ConfigWordAt(const ConfigBlock& c, int offset);

// The version text as a std::string ("2.00.148").
std::string ConfigVersionText(const ConfigBlock& c);
void SetConfigVersion(ConfigBlock& c, const std::string& text);

// a.bb.ccc joined into a number: "2.00.148" -> 200148, "1.99.992" -> 199992.
// Characters that are not digits count as nothing; an empty result is 0.
long VersionNumber(const std::string& versionText);

// Files of versions before 1.99.992 kept switches as -1 for "on": the nineteen words at
// offsets 8 to 44 become their absolute values. -32768 has no positive 16-bit
// counterpart and becomes 32767, so an old file always loads.
void MakeOldSwitchesPositive(ConfigBlock& c);

// A fresh block: every field at the value written when no file exists, and the
// program's version text.
ConfigBlock NewConfig();
// The value a field takes when an existing file ends before it (offsets 194 and up);
// fields below 194 keep what was read. Applies the rule element by element.
void FillMissingFields(ConfigBlock& c, int64_t fileLength);

}  // namespace ox
