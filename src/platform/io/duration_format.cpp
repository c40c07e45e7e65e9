#include "platform/io/duration_format.h"

#include <cmath>
#include <cstdio>

std::string DurationFormat::Countdown(double seconds) {
  // NaN and negatives read as nothing left; the cap keeps the conversion defined.
  const double clamped = std::isnan(seconds) ? 0 : std::fmin(std::fmax(seconds, 0.0), 1e12);
  const long long whole = static_cast<long long>(std::ceil(clamped));
  const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
  char text[32];
  if (hours > 0)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, rest);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", minutes, rest);
  return text;
}
