/*
 * Ties the button's click to OpenURL in Awake; URL is read at each press, so it may be set after
 * that.
 */
#include "app/boot/website_button.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/outside_services.h"
#include "platform/ui/button.h"

void WebsiteButton::Awake() {
  if (Button* pressed = button.Get()) pressed->onClick.Add(this, &WebsiteButton::OpenURL);
}

void WebsiteButton::OpenURL() {
  Log::Info("Open URL \"" + URL + "\"");
  engine().services().urlOpener().Open(URL);
}
