// oxtry: a dry run of the add-on. Copies the game folder to a scratch folder, runs the
// chosen phases of the built orbitax there and tells what the run would change: per file
// the records and fields that differ, the files created or removed, the lines of the logs,
// other bytes by their ranges, and every message that would be queued.
//   oxtry GAMEDIR [--phases 1,2,3] [--seed N] [--json] [--all]
// The game folder is only read (without touching its access times where the system
// allows): its bytes and times stay as they were. The scratch folder is removed at the end.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "core/records.h"
#include "core/run_state.h"
#include "formats/config_block.h"
#include "lib/change_report.h"
#include "lib/folder_diff.h"
#include "lib/screen_text.h"
#include "lib/tool_command_line.h"
#include "platform/fault.h"
#include "platform/game_files.h"

namespace ox {
namespace {

// The files the add-on looks up in the current folder (before or after the game folder).
constexpr const char* kCurrentFolderFiles[] = {"ORBITAX.PLN",  "LANG.PLN",     "HULLSPEC.DAT",
                                               "ENGSPEC.DAT",  "BEAMSPEC.DAT", "TORPSPEC.DAT",
                                               "TRUEHULL.DAT", "PLANET.NM",    "RACE.NM"};

volatile sig_atomic_t gSignal = 0;  // a signal that asks the dry run to stop
volatile pid_t gChild = 0;          // the orbitax run under way, to pass the signal on

void OnSignal(int sig) {
  gSignal = sig;
  if (gChild > 0) ::kill(gChild, sig);
}

constexpr char kUsage[] =
    "usage: oxtry GAMEDIR [--phases 1,2,3] [--seed N] [--json] [--all]\n"
    "Runs the add-on on a copy of GAMEDIR and shows what the run would change there.\n"
    "  --phases LIST  the phases to run, in turn order (default: the next phase, as\n"
    "                 ORBITAX.TMP says)\n"
    "  --seed N       the dice of the run (ORBITAX_SEED); without it they come from the clock\n"
    "  --json         the account as one JSON document, for scripts\n"
    "  --all          list every changed record (the screen shows 50 a file)\n"
    "  --help, --version\n"
    "GAMEDIR is never changed. Exit status: 0 done, 1 the dry run or a phase failed,\n"
    "2 bad usage.\n";

int UsageError(const std::string& message) { return ToolUsageError("oxtry", message, kUsage); }

struct Options {
  std::string Folder;
  std::vector<int> Phases;  // empty: the next phase
  bool HasSeed = false;
  unsigned long long Seed = 0;
  bool Json = false;
  bool All = false;
};

bool ParsePhases(const std::string& list, std::vector<int>& phases) {
  size_t at = 0;
  while (at <= list.size()) {
    size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    const std::string item = list.substr(at, comma - at);
    if (item.size() != 1 || item[0] < '1' || item[0] > '3') return false;
    const int p = item[0] - '0';
    if (!phases.empty() && p <= phases.back()) return false;  // in turn order, each once
    phases.push_back(p);
    at = comma + 1;
  }
  return !phases.empty();
}

bool ParseSeed(const std::string& s, unsigned long long& seed) {
  if (s.empty() || s.size() > 19) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  seed = std::strtoull(s.c_str(), nullptr, 10);
  return true;
}

// --- the folders ---------------------------------------------------------------------

// A file operation of the dry run itself failed: the fault of the system's error.
[[noreturn]] void Fail(const std::string& what, int error) {
  const int code = error == ENOENT || error == ENOTDIR                   ? kFaultFileNotFound
                   : error == ENOSPC || error == EDQUOT                  ? kFaultDiskFull
                   : error == EACCES || error == EPERM || error == EROFS ? kFaultPermissionDenied
                                                                         : kFaultFileAccess;
  RaiseFault(code, what + ": " + std::strerror(error));
}

// Opens for reading without setting the access time where the system allows it.
int OpenQuietly(int dir, const char* name, int flags) {
  int fd = ::openat(dir, name, flags | O_CLOEXEC | O_NOATIME);
  if (fd < 0 && errno == EPERM) fd = ::openat(dir, name, flags | O_CLOEXEC);
  return fd;
}

std::vector<uint8_t> ReadAll(int fd, const std::string& path) {
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read " + path, errno);
    }
    bytes.insert(bytes.end(), buf, buf + n);
  }
  return bytes;
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes, const struct stat& was) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("cannot write " + path, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int e = errno;
      ::close(fd);
      Fail("cannot write " + path, e);
    }
    done += static_cast<size_t>(n);
  }
  ::fchmod(fd, was.st_mode & 07777);
  // The modification time too: of two spellings of one file the add-on takes the newer,
  // in the copy as in the folder.
  const struct timespec times[2] = {was.st_atim, was.st_mtim};
  ::futimens(fd, times);
  if (::close(fd) != 0) Fail("cannot write " + path, errno);
}

// The plain files of a folder (links followed) with their bytes, permission bits and
// times, and the names of its subfolders. Nothing in the folder is written.
struct FolderContents {
  FolderFiles Files;
  std::map<std::string, struct stat> Modes;  // permission bits and times
  std::vector<std::string> Folders;
};

FolderContents ReadFolder(const std::string& path) {
  FolderContents c;
  const int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOATIME);
  const int dirFd = dir >= 0 ? dir : ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) Fail("cannot read the folder " + path, errno);
  DIR* d = ::fdopendir(dirFd);
  if (!d) {
    ::close(dirFd);
    Fail("cannot read the folder " + path, errno);
  }
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, 0) != 0) continue;  // a dangling link: nothing the add-on can open
    if (S_ISDIR(st.st_mode)) {
      c.Folders.push_back(name);
    } else if (S_ISREG(st.st_mode)) {
      const int fd = OpenQuietly(dirFd, name.c_str(), O_RDONLY);
      if (fd < 0) {
        const int err = errno;
        ::closedir(d);
        Fail("cannot read " + path + "/" + name, err);
      }
      c.Files[name] = ReadAll(fd, path + "/" + name);
      c.Modes[name] = st;
      ::close(fd);
    }
  }
  ::closedir(d);
  return c;
}

// The scratch folder, removed whatever way the dry run ends.
struct ScratchFolder {
  std::string Root;      // $TMPDIR/oxtry-XXXXXX
  std::string Current;   // Root/cwd: the current folder of the runs
  std::string GameName;  // the copy's folder name in Current, as orbitax is given it
  std::string Game;      // Current/GameName
  ScratchFolder() = default;
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() { Remove(); }
  void Remove() {
    if (Root.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(Root, ec);
    Root.clear();
  }
};

void MakeScratch(ScratchFolder& s) {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string pattern = base + "/oxtry-XXXXXX";
  if (!::mkdtemp(pattern.data())) Fail("cannot make a scratch folder in " + base, errno);
  s.Root = pattern;
  s.Current = s.Root + "/cwd";
  // A name of its own that nothing else in the logs can hold, in upper case as the
  // add-on writes a game folder.
  s.GameName = "OXTRY-" + pattern.substr(pattern.size() - 6);
  for (char& c : s.GameName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  s.Game = s.Current + "/" + s.GameName;
  if (::mkdir(s.Current.c_str(), 0700) != 0 || ::mkdir(s.Game.c_str(), 0700) != 0)
    Fail("cannot make a scratch folder in " + base, errno);
}

void WriteCopy(const std::string& folder, const FolderContents& c) {
  for (const std::string& name : c.Folders) ::mkdir((folder + "/" + name).c_str(), 0700);
  for (const auto& [name, bytes] : c.Files) WriteAll(folder + "/" + name, bytes, c.Modes.at(name));
}

// The add-on's files of the current folder, by the names it would find (through the
// game-file layer, as the add-on finds them).
FolderContents ReadCurrentFolderFiles() {
  FolderContents c;
  GameFiles files;
  for (const char* name : kCurrentFolderFiles) {
    const GameFileId id = FindGameFile(files, name);
    if (!GameFileExists(files, id)) continue;
    const std::string found = GameFileNativePath(files, id);
    struct stat st;
    if (::stat(found.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    c.Files[found] = GameFileBytes(files, id);
    c.Modes[found] = st;
  }
  return c;
}

FolderFiles FilesOf(const std::string& folder, const std::string& skip = {}) {
  FolderContents c = ReadFolder(folder);
  if (!skip.empty()) c.Files.erase(skip);
  return c.Files;
}

// --- the runs ------------------------------------------------------------------------

std::string OrbitaxBesideMe() {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  self[n] = '\0';
  std::string dir = self;
  dir = dir.substr(0, dir.rfind('/'));
  return dir + "/orbitax";
}

// The phase that a run of the add-on takes after the state file of the folder.
int NextPhase(const std::string& gameFolder) {
  GameFiles files;
  const GameFileId state = FindGameFile(files, gameFolder + "/ORBITAX.TMP");
  if (!GameFileExists(files, state)) return 1;
  return ReadGameWord(files, state, 0) + 1;
}

// Sets the state file of the copy so that the next run is the given phase.
void SetNextPhase(const std::string& gameFolder, int phase) {
  GameFiles files;
  const GameFileId state = FindGameFile(files, gameFolder + "/ORBITAX.TMP");
  if (phase == 1)
    DeleteGameFile(files, state);
  else
    WriteGameWord(files, state, 0, static_cast<int16_t>(phase - 1));
}

struct PhaseRun {
  int Phase = 0;
  bool Set = false;  // ORBITAX.TMP was set for it
  int Status = -1;   // the exit status of orbitax; -1 ended by a signal
  std::string Output;
};

void RunOrbitax(const std::string& program, const ScratchFolder& s, const Options& o, PhaseRun& run) {
  const std::string outputPath = s.Root + "/output.txt";
  const pid_t pid = ::fork();
  if (pid < 0) Fail("cannot start orbitax", errno);
  if (pid == 0) {
    // In the child: the scratch folder's current folder, no terminal to wait on.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || ::chdir(s.Current.c_str()) != 0) ::_exit(127);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    if (o.HasSeed) ::setenv("ORBITAX_SEED", std::to_string(o.Seed).c_str(), 1);
    ::execl(program.c_str(), program.c_str(), s.GameName.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  gChild = pid;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) Fail("lost the orbitax run", errno);
  gChild = 0;
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const int fd = ::open(outputPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot read " + outputPath, errno);
  const std::vector<uint8_t> output = ReadAll(fd, outputPath);
  ::close(fd);
  run.Output.assign(output.begin(), output.end());
}

// --- the account ---------------------------------------------------------------------

// Race and planet names after the run, from the name files of the game folder's copy
// or else of the current folder's, as the add-on looks them up.
GameNames NamesOf(const ScratchFolder& s) {
  GameNames names;
  RunState game, current;
  game.GameFolder = s.Game + "/";
  current.GameFolder = s.Current + "/";
  try {
    for (RunState* run : {&game, &current})
      if (GamePathExists(run->Files, GamePath(*run, "RACE.NM"))) {
        for (int p = 1; p <= kPlayers; ++p) names.Races[static_cast<size_t>(p)] = RaceName(*run, p, 2);
        break;
      }
    for (RunState* run : {&game, &current})
      if (GamePathExists(run->Files, GamePath(*run, "PLANET.NM"))) {
        names.Planets.resize(kPlanets + 1);
        for (int n = 1; n <= kPlanets; ++n) names.Planets[static_cast<size_t>(n)] = PlanetName(*run, n);
        break;
      }
  } catch (const Fault&) {
    // Names only label the account; without them the numbers still say it all.
  }
  return names;
}

std::string PhaseHeading(const PhaseRun& r, int folderNext, bool chosen) {
  std::string text = "Phase " + std::to_string(r.Phase);
  if (!chosen)
    text += " (the next phase, as ORBITAX.TMP says)";
  else if (r.Set)
    text += " (ORBITAX.TMP set for it in the copy; the folder's next phase is " + std::to_string(folderNext) + ")";
  if (r.Status == 0) return text + ": orbitax ended normally.";
  if (r.Status < 0) return text + ": orbitax was stopped by a signal.";
  return text + ": orbitax ended with status " + std::to_string(r.Status) + ".";
}

std::string JsonDocument(const Options& o, const std::string& native, const std::string& gameFolder,
                         const std::vector<PhaseRun>& runs, bool complete, const FolderChanges& changes,
                         const GameNames& names) {
  std::string out = "{\"folder\":" + JsonPath(native) + ",\"gameFolder\":" + JsonText(gameFolder) + ",\"phases\":[";
  for (size_t i = 0; i < runs.size(); ++i)
    out += std::string(i ? "," : "") + "{\"phase\":" + std::to_string(runs[i].Phase) +
           ",\"set\":" + (runs[i].Set ? "true" : "false") + ",\"status\":" + std::to_string(runs[i].Status) + "}";
  const char* environment = std::getenv("ORBITAX_SEED");
  std::string seed = "null";
  if (o.HasSeed)
    seed = std::to_string(o.Seed);
  else if (environment && *environment)
    seed = std::to_string(std::strtoull(environment, nullptr, 10));  // as the add-on reads it
  out += "],\"seed\":" + seed;
  out += std::string(",\"complete\":") + (complete ? "true" : "false") + ",";
  return out + ChangesJsonMembers(changes, names) + "}\n";
}

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

int DryRun(const Options& o) {
  // The folder as the add-on finds it: the path as typed first.
  std::string native = ResolveTypedPath(o.Folder);
  struct stat folder;
  if (::stat(native.empty() ? "." : native.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    std::fprintf(stderr, "oxtry: %s: no such folder\n", o.Folder.c_str());
    return kToolFailed;
  }
  if (native.empty()) native = ".";
  char absolute[PATH_MAX];
  if (::realpath(native.c_str(), absolute)) native = absolute;
  const std::string orbitax = OrbitaxBesideMe();
  if (orbitax.empty() || ::access(orbitax.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "oxtry: the add-on is not beside oxtry (looked for %s)\n", orbitax.c_str());
    return kToolFailed;
  }
  const std::string gameFolder = ParseCommandLine(o.Folder).GameFolder;

  // The copy: the game folder and the add-on's files of the current folder.
  const FolderContents game = ReadFolder(native);
  const FolderContents current = ReadCurrentFolderFiles();
  ScratchFolder scratch;
  MakeScratch(scratch);
  WriteCopy(scratch.Game, game);
  WriteCopy(scratch.Current, current);

  // The runs, one phase after the other, until one fails.
  const int folderNext = NextPhase(scratch.Game);
  std::vector<int> phases = o.Phases;
  if (phases.empty()) phases.push_back(folderNext);
  std::vector<PhaseRun> runs;
  bool failed = false;
  for (int phase : phases) {
    if (gSignal) break;
    PhaseRun run;
    run.Phase = phase;
    if (!o.Phases.empty() && NextPhase(scratch.Game) != phase) {
      SetNextPhase(scratch.Game, phase);
      run.Set = true;
    }
    RunOrbitax(orbitax, scratch, o, run);
    runs.push_back(run);
    failed = run.Status != 0;
    if (failed) break;  // the later phases would start from a phase that went wrong
  }
  if (gSignal) return 128 + gSignal;

  // The account: the folder as it was against the copy as the runs left it.
  const FolderFiles after = FilesOf(scratch.Game);
  const FolderFiles currentAfter = FilesOf(scratch.Current, scratch.GameName);
  const GameNames names = NamesOf(scratch);
  std::vector<TextReplacement> paths;
  char real[PATH_MAX];
  if (::realpath(scratch.Current.c_str(), real)) {
    // The add-on names the game folder by its real path; the copy's is the game's own.
    paths.push_back({std::string(real) + "/" + scratch.GameName + "/", native + "/"});
    paths.push_back({std::string(real) + "/", CurrentFolderText()});
  }
  paths.push_back({scratch.GameName + "\\", gameFolder});
  FolderChanges changes = CompareFolders(game.Files, after, names, paths);
  FolderChanges inCurrent = CompareFolders(current.Files, currentAfter, names, paths);
  for (FileChange& f : inCurrent.Files) {
    f.InCurrentFolder = true;
    changes.Files.push_back(std::move(f));
  }
  scratch.Remove();

  if (o.Json) {
    Print(JsonDocument(o, native, gameFolder, runs, !failed, changes, names));
  } else {
    std::string head = "Dry run of " + PathShown(native) + ": a copy was changed, the folder itself was not.\n";
    for (const PhaseRun& r : runs) head += PhaseHeading(r, folderNext, !o.Phases.empty()) + "\n";
    if (runs.size() < phases.size()) head += "The phases after it were not run.\n";
    const char* environment = std::getenv("ORBITAX_SEED");
    if (o.HasSeed)
      head += "Dice: seed " + std::to_string(o.Seed) + ".\n";
    else if (environment && *environment)
      head += "Dice: seed " + std::to_string(std::strtoull(environment, nullptr, 10)) + " (ORBITAX_SEED).\n";
    else
      head += "Dice: from the clock (--seed N repeats them).\n";
    ReportOptions options;
    if (o.All) options.RecordsShown = 0;
    Print(head + "\n" + ChangesText(changes, names, options));
  }
  std::fflush(stdout);
  for (const PhaseRun& r : runs) {
    if (r.Status == 0) continue;
    const std::string how = r.Status < 0 ? "was stopped by a signal" : "ended with status " + std::to_string(r.Status);
    const std::string said = TerminalSafe(r.Output);
    std::fprintf(stderr, "oxtry: phase %d: orbitax %s; what it said:\n%s", r.Phase, how.c_str(), said.c_str());
  }
  return failed ? kToolFailed : kToolDone;
}

int Run(int argc, char** argv) {
  Options o;
  bool folderGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string value;
    const size_t eq = a.find('=');
    const bool takesValue = a.rfind("--phases", 0) == 0 || a.rfind("--seed", 0) == 0;
    if (takesValue && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
    } else if ((a == "--phases" || a == "--seed")) {
      if (i + 1 >= argc) return UsageError(a + " needs a value");
      value = argv[++i];
    }
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return kToolDone;
    }
    if (a == "--version") {
      PrintToolVersion("oxtry");
      return kToolDone;
    }
    if (a == "--json") {
      o.Json = true;
    } else if (a == "--all") {
      o.All = true;
    } else if (a == "--phases") {
      o.Phases.clear();
      if (!ParsePhases(value, o.Phases))
        return UsageError("--phases takes phases 1, 2 and 3 in turn order, such as 1,2,3 (not \"" + value + "\")");
    } else if (a == "--seed") {
      if (!ParseSeed(value, o.Seed)) return UsageError("--seed takes a whole number (not \"" + value + "\")");
      o.HasSeed = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("unknown option " + a);
    } else if (folderGiven) {
      return UsageError("one game folder only (" + o.Folder + " and " + a + ")");
    } else {
      o.Folder = a;
      folderGiven = true;
    }
  }
  if (!folderGiven) return UsageError("which game folder?");
  return DryRun(o);
}

}  // namespace
}  // namespace ox

int main(int argc, char** argv) {
  // A closed output pipe must not leave the scratch folder behind: writes just fail.
  ::signal(SIGPIPE, SIG_IGN);
  struct sigaction sa {};
  sa.sa_handler = ox::OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
  int status;
  try {
    status = ox::Run(argc, argv);
  } catch (const ox::Fault& f) {
    std::fflush(stdout);
    std::fprintf(stderr, "oxtry: %s (error %d)\n", f.what(), f.Code);
    status = 1;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "oxtry: %s\n", e.what());
    status = 1;
  }
  if (ox::gSignal) {
    // The scratch folder is gone (the run unwound); end the way the signal asks.
    const int sig = ox::gSignal;
    ::signal(sig, SIG_DFL);
    ::raise(sig);
  }
  return status;
}
