// Small fixtures for tests of the add-on core: a temporary game folder, language packs,
// HOST.LOG heads, RACE.NM and the decoded message queue. Header only, so that any test
// program can include it.
//
// HOST.LOG head as DetectHost reads it (columns counted from 1):
//   line 1   if it contains "Portable Host" the host is PHOST (kind 10) and its version
//            starts in column 23: "4.00e" (columns 23..27; the number joins columns 23,
//            25-26, a point and the character code of column 27: 400.101), or a version
//            beginning with 3 read one character each from columns 23, 25, 27 and 29
//            ("3.4.5.6" gives 3456, text columns 23..29).
//   line 3   upper-cased and with its leading blanks removed, then:
//            contains "HOST999"  -> HOST999 (3): version a.bb.ccc.ddd in columns 43..54
//                                   ("3.22.024.003" -> 322024.003), text columns 43..48;
//            else "SRACE"        -> HOST.SRACE (2): version a.bb.ccc in columns 40..47,
//                                   race-module piece ".ddd" in columns 54..57
//                                   ("3.22.012" + ".001" -> 322012.001), text
//                                   columns 40..45 + "." + columns 54..57;
//            otherwise           -> HOST (1): version a.bb.ccc in columns 40..47
//                                   ("3.22.012" -> 322012), text columns 40..45.
// Pieces beyond the end of a short line are empty; a number that cannot be read is 0.
// HostLogLines(kind, version) gives a valid head of each kind (SampleHostLogHead).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/host.h"
#include "core/run_state.h"
#include "formats/language_pack.h"
#include "platform/binfile.h"

namespace ox::fixture {

// A fresh folder under /tmp, removed with everything in it at the end of the test.
struct TempFolder {
  std::string Path;  // native path ending in '/'
  TempFolder() {
    char name[] = "/tmp/oxtest-XXXXXX";
    if (!::mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
    Path = std::string(name) + "/";
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  std::string File(const std::string& name) const { return Path + name; }
};

// Makes folder the current folder until the end of the scope.
struct CurrentFolderIs {
  std::string Previous;
  explicit CurrentFolderIs(const std::string& folder) : Previous(std::filesystem::current_path().string()) {
    std::filesystem::current_path(folder);
  }
  CurrentFolderIs(const CurrentFolderIs&) = delete;
  CurrentFolderIs& operator=(const CurrentFolderIs&) = delete;
  ~CurrentFolderIs() {
    std::error_code ignored;
    std::filesystem::current_path(Previous, ignored);
  }
};

// A run whose game folder is folder (the folder path with its trailing slash).
inline void UseGameFolder(RunState& run, const TempFolder& folder) { run.GameFolder = folder.Path; }

inline void WriteBytes(const std::string& nativePath, const std::vector<uint8_t>& bytes) {
  std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + nativePath);
}

inline std::vector<uint8_t> ReadBytes(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

inline bool Exists(const std::string& nativePath) { return std::filesystem::exists(nativePath); }

// Lines ending in CR LF.
inline void WriteLines(const std::string& nativePath, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  WriteBytes(nativePath, Bytes(text));
}

inline std::vector<std::string> ReadLines(const std::string& nativePath) {
  const std::vector<uint8_t> bytes = ReadBytes(nativePath);
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      lines.push_back(cur);
      cur.clear();
      ++i;
    } else {
      cur += static_cast<char>(bytes[i]);
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

// --- language packs (ORBITAX.PLN, LANG.PLN) ---

// A well-formed pack holding exactly these numbered texts.
inline void WritePack(const std::string& nativePath, const std::vector<std::pair<int, std::string>>& texts) {
  WriteBytes(nativePath, BuildPack(texts));
}

// A pack image with one raw index entry for text n (position p, length l), and the
// byte text written at position p when it is not empty. For entries outside the limits.
inline std::vector<uint8_t> PackWithEntry(int n, int32_t p, int16_t l, const std::string& text = {}) {
  std::vector<uint8_t> image(5999, 0);
  const size_t index = static_cast<size_t>(6 * n + 93);
  if (image.size() < index + 6) image.resize(index + 6, 0);
  PutLong(image.data() + index, p);
  PutWord(image.data() + index + 4, l);
  if (!text.empty() && p >= 1) {
    const size_t at = static_cast<size_t>(p - 1);
    if (image.size() < at + text.size()) image.resize(at + text.size(), 0);
    std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return image;
}

// --- HOST.LOG ---

inline std::vector<std::string> HostLogLines(int hostKind, const std::string& version) {
  return SampleHostLogHead(hostKind, version);
}

inline void WriteHostLog(const TempFolder& folder, int hostKind, const std::string& version) {
  WriteLines(folder.File("HOST.LOG"), HostLogLines(hostKind, version));
}

// --- RACE.NM ---

// Long names, short names and adjectives of players 1..11, each blank-padded to its width.
inline void WriteRaceNames(const TempFolder& folder, const std::vector<std::string>& longNames,
                           const std::vector<std::string>& shortNames, const std::vector<std::string>& adjectives) {
  std::vector<uint8_t> image(682, ' ');
  auto put = [&](const std::vector<std::string>& names, size_t at, size_t width) {
    for (size_t p = 0; p < names.size() && p < 11; ++p)
      for (size_t i = 0; i < width && i < names[p].size(); ++i)
        image[at + width * p + i] = static_cast<uint8_t>(names[p][i]);
  };
  put(longNames, 0, 30);
  put(shortNames, 330, 20);
  put(adjectives, 550, 12);
  WriteBytes(folder.File("RACE.NM"), image);
}

// --- the host's message queue (MESSPNT.TMP, MESS.TMP) ---

struct QueuedMessage {
  int16_t Recipient = 0;
  int32_t Position = 0;  // in MESS.TMP, from 1
  int16_t Length = 0;
  std::string Text;  // decoded (every stored byte minus 13)
};

inline std::vector<QueuedMessage> DecodeMessageQueue(const TempFolder& folder) {
  const std::vector<uint8_t> index = ReadBytes(folder.File("MESSPNT.TMP"));
  const std::vector<uint8_t> texts = ReadBytes(folder.File("MESS.TMP"));
  std::vector<QueuedMessage> out;
  if (index.size() < 2) return out;
  const int count = GetWord(index.data());
  for (int k = 0; k < count; ++k) {
    const size_t at = 2 + 8 * static_cast<size_t>(k);
    if (at + 8 > index.size()) break;
    QueuedMessage m;
    m.Recipient = GetWord(index.data() + at);
    m.Position = GetLong(index.data() + at + 2);
    m.Length = GetWord(index.data() + at + 6);
    for (int i = 0; i < m.Length; ++i) {
      const size_t byte = static_cast<size_t>(m.Position - 1 + i);
      m.Text += byte < texts.size() ? static_cast<char>(texts[byte] - 13) : '\0';
    }
    out.push_back(m);
  }
  return out;
}

}  // namespace ox::fixture
