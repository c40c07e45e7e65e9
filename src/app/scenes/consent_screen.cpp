/*
 * Lays out the consent page on one top-left anchored canvas and hooks up its two buttons. The
 * parts are made back to front, since later siblings are drawn over earlier ones: sky, card, then
 * the disc, texts and buttons. The components that act come last, because they are handed objects
 * that must exist by then. The opener sits on the website button itself, while the returned
 * PrivacyPolicy sits on the canvas and refers to the accept button.
 */
#include "app/scenes/consent_screen.h"

#include "app/boot/privacy_policy.h"
#include "app/boot/website_button.h"
#include "app/scenes/boot_screen_style.h"
#include "app/scenes/ui_builder.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/portrait_fit.h"

namespace {

using Look = BootScreenStyle::Consent;
using Merge = BootScreenStyle::Merge;

// A raised rounded button in `color` with its label.
Button* BuildButton(UiBuilder& ui, GameObject* parent, const char* name, Vec2 centre, Vec2 size, Color color,
                    const TextStyle& text, const char* label) {
  Image* back = ui.RaisedPanel(name, parent, centre, size, Sprite::RoundedRectangle(Look::kButtonCornerRadius), color,
                               Merge::kShadow);
  // The panel's own image is the touch area, so it has to take raycasts; the Button is added to
  // that same object.
  back->raycastTarget = true;
  GameObject& object = back->gameObject();
  ui.Label("Label", &object, {0, 0}, size, text)->text = label;
  return object.AddComponent<Button>();
}

}  // namespace

PrivacyPolicy* BuildConsentScreen(Scene& scene, const std::string& policyUrl) {
  UiBuilder ui(scene);
  GameObject* canvas = ui.Panel("Canvas", nullptr, {0, 0}, ReferenceCanvas::kSize, UiBuilder::kTopLeft);
  ui.Backdrop(canvas, Merge::Sky::kTop, Merge::Sky::kBottom, Merge::Sky::kBands);

  ui.RaisedPanel("Card", canvas, Look::kCardCentre, Look::kCardSize, Sprite::RoundedRectangle(Look::kCornerRadius),
                 Merge::kPanel, Merge::kShadow);
  const Vec2 lock{Look::kLockSide, Look::kLockSide};
  Image* disc = ui.RaisedPanel("Lock", canvas, Look::kLockCentre, lock, Sprite::Named("Circle"), Merge::kNavy,
                               Merge::kShadow);
  // Derived from the disc's side, so icon and disc scale together; as the disc's child, the icon
  // is centred on it with {0, 0}.
  const float icon = Look::kLockSide * Look::kLockIconShare;
  ui.Picture("Icon", &disc->gameObject(), {0, 0}, {icon, icon}, Sprite::Glyph(Look::kLockIcon));
  ui.Label("Title", canvas, Look::kTitleCentre, Look::kTitleSize, Look::kTitleText)->text = Look::kTitle;
  ui.Label("Body", canvas, Look::kBodyCentre, Look::kBodySize, Look::kBodyText)->text = Look::kBody;

  // The object names come from ConsentScreen's public constants, so code that looks a button up by
  // name should use those too.
  Button* website = BuildButton(ui, canvas, ConsentScreen::kWebsiteButton, Look::kWebsiteCentre, Look::kWebsiteSize,
                                Merge::kNavy, Look::kWebsiteText, Look::kWebsiteLabel);
  Button* accept = BuildButton(ui, canvas, ConsentScreen::kAcceptButton, Look::kAcceptCentre, Look::kAcceptSize,
                               Merge::kGreen, Look::kAcceptText, Look::kAcceptLabel);

  WebsiteButton* opener = website->gameObject().AddComponent<WebsiteButton>();
  opener->button = website;
  opener->URL = policyUrl;
  PrivacyPolicy* policy = canvas->AddComponent<PrivacyPolicy>();
  policy->accept_button = accept;
  canvas->AddComponent<PortraitFit>();
  return policy;
}
