#pragma once
// The consent scene ("Privacy Policy"): one card over the sky that explains what the game
// keeps and sends, the "WebsiteButton" that opens the policy's page, and the
// "AcceptButton" that stores the consent and goes back to the loading scene.

#include <string>

#include "platform/core/scene.h"

class PrivacyPolicy;

class ConsentScreen {
 public:
  static constexpr int kBuildIndex = 1;
  static constexpr const char* kName = "Privacy Policy";
  static constexpr const char* kAcceptButton = "AcceptButton";
  static constexpr const char* kWebsiteButton = "WebsiteButton";
};

/// Builds the consent scene into `scene`; the website button opens `policyUrl`.
PrivacyPolicy* BuildConsentScreen(Scene& scene, const std::string& policyUrl);
