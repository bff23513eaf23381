// Random-access binary files, the way the host's data files are used: opening a
// missing file creates it empty, reads past the end give zeros, writes extend it.
// Every path goes through ResolvePath. Failures raise a Fault with the DOS code
// (53 not found, 61 disk full, 70 permission denied, 75 file access error).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ox {

// An open file. Closed by CloseBinary or when it goes out of scope.
struct BinaryFile {
  int Fd = -1;
  std::string NativePath;
  BinaryFile() = default;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  BinaryFile(BinaryFile&& o) noexcept : Fd(o.Fd), NativePath(std::move(o.NativePath)) { o.Fd = -1; }
  BinaryFile& operator=(BinaryFile&& o) noexcept;
  ~BinaryFile();
};

// Opens for reading and writing, creating the file (empty) when it is missing.
BinaryFile OpenBinary(const std::string& dosPath);
// Opens an existing file for reading only; raises 53 when it is missing.
BinaryFile OpenBinaryForReading(const std::string& dosPath);
void CloseBinary(BinaryFile& f);

// Reads count bytes at offset; bytes past the end of the file come back as zeros.
void ReadAt(BinaryFile& f, int64_t offset, uint8_t* data, size_t count);
std::vector<uint8_t> ReadAt(BinaryFile& f, int64_t offset, size_t count);
void WriteAt(BinaryFile& f, int64_t offset, const uint8_t* data, size_t count);
inline void WriteAt(BinaryFile& f, int64_t offset, const std::vector<uint8_t>& data) {
  WriteAt(f, offset, data.data(), data.size());
}
int64_t FileLength(BinaryFile& f);
// Cuts or extends the file to length bytes.
void TruncateFile(BinaryFile& f, int64_t length);

// One-shot forms: open (creating), transfer, close.
std::vector<uint8_t> ReadFileBytes(const std::string& dosPath, int64_t offset, size_t count);
void WriteFileBytes(const std::string& dosPath, int64_t offset, const std::vector<uint8_t>& data);
int16_t ReadFileWord(const std::string& dosPath, int64_t offset);
void WriteFileWord(const std::string& dosPath, int64_t offset, int16_t value);

// The whole file; raises 53 when it does not exist.
std::vector<uint8_t> ReadWholeFile(const std::string& dosPath);
// Replaces the file whole: written under a temporary name, then renamed over it, so
// that the file is never seen half written. The new file keeps the old one's
// permissions; a link keeps pointing at it. Faults name the file, not the temporary.
void ReplaceWholeFile(const std::string& dosPath, const std::vector<uint8_t>& data);
// Raises the fault an in-place write would meet (70 for a read-only file, 75 for a
// folder) when the file exists and cannot be written; nothing for a missing file.
// ReplaceWholeFile needs only the folder's permission: call this first to keep a
// read-only file as it is.
void CheckWritable(const std::string& dosPath);

bool FileExists(const std::string& dosPath);       // a plain file (not a folder)
int64_t FileLengthOf(const std::string& dosPath);  // -1 when missing
void DeleteFile(const std::string& dosPath);       // nothing when missing
void RenameFile(const std::string& fromDos, const std::string& toDos);
void CopyFile(const std::string& fromDos, const std::string& toDos);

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
