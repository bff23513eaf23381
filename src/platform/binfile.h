// Plain files, at exactly the path given: the paths a user hands a tool (oxpln's source
// and pack) and the tests' fixtures. Game files never come here: they go through the
// game-file layer (game_files.h), which finds their names and keeps them.
// Also the little-endian fields of the host's records, built by shifts.
// Failures raise a Fault with the DOS code (53 not found, 61 disk full, 70 permission
// denied, 75 file access error) and the system's reason.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ox {

// A plain file (not a folder) at this path.
bool PlainFileExists(const std::string& path);
// The whole file at this path; raises 53 when it is missing.
std::vector<uint8_t> ReadPlainFile(const std::string& path);
// Replaces the file at this path whole: written beside it under a temporary name,
// flushed and renamed over it, so that a failure leaves the old file (or none) and no
// stray file.
void WritePlainFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Little-endian fields in a byte buffer, built by shifts.
inline int16_t GetWord(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
inline int32_t GetLong(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
inline void PutWord(uint8_t* p, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>(u >> 8);
}
inline void PutLong(uint8_t* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>((u >> 8) & 0xFF);
  p[2] = static_cast<uint8_t>((u >> 16) & 0xFF);
  p[3] = static_cast<uint8_t>(u >> 24);
}

}  // namespace ox
