/*
 * Turns services.json into a ServicesConfig and copies that into the outside services. Load and
 * Parse differ only in where the JSON comes from; both pass it to Read, which notes problems in
 * the caller's list and carries on. The result may therefore be partly filled, and the caller must
 * look at `errors` before using it, as GameApp does.
 */
#include "app/run/services_config.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "analytics/attribution_milestones.h"
#include "platform/io/json_reader.h"
#include "platform/services/outside_services.h"
#include "platform/services/url_opener.h"

namespace {

using Json = JsonReader::Json;

// Both tests must hold: "abc123" passes, "abc-12" fails on its hyphen. The unsigned char matters,
// because isalnum is undefined for negative values.
bool IsToken(const std::string& text) {
  return text.size() == AttributionMilestones::kTokenLength &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c); });
}

ServicesConfig Read(JsonReader& reader, const std::optional<Json>& root) {
  ServicesConfig config;
  if (!root || !reader.ExpectObject(*root, "/", {"bundleId", "appVersion", "privacyPolicyUrl", "attributionTokens"}))
    return config;
  // A missing value becomes an empty string instead of ending the read, so one run can report the
  // problems of several fields.
  config.bundleId = reader.RequireString(*root, "/", "bundleId").value_or("");
  config.appVersion = reader.RequireString(*root, "/", "appVersion").value_or("");
  // The browser is handed only web pages, so a file: or javascript: address is refused here.
  if (std::optional<std::string> url = reader.RequireString(*root, "/", "privacyPolicyUrl")) {
    if (UrlOpener::IsWebAddress(*url))
      config.privacyPolicyUrl = *url;
    else
      reader.Report(JsonReader::Child("/", "privacyPolicyUrl"), "\"" + *url + "\" is not an http or https address");
  }

  // These names must match what ConfigKey returns, since the loop below looks tokens up by that. A
  // new milestone needs its key in both places.
  const Json* tokens = reader.Object(*root, "/", "attributionTokens",
                                     {"firstTaskCompleted", "ninthTaskCompleted", "nineteenthTaskCompleted",
                                      "level2Started", "level10Started", "level20Started"},
                                     true);
  if (!tokens) return config;
  const std::string path = JsonReader::Child("/", "attributionTokens");
  for (AttributionMilestone milestone : AttributionMilestones::kAll) {
    const std::string key(AttributionMilestones::ConfigKey(milestone));
    std::optional<std::string> token = reader.RequireString(*tokens, path, key);
    if (!token) continue;
    if (!IsToken(*token)) {
      reader.Report(JsonReader::Child(path, key), "\"" + *token + "\" is not six letters or digits");
      // A malformed token is left out of the map, and the remaining milestones are still checked.
      continue;
    }
    config.attributionTokens[key] = *token;
  }
  return config;
}

}  // namespace

ServicesConfig ServicesConfig::Load(const std::filesystem::path& folder, std::vector<ContentError>& errors) {
  JsonReader reader(kFile, errors);
  return Read(reader, reader.ReadFile(folder));
}

ServicesConfig ServicesConfig::Parse(const std::string& text, std::vector<ContentError>& errors) {
  JsonReader reader(kFile, errors);
  return Read(reader, reader.Parse(text));
}

void ServicesConfig::ApplyTo(OutsideServices& services) const {
  services.device().bundleId = bundleId;
  services.device().appVersion = appVersion;
  services.attributionTokens = attributionTokens;
}
