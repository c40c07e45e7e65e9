#include "platform/core/quit_signals.h"

namespace {
// A signal handler may touch nothing but a flag of this type.
volatile std::sig_atomic_t quitRequested = 0;

void RequestQuit(int) { quitRequested = 1; }
}  // namespace

QuitSignals::QuitSignals() {
  quitRequested = 0;
  struct sigaction action {};
  action.sa_handler = RequestQuit;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes carry on; the handler gives way to the default after one use.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGTERM, &action, &previousTerm_);
  sigaction(SIGINT, &action, &previousInt_);
}

QuitSignals::~QuitSignals() {
  sigaction(SIGTERM, &previousTerm_, nullptr);
  sigaction(SIGINT, &previousInt_, nullptr);
}

bool QuitSignals::Received() const { return quitRequested != 0; }
