#pragma once
// QuitSignals: SIGTERM and SIGINT ask the game to quit as closing its window does, so the
// quit path runs (saves written, exit status 0) instead of the process ending where it
// stands. While an instance lives the two signals only set a flag that the frame loop
// reads; a second one of the same kind ends the process as usual, in case the quit path
// itself is stuck. The handlers in place before are put back when the instance goes.

#include <csignal>

class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  /// True once SIGTERM or SIGINT has arrived since this instance was made.
  bool Received() const;

 private:
  struct sigaction previousTerm_ {};
  struct sigaction previousInt_ {};
};
