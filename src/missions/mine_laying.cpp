#include "missions/mine_laying.h"

#include <algorithm>

namespace ox {
namespace {

std::string WithoutTrailingBlanks(const std::string& s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string{} : s.substr(0, end + 1);
}

}  // namespace

int MineDropCount(const std::string& friendlyCode, int count) {
  const std::string k = WithoutTrailingBlanks(friendlyCode);
  int result = count;
  if (k == "MD0") {
    result = 100;
  } else if (k.size() == 3 && k[0] == 'M' && k[1] == 'D' && k[2] >= '1' && k[2] <= '9') {
    result = 10 * (k[2] - '0');
  } else if (k == "MDH") {
    result = count / 2;
  } else if (k == "MDQ") {
    result = count / 4;
  }
  return std::min(result, count);
}

int MineIdentity(const std::string& friendlyCode, int defaultOwner) {
  const std::string k = WithoutTrailingBlanks(friendlyCode);
  if (k.size() == 3 && k[0] == 'M' && k[1] == 'I') {
    if (k[2] >= '1' && k[2] <= '9') return k[2] - '0';
    if (k[2] == 'A') return 10;
    if (k[2] == 'B') return 11;
  }
  return defaultOwner;
}

}  // namespace ox
