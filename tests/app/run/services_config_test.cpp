/*
 * Checks how the services configuration is read from JSON and handed to the engine's services. One
 * test loads the shipped content folder, expects no problems and applies the result to a harness
 * engine, comparing what the services then hold with what was loaded. The other feeds small JSON
 * texts straight to the parser and compares the formatted problems with the expected lines. Both
 * go through the same formatting helper, so a failure prints readable text.
 */
#include "app/run/services_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace {

// Keeps the order of the errors, so comparing two results also checks the order in which problems
// are reported.
std::vector<std::string> Problems(const std::vector<ContentError>& errors) {
  std::vector<std::string> out;
  for (const ContentError& e : errors) out.push_back(FormatContentError(e));
  return out;
}

// Five token members without the enclosing braces. Each case closes the object itself, after
// adding level20Started or leaving it out, so that one token can be varied alone.
const std::string kTokens =
    R"("firstTaskCompleted": "aaa001", "ninthTaskCompleted": "aaa009", "nineteenthTaskCompleted": "aaa019",
       "level2Started": "lvl002", "level10Started": "lvl010")";

TEST(ServicesConfigTest, TheShippedConfigurationLoadsAndReachesTheServices) {
  std::vector<ContentError> errors;
  ServicesConfig config = ServicesConfig::Load(MERGE_ARENA_SOURCE_CONTENT_DIR, errors);
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(Problems(errors));
  // The five tokens of kTokens and level20Started make six.
  EXPECT_EQ(config.attributionTokens.size(), 6u);
  EXPECT_TRUE(config.privacyPolicyUrl.starts_with("https://")) << config.privacyPolicyUrl;

  // Applying must carry the identity and the tokens over unchanged, so the services are compared
  // with the loaded values, not with literals that would need editing with the content.
  Harness h;
  config.ApplyTo(h.engine.services());
  EXPECT_EQ(h.engine.services().device().bundleId, config.bundleId);
  EXPECT_EQ(h.engine.services().device().appVersion, config.appVersion);
  EXPECT_EQ(h.engine.services().attributionTokens, config.attributionTokens);
}

TEST(ServicesConfigTest, EachProblemIsReportedWithItsPath) {
  struct Case {
    std::string text;
    std::vector<std::string> problems;
  };
  // The first case is complete and expects no problems; the others depart from it. "lvl20" has
  // five characters, while "lvl-20" has six but one is a hyphen, so length and character set are
  // tested apart. The case without bundleId also has an unknown token, which shows that parsing
  // goes on after the first problem.
  const std::vector<Case> cases = {
      {R"({"bundleId": "b", "appVersion": "1", "privacyPolicyUrl": "https://a.example/pp", "attributionTokens": {)" + kTokens + R"(, "level20Started": "lvl020"}})",
       {}},
      {R"({"bundleId": "b", "appVersion": "1", "privacyPolicyUrl": "https://a.example/pp", "attributionTokens": {)" + kTokens + "}}",
       {"services.json: /attributionTokens/level20Started: missing required field"}},
      {R"({"bundleId": "b", "appVersion": "1", "privacyPolicyUrl": "https://a.example/pp", "attributionTokens": {)" + kTokens + R"(, "level20Started": "lvl20"}})",
       {"services.json: /attributionTokens/level20Started: \"lvl20\" is not six letters or digits"}},
      {R"({"bundleId": "b", "appVersion": "1", "privacyPolicyUrl": "https://a.example/pp", "attributionTokens": {)" + kTokens + R"(, "level20Started": "lvl-20"}})",
       {"services.json: /attributionTokens/level20Started: \"lvl-20\" is not six letters or digits"}},
      {R"({"appVersion": "1", "privacyPolicyUrl": "https://a.example/pp", "attributionTokens": {)" + kTokens + R"(, "level20Started": "lvl020", "level30Started": "x"}})",
       {"services.json: /bundleId: missing required field",
        "services.json: /attributionTokens/level30Started: unknown field; expected one of firstTaskCompleted, "
        "ninthTaskCompleted, nineteenthTaskCompleted, level2Started, level10Started, level20Started"}},
      {R"({"bundleId": "b", "appVersion": "1", "attributionTokens": {)" + kTokens + R"(, "level20Started": "lvl020"}})",
       {"services.json: /privacyPolicyUrl: missing required field"}},
      {R"({"bundleId": "b", "appVersion": "1", "privacyPolicyUrl": "file:///etc/passwd", "attributionTokens": {)" +
           kTokens + R"(, "level20Started": "lvl020"}})",
       {"services.json: /privacyPolicyUrl: \"file:///etc/passwd\" is not an http or https address"}},
      {R"({"bundleId": "b", "appVersion": "1", "privacyPolicyUrl": "https://a.example/p p", "attributionTokens": {)" +
           kTokens + R"(, "level20Started": "lvl020"}})",
       {"services.json: /privacyPolicyUrl: \"https://a.example/p p\" is not an http or https address"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new list for each case keeps one case's problems out of the next comparison.
    std::vector<ContentError> errors;
    ServicesConfig::Parse(c.text, errors);
    // The whole list is compared, so an extra, missing or reordered problem fails as well as a
    // wrong wording.
    EXPECT_EQ(Problems(errors), c.problems);
  }
}

}  // namespace
