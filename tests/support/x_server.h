// The Config Pad in a real X server, for the tests and the benchmarks that open its
// window: an Xvfb of its own, programs started on its display, and what a shell command
// prints. Needs Xvfb (and, for the window's keys, xdotool): HaveProgram tells.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ox::testing {

inline bool HaveProgram(const char* name) {
  return std::system(("command -v " + std::string(name) + " > /dev/null 2>&1").c_str()) == 0;
}

// The first line a shell command prints, without its trailing blanks.
inline std::string FirstLineOf(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out.substr(0, out.find('\n'));
}

// Starts argv (looked for on the PATH) in folder cwd, with DISPLAY set to display
// (left as it is when empty) and without a key script. Its standard output goes to
// /dev/null, and so does its standard error when quiet.
inline pid_t StartOnDisplay(const std::vector<std::string>& argv, const std::string& cwd, const std::string& display,
                            bool quiet) {
  std::fflush(nullptr);  // nothing buffered is written twice by the child
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("OXCONFIG_SCRIPT");
    if (!std::freopen("/dev/null", "w", stdout)) ::_exit(127);
    if (quiet && !std::freopen("/dev/null", "w", stderr)) ::_exit(127);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  return pid;
}

// Ends a program started so and waits for it.
inline void StopProgram(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// An Xvfb of its own on a free display number, stopped at the end (Display stays
// empty when it could not be started). Xvfb chooses the number itself (-displayfd),
// so that runs side by side never share a server, and tells it once it takes
// connections.
struct XServer {
  std::string Display;
  pid_t Pid = -1;
  // One virtual X server at a time on the machine, whatever tests run side by side: a
  // display number is used again as soon as its server has ended, and two heavy
  // windowed tests at once on a small machine were seen to end a window early.
  int Turn = -1;
  explicit XServer(const std::string& cwd) {
    Turn = ::open("/tmp/oxconfig-tests-xserver.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (Turn >= 0) ::flock(Turn, LOCK_EX);
    int fds[2];
    if (::pipe(fds) != 0) return;
    Pid = StartOnDisplay(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, cwd, "",
        true);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) Display = ":" + number;
  }
  ~XServer() {
    StopProgram(Pid);
    if (Turn >= 0) ::close(Turn);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  // The shell's words that put a command on this display.
  std::string Env() const { return "DISPLAY=" + Display + " "; }
};

}  // namespace ox::testing
