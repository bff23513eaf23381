// A helper thread for work that mostly waits on the system (a flush): started with a
// small stack, since starting a thread with the default 8 MiB one costs a good part of
// a short run on a virtual machine.
#pragma once
#include <pthread.h>

#include <functional>

namespace ox {

struct HelperThread {
  pthread_t Thread{};
  bool Started = false;
  std::function<void()> Work;
  HelperThread() = default;
  HelperThread(const HelperThread&) = delete;  // the thread holds its address
  HelperThread& operator=(const HelperThread&) = delete;
};

// Starts work on the helper; false (and nothing started) when no thread can be had.
bool StartHelperThread(HelperThread& helper, std::function<void()> work);
// Waits for the helper's work to end; nothing when it was not started.
void JoinHelperThread(HelperThread& helper);

}  // namespace ox
