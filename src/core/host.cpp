#include "core/host.h"

#include "core/log.h"
#include "core/texts.h"
#include "formats/numbers.h"
#include "formats/text.h"
#include "platform/binfile.h"

namespace ox {
namespace {

constexpr size_t kVersionTextWidth = 20;

// What stands between "Unknow Host Program detected." and " )." when there is no log.
constexpr const char* kNoHostLogText = " ( HOST.LOG missing";

// Columns from..from+count-1 of a line, columns counted from 1; shorter or empty
// where the line ends first.
std::string Columns(const std::string& line, size_t from, size_t count) {
  if (line.size() < from) return {};
  return line.substr(from - 1, count);
}

HostInfo Found(int16_t kind, const std::string& joined, const std::string& text) {
  HostInfo host;
  host.HostKind = kind;
  // The joined pieces read as a decimal number; pieces that are not a number give 0.
  host.HostVersion = LeadingNumber(joined);
  host.HostVersionText = text.substr(0, kVersionTextWidth);
  return host;
}

// A blank-padded copy of text, at least width characters long.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

HostInfo DetectHost(RunState& run) {
  const std::string path = GamePath(run, "HOST.LOG");
  // 1. No log: no host that we know of.
  const GameFileId log = FindGameFile(run.Files, path);
  if (!GameFileExists(run.Files, log)) {
    HostInfo host;
    host.HostVersionText = kNoHostLogText;
    return host;
  }
  const std::vector<std::string> lines = ReadGameFirstLines(run.Files, log, 3);
  const std::string first = lines.empty() ? std::string() : lines[0];

  // 2. The portable host names itself in the first line, its version from column 23.
  if (first.find("Portable Host") != std::string::npos) {
    if (Columns(first, 23, 1) != "3") {
      const std::string code = first.size() >= 27 ? PlainText(static_cast<unsigned char>(first[26])) : std::string();
      return Found(kHostPortable, Columns(first, 23, 1) + Columns(first, 25, 2) + "." + code, Columns(first, 23, 5));
    }
    return Found(kHostPortable,
                 Columns(first, 23, 1) + Columns(first, 25, 1) + Columns(first, 27, 1) + Columns(first, 29, 1),
                 Columns(first, 23, 7));
  }

  // 3. The third line, upper case, without leading blanks, names the host and its version.
  const std::string l = lines.size() >= 3 ? WithoutLeadingBlanks(UpperText(lines[2])) : std::string();

  // 4. HOST999: version from column 43, with its sub-version (3.22.024.003).
  if (l.find("HOST999") != std::string::npos)
    return Found(kHost999, Columns(l, 43, 1) + Columns(l, 45, 2) + Columns(l, 48, 7), Columns(l, 43, 6));

  // 5. HOST.SRACE: version from column 40, with its race-module piece at 54..57.
  if (l.find("SRACE") != std::string::npos)
    return Found(kHostSrace, Columns(l, 40, 1) + Columns(l, 42, 2) + Columns(l, 45, 3) + Columns(l, 54, 4),
                 Columns(l, 40, 6) + "." + Columns(l, 54, 4));

  // 6. Otherwise the plain HOST, version from column 40.
  return Found(kHostPlain, Columns(l, 40, 1) + Columns(l, 42, 2) + Columns(l, 45, 3), Columns(l, 40, 6));
}

std::string HostRefusal(RunState& run, const HostInfo& host) {
  int detected = 9;
  int last = 10;
  switch (host.HostKind) {
    case kHostPlain:
      if (host.HostVersion >= 322012) return {};
      detected = 2;
      last = 3;
      break;
    case kHostSrace:
      if (host.HostVersion >= 322012) return {};
      detected = 4;
      last = 5;
      break;
    case kHost999:
      if (host.HostVersion >= 322024.003) return {};
      detected = 6;
      last = 7;
      break;
    case kHostPortable: detected = 8; break;
    default: break;
  }
  return ConsoleText(run, 1) + "\r\n" + ConsoleText(run, detected) + UpperText(host.HostVersionText) + " )." + "\r\n" +
         ConsoleText(run, last);
}

void CheckHostVersion(RunState& run) {
  const std::string refusal = HostRefusal(run, run.Host);
  if (!refusal.empty()) FatalStop(run, refusal);
}

std::vector<std::string> SampleHostLogHead(int hostKind, const std::string& version) {
  const std::string title = "Host program turn log";
  const std::string rule = "---------------------";
  switch (hostKind) {
    case kHostPlain:
      // Version a.bb.ccc in columns 40..47 of the third line.
      return {title, rule, Padded("HOST turn processing, version", 39) + version};
    case kHostSrace: {
      // Version a.bb.ccc in columns 40..47, the race module's ".ddd" in 54..57.
      const std::string main = version.substr(0, 8);
      const std::string module = version.size() > 8 ? version.substr(8, 4) : std::string(".000");
      return {title, rule, Padded(Padded("HOST.SRace turn processing, version", 39) + main, 47) + ", rev " + module};
    }
    case kHost999:
      // Version a.bb.ccc.ddd in columns 43..54.
      return {title, rule, Padded("HOST999 turn processing, version", 42) + version};
    case kHostPortable:
      // Version from column 23 of the first line.
      return {"PHOST - Portable Host " + version, "Turn processing", rule};
    default: return {};
  }
}

}  // namespace ox
