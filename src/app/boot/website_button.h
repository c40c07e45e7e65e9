#pragma once
// WebsiteButton: a button that opens a web page (the privacy policy's text) in the
// platform's browser. Each press is logged with its address; the browser opens only for
// http and https addresses, and never in a headless run.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class Button;

class WebsiteButton : public Component {
 public:
  Ref<Button> button;
  /// The page to open, from configuration.
  std::string URL;

  void Awake() override;
  /// The button's click: hands URL to the browser.
  void OpenURL();
};
