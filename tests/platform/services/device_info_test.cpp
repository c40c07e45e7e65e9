/*
 * Runs DeviceInfo over a Harness's settings and storage: the id must survive a second Settings
 * read from the same storage, the machine description must fit Linux, and reachability must come
 * from the check that the test plugs in.
 */
#include "platform/services/device_info.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "harness.h"

namespace {

// The UUID version 4 layout in lower case: the third group starts with 4 and the fourth with 8, 9,
// a or b.
const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

TEST(DeviceInfoTest, TheDeviceIdIsMadeOnceAndKeptInSettings) {
  Harness h;
  EXPECT_FALSE(h.settings.HasKey("deviceId")) << "nothing is stored before the id is asked for";
  DeviceInfo device(h.settings);
  const std::string id = device.DeviceId();
  EXPECT_TRUE(std::regex_match(id, kUuid)) << id;
  EXPECT_EQ(device.DeviceId(), id);

  // The next start of the same install reads it back from the file.
  Settings reloaded(h.storage);
  DeviceInfo again(reloaded);
  EXPECT_EQ(again.DeviceId(), id);

  Harness otherInstall;
  EXPECT_NE(DeviceInfo(otherInstall.settings).DeviceId(), id);
}

TEST(DeviceInfoTest, DescribesTheMachineItRunsOn) {
  Harness h;
  DeviceInfo device(h.settings);
  EXPECT_FALSE(device.DeviceModel().empty());
  // With a start of 0, rfind can match only at index 0, so this tests the prefix.
  EXPECT_EQ(device.OperatingSystem().rfind("Linux ", 0), 0u) << device.OperatingSystem();
  EXPECT_EQ(DeviceInfo::Platform(), RuntimePlatform::Other);
}

TEST(DeviceInfoTest, ReachabilityComesFromTheReplaceableCheck) {
  Harness h;
  DeviceInfo device(h.settings);
  int asked = 0;
  device.reachabilityCheck = [&] {
    ++asked;
    return NetworkReachability::ReachableViaCarrierDataNetwork;
  };
  EXPECT_EQ(device.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(device.InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(asked, 2) << "asked afresh every time";
}

}  // namespace
