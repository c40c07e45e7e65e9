#pragma once
// BootScreenStyle: how the loading and consent screens look, on the reference canvas (y
// down), in the merge screen's colours and over its sky. The loading screen shows the
// game's badge and name with a bar that fills while it waits; the consent screen is one
// card with the lock, the explanation, the link to the policy and the accept button.

#include "app/scenes/merge_screen_style.h"
#include "app/scenes/ui_builder.h"
#include "platform/core/math.h"
#include "platform/ui/color.h"
#include "platform/ui/reference_canvas.h"

class BootScreenStyle {
 public:
  using Merge = MergeScreenStyle;
  static constexpr float kCentreX = ReferenceCanvas::kWidth / 2;

  struct Loading {
    /// A gold disc with crossed swords, raised like the merge screen's panels.
    static constexpr Vec2 kBadgeCentre{kCentreX, 640};
    static constexpr float kBadgeSide = 380;
    static constexpr float kBadgeIconShare = 0.62f;
    static constexpr const char* kBadgeIcon = "⚔️";
    static constexpr Vec2 kTitleCentre{kCentreX, 960};
    static constexpr Vec2 kTitleSize{ReferenceCanvas::kWidth - 2 * Merge::kMargin, 160};
    static constexpr TextStyle kTitleText{140, true, Color::White()};
    static constexpr const char* kTitle = "Merge Arena";
    static constexpr Vec2 kTaglineCentre{kCentreX, 1080};
    static constexpr Vec2 kTaglineSize{ReferenceCanvas::kWidth - 2 * Merge::kMargin, 70};
    static constexpr TextStyle kTaglineText{52, false, {0.92f, 0.96f, 1.0f, 1}};
    static constexpr const char* kTagline = "Merge, fight, grow stronger";
    /// The bar: a navy track with a gold fill, and its caption under it.
    static constexpr Vec2 kBarCentre{kCentreX, 1560};
    static constexpr Vec2 kBarSize{760, 64};
    static constexpr float kBarInset = 10;
    static constexpr Vec2 kFillSize{kBarSize.x - 2 * kBarInset, kBarSize.y - 2 * kBarInset};
    static constexpr Vec2 kCaptionCentre{kCentreX, 1650};
    static constexpr Vec2 kCaptionSize{kBarSize.x, 60};
    static constexpr TextStyle kCaptionText{44, true, Color::White()};
    static constexpr const char* kCaption = "Loading...";
  };

  struct Consent {
    static constexpr Vec2 kCardCentre{kCentreX, 1000};
    static constexpr Vec2 kCardSize{ReferenceCanvas::kWidth - 4 * Merge::kMargin, 1260};
    static constexpr float kCardTop = kCardCentre.y - kCardSize.y / 2;
    static constexpr float kCornerRadius = 48;
    /// The lock sits on the card's top edge.
    static constexpr Vec2 kLockCentre{kCentreX, kCardTop};
    static constexpr float kLockSide = 230;
    static constexpr float kLockIconShare = 0.6f;
    static constexpr const char* kLockIcon = "🔒";
    static constexpr float kTextWidth = kCardSize.x - 120;
    static constexpr Vec2 kTitleCentre{kCentreX, kCardTop + 220};
    static constexpr Vec2 kTitleSize{kTextWidth, 100};
    static constexpr TextStyle kTitleText{80, true, Merge::kInk};
    static constexpr const char* kTitle = "Privacy Policy";
    static constexpr Vec2 kBodyCentre{kCentreX, kCardTop + 520};
    static constexpr Vec2 kBodySize{kTextWidth, 440};
    static constexpr TextStyle kBodyText{46, false, Merge::kInkSoft};
    static constexpr const char* kBody =
        "Merge Arena keeps your progress on this device and sends anonymous play statistics "
        "so that we can make the game better.\n\nPlease read our privacy policy and accept it to "
        "start playing.";
    /// The link to the policy, navy like the merge screen's buttons.
    static constexpr Vec2 kWebsiteCentre{kCentreX, kCardTop + 880};
    static constexpr Vec2 kWebsiteSize{kTextWidth, 120};
    static constexpr TextStyle kWebsiteText{46, true, Color::White()};
    static constexpr const char* kWebsiteLabel = "Read the privacy policy";
    static constexpr Vec2 kAcceptCentre{kCentreX, kCardTop + 1080};
    static constexpr Vec2 kAcceptSize{kTextWidth, 150};
    static constexpr TextStyle kAcceptText{64, true, Color::White()};
    static constexpr const char* kAcceptLabel = "Accept";
    static constexpr float kButtonCornerRadius = 40;
  };
};
