#include "platform/clock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <string>

namespace ox {
namespace {

std::tm Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return tm;
}

}  // namespace

std::string DateText() {
  const std::tm tm = Now();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

std::string TimeText() {
  const std::tm tm = Now();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

int64_t FreeMemoryBytes() {
  // The system's own estimate of the memory a program can still have (MemAvailable),
  // read with one plain read: the line is among the first of /proc/meminfo, and a
  // stream would cost more than the whole read.
  char text[4096];
  ssize_t n = -1;
  if (const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC); fd >= 0) {
    n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
  }
  if (n > 0) {
    text[n] = '\0';
    constexpr char kKey[] = "MemAvailable:";
    if (const char* at = std::strstr(text, kKey)) return std::strtoll(at + sizeof kKey - 1, nullptr, 10) * 1024;
  }
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long size = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<int64_t>(pages) * size : 0;
}

RandomSource RandomSourceFromSeed(uint64_t seed) {
  RandomSource r;
  r.State = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
  return r;
}

RandomSource SeededRandomSource() {
  if (const char* s = std::getenv("ORBITAX_SEED"); s && *s) return RandomSourceFromSeed(std::strtoull(s, nullptr, 10));
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return RandomSourceFromSeed(static_cast<uint64_t>(ts.tv_sec) * 1000000007ull + static_cast<uint64_t>(ts.tv_nsec));
}

double NextUniform(RandomSource& r) {
  // splitmix64: small, fast and good enough for game dice.
  uint64_t z = (r.State += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace ox
