#pragma once
// ServicesConfig: how this deployment identifies itself to the outside services, read
// from services.json in the content folder:
//   {"bundleId": "com.example.game", "appVersion": "1.0.0",
//    "privacyPolicyUrl": "https://example.com/privacy",
//    "attributionTokens": {"firstTaskCompleted": "abc123", "ninthTaskCompleted": "...",
//                          "nineteenthTaskCompleted": "...", "level2Started": "...",
//                          "level10Started": "...", "level20Started": "..."}}
// Every milestone needs its token of six letters or digits, the privacy policy an http or
// https address; nothing else is allowed.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/io/content_error.h"

class OutsideServices;

struct ServicesConfig {
  static constexpr const char* kFile = "services.json";

  std::string bundleId;
  std::string appVersion;
  /// The page the consent screen's website button opens.
  std::string privacyPolicyUrl;
  std::map<std::string, std::string, std::less<>> attributionTokens;

  /// Reads and checks `folder`/services.json; each problem is appended to `errors`.
  static ServicesConfig Load(const std::filesystem::path& folder, std::vector<ContentError>& errors);
  /// Reads and checks the text of a services.json.
  static ServicesConfig Parse(const std::string& text, std::vector<ContentError>& errors);

  /// Gives the services this deployment's identity and tokens.
  void ApplyTo(OutsideServices& services) const;
};
