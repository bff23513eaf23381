#include "platform/helper_thread.h"

#include <limits.h>
#include <sched.h>

#include <algorithm>
#include <cstddef>

namespace ox {
namespace {

// Enough for the flushes and their error handling, with room to spare.
constexpr size_t kHelperStack = 64 * 1024;

void* RunHelper(void* arg) {
  static_cast<HelperThread*>(arg)->Work();
  return nullptr;
}

}  // namespace

bool StartHelperThread(HelperThread& helper, std::function<void()> work) {
  if (helper.Started) JoinHelperThread(helper);
  helper.Work = std::move(work);
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  (void)pthread_attr_setstacksize(&attr, std::max<size_t>(kHelperStack, PTHREAD_STACK_MIN));
  // On a processor of its own where the run may use another: started beside the run on
  // the same one, the helper would take it first and make the run wait for its work.
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int here = sched_getcpu();
  if (here >= 0 && sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 1) {
    CPU_CLR(here, &cpus);
    (void)pthread_attr_setaffinity_np(&attr, sizeof cpus, &cpus);
  }
  helper.Started = pthread_create(&helper.Thread, &attr, RunHelper, &helper) == 0;
  pthread_attr_destroy(&attr);
  return helper.Started;
}

void JoinHelperThread(HelperThread& helper) {
  if (!helper.Started) return;
  pthread_join(helper.Thread, nullptr);
  helper.Started = false;
}

}  // namespace ox
