/*
 * Assembles an event's parameter list and hands it to the analytics service reached through the
 * engine. LogEvent gathers the common parameters afresh for each event, so the connection and the
 * times belong to that send, then adds the caller's behind them. Nothing is kept between calls,
 * and a failure is not caught here but passes on to the caller.
 */
#include "analytics/analytics_event.h"

#include "platform/io/clock.h"
#include "platform/core/engine.h"

void AnalyticsEvent::LogEvent(Engine& engine, const std::string& eventType,
                              const std::vector<AnalyticsParameter>& additionalParamList) {
  std::vector<AnalyticsParameter> parameters = CommonParameters(engine);
  // Appended without a look for equal names: a caller's own "platform" would travel as a second
  // entry and not replace the first.
  parameters.insert(parameters.end(), additionalParamList.begin(), additionalParamList.end());
  engine.services().analytics().LogEvent(eventType, parameters);
}

std::vector<AnalyticsParameter> AnalyticsEvent::CommonParameters(Engine& engine) {
  DeviceInfo& device = engine.services().device();
  // The network is asked before anything else, as close to the send as possible.
  const std::string_view connection = ConnectionText(device.InternetReachability());
  const std::string_view platform = PlatformText(DeviceInfo::Platform());
  return {
      {"platform", std::string(platform)},
      {"device_model", device.DeviceModel()},
      {"os_version", device.OperatingSystem()},
      {"bundle_id", device.bundleId},
      {"engine_version", std::string(DeviceInfo::kEngineVersion)},
      {"connection_type", std::string(connection)},
      {"build_no", device.appVersion},
      {"local_time", engine.clock().NowLocal().ToString()},
      {"utc_time", engine.clock().NowUtc().ToString()},
      {"device_id", device.DeviceId()},
  };
}

// Returns views of string literals, so the text stays valid after the call.
std::string_view AnalyticsEvent::PlatformText(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::IPhonePlayer: return "ios";
    default: return "Unidentified Platform";
  }
}

std::string_view AnalyticsEvent::ConnectionText(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable: return "offline";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "wwan";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "wifi";
    default: return "Unidentified Connection";
  }
}
