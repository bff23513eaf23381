#include "formats/language_pack.h"

#include <algorithm>

#include "platform/binfile.h"
#include "platform/fault.h"

namespace ox {

namespace {
constexpr int64_t kFirstTextPosition = 6000;
constexpr int64_t kLastTextPosition = 40000;

// Steps 2 to 4 of a lookup on the index entry of text n: which result it gives.
PackLookup EntryResult(int32_t p, int16_t l) {
  if (l < 0 || l > 500) return PackLookup::BadLength;
  if (p < kFirstTextPosition || p > kLastTextPosition) return PackLookup::BadPosition;
  return PackLookup::Found;
}

}  // namespace

PackText LookUpPackImage(const uint8_t* image, size_t size, int n) {
  PackText out;
  const int64_t index = 6LL * n + 94;
  if (index < 100 || index > 6000) return out;
  auto byteAt = [&](int64_t offset) -> uint8_t {
    return offset >= 0 && static_cast<uint64_t>(offset) < size ? image[offset] : 0;
  };
  uint8_t entry[6];
  for (int k = 0; k < 6; ++k) entry[k] = byteAt(index - 1 + k);
  const int32_t p = GetLong(entry);
  const int16_t l = GetWord(entry + 4);
  out.Result = EntryResult(p, l);
  if (out.Result == PackLookup::Found) {
    // The bytes of the text that the image holds; any past its end read as zeros.
    out.Text.assign(static_cast<size_t>(l), '\0');
    const int64_t from = p - 1;
    if (from >= 0 && static_cast<uint64_t>(from) < size) {
      const size_t held = std::min<size_t>(static_cast<size_t>(l), size - static_cast<size_t>(from));
      std::copy_n(image + from, held, out.Text.begin());
    }
  }
  return out;
}

PackText LookUpPackText(GameFiles& files, GameFileId pack, int n) {
  const int64_t index = 6LL * n + 94;
  if (index < 100 || index > 6000) return PackText{};
  const std::vector<uint8_t>& bytes = GameFileBytes(files, pack);
  return LookUpPackImage(bytes.data(), bytes.size(), n);
}

PackText LookUpPackText(const std::string& path, int n) {
  GameFiles files;
  return LookUpPackText(files, FindGameFile(files, path), n);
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
