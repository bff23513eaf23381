/*
 * Turns a DOS-style path into a native one by walking it component by component, checking each
 * name against the folder built so far. ResolvePath and ShownPath share this walk and differ only
 * in what a missing component becomes. The yes-or-no queries resolve their path first and then ask
 * the system, so they accept the same spellings. Nothing is cached, so a result holds only as long
 * as the folders stay unchanged.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <vector>

namespace ox {
namespace {

std::string Upper(std::string s) {
  // toupper is undefined for negative values, which bytes above 127 become where char is signed;
  // hence the cast.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool Exists(const std::string& native) {
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still matches by name, while
  // PathExists reports it missing.
  return ::lstat(native.c_str(), &st) == 0;
}

// Finds the entry of folder whose name equals name in any case; empty when none.
std::string MatchInFolder(const std::string& folder, const std::string& name) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (SameIgnoringCase(entry, name)) {
      found = entry;
      if (entry == name) break;  // an exact match wins over a case-folded one
    }
  }
  ::closedir(d);
  return found;
}

// The walk of ResolvePath; a component that matches nothing is given its upper-case name
// (the name a new file gets) or, for ShownPath, kept as it was given.
std::string WalkPath(const std::string& dosPath, bool upperCaseMissing) {
  std::string p = dosPath;
  for (char& c : p)
    if (c == '\\') c = '/';
  std::string out;
  size_t i = 0;
  if (!p.empty() && p[0] == '/') {
    out = "/";
    i = 1;
  }
  std::vector<std::string> parts;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    // Empty pieces are dropped, so doubled and trailing slashes vanish: "A//B/" gives A and B.
    if (j > i) parts.push_back(p.substr(i, j - i));
    i = j + 1;
  }
  for (size_t k = 0; k < parts.size(); ++k) {
    const std::string& part = parts[k];
    std::string next;
    if (part == "." || part == "..") {
      next = part;
    } else {
      std::string base = out.empty() ? std::string(".") : out;
      std::string exact = (out.empty() ? std::string() : out) + part;
      if (Exists(exact)) {
        next = part;
      } else {
        // The folder is scanned only when the exact name is absent. Below a missing folder opendir
        // fails, so the later names take the fallback too.
        std::string m = MatchInFolder(base, part);
        next = !m.empty() ? m : upperCaseMissing ? Upper(part) : part;
      }
    }
    out += next;
    if (k + 1 < parts.size()) out += "/";
  }
  if (out.empty()) out = ".";
  return out;
}

}  // namespace

std::string ResolvePath(const std::string& dosPath) { return WalkPath(dosPath, true); }

std::string ShownPath(const std::string& dosPath) { return WalkPath(dosPath, false); }

bool PathExists(const std::string& dosPath) {
  struct stat st;
  return ::stat(ResolvePath(dosPath).c_str(), &st) == 0;
}

bool IsFolder(const std::string& dosPath) {
  struct stat st;
  return ::stat(ResolvePath(dosPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRootFolder(const std::string& dosPath) {
  // With a null buffer realpath allocates the result, which is freed below. It fails on a path
  // that does not exist, which therefore counts as not the root.
  char* real = ::realpath(ResolvePath(dosPath).c_str(), nullptr);
  if (!real) return false;
  const bool root = std::string(real) == "/";
  std::free(real);
  return root;
}

}  // namespace ox
