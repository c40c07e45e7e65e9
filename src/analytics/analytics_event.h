#pragma once
// AnalyticsEvent: the one place that talks to the analytics service. Every event carries
// the same ten device and run-time parameters first, then the caller's own, e.g.
//   AnalyticsEvent::LogEvent(engine, "ProgressionEvent",
//                            {{"progression_1", "Merge"}, {"progression_2", "Quest0"}});
// The service may fail: every call site wraps its call in a guard that drops the failure,
// so analytics never interrupts the game.

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/analytics_service.h"
#include "platform/services/device_info.h"

class Engine;

class AnalyticsEvent {
 public:
  /// The name of every progress event the game sends.
  static constexpr const char* kProgressionEvent = "ProgressionEvent";

  /// Sends `eventType` with the common parameters followed by `additionalParamList`.
  static void LogEvent(Engine& engine, const std::string& eventType,
                       const std::vector<AnalyticsParameter>& additionalParamList = {});
  /// The ten common parameters in their order: "platform", "device_model", "os_version",
  /// "bundle_id", "engine_version", "connection_type", "build_no", "local_time",
  /// "utc_time", "device_id".
  static std::vector<AnalyticsParameter> CommonParameters(Engine& engine);

  /// "android", "ios", else "Unidentified Platform".
  static std::string_view PlatformText(RuntimePlatform platform);
  /// "offline", "wwan", "wifi", else "Unidentified Connection".
  static std::string_view ConnectionText(NetworkReachability reachability);
};
