#pragma once
// Outside services that remember every call, in one shared order, for tests that check
// what a piece of the game reports. `failing` makes every send throw instead.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/analytics_service.h"
#include "platform/services/attribution_service.h"
#include "platform/services/outside_services.h"

struct RecordedEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;

  /// The parameters after the ten common ones.
  std::vector<AnalyticsParameter> Extras() const {
    return parameters.size() > 10 ? std::vector<AnalyticsParameter>(parameters.begin() + 10, parameters.end())
                                  : std::vector<AnalyticsParameter>{};
  }
};

struct RecordingServices : AnalyticsService, AttributionService {
  std::vector<RecordedEvent> events;
  std::vector<std::string> tokens;
  /// "analytics:<event>" and "attribution:<token>" in call order.
  std::vector<std::string> calls;
  bool failing = false;

  /// Puts itself in place of the built-in analytics and attribution services.
  void Install(OutsideServices& services) {
    services.SetAnalytics(*this);
    services.SetAttribution(*this);
  }

  void Initialize() override { calls.push_back("analytics:Initialize"); }
  void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) override {
    if (failing) throw std::runtime_error("analytics is down");
    events.push_back({eventName, parameters});
    calls.push_back("analytics:" + eventName);
  }
  void TrackEvent(const std::string& token) override {
    if (failing) throw std::runtime_error("attribution is down");
    tokens.push_back(token);
    calls.push_back("attribution:" + token);
  }
};
