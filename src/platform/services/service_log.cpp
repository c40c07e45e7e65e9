#include "platform/services/service_log.h"

#include "platform/io/save_obj.h"
#include "platform/io/storage.h"

void ServiceLog::Initialize() { Append("analytics", "call", "Initialize"); }

void ServiceLog::LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) {
  Append("analytics", "event", eventName, &parameters);
}

void ServiceLog::TrackEvent(const std::string& token) { Append("attribution", "token", token); }

void ServiceLog::Init(std::function<void()> onInitialized) {
  Append("social", "call", "Init");
  socialInitialized_ = true;
  if (onInitialized) onInitialized();
}

void ServiceLog::ActivateApp() { Append("social", "call", "ActivateApp"); }

void ServiceLog::Append(std::string_view service, std::string_view key, std::string_view value,
                        const std::vector<AnalyticsParameter>* parameters) {
  Json line = Json::object();
  line["service"] = service;
  line[std::string(key)] = value;
  if (parameters) {
    Json& out = line["parameters"] = Json::object();
    for (const AnalyticsParameter& parameter : *parameters)
      std::visit([&](const auto& v) { out[parameter.name] = v; }, parameter.value);
  }
  // A line that cannot be added (a folder or a pipe in the file's place, a full disk) is
  // dropped with a warning, as a failed send would be.
  storage_.Append(kFileName, line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n', kMaxFileBytes);
}
