#pragma once
// OutsideServices: the services the game reports to (analytics, attribution, the social
// platform), the device facts its reports carry, the attribution tokens from
// configuration, and the platform's browser. Each reporting service starts as the
// built-in ServiceLog; a front end or a test may put another in its place.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/services/analytics_service.h"
#include "platform/services/attribution_service.h"
#include "platform/services/device_info.h"
#include "platform/services/service_log.h"
#include "platform/services/social_service.h"
#include "platform/services/url_opener.h"

class Settings;
class Storage;

class OutsideServices {
 public:
  /// Both must outlive the services.
  OutsideServices(Storage& storage, Settings& settings) : serviceLog_(storage), device_(settings) {}
  OutsideServices(const OutsideServices&) = delete;
  OutsideServices& operator=(const OutsideServices&) = delete;

  AnalyticsService& analytics() { return *analytics_; }
  AttributionService& attribution() { return *attribution_; }
  SocialService& social() { return *social_; }
  DeviceInfo& device() { return device_; }
  /// Opens web addresses in the browser; tests replace its launcher.
  UrlOpener& urlOpener() { return urlOpener_; }

  /// Replace a service; the caller keeps `service` alive while it is in use.
  void SetAnalytics(AnalyticsService& service) { analytics_ = &service; }
  void SetAttribution(AttributionService& service) { attribution_ = &service; }
  void SetSocial(SocialService& service) { social_ = &service; }

  /// The attribution event token of each configured milestone, by its configuration key.
  std::map<std::string, std::string, std::less<>> attributionTokens;

 private:
  ServiceLog serviceLog_;
  DeviceInfo device_;
  UrlOpener urlOpener_;
  AnalyticsService* analytics_ = &serviceLog_;
  AttributionService* attribution_ = &serviceLog_;
  SocialService* social_ = &serviceLog_;
};
