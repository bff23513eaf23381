#include "formats/language_pack.h"

#include <algorithm>

#include "platform/binfile.h"
#include "platform/fault.h"

namespace ox {

namespace {
constexpr int64_t kFirstTextPosition = 6000;
constexpr int64_t kLastTextPosition = 40000;
}  // namespace

PackText LookUpPackText(const std::string& dosPath, int n) {
  PackText out;
  const int64_t index = 6LL * n + 94;
  if (index < 100 || index > 6000) {
    out.Result = PackLookup::IndexOutOfRange;
    return out;
  }
  // An existing pack is only read, so a write-protected one works; a missing one is
  // created empty.
  BinaryFile f = FileExists(dosPath) ? OpenBinaryForReading(dosPath) : OpenBinary(dosPath);
  uint8_t entry[6];
  ReadAt(f, index - 1, entry, sizeof entry);
  const int32_t p = GetLong(entry);
  const int16_t l = GetWord(entry + 4);
  if (l < 0 || l > 500) {
    out.Result = PackLookup::BadLength;
  } else if (p < kFirstTextPosition || p > kLastTextPosition) {
    out.Result = PackLookup::BadPosition;
  } else {
    out.Result = PackLookup::Found;
    auto bytes = ReadAt(f, p - 1, static_cast<size_t>(l));
    out.Text.assign(bytes.begin(), bytes.end());
  }
  CloseBinary(f);
  return out;
}

std::vector<uint8_t> BuildPack(const std::vector<std::pair<int, std::string>>& texts) {
  // The texts start at position 6000, or right after the index entry of text 984, which
  // reaches to position 6003 and must not be overwritten by the first text.
  int64_t position = kFirstTextPosition;
  for (const auto& entry : texts) {
    const int n = entry.first;
    if (n < 1 || n > 984) RaiseFault(kFaultOverflow, "text number out of range: " + std::to_string(n));
    position = std::max<int64_t>(position, 6LL * n + 94 + 6);
  }
  std::vector<uint8_t> image(static_cast<size_t>(position - 1), 0);
  for (const auto& [n, text] : texts) {
    if (text.size() > 500) RaiseFault(kFaultOverflow, "text " + std::to_string(n) + " is longer than 500 bytes");
    if (position > kLastTextPosition) RaiseFault(kFaultOverflow, "texts do not fit into the pack");
    const int64_t index = 6LL * n + 94;
    PutLong(image.data() + index - 1, static_cast<int32_t>(position));
    PutWord(image.data() + index + 3, static_cast<int16_t>(text.size()));
    image.insert(image.end(), text.begin(), text.end());
    position += static_cast<int64_t>(text.size());
  }
  return image;
}

}  // namespace ox
