// Test fixtures for the host's files: a temporary game folder, the records of the
// host's data files written into it and read back, and the message queue. Header-only,
// for every test that works on a game folder.
//
// The record offsets here are written out from the file layouts on purpose,
// not taken from core/records.h, so that a test of an accessor checks its offsets
// against an independent statement of them. The records themselves go through the
// codec (EncodePlanet, DecodeShip ...), whose byte layout records_test proves.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/run_state.h"
#include "platform/binfile.h"
#include "support/temp_folder.h"

namespace ox::fixture {

// ---------------------------------------------------------------------------
// Folders.
// ---------------------------------------------------------------------------

// A fresh folder (mkdtemp), removed with all it holds at the end of the test.
using ox::testing::TempFolder;

// The folder as the add-on's GameFolder: ending in a backslash, the way a DOS game
// folder arrives ("/tmp/oxtest-ab12cd\").
inline std::string GameFolderOf(const TempFolder& folder) { return folder.Path + "\\"; }

// A run whose GameFolder is the folder, phase 1, HOST.
inline RunState RunIn(const TempFolder& folder) {
  RunState run;
  run.GameFolder = GameFolderOf(folder);
  run.Phase = 1;
  run.Host.HostKind = kHostPlain;
  return run;
}

// Changes the current folder for the lifetime of the object.
struct InFolder {
  std::string Previous;
  explicit InFolder(const std::string& path) : Previous(std::filesystem::current_path().string()) {
    std::filesystem::current_path(path);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
  ~InFolder() {
    std::error_code ignored;
    std::filesystem::current_path(Previous, ignored);
  }
};

// ---------------------------------------------------------------------------
// Raw bytes of files (native paths).
// ---------------------------------------------------------------------------

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

using ox::testing::ReadBytes;   // the whole file
using ox::testing::WriteBytes;  // the whole file, replaced

inline int64_t Length(const std::string& path) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(n);
}

// Writes bytes at offset, creating or extending the file (a gap reads as zeros).
inline void PutBytes(const std::string& path, int64_t offset, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> all = ReadBytes(path);
  if (all.size() < static_cast<size_t>(offset) + bytes.size()) all.resize(static_cast<size_t>(offset) + bytes.size());
  std::copy(bytes.begin(), bytes.end(), all.begin() + offset);
  WriteBytes(path, all);
}

// count bytes at offset; bytes past the end are zeros.
inline std::vector<uint8_t> BytesAt(const std::string& path, int64_t offset, size_t count) {
  const std::vector<uint8_t> all = ReadBytes(path);
  std::vector<uint8_t> out(count);
  for (size_t i = 0; i < count; ++i)
    if (static_cast<size_t>(offset) + i < all.size()) out[i] = all[static_cast<size_t>(offset) + i];
  return out;
}

inline void PutWordAt(const std::string& path, int64_t offset, int16_t value) {
  std::vector<uint8_t> b(2);
  PutWord(b.data(), value);
  PutBytes(path, offset, b);
}
inline int16_t WordAt(const std::string& path, int64_t offset) { return GetWord(BytesAt(path, offset, 2).data()); }
inline void PutLongAt(const std::string& path, int64_t offset, int32_t value) {
  std::vector<uint8_t> b(4);
  PutLong(b.data(), value);
  PutBytes(path, offset, b);
}
inline int32_t LongAt(const std::string& path, int64_t offset) { return GetLong(BytesAt(path, offset, 4).data()); }

inline std::vector<uint8_t> TextBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// ---------------------------------------------------------------------------
// Records of the host's data files, by their byte offsets.
// ---------------------------------------------------------------------------

inline int64_t PdataOffset(int n) { return 2 + 85 * int64_t{n - 1}; }
inline int64_t ShipOffset(int n) { return 2 + 107 * int64_t{n - 1}; }
inline int64_t ShipXyOffset(int n) { return 8 * int64_t{n - 1}; }
inline int64_t BdataOffset(int n) { return 2 + 156 * int64_t{n - 1}; }
inline int64_t MinesOffset(int n) { return 12 * int64_t{n - 1}; }
inline int64_t XyplanOffset(int n) { return 6 * int64_t{n - 1}; }

template <class R, int Size, void (*Encode)(const R&, uint8_t*)>
void PutRecord(const std::string& path, int64_t offset, const R& rec) {
  std::vector<uint8_t> b(Size);
  Encode(rec, b.data());
  PutBytes(path, offset, b);
}
template <class R, int Size, R (*Decode)(const uint8_t*)>
R GetRecord(const std::string& path, int64_t offset) {
  return Decode(BytesAt(path, offset, Size).data());
}

inline void PutPlanet(const TempFolder& f, int n, const PlanetRecord& r) {
  PutRecord<PlanetRecord, kPlanetRecordSize, EncodePlanet>(f.File("PDATA.HST"), PdataOffset(n), r);
}
inline PlanetRecord GetPlanet(const TempFolder& f, int n) {
  return GetRecord<PlanetRecord, kPlanetRecordSize, DecodePlanet>(f.File("PDATA.HST"), PdataOffset(n));
}
// SHIP.HST only; PutShipPosition writes SHIPXY.HST.
inline void PutShip(const TempFolder& f, int n, const ShipRecord& r) {
  PutRecord<ShipRecord, kShipRecordSize, EncodeShip>(f.File("SHIP.HST"), ShipOffset(n), r);
}
inline ShipRecord GetShip(const TempFolder& f, int n) {
  return GetRecord<ShipRecord, kShipRecordSize, DecodeShip>(f.File("SHIP.HST"), ShipOffset(n));
}
struct ShipPosition {
  int16_t X = 0, Y = 0, Owner = 0, Fourth = 0;
  bool operator==(const ShipPosition&) const = default;
};
inline void PutShipPosition(const TempFolder& f, int n, const ShipPosition& p) {
  std::vector<uint8_t> b(8);
  PutWord(b.data() + 0, p.X);
  PutWord(b.data() + 2, p.Y);
  PutWord(b.data() + 4, p.Owner);
  PutWord(b.data() + 6, p.Fourth);
  PutBytes(f.File("SHIPXY.HST"), ShipXyOffset(n), b);
}
inline ShipPosition GetShipPosition(const TempFolder& f, int n) {
  const auto b = BytesAt(f.File("SHIPXY.HST"), ShipXyOffset(n), 8);
  return {GetWord(b.data()), GetWord(b.data() + 2), GetWord(b.data() + 4), GetWord(b.data() + 6)};
}
inline void PutBase(const TempFolder& f, int n, const BaseRecord& r) {
  PutRecord<BaseRecord, kBaseRecordSize, EncodeBase>(f.File("BDATA.HST"), BdataOffset(n), r);
}
inline BaseRecord GetBase(const TempFolder& f, int n) {
  return GetRecord<BaseRecord, kBaseRecordSize, DecodeBase>(f.File("BDATA.HST"), BdataOffset(n));
}
inline void PutMinefield(const TempFolder& f, int n, const MinefieldRecord& r) {
  PutRecord<MinefieldRecord, kMinefieldRecordSize, EncodeMinefield>(f.File("MINES.HST"), MinesOffset(n), r);
}
inline MinefieldRecord GetMinefield(const TempFolder& f, int n) {
  return GetRecord<MinefieldRecord, kMinefieldRecordSize, DecodeMinefield>(f.File("MINES.HST"), MinesOffset(n));
}
inline void PutPlanetPosition(const TempFolder& f, int n, const PlanetPosition& r) {
  PutRecord<PlanetPosition, kPlanetPositionSize, EncodePlanetPosition>(f.File("XYPLAN.HST"), XyplanOffset(n), r);
}

// The bytes of a record, so that a whole record compares at once and a difference
// names its offset.
inline std::vector<uint8_t> Bytes(const ShipRecord& r) {
  std::vector<uint8_t> b(kShipRecordSize);
  EncodeShip(r, b.data());
  return b;
}
inline std::vector<uint8_t> Bytes(const PlanetRecord& r) {
  std::vector<uint8_t> b(kPlanetRecordSize);
  EncodePlanet(r, b.data());
  return b;
}
inline std::vector<uint8_t> Bytes(const BaseRecord& r) {
  std::vector<uint8_t> b(kBaseRecordSize);
  EncodeBase(r, b.data());
  return b;
}
inline std::vector<uint8_t> Bytes(const MinefieldRecord& r) {
  std::vector<uint8_t> b(kMinefieldRecordSize);
  EncodeMinefield(r, b.data());
  return b;
}

// Player p's alliance word in GREY.HST: bit a-1 set when p counts player a as an ally.
inline void PutAllianceMask(const TempFolder& f, int player, int16_t mask) {
  PutWordAt(f.File("GREY.HST"), 1822 + 2 * int64_t{player - 1}, mask);
}

// REMOTE2.HST: for ships 1..999 the player who granted control (table A, from 0), then
// the player who holds it (table B, from 1998).
struct RemoteGrant {
  int Ship;
  int16_t GrantedBy, ControlledBy;
};
inline void WriteRemoteTables(const TempFolder& f, const std::vector<RemoteGrant>& grants) {
  std::vector<uint8_t> remote(3996, 0);
  for (const RemoteGrant& g : grants) {
    PutWord(remote.data() + 2 * (g.Ship - 1), g.GrantedBy);
    PutWord(remote.data() + 1998 + 2 * (g.Ship - 1), g.ControlledBy);
  }
  WriteBytes(f.File("REMOTE2.HST"), remote);
}

// A ship of an owner at a place with a friendly code; everything else zero, name blank.
inline ShipRecord MakeShip(int id, int owner, int x, int y, const std::string& friendlyCode) {
  ShipRecord s;
  s.ShipId = static_cast<int16_t>(id);
  s.Owner = static_cast<int16_t>(owner);
  s.X = static_cast<int16_t>(x);
  s.Y = static_cast<int16_t>(y);
  SetFieldText(s.FriendlyCode, friendlyCode);
  SetFieldText(s.Name, "");
  return s;
}

// ---------------------------------------------------------------------------
// The message queue: MESSPNT.TMP and MESS.TMP.
// ---------------------------------------------------------------------------

struct QueueEntry {
  int16_t Recipient = 0;
  int32_t Position = 0;  // in MESS.TMP, from 1
  int16_t Length = 0;
  std::string Text;  // decoded (code - 13)
};

// Every entry of MESSPNT.TMP as its count says, with its decoded text.
inline std::vector<QueueEntry> ReadQueue(const TempFolder& f) {
  std::vector<QueueEntry> out;
  const int count = WordAt(f.File("MESSPNT.TMP"), 0);
  const std::vector<uint8_t> texts = ReadBytes(f.File("MESS.TMP"));
  for (int k = 1; k <= count; ++k) {
    const auto e = BytesAt(f.File("MESSPNT.TMP"), 2 + 8 * int64_t{k - 1}, 8);
    QueueEntry m{GetWord(e.data()), GetLong(e.data() + 2), GetWord(e.data() + 6), {}};
    for (int i = 0; i < m.Length; ++i) {
      const int64_t at = int64_t{m.Position} - 1 + i;
      if (at >= 0 && at < static_cast<int64_t>(texts.size()))
        m.Text += static_cast<char>(texts[static_cast<size_t>(at)] - 13);
    }
    out.push_back(m);
  }
  return out;
}

// A queue the way the host leaves it: the texts one after the other from position 1.
struct HostMessage {
  int16_t Recipient;
  std::string Text;
};
inline void WriteQueue(const TempFolder& f, const std::vector<HostMessage>& messages) {
  std::vector<uint8_t> index(2 + 8 * messages.size());
  std::vector<uint8_t> texts;
  PutWord(index.data(), static_cast<int16_t>(messages.size()));
  for (size_t k = 0; k < messages.size(); ++k) {
    uint8_t* e = index.data() + 2 + 8 * k;
    PutWord(e, messages[k].Recipient);
    PutLong(e + 2, static_cast<int32_t>(texts.size() + 1));
    PutWord(e + 6, static_cast<int16_t>(messages[k].Text.size()));
    for (char c : messages[k].Text) texts.push_back(static_cast<uint8_t>(static_cast<unsigned char>(c) + 13));
  }
  WriteBytes(f.File("MESSPNT.TMP"), index);
  WriteBytes(f.File("MESS.TMP"), texts);
}

// ---------------------------------------------------------------------------
// Text files.
// ---------------------------------------------------------------------------

// The lines of a CR LF text file (without their line ends).
inline std::vector<std::string> Lines(const std::string& path) {
  const auto b = ReadBytes(path);
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < b.size(); ++i) {
    if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') {
      lines.push_back(cur);
      cur.clear();
      ++i;
    } else {
      cur += static_cast<char>(b[i]);
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// How often needle occurs in text.
inline int Occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

}  // namespace ox::fixture
