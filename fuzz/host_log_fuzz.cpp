// HOST.LOG as any bytes: which host ran and in which version, and the refusal built
// from it. Nothing is caught: reading the head of the log must not fault.
#include <cstdint>
#include <string>

#include "core/host.h"
#include "core/run_state.h"
#include "fuzz_support.h"

namespace {

using namespace ox;
using namespace ox::fuzz;

std::string* folder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceStdout();
  static std::string path = MakeScratchFolder("hostlog");
  folder = &path;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunState run;
  run.GameFolder = *folder + "\\";
  PutFile(*folder + "/HOST.LOG", data, size);
  run.Host = DetectHost(run);
  const std::string refusal = HostRefusal(run, run.Host);

  const int16_t kind = run.Host.HostKind;
  Expect(kind == kHostPlain || kind == kHostSrace || kind == kHost999 || kind == kHostPortable,
         "a log that exists names a host kind");
  Expect(run.Host.HostVersionText.size() <= 20, "the version text has at most 20 characters");
  Expect(kind != kHostPortable || !refusal.empty(), "the portable host is always refused");
  return 0;
}
