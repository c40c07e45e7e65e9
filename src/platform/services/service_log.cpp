#include "platform/services/service_log.h"

#include <utility>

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
  FileReadResult file = storage_.Read(kFileName);
  // Whatever is there but cannot be read (a folder, a pipe, a file past the cap) is kept as
  // it is (Storage has warned); the line is dropped, as a failed send would be. So is one
  // whose write fails.
  if (!file.text && !file.missing) return;
  std::string lines = std::move(file.text).value_or("");
  lines += line.dump(-1, ' ', false, Json::error_handler_t::replace);
  lines += '\n';
  storage_.WriteAll(kFileName, lines);
}
