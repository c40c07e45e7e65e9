/*
 * Raises SIGTERM and SIGINT in the test process itself and checks that a live QuitSignals turns
 * the first one into a flag, steps aside for a second, and puts the earlier handler back when it
 * goes.
 */
#include "platform/core/quit_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// With no new action given, sigaction only reports the current one.
void (*CurrentHandler(int signal))(int) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

TEST(QuitSignalsTest, EitherSignalSetsTheFlagAndTheOldHandlersComeBack) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const auto before = CurrentHandler(signal);
    {
      const QuitSignals signals;
      EXPECT_FALSE(signals.Received());
      ASSERT_EQ(std::raise(signal), 0);  // still running: the signal only asked to quit
      EXPECT_TRUE(signals.Received());
      EXPECT_EQ(CurrentHandler(signal), SIG_DFL) << "a second signal ends the process";
    }
    EXPECT_EQ(CurrentHandler(signal), before);
    EXPECT_FALSE(QuitSignals().Received()) << "a new watch starts clear";
  }
}

}  // namespace
