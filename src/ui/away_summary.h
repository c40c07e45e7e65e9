#pragma once
// AwaySummary: what the game knew when the player left (the energy amount, the generators
// still cooling down, the latest moment it was certainly running) and what the "while you
// were away" note makes of it on the return: the energy that came back and the generators
// that are ready now. It only reads; energy and cooldowns are worked out where they live.

#include <string>
#include <vector>

#include "platform/io/date_time.h"

struct AwaySummary {
  /// Shorter absences are not worth a note.
  static constexpr double kMinAwaySeconds = 120;
  static constexpr const char* kTitle = "While you were away";

  /// A generator that was cooling down when the player left.
  struct CoolingGenerator {
    std::string name;
    DateTime readyAt;
  };

  /// The latest moment the game is known to have run before the player left.
  DateTime leftAt;
  /// The energy amount at leaving.
  int energy = 0;
  std::vector<CoolingGenerator> cooling;

  /// The note for a return at `now` with `energyNow` (after the catch-up) of `maxEnergy`:
  /// the title, "+N energy" when energy came back, "Ready: ..." for the generators whose
  /// cooldown ended. Empty when the absence was short, the clock went back, or nothing changed.
  std::string NoteText(int energyNow, int maxEnergy, DateTime now) const;
};
