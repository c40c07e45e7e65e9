/*
 * Checks what AnalyticsEvent::LogEvent hands to the analytics service: ten common parameters in a
 * fixed order, then the caller's extras. The fixture tests send through RecordingServices and
 * inspect the recorded events in memory, while the file test keeps the built-in service and reads
 * back the line it stores. Many checks pick a common parameter by its index, so a change to the
 * order has to be followed through all of them.
 */
#include "analytics/analytics_event.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/recording_services.h"
#include "harness.h"
#include "platform/io/save_obj.h"

namespace {

// `device` refers into the engine that `h` owns, so `h` has to stay declared before it: members
// are initialised in declaration order.
struct AnalyticsEventTest : ::testing::Test {
  Harness h;
  RecordingServices services;
  DeviceInfo& device = h.engine.services().device();

  AnalyticsEventTest() {
    services.Install(h.engine.services());
    // A fixed answer keeps the connection text independent of the network of the machine running
    // the tests.
    device.reachabilityCheck = [] { return NetworkReachability::NotReachable; };
    device.bundleId = "com.example.merge";
    device.appVersion = "2.3.4";
    // With 3600 s of offset, 12:00:00 UTC must be reported as 13:00:00 local time, so swapping the
    // two time parameters would show.
    h.clock.SetUtcOffset(3600);  // local time is an hour ahead of UTC
  }

  static std::vector<std::string> Names(const std::vector<AnalyticsParameter>& parameters) {
    std::vector<std::string> names;
    for (const AnalyticsParameter& p : parameters) names.push_back(p.name);
    return names;
  }
  // std::get throws when the value holds another type, so this suits the common parameters, which
  // are texts, but not a numeric extra such as progression_3.
  static std::string Text(const AnalyticsParameter& p) { return std::get<std::string>(p.value); }
};

TEST_F(AnalyticsEventTest, AnEventWithoutExtrasCarriesTheTenCommonParametersInOrder) {
  AnalyticsEvent::LogEvent(h.engine, "ProgressionEvent");

  // An ASSERT, because events[0] below must not be read from an empty list.
  ASSERT_EQ(services.events.size(), 1u) << "an offline device still hands the event on";
  const RecordedEvent& event = services.events[0];
  EXPECT_EQ(event.name, "ProgressionEvent");
  EXPECT_EQ(Names(event.parameters),
            (std::vector<std::string>{"platform", "device_model", "os_version", "bundle_id", "engine_version",
                                      "connection_type", "build_no", "local_time", "utc_time", "device_id"}));
  const std::vector<AnalyticsParameter>& p = event.parameters;
  EXPECT_EQ(Text(p[0]), "Unidentified Platform");
  EXPECT_EQ(Text(p[1]), device.DeviceModel());
  // The comparison above would also hold if both sides were empty, so the model is checked for
  // content too.
  EXPECT_FALSE(Text(p[1]).empty());
  EXPECT_EQ(Text(p[2]), device.OperatingSystem());
  EXPECT_EQ(Text(p[3]), "com.example.merge");
  EXPECT_EQ(Text(p[4]), DeviceInfo::kEngineVersion);
  EXPECT_EQ(Text(p[5]), "offline");
  EXPECT_EQ(Text(p[6]), "2.3.4");
  EXPECT_EQ(Text(p[7]), "2026-12-23 13:00:00");
  EXPECT_EQ(Text(p[8]), "2026-12-23 12:00:00");
  // The id differs between installations, so only its form is tested: a version 4 UUID, with 4
  // leading the third group and 8, 9, a or b leading the fourth.
  EXPECT_TRUE(std::regex_match(Text(p[9]), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << Text(p[9]);
}

TEST_F(AnalyticsEventTest, ExtrasFollowInTheirOrderAndTheDeviceIdStaysTheSame) {
  AnalyticsEvent::LogEvent(h.engine, "ProgressionEvent", {{"progression_1", "InGame"}, {"progression_2", "Level3"}});
  // 61 seconds change both the minute and the second, taking the local time from 13:00:00 to
  // 13:01:01.
  h.clock.Advance(61);
  AnalyticsEvent::LogEvent(h.engine, "ProgressionEvent",
                           {{"progression_1", "Merge"}, {"progression_2", "Quest0"}, {"progression_3", 4}});

  ASSERT_EQ(services.events.size(), 2u);
  EXPECT_EQ(services.events[0].Extras(),
            (std::vector<AnalyticsParameter>{{"progression_1", "InGame"}, {"progression_2", "Level3"}}));
  EXPECT_EQ(services.events[1].Extras(),
            (std::vector<AnalyticsParameter>{{"progression_1", "Merge"}, {"progression_2", "Quest0"}, {"progression_3", 4}}));
  EXPECT_EQ(Text(services.events[1].parameters[7]), "2026-12-23 13:01:01") << "the time is taken at each send";
  EXPECT_EQ(services.events[0].parameters[9], services.events[1].parameters[9]);
  // The id is also kept in the settings under "deviceId", which is where a later send can find it
  // again.
  EXPECT_EQ(h.settings.GetString("deviceId"), Text(services.events[0].parameters[9]));
}

TEST_F(AnalyticsEventTest, TheConnectionIsAskedAtEverySend) {
  const std::vector<std::pair<NetworkReachability, std::string>> cases = {
      {NetworkReachability::NotReachable, "offline"},
      {NetworkReachability::ReachableViaCarrierDataNetwork, "wwan"},
      {NetworkReachability::ReachableViaLocalAreaNetwork, "wifi"},
      {static_cast<NetworkReachability>(7), "Unidentified Connection"},
  };
  // One engine serves all four cases, so an answer remembered from the first send would fail the
  // second case.
  for (const auto& [reachability, text] : cases) {
    // The lambda stays installed after this pass of the loop, so it holds its own copy of the
    // value.
    device.reachabilityCheck = [r = reachability] { return r; };
    AnalyticsEvent::LogEvent(h.engine, "ProgressionEvent");
    // Events pile up over the cases, so the newest one is the one to read.
    EXPECT_EQ(Text(services.events.back().parameters[5]), text);
  }
}

TEST(AnalyticsEventPlatformTest, PlatformsHaveTheirReportedNames) {
  EXPECT_EQ(AnalyticsEvent::PlatformText(RuntimePlatform::Android), "android");
  EXPECT_EQ(AnalyticsEvent::PlatformText(RuntimePlatform::IPhonePlayer), "ios");
  EXPECT_EQ(AnalyticsEvent::PlatformText(RuntimePlatform::Other), "Unidentified Platform");
}

// No RecordingServices here, so the event takes the built-in route into the harness's storage.
TEST(AnalyticsEventFileTest, TheBuiltInServiceWritesTheEventToAnalyticsJsonl) {
  Harness fresh;
  fresh.engine.services().device().reachabilityCheck = [] { return NetworkReachability::NotReachable; };
  AnalyticsEvent::LogEvent(fresh.engine, "ProgressionEvent", {{"progression_1", "Merge"}, {"progression_3", 2}});

  const std::string text = fresh.storage.ReadAll("analytics.jsonl").value_or("");
  ASSERT_FALSE(text.empty());
  // The first newline must also be the last character. A text without a newline fails as well,
  // since find then returns npos.
  EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
  const Json line = Json::parse(text);
  EXPECT_EQ(line["service"], "analytics");
  EXPECT_EQ(line["event"], "ProgressionEvent");
  EXPECT_EQ(line["parameters"]["connection_type"], "offline");
  EXPECT_EQ(line["parameters"]["progression_3"], 2);
  // Ten common parameters and two extras.
  EXPECT_EQ(line["parameters"].size(), 12u);
}

}  // namespace
