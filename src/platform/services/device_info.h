#pragma once
// DeviceInfo: what the device and this build say about themselves, for the reports sent
// to outside services. The device id is a random identifier made on first use and kept
// in stored settings, never a hardware serial, so it names an install rather than a
// machine. The bundle id and app version are the game's own and come from configuration.

#include <functional>
#include <string>
#include <string_view>

class Settings;

enum class RuntimePlatform { Android, IPhonePlayer, Other };

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class DeviceInfo {
 public:
  /// The version of this runtime, reported as the engine version.
  static constexpr std::string_view kEngineVersion = "1.0.0";
  /// The stored setting that keeps the device id.
  static constexpr std::string_view kDeviceIdKey = "deviceId";

  /// Reads the model and the operating system once; `settings` must outlive this.
  explicit DeviceInfo(Settings& settings);

  /// The platform this build was made for.
  static RuntimePlatform Platform();
  const std::string& DeviceModel() const { return deviceModel_; }
  /// Name and version, e.g. "Linux 6.1.0-18-amd64".
  const std::string& OperatingSystem() const { return operatingSystem_; }
  /// The stored id, created and stored on the first call of an install.
  std::string DeviceId();
  /// Asks reachabilityCheck afresh on every call.
  NetworkReachability InternetReachability() const { return reachabilityCheck(); }

  /// The application's package identifier and version text (configuration).
  std::string bundleId;
  std::string appVersion;

  /// How the internet is reached; replaceable so tests can take the device offline.
  std::function<NetworkReachability()> reachabilityCheck = ReachabilityFromInterfaces;

  /// From the OS's network interfaces: online when a non-loopback interface is up and
  /// has an address; through the carrier when only mobile-data interfaces are.
  static NetworkReachability ReachabilityFromInterfaces();

 private:
  Settings& settings_;
  std::string deviceModel_;
  std::string operatingSystem_;
};
