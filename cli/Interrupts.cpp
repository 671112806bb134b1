/*
 * Turns SIGINT and SIGTERM into a number that long work can poll: the handler just stores the
 * signal in an atomic, which Interrupted() reads.
 */
#include "cli/Interrupts.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> gSignal{0};

extern "C" void OnSignal(int sig) { gSignal.store(sig); }

}  // namespace

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int sig : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    // With no new action given, this call merely reads the current one.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
      continue;
    sigaction(sig, &action, nullptr);
  }
}

int Interrupted() { return gSignal.load(); }
