/*
 * Converts the configuration file's bytes to a ConfigBlock and back, and supplies the values for
 * new blocks, short files and old switches. Offsets are not stored anywhere: they arise from
 * counting along ForEachWord, and decoding, encoding and lookup by offset all rely on that count.
 * MissingValue serves both NewConfig and FillMissingFields, so a fresh block and a file that ends
 * early agree from offset 194 on.
 */
#include "formats/config_block.h"

#include <algorithm>
#include <cstring>

#include "platform/binfile.h"
#include "platform/fault.h"

namespace ox {
namespace {

// Calls visit(offset, word) for the 137 words of the block in file order. Every
// operation that walks the layout goes through here, so the order lives in one place.
template <typename Block, typename Visit>
void ForEachWord(Block& c, Visit&& visit) {
  // The version text fills bytes 0 to 7. Each visited word then advances the offset by 2, so a
  // word inserted or moved shifts the offset of every later one; 137 words end at 8 + 274 = 282.
  int off = 8;
  // clang-format off
  auto one = [&](auto& w) { visit(off, w); off += 2; };
  auto many = [&](auto& a) { for (auto& w : a) one(w); };
  one(c.Autodestruct); one(c.Decommiss); one(c.BuildFighters); one(c.Maintain);
  one(c.StarfleetSummaryMessage); one(c.BaseLayMines); one(c.AlliancesMessage);
  one(c.BuildQueueMessage); one(c.ExtendedMissions); one(c.Extern); one(c.MessageRumor);
  one(c.Waypoint); one(c.RemoteShipControl); one(c.BasesTransferMoney); one(c.TransferMCsMax);
  one(c.Refit); one(c.Give); one(c.Fix); one(c.AlternativeScore); one(c.ExtendedMissionsStartAt);
  // Each array is stored whole before the next one: the engine fees take 48 to 69, so the beam
  // fees start at 70.
  many(c.RefitEngineFee); many(c.RefitBeamFee); many(c.RefitTubeFee);
  many(c.FighterTritanium); many(c.FighterDuranium); many(c.FighterMolybdenum);
  many(c.FighterSupplies); many(c.FighterMegacredits);
  one(c.Drill); one(c.ExactHyperjump); one(c.Detonate); one(c.AutoTax);
  one(c.BaseScoopMines); one(c.BaseSweepMines); one(c.HyperjumpMax); one(c.HelpFromNatives);
  one(c.NativesJoinColonists); one(c.MultiMinefields); one(c.ExplorationMaps); one(c.RandomScan);
  one(c.LowScanRange); one(c.ShareAllied); one(c.ShareScanned);
  many(c.AntiScan);
  one(c.Racename); one(c.Dump); one(c.BuildTorpedoes); one(c.LayMines); one(c.LayMinesIn);
  one(c.ScoopMines); one(c.SweepMines); one(c.TransferTorpedoes); one(c.TransferFighters);
  one(c.TransferCredits); one(c.TransferCrew); one(c.BeamUpCredits); one(c.BeamUpClans);
  one(c.BeamUpMultiple); one(c.BaseLayMinesIn); one(c.Allies); one(c.SingleAllianceGame);
  one(c.AllowDumpWholeBase);
  // clang-format on
}

// The value of a field from offset 194 on when the file ends before it.
int16_t MissingValue(int offset) {
  switch (offset) {
    case 206: return 500;  // HyperjumpMax
    case 218: return 100;  // LowScanRange
    default: break;
  }
  // Eleven words from 224 end just before 246, where Racename begins.
  if (offset >= 224 && offset < 246) return 10;  // AntiScan
  if (offset >= 246 && offset <= 276) {
    // Racename .. Allies are on, but Dump and BaseLayMinesIn start off.
    return (offset == 248 || offset == 274) ? 0 : 1;
  }
  if (offset == 280) return 1;  // AllowDumpWholeBase
  return 0;
}

}  // namespace

// There is no length parameter: the caller must supply all 282 bytes, padding a shorter file
// beforehand.
ConfigBlock DecodeConfig(const uint8_t* bytes) {
  ConfigBlock c;
  std::memcpy(c.ConfigVersion.data(), bytes, 8);
  ForEachWord(c, [&](int off, int16_t& w) { w = GetWord(bytes + off); });
  return c;
}

std::vector<uint8_t> EncodeConfig(const ConfigBlock& c) {
  std::vector<uint8_t> out(kConfigBytes);
  std::memcpy(out.data(), c.ConfigVersion.data(), 8);
  ForEachWord(c, [&](int off, const int16_t& w) { PutWord(out.data() + off, w); });
  return out;
}

// Searches the whole layout for the offset, so an odd offset or one inside the version text
// matches nothing and raises the fault. The reference points into c and lives only as long as it
// does.
int16_t& ConfigWordAt(ConfigBlock& c, int offset) {
  int16_t* found = nullptr;
  ForEachWord(c, [&](int off, int16_t& w) {
    if (off == offset) found = &w;
  });
  if (!found) RaiseFault(kFaultIndexRange, "no configuration word at offset " + std::to_string(offset));
  return *found;
}

// The cast only lets both overloads share one search; nothing is written, and the word is returned
// by value.
int16_t ConfigWordAt(const ConfigBlock& c, int offset) { return ConfigWordAt(const_cast<ConfigBlock&>(c), offset); }

std::string ConfigVersionText(const ConfigBlock& c) {
  return std::string(c.ConfigVersion.data(), c.ConfigVersion.size());
}

void SetConfigVersion(ConfigBlock& c, const std::string& text) {
  // Blanks first, then at most 8 characters over them: a shorter text ends in blanks, a longer one
  // is cut.
  c.ConfigVersion.fill(' ');
  std::memcpy(c.ConfigVersion.data(), text.data(), std::min<size_t>(text.size(), 8));
}

// Works by position, not by looking for the dots: "2.00.148" yields "2", "00" and "148", joined to
// 200148. At most six digits are collected, so the conversion cannot overflow.
long VersionNumber(const std::string& v) {
  // 1st character, 3rd-4th and 6th-8th, joined.
  std::string joined;
  auto take = [&](size_t from, size_t count) {
    for (size_t i = from; i < from + count && i < v.size(); ++i)
      if (v[i] >= '0' && v[i] <= '9') joined += v[i];
  };
  take(0, 1);
  take(2, 2);
  take(5, 3);
  return joined.empty() ? 0 : std::stol(joined);
}

void MakeOldSwitchesPositive(ConfigBlock& c) {
  // The range also takes in TransferMCsMax at 36, an amount and not a switch, which loses its sign
  // too.
  for (int offset = 8; offset <= 44; offset += 2) {
    int16_t& w = ConfigWordAt(c, offset);
    w = w == INT16_MIN ? INT16_MAX : static_cast<int16_t>(w < 0 ? -w : w);
  }
}

ConfigBlock NewConfig() {
  ConfigBlock c;
  SetConfigVersion(c, kProgramVersion);
  c.StarfleetSummaryMessage = 1;
  c.AlliancesMessage = 1;
  c.BuildQueueMessage = 1;
  c.ExtendedMissions = 1;
  c.Extern = 1;
  c.MessageRumor = 1;
  c.TransferMCsMax = 5000;
  c.Refit = 1;
  c.Give = 1;
  c.Fix = 1;
  c.AlternativeScore = 1;
  c.ExtendedMissionsStartAt = 20;
  for (int r = 0; r < 11; ++r) {
    // Index 0 is race 1, which refits without a fee by default.
    const int16_t fee = r == 0 ? 0 : 200;
    c.RefitEngineFee[r] = fee;
    c.RefitBeamFee[r] = fee;
    c.RefitTubeFee[r] = fee;
  }
  c.FighterTritanium.fill(3);
  c.FighterDuranium.fill(0);
  c.FighterMolybdenum.fill(2);
  c.FighterSupplies.fill(5);
  c.FighterMegacredits.fill(0);
  // From offset 194 on the new values are the values of a missing field.
  ForEachWord(c, [](int off, int16_t& w) {
    // This runs over all words from 194 on, so a different start value for one of them belongs in
    // MissingValue, not above.
    if (off >= 194) w = MissingValue(off);
  });
  return c;
}

void FillMissingFields(ConfigBlock& c, int64_t fileLength) {
  ForEachWord(c, [&](int off, int16_t& w) {
    // A word needs both its bytes in the file. With a length of 225, the word at 222 is kept, but
    // the one at 224 would need 226 bytes and takes its default of 10. A full 282-byte file is
    // left unchanged.
    if (off >= 194 && fileLength < off + 2) w = MissingValue(off);
  });
}

}  // namespace ox
