#include "platform/textfile.h"

#include <algorithm>

#include "platform/binfile.h"

namespace ox {
namespace {

std::vector<std::string> SplitLines(const std::vector<uint8_t>& bytes, size_t limit) {
  std::vector<std::string> lines;
  std::string cur;
  bool pending = false;
  for (size_t i = 0; i < bytes.size() && lines.size() < limit; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      pending = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      cur += c;
      pending = true;
    }
  }
  if (pending && lines.size() < limit) lines.push_back(cur);
  return lines;
}

std::vector<uint8_t> WithCrLf(const std::vector<std::string>& lines) {
  std::vector<uint8_t> out;
  for (const auto& l : lines) {
    out.insert(out.end(), l.begin(), l.end());
    out.push_back('\r');
    out.push_back('\n');
  }
  return out;
}

}  // namespace

std::vector<std::string> ReadTextLines(const std::string& dosPath) {
  return ReadFirstLines(dosPath, static_cast<size_t>(-1));
}

std::vector<std::string> ReadFirstLines(const std::string& dosPath, size_t count) {
  if (!FileExists(dosPath)) return {};
  if (count == static_cast<size_t>(-1)) return SplitLines(ReadWholeFile(dosPath), count);
  // Only the head is read, a chunk at a time, so a log that has grown without end (or
  // holds no line end at all) costs no more than its first lines.
  constexpr size_t kChunk = 64 * 1024;
  constexpr size_t kMostBytes = 1024 * 1024;
  BinaryFile f = OpenBinaryForReading(dosPath);
  const int64_t length = FileLength(f);
  std::vector<uint8_t> head;
  size_t lineEnds = 0;
  while (lineEnds < count && static_cast<int64_t>(head.size()) < length && head.size() < kMostBytes) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(kChunk, length - static_cast<int64_t>(head.size())));
    const size_t from = head.size();
    head.resize(from + want);
    ReadAt(f, static_cast<int64_t>(from), head.data() + from, want);
    for (size_t i = from; i < head.size(); ++i) {
      // A CR LF pair is one line end: its LF, perhaps at the start of this chunk, is not counted.
      if (head[i] == '\r' || (head[i] == '\n' && (i == 0 || head[i - 1] != '\r'))) ++lineEnds;
    }
  }
  CloseBinary(f);
  return SplitLines(head, count);
}

void WriteTextLines(const std::string& dosPath, const std::vector<std::string>& lines) {
  BinaryFile f = OpenBinary(dosPath);
  TruncateFile(f, 0);
  WriteAt(f, 0, WithCrLf(lines));
  CloseBinary(f);
}

void ReplaceTextLines(const std::string& dosPath, const std::vector<std::string>& lines) {
  ReplaceWholeFile(dosPath, WithCrLf(lines));
}

void AppendTextLine(const std::string& dosPath, const std::string& line) {
  BinaryFile f = OpenBinary(dosPath);
  WriteAt(f, FileLength(f), WithCrLf({line}));
  CloseBinary(f);
}

}  // namespace ox
