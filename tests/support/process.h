// Running a built program the way a game master's shell does: with its standard output
// and standard error apart, in a folder, with extra environment, on a pipe that stays
// open (so it can be signalled while it waits), or on a pseudo-terminal, in the
// terminal's foreground group or in the background.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace ox::testing {

struct RunResult {
  int Status = -1;       // the exit status, or 128 + the signal that ended it
  bool Stopped = false;  // it was stopped (SIGTTOU, SIGTTIN) and had to be killed
  std::string Out;       // standard output (on a terminal: everything the terminal showed)
  std::string Err;       // standard error (empty on a terminal)
};

struct Launch {
  std::vector<std::string> Args;         // program first
  std::vector<std::string> Environment;  // "NAME=value" set, "NAME" removed
  std::string WorkingFolder;             // empty: the test's own
  std::string Input;                     // written to standard input, which then stays open
  bool CloseInput = true;                // false: standard input stays open until the end
};

namespace detail {

[[noreturn]] inline void ExecLaunch(const Launch& l) {
  if (!l.WorkingFolder.empty() && ::chdir(l.WorkingFolder.c_str()) != 0) ::_exit(126);
  ::setenv("ORBITAX_SEED", "7", 1);
  for (const std::string& e : l.Environment) {
    const size_t eq = e.find('=');
    if (eq == std::string::npos)
      ::unsetenv(e.c_str());
    else
      ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
  }
  std::vector<char*> argv;
  for (const std::string& a : l.Args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

inline int StatusOf(int st) { return WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : -1; }

inline std::string ReadAll(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
  return s;
}

}  // namespace detail

// A program running on pipes; its output goes to files, so it never blocks on them.
struct Running {
  pid_t Pid = -1;
  int Input = -1;
  TempFolder Scratch;
  std::string OutFile() const { return Scratch.File("out"); }
  std::string ErrFile() const { return Scratch.File("err"); }
};

inline void Start(Running& r, const Launch& l) {
  int in[2];
  if (::pipe(in) != 0) return;
  r.Pid = ::fork();
  if (r.Pid == 0) {
    ::dup2(in[0], 0);
    ::close(in[0]);
    ::close(in[1]);
    const int out = ::open(r.OutFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(r.ErrFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    detail::ExecLaunch(l);
  }
  ::close(in[0]);
  r.Input = in[1];
  if (!l.Input.empty()) (void)!::write(r.Input, l.Input.data(), l.Input.size());
  if (l.CloseInput) {
    ::close(r.Input);
    r.Input = -1;
  }
}

// Waits (at most the seconds given) until the program's standard output holds text.
inline bool WaitForOutput(const Running& r, const std::string& text, int seconds = 60) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (ReadText(r.OutFile()).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

inline RunResult Finish(Running& r) {
  RunResult res;
  if (r.Input >= 0) ::close(r.Input);
  r.Input = -1;
  int st = 0;
  if (r.Pid > 0 && ::waitpid(r.Pid, &st, 0) == r.Pid) res.Status = detail::StatusOf(st);
  res.Out = ReadText(r.OutFile());
  res.Err = ReadText(r.ErrFile());
  return res;
}

// Runs to the end on pipes, standard output and standard error apart.
inline RunResult RunApart(const Launch& l) {
  Running r;
  Start(r, l);
  return Finish(r);
}

// Runs on a pseudo-terminal whose session the test's child leads. keys are typed once the
// program shows waitFor (at once when it is empty). In the background the program runs in
// a process group of its own, not the terminal's foreground group; a program stopped there
// by the terminal (SIGTTOU, SIGTTIN) is killed and reported as Stopped.
inline RunResult RunOnTerminal(const Launch& l, bool background, const std::string& keys = {},
                               const std::string& waitFor = {}) {
  RunResult res;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return res;
  const std::string slaveName = ::ptsname(master);
  int report[2];
  if (::pipe(report) != 0) return res;
  const pid_t leader = ::fork();
  if (leader == 0) {
    // The session leader owns the terminal and stays in its foreground group.
    ::close(master);
    ::close(report[0]);
    ::setsid();
    const int slave = ::open(slaveName.c_str(), O_RDWR);
    ::ioctl(slave, TIOCSCTTY, 0);
    termios t{};
    ::tcgetattr(slave, &t);
    t.c_lflag &= static_cast<tcflag_t>(~TOSTOP);  // writes from the background are allowed
    ::tcsetattr(slave, TCSANOW, &t);
    const pid_t child = ::fork();
    if (child == 0) {
      if (background) ::setpgid(0, 0);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
      ::dup2(slave, 2);
      if (slave > 2) ::close(slave);
      detail::ExecLaunch(l);
    }
    if (background) ::setpgid(child, child);
    int st = 0;
    int status = -1;
    for (;;) {
      if (::waitpid(child, &st, WUNTRACED) != child) break;
      if (WIFSTOPPED(st)) {
        status = 1000;  // stopped by the terminal
        ::kill(child, SIGKILL);
        continue;
      }
      if (status != 1000) status = detail::StatusOf(st);
      break;
    }
    (void)!::write(report[1], &status, sizeof status);
    ::_exit(0);
  }
  ::close(report[1]);
  // Read what the terminal shows until the leader reports; type the keys when asked.
  bool typed = keys.empty();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;) {
    if (!typed && (waitFor.empty() || res.Out.find(waitFor) != std::string::npos)) {
      (void)!::write(master, keys.data(), keys.size());
      typed = true;
    }
    pollfd p[2] = {{master, POLLIN, 0}, {report[0], POLLIN, 0}};
    if (::poll(p, 2, 100) < 0) break;
    if (p[0].revents & POLLIN) {
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) res.Out.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (p[1].revents & (POLLIN | POLLHUP)) break;
    if (std::chrono::steady_clock::now() > until) {
      ::kill(leader, SIGKILL);
      break;
    }
  }
  int status = -1;
  if (::read(report[0], &status, sizeof status) == sizeof status) {
    res.Stopped = status == 1000;
    res.Status = res.Stopped ? -1 : status;
  }
  ::close(report[0]);
  // What is still on its way to the terminal.
  ::fcntl(master, F_SETFL, O_NONBLOCK);
  res.Out += detail::ReadAll(master);
  ::close(master);
  ::waitpid(leader, nullptr, 0);
  return res;
}

}  // namespace ox::testing
