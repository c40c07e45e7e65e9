/*
 * Answers questions about the machine the game runs on. The model and system name are read once on
 * construction, the identifier comes from the settings and is created on first need, and
 * reachability is worked out anew from the network interfaces on each call.
 */
#include "platform/services/device_info.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>

#include "platform/io/settings.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace {

std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Text of nothing but white space becomes empty, which lets the model lookup fall back to the
  // machine type.
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The product name the firmware reports ("ThinkPad X1 Carbon"), else the machine type.
std::string ReadDeviceModel(const utsname* system) {
  // Where the system has no such file the stream does not open and the model stays empty.
  std::ifstream in("/sys/class/dmi/id/product_name");
  std::string model;
  if (in) std::getline(in, model);
  model = Trimmed(model);
  if (!model.empty()) return model;
  return system ? system->machine : "Unknown Device";
}

// Interfaces that reach the internet over the carrier's data network.
bool IsMobileDataInterface(std::string_view name) {
  // Only the start is compared, so numbered names such as "rmnet0" match too.
  for (std::string_view prefix : {"rmnet", "ccmni", "wwan", "pdp_ip"})
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}

// A version-4 UUID from the system's random source.
std::string NewRandomId() {
  std::random_device source;
  std::array<unsigned char, 16> bytes;
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(source());
  // The upper half of this byte becomes the version, 4: 0x5A turns into 0x4A. The next line sets
  // the top two bits to 10, the standard variant, so 0xFF becomes 0xBF.
  bytes[6] = (bytes[6] & 0x0F) | 0x40;
  bytes[8] = (bytes[8] & 0x3F) | 0x80;
  std::string text;
  char hex[3];
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens before these bytes give the usual groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    text += hex;
  }
  return text;
}

}  // namespace

DeviceInfo::DeviceInfo(Settings& settings) : settings_(settings) {
  utsname system{};
  const bool known = uname(&system) == 0;
  deviceModel_ = ReadDeviceModel(known ? &system : nullptr);
  operatingSystem_ = known ? std::string(system.sysname) + " " + system.release : "Unknown OS";
}

// Apple's headers define TARGET_OS_IPHONE as 0 on a Mac, so its value is tested as well as its
// presence.
RuntimePlatform DeviceInfo::Platform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  return RuntimePlatform::IPhonePlayer;
#else
  return RuntimePlatform::Other;
#endif
}

std::string DeviceInfo::DeviceId() {
  std::string id = settings_.GetString(kDeviceIdKey);
  // An empty stored value counts as missing. The new identifier is stored before it is returned,
  // so later calls give the same one while the settings keep it.
  if (id.empty()) {
    id = NewRandomId();
    settings_.SetString(kDeviceIdKey, id);
  }
  return id;
}

// Judges by interfaces that are up, running and hold an IP address; no connection is attempted, so
// a positive answer does not prove that a server can be reached.
NetworkReachability DeviceInfo::ReachabilityFromInterfaces() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
  bool localArea = false;
  bool mobileData = false;
  for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
    // An entry may come without an address, so that test has to precede reading its family.
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING) ||
        (i->ifa_flags & IFF_LOOPBACK))
      continue;
    const int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    (IsMobileDataInterface(i->ifa_name) ? mobileData : localArea) = true;
  }
  // The entries and their names belong to this list, so it is freed only after the loop.
  freeifaddrs(interfaces);
  // Local network wins when both kinds are up, as on a phone with Wi-Fi and mobile data.
  if (localArea) return NetworkReachability::ReachableViaLocalAreaNetwork;
  if (mobileData) return NetworkReachability::ReachableViaCarrierDataNetwork;
  return NetworkReachability::NotReachable;
}
