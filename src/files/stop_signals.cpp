#include "files/stop_signals.h"

#include <signal.h>

namespace files {

namespace {

volatile sig_atomic_t stopSignalled = 0;
struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

const struct sigaction& previousFor(int signal) {
  return signal == SIGINT ? previousInterrupt : previousTerminate;
}

void noteStop(int signal, siginfo_t* info, void* context) {
  stopSignalled = 1;
  const struct sigaction& previous = previousFor(signal);
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    if (previous.sa_sigaction != nullptr) previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler == SIG_DFL) {
    // The default action ends the process: put it back and let the signal take its course.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
  } else if (previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
    previous.sa_handler(signal);
  }
}

void watch(int signal, struct sigaction& previous) {
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) != 0) return;
  // An ignored signal (a job started in the background) is left ignored.
  if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN) return;
  if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == noteStop) return;
  struct sigaction mine {};
  mine.sa_sigaction = noteStop;
  mine.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&mine.sa_mask);
  previous = current;
  ::sigaction(signal, &mine, nullptr);
}

}  // namespace

void watchStopSignals() {
  watch(SIGINT, previousInterrupt);
  watch(SIGTERM, previousTerminate);
}

bool stopRequested() {
  return stopSignalled != 0;
}

void clearStopRequest() {
  stopSignalled = 0;
}

}  // namespace files
