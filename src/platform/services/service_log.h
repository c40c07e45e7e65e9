#pragma once
// ServiceLog: the built-in outside services. Nothing leaves the device: every call is
// written as one JSON line to "analytics.jsonl" in the data folder, so what a run sends
// can be read back and tested.
//   {"service":"analytics","event":"ProgressionEvent","parameters":{"platform":"...",...}}
//   {"service":"attribution","token":"abc123"}
//   {"service":"analytics","call":"Initialize"}   {"service":"social","call":"ActivateApp"}
// Parameters keep their order; an integer parameter is written as a JSON number. Each
// line is appended in one write, so a crash never leaves half a line; past kMaxFileBytes the
// file is set aside as "analytics.jsonl.1" and a new one begun, as the log does.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/analytics_service.h"
#include "platform/services/attribution_service.h"
#include "platform/services/social_service.h"

class Storage;

class ServiceLog : public AnalyticsService, public AttributionService, public SocialService {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  /// `storage` must outlive the log.
  explicit ServiceLog(Storage& storage) : storage_(storage) {}

  void Initialize() override;
  void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) override;
  void TrackEvent(const std::string& token) override;
  /// Ready at once: the callback runs before Init returns.
  void Init(std::function<void()> onInitialized) override;
  bool IsInitialized() const override { return socialInitialized_; }
  void ActivateApp() override;

 private:
  void Append(std::string_view service, std::string_view key, std::string_view value,
              const std::vector<AnalyticsParameter>* parameters = nullptr);

  Storage& storage_;
  bool socialInitialized_ = false;
};
