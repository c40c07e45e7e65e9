/*
 * Turns the state stored at leaving and the state on return into the note's lines, or into an
 * empty string.
 */
#include "ui/away_summary.h"

#include <algorithm>

std::string AwaySummary::NoteText(int energyNow, int maxEnergy, DateTime now) const {
  if (DateTime::SecondsBetween(leftAt, now) < kMinAwaySeconds) return {};
  // Regeneration stops at the maximum; anything above it came from elsewhere.
  const int cameBack = std::min(energyNow, maxEnergy) - energy;
  std::string ready;
  for (const CoolingGenerator& generator : cooling) {
    if (generator.readyAt > now) continue;
    ready += (ready.empty() ? "Ready: " : ", ") + generator.name;
  }
  if (cameBack <= 0 && ready.empty()) return {};
  std::string text = kTitle;
  // Left with 40 and back with 120 of 100: the line reads "+60 energy".
  if (cameBack > 0) text += "\n+" + std::to_string(cameBack) + " energy";
  if (!ready.empty()) text += "\n" + ready;
  return text;
}
