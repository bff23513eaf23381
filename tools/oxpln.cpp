// oxpln: compiles a source of numbered texts into a language pack (the layout of
// ORBITAX.PLN and LANG.PLN) and turns a pack back into such a source.
//   oxpln compile SOURCE.TXT OUT.PLN
//   oxpln decompile IN.PLN OUT.TXT
// The names are ordinary paths, used exactly as given.
//
// The source is plain ASCII; its syntax is written at the top of every source that
// decompile produces (kSourceHeader below). Texts are code page 437 bytes; whatever is
// not printable ASCII is written as an escape, so a source says exactly which bytes a
// text holds. Compiling lays the texts out in ascending number from position 6000 on,
// so decompiling a pack that oxpln made and compiling the source again gives the same
// bytes. Errors name the file and line, leave no output file behind and end with
// status 1.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "formats/language_pack.h"
#include "lib/tool_command_line.h"
#include "platform/binfile.h"
#include "platform/fault.h"

namespace ox {
namespace {

constexpr int kFirstNumber = 1;
constexpr int kLastNumber = 984;  // index position 6n + 94 at most 6000
constexpr size_t kLongestText = 500;
constexpr long kFirstTextPosition = 6000;
constexpr long kLastTextPosition = 40000;

constexpr const char* kSourceHeader[] = {
    "; Numbered texts of a language pack, compiled with: oxpln compile THIS.TXT PACK.PLN",
    ";",
    "; A line is a comment (starting with ;), blank, a numbered text or a continuation:",
    ";   12  \"first part of text 12\"",
    ";       \"more of text 12\"",
    "; A numbered text is the number (1 to 984), then one or more quoted strings; a line",
    "; that starts with a quoted string continues the text above it. The strings of a",
    "; text are joined with nothing between them; \"\" is the empty text. After the",
    "; strings a ; starts a comment. Inside the quotes every printable ASCII character",
    "; stands for itself, except these escapes:",
    ";   \\r  carriage return (CR, 13)    \\n  line feed (LF, 10)",
    ";   \\\"  a double quote              \\\\  a backslash",
    ";   \\xNN  the byte with the hexadecimal code NN (code page 437), e.g. \\xAF",
    "; Blanks inside the quotes count, also at the start and the end of a text.",
    "; A text holds at most 500 bytes; all texts together at most about 34000.",
};

struct SourceEntry {
  int Number = 0;
  std::string Text;
  int Line = 0;  // where the number stands
};

struct SourceError {
  int Line = 0;
  std::string Message;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string HexByte(unsigned char b) {
  constexpr const char* kDigits = "0123456789ABCDEF";
  return std::string{kDigits[b >> 4], kDigits[b & 15]};
}

// Reads the quoted strings from position at of line to its end (or to a comment) and
// appends their bytes to text. Returns false with the message when the strings are
// not well formed.
bool ReadStrings(const std::string& line, size_t at, std::string& text, std::string& message) {
  bool any = false;
  for (;;) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size() || line[at] == ';') break;
    if (line[at] != '"') {
      message = any ? "after a quoted string only another string or a ; comment may follow"
                    : "a quoted string \"...\" is expected here";
      return false;
    }
    ++at;
    bool closed = false;
    while (at < line.size()) {
      const auto c = static_cast<unsigned char>(line[at]);
      if (c == '"') {
        closed = true;
        ++at;
        break;
      }
      if (c == '\\') {
        const char e = at + 1 < line.size() ? line[at + 1] : '\0';
        if (e == 'r')
          text += '\r';
        else if (e == 'n')
          text += '\n';
        else if (e == '"')
          text += '"';
        else if (e == '\\')
          text += '\\';
        else if (e == 'x') {
          const int hi = at + 2 < line.size() ? HexDigit(line[at + 2]) : -1;
          const int lo = at + 3 < line.size() ? HexDigit(line[at + 3]) : -1;
          if (hi < 0 || lo < 0) {
            message = "\\x needs two hexadecimal digits (\\x00 to \\xFF)";
            return false;
          }
          text += static_cast<char>(hi * 16 + lo);
          at += 4;
          continue;
        } else {
          message = "unknown escape \\" + std::string(1, e ? e : ' ') + " (known: \\r \\n \\\" \\\\ \\xNN)";
          return false;
        }
        at += 2;
        continue;
      }
      if (c < 32 || c > 126) {
        message = "byte 0x" + HexByte(c) + " inside a string; write it as \\x" + HexByte(c);
        return false;
      }
      text += static_cast<char>(c);
      ++at;
    }
    if (!closed) {
      message = "the string has no closing quote";
      return false;
    }
    any = true;
  }
  if (!any) {
    message = "a quoted string \"...\" is expected (\"\" for the empty text)";
    return false;
  }
  return true;
}

// Splits the source bytes into lines at LF (a CR before the LF belongs to the line end).
std::vector<std::string> SourceLines(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) {
    if (cur.back() == '\r') cur.pop_back();
    lines.push_back(cur);
  }
  return lines;
}

// Reads every entry of the source; each fault of the source becomes one error.
void ParseSource(const std::vector<std::string>& lines, std::vector<SourceEntry>& entries,
                 std::vector<SourceError>& errors) {
  std::map<int, int> lineOfNumber;
  bool sawNumberLine = false;  // a continuation needs a numbered text above it
  bool lastEntryOk = false;    // the numbered text above was taken
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int lineNumber = static_cast<int>(i) + 1;
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size() || line[at] == ';') continue;
    std::string message;
    if (line[at] == '"') {
      // A continuation of the text above.
      if (!sawNumberLine) {
        errors.push_back({lineNumber, "a continuation line needs a numbered text above it"});
        continue;
      }
      std::string more;
      if (!ReadStrings(line, at, more, message)) {
        errors.push_back({lineNumber, message});
      } else if (lastEntryOk) {
        entries.back().Text += more;
      }
      continue;
    }
    const bool signedNumber = line[at] == '-' || line[at] == '+';
    if (!signedNumber && (line[at] < '0' || line[at] > '9')) {
      errors.push_back({lineNumber,
                        "unknown syntax: a line holds a ; comment, a numbered text "
                        "(12 \"...\") or a continuation (\"...\")"});
      lastEntryOk = false;
      continue;
    }
    sawNumberLine = true;
    const size_t start = at;
    if (signedNumber) ++at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
    const std::string digits = line.substr(start, at - start);
    if (at < line.size() && !IsBlank(line[at]) && line[at] != '"') {
      errors.push_back({lineNumber, "unknown syntax: the text number must be followed by a blank and a quoted string"});
      lastEntryOk = false;
      continue;
    }
    const bool hasDigits = digits.size() > (signedNumber ? 1u : 0u);
    const long number = !hasDigits ? -1 : digits.size() > 7 ? 99999999 : std::stol(digits);
    if (!hasDigits) {
      errors.push_back({lineNumber, "unknown syntax: a text number is expected"});
      lastEntryOk = false;
      continue;
    }
    SourceEntry entry;
    entry.Line = lineNumber;
    if (!ReadStrings(line, at, entry.Text, message)) {
      errors.push_back({lineNumber, message});
      lastEntryOk = false;
      continue;
    }
    if (number < kFirstNumber || number > kLastNumber) {
      errors.push_back({lineNumber, "text number " + digits + " is out of range (1 to 984)"});
      lastEntryOk = false;
      continue;
    }
    entry.Number = static_cast<int>(number);
    if (auto seen = lineOfNumber.find(entry.Number); seen != lineOfNumber.end()) {
      errors.push_back({lineNumber, "text " + std::to_string(entry.Number) + " is already given in line " +
                                        std::to_string(seen->second)});
      lastEntryOk = false;
      continue;
    }
    lineOfNumber[entry.Number] = lineNumber;
    entries.push_back(std::move(entry));
    lastEntryOk = true;
  }
  // Lengths are known once the continuations are in.
  for (const SourceEntry& e : entries)
    if (e.Text.size() > kLongestText)
      errors.push_back({e.Line, "text " + std::to_string(e.Number) + " is " + std::to_string(e.Text.size()) +
                                    " bytes long; a text holds at most 500"});
}

// The texts go into the pack in ascending number; a text must start at position 40000
// at the latest.
void CheckPackSize(std::vector<SourceEntry>& entries, std::vector<SourceError>& errors) {
  std::sort(entries.begin(), entries.end(),
            [](const SourceEntry& a, const SourceEntry& b) { return a.Number < b.Number; });
  // The index entry of text 984 reaches position 6003; the texts then start after it.
  long position =
      !entries.empty() && entries.back().Number == kLastNumber ? kFirstTextPosition + 4 : kFirstTextPosition;
  for (const SourceEntry& e : entries) {
    if (position > kLastTextPosition) {
      errors.push_back({e.Line, "the pack is too large: text " + std::to_string(e.Number) +
                                    " would start at position " + std::to_string(position) +
                                    ", past the last text position 40000"});
      return;
    }
    position += static_cast<long>(e.Text.size());
  }
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '"')
      out += "\\\"";
    else if (c == '\\')
      out += "\\\\";
    else if (c >= 32 && c <= 126)
      out += ch;
    else
      out += "\\x" + HexByte(c);
  }
  return out;
}

// The source lines of one text: the number line, then one continuation line after each
// line break of the text (CR LF, a lone CR or a lone LF).
void AppendEntryLines(int number, const std::string& text, std::vector<std::string>& out) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool crLf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (crLf) ++i;
    if (crLf || text[i] == '\r' || text[i] == '\n') {
      pieces.push_back(text.substr(from, i + 1 - from));
      from = i + 1;
    }
  }
  if (from < text.size() || pieces.empty()) pieces.push_back(text.substr(from));
  std::string head = std::to_string(number);
  head.resize(std::max<size_t>(head.size() + 1, 4), ' ');
  for (size_t k = 0; k < pieces.size(); ++k)
    out.push_back((k == 0 ? head : std::string(4, ' ')) + "\"" + Escaped(pieces[k]) + "\"");
}

std::vector<uint8_t> WithCrLf(const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  for (const std::string& l : lines) {
    bytes.insert(bytes.end(), l.begin(), l.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  return bytes;
}

int Compile(const std::string& sourcePath, const std::string& packPath) {
  if (!PlainFileExists(sourcePath)) {
    std::fprintf(stderr, "oxpln: %s: no such file\n", sourcePath.c_str());
    return 1;
  }
  std::vector<SourceEntry> entries;
  std::vector<SourceError> errors;
  ParseSource(SourceLines(ReadPlainFile(sourcePath)), entries, errors);
  if (errors.empty()) CheckPackSize(entries, errors);
  if (!errors.empty()) {
    std::stable_sort(errors.begin(), errors.end(),
                     [](const SourceError& a, const SourceError& b) { return a.Line < b.Line; });
    for (const SourceError& e : errors)
      std::fprintf(stderr, "%s:%d: error: %s\n", sourcePath.c_str(), e.Line, e.Message.c_str());
    std::fprintf(stderr, "oxpln: %zu error%s; %s not written\n", errors.size(), errors.size() == 1 ? "" : "s",
                 packPath.c_str());
    return 1;
  }
  std::vector<std::pair<int, std::string>> texts;
  for (SourceEntry& e : entries) texts.emplace_back(e.Number, std::move(e.Text));
  // Written whole under a temporary name and renamed, so a failed write leaves no pack.
  WritePlainFile(packPath, BuildPack(texts));
  return 0;
}

int Decompile(const std::string& packPath, const std::string& sourcePath) {
  if (!PlainFileExists(packPath)) {
    std::fprintf(stderr, "oxpln: %s: no such file\n", packPath.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = ReadPlainFile(packPath);
  std::vector<std::pair<int, std::string>> texts;
  for (int n = kFirstNumber; n <= kLastNumber; ++n) {
    PackText found = LookUpPackImage(bytes.data(), bytes.size(), n);
    if (found.Result == PackLookup::Found) {
      texts.emplace_back(n, std::move(found.Text));
      continue;
    }
    // An index entry of zeros is a number without a text; anything else is a damaged
    // entry, which the add-on would not use either. The entry of text 984 overlaps the
    // first text bytes of a pack without that text, so it is no damage there.
    if (n == kLastNumber) continue;
    const size_t offset = static_cast<size_t>(6 * n + 93);
    uint8_t entry[6] = {};
    for (size_t k = 0; k < 6 && offset + k < bytes.size(); ++k) entry[k] = bytes[offset + k];
    if (std::any_of(std::begin(entry), std::end(entry), [](uint8_t b) { return b != 0; }))
      std::fprintf(stderr, "oxpln: %s: text %d has an unusable index entry (position %ld, length %d); left out\n",
                   packPath.c_str(), n, static_cast<long>(GetLong(entry)), GetWord(entry + 4));
  }
  std::vector<std::string> lines(std::begin(kSourceHeader), std::end(kSourceHeader));
  lines.push_back("");
  for (const auto& [n, text] : texts) AppendEntryLines(n, text, lines);
  WritePlainFile(sourcePath, WithCrLf(lines));
  if (texts.empty())
    std::fprintf(stderr, "oxpln: note: %s holds no texts\n", packPath.c_str());
  else if (BuildPack(texts) != bytes)
    std::fprintf(stderr,
                 "oxpln: note: %s is not laid out the way oxpln compiles a pack; compiling %s gives the "
                 "same texts, not the same bytes\n",
                 packPath.c_str(), sourcePath.c_str());
  return 0;
}

constexpr const char* kUsage =
    "usage: oxpln compile SOURCE.TXT OUT.PLN    numbered texts into a language pack\n"
    "       oxpln decompile IN.PLN OUT.TXT      a language pack back into its source\n"
    "       oxpln --help | --version\n"
    "\n"
    "Language packs are ORBITAX.PLN (console and Config Pad texts) and LANG.PLN (the\n"
    "players' message texts). The file names are used exactly as given. A failed run\n"
    "leaves no output file. Exit status: 0 done, 1 failed, 2 bad usage.\n"
    "The source syntax is written at the top of every decompiled source; see oxpln(1).\n";

}  // namespace
}  // namespace ox

int main(int argc, char** argv) {
  if (ox::AnswerHelpOrVersion(argc, argv, "oxpln", ox::kUsage)) return ox::kToolDone;
  if (argc != 4)
    return ox::ToolUsageError("oxpln", argc < 2 ? "" : "compile or decompile takes two file names", ox::kUsage);
  const std::string command = argv[1];
  try {
    if (command == "compile") return ox::Compile(argv[2], argv[3]);
    if (command == "decompile") return ox::Decompile(argv[2], argv[3]);
  } catch (const ox::Fault& f) {
    std::fprintf(stderr, "oxpln: %s (error %d)\n", f.what(), f.Code);
    return ox::kToolFailed;
  }
  return ox::ToolUsageError("oxpln", "unknown command '" + command + "'", ox::kUsage);
}
