#include "platform/interrupt.h"

#include <csignal>
#include <cstdio>

namespace ox {
namespace {

// Written by the signal handler, which may touch nothing else.
volatile std::sig_atomic_t gStopSignal = 0;

void NoteStop(int signal) { gStopSignal = signal; }

}  // namespace

void CatchStopSignals() {
  struct sigaction act {};
  act.sa_handler = NoteStop;
  sigemptyset(&act.sa_mask);
  // No SA_RESTART: a read waiting for a key returns, so the run can stop. SA_RESETHAND:
  // the second signal finds the default action and ends the program.
  act.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &act, nullptr);
  sigaction(SIGTERM, &act, nullptr);
}

int StopSignal() { return static_cast<int>(gStopSignal); }

const char* StopSignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "a signal";
  }
}

}  // namespace ox
