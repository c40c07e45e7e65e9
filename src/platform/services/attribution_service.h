#pragma once
// AttributionService: the outside service that is told of the player's milestones, each a
// bare event identified by a token from configuration.

#include <string>

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  /// Tracks the event that `token` identifies.
  virtual void TrackEvent(const std::string& token) = 0;
};
