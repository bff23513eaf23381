#include "platform/binfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/fault.h"
#include "platform/paths.h"

namespace ox {
namespace {

int CodeOfErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return kFaultFileNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kFaultDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return kFaultPermissionDenied;
    default: return kFaultFileAccess;
  }
}

[[noreturn]] void RaiseErrno(const std::string& what, const std::string& path) {
  const int e = errno;
  RaiseFault(CodeOfErrno(e), what + " " + path + ": " + std::strerror(e));
}

// The same for a DOS path, named as ShownPath shows it (looking the path up must not
// change the error it reports).
[[noreturn]] void RaiseErrnoFor(const std::string& what, const std::string& dosPath) {
  const int e = errno;
  const std::string shown = ShownPath(dosPath);
  errno = e;
  RaiseErrno(what, shown);
}

BinaryFile OpenWith(const std::string& dosPath, int flags) {
  BinaryFile f;
  f.NativePath = ResolvePath(dosPath);
  f.Fd = ::open(f.NativePath.c_str(), flags | O_CLOEXEC, 0644);
  if (f.Fd < 0) RaiseErrnoFor("cannot open", dosPath);
  struct stat st;
  if (::fstat(f.Fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(f.Fd);
    f.Fd = -1;
    errno = EISDIR;
    RaiseErrnoFor("cannot open", dosPath);
  }
  return f;
}

}  // namespace

BinaryFile& BinaryFile::operator=(BinaryFile&& o) noexcept {
  if (this != &o) {
    if (Fd >= 0) ::close(Fd);
    Fd = o.Fd;
    NativePath = std::move(o.NativePath);
    o.Fd = -1;
  }
  return *this;
}

BinaryFile::~BinaryFile() {
  if (Fd >= 0) ::close(Fd);
}

BinaryFile OpenBinary(const std::string& dosPath) {
  // A folder opened for writing fails with EISDIR: that is a file access error.
  return OpenWith(dosPath, O_RDWR | O_CREAT);
}

BinaryFile OpenBinaryForReading(const std::string& dosPath) { return OpenWith(dosPath, O_RDONLY); }

void CloseBinary(BinaryFile& f) {
  if (f.Fd >= 0) {
    if (::close(f.Fd) != 0) {
      f.Fd = -1;
      RaiseErrno("cannot close", f.NativePath);
    }
    f.Fd = -1;
  }
}

void ReadAt(BinaryFile& f, int64_t offset, uint8_t* data, size_t count) {
  if (count == 0) return;
  std::memset(data, 0, count);
  if (offset < 0) RaiseFault(kFaultFileAccess, "negative offset in " + f.NativePath);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::pread(f.Fd, data + done, count - done, offset + static_cast<int64_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno("cannot read", f.NativePath);
    }
    if (n == 0) break;  // past the end: the rest stays zero
    done += static_cast<size_t>(n);
  }
}

std::vector<uint8_t> ReadAt(BinaryFile& f, int64_t offset, size_t count) {
  std::vector<uint8_t> v(count);
  ReadAt(f, offset, v.data(), count);
  return v;
}

void WriteAt(BinaryFile& f, int64_t offset, const uint8_t* data, size_t count) {
  if (offset < 0) RaiseFault(kFaultFileAccess, "negative offset in " + f.NativePath);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::pwrite(f.Fd, data + done, count - done, offset + static_cast<int64_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno("cannot write", f.NativePath);
    }
    if (n == 0) {
      errno = ENOSPC;
      RaiseErrno("cannot write", f.NativePath);
    }
    done += static_cast<size_t>(n);
  }
}

int64_t FileLength(BinaryFile& f) {
  struct stat st;
  if (::fstat(f.Fd, &st) != 0) RaiseErrno("cannot stat", f.NativePath);
  return st.st_size;
}

void TruncateFile(BinaryFile& f, int64_t length) {
  if (::ftruncate(f.Fd, length) != 0) RaiseErrno("cannot truncate", f.NativePath);
}

std::vector<uint8_t> ReadFileBytes(const std::string& dosPath, int64_t offset, size_t count) {
  BinaryFile f = OpenBinary(dosPath);
  auto v = ReadAt(f, offset, count);
  CloseBinary(f);
  return v;
}

void WriteFileBytes(const std::string& dosPath, int64_t offset, const std::vector<uint8_t>& data) {
  BinaryFile f = OpenBinary(dosPath);
  WriteAt(f, offset, data);
  CloseBinary(f);
}

int16_t ReadFileWord(const std::string& dosPath, int64_t offset) {
  auto v = ReadFileBytes(dosPath, offset, 2);
  return GetWord(v.data());
}

void WriteFileWord(const std::string& dosPath, int64_t offset, int16_t value) {
  std::vector<uint8_t> v(2);
  PutWord(v.data(), value);
  WriteFileBytes(dosPath, offset, v);
}

std::vector<uint8_t> ReadWholeFile(const std::string& dosPath) {
  BinaryFile f = OpenBinaryForReading(dosPath);
  auto v = ReadAt(f, 0, static_cast<size_t>(FileLength(f)));
  CloseBinary(f);
  return v;
}

void ReplaceWholeFile(const std::string& dosPath, const std::vector<uint8_t>& data) {
  // A link is kept: the file it points to is the one replaced.
  std::string target = ResolvePath(dosPath);
  if (char* real = ::realpath(target.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  // Messages name the file as the caller knows it, never the temporary name.
  const std::string shown = ShownPath(dosPath);
  const std::string temp = target + ".new";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) RaiseErrno("cannot write", shown);
  // The new file gets the permissions of the one it replaces.
  struct stat old;
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) (void)::fchmod(fd, old.st_mode & 07777);
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) errno = ENOSPC;
      const int e = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = e;
      RaiseErrno("cannot write", shown);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    const int e = errno;
    ::unlink(temp.c_str());
    errno = e;
    RaiseErrno("cannot write", shown);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int e = errno;
    ::unlink(temp.c_str());
    errno = e;
    RaiseErrno("cannot replace", shown);
  }
}

void CheckWritable(const std::string& dosPath) {
  const std::string native = ResolvePath(dosPath);
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    RaiseErrnoFor("cannot write", dosPath);
  }
  if (::access(native.c_str(), W_OK) != 0) RaiseErrnoFor("cannot write", dosPath);
}

bool FileExists(const std::string& dosPath) {
  struct stat st;
  return ::stat(ResolvePath(dosPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileLengthOf(const std::string& dosPath) {
  struct stat st;
  if (::stat(ResolvePath(dosPath).c_str(), &st) != 0) return -1;
  return st.st_size;
}

void DeleteFile(const std::string& dosPath) {
  const std::string p = ResolvePath(dosPath);
  if (::unlink(p.c_str()) != 0 && errno != ENOENT) RaiseErrnoFor("cannot delete", dosPath);
}

void RenameFile(const std::string& fromDos, const std::string& toDos) {
  const std::string from = ResolvePath(fromDos);
  const std::string to = ResolvePath(toDos);
  if (::rename(from.c_str(), to.c_str()) != 0) RaiseErrnoFor("cannot rename", fromDos);
}

void CopyFile(const std::string& fromDos, const std::string& toDos) { ReplaceWholeFile(toDos, ReadWholeFile(fromDos)); }

}  // namespace ox
