#pragma once
// AnalyticsService: the outside service that receives the game's named progress events,
// each with a list of named string or whole-number parameters. Implementations may throw;
// the game's call sites guard every call.

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct AnalyticsParameter {
  AnalyticsParameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
  AnalyticsParameter(std::string name, const char* value) : name(std::move(name)), value(std::string(value)) {}
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  AnalyticsParameter(std::string name, T value) : name(std::move(name)), value(static_cast<std::int64_t>(value)) {}

  std::string name;
  std::variant<std::string, std::int64_t> value;

  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  /// Sets the service up; called once when the battle services start.
  virtual void Initialize() = 0;
  /// Sends one event with its parameters in the order given.
  virtual void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) = 0;
};
