#pragma once
// ScreensStyle: how the main menu, the battle view, the settings and the two outcome
// screens look, in one place: where each part sits on the reference canvas (y down), its
// size, colours, pictures and bounces. The screens share the merge screen's colours, top
// bar, margins and shadow (merge_screen_style.h), so moving between them feels like one
// game. Inside a part, positions are from the part's centre.

#include "app/scenes/merge_screen_style.h"
#include "app/scenes/ui_builder.h"
#include "platform/core/math.h"
#include "platform/ui/color.h"
#include "platform/ui/reference_canvas.h"

class ScreensStyle {
 public:
  using Merge = MergeScreenStyle;
  static constexpr float kMargin = Merge::kMargin;
  static constexpr float kWidth = ReferenceCanvas::kWidth;
  static constexpr float kHeight = ReferenceCanvas::kHeight;
  static constexpr Color kDeepNavy{0.07f, 0.10f, 0.22f, 1};
  static constexpr Color kRed{0.86f, 0.26f, 0.24f, 1};
  static constexpr Color kOrange{1.0f, 0.62f, 0.18f, 1};
  static constexpr Color kGrey{0.78f, 0.80f, 0.86f, 1};
  static constexpr TextStyle kTitleText{120, true, Color::White()};
  static constexpr TextStyle kSubtitleText{60, true, Merge::kNavy};
  static constexpr float kTitleShadowDrop = 8;
  static constexpr Color kTitleShadow{0.05f, 0.15f, 0.35f, 0.45f};

  /// A wide pill button: a coloured rounded bar with an emoji and a word on it.
  struct WideButton {
    static constexpr Vec2 kSize{620, 180};
    static constexpr float kCornerRadius = kSize.y / 2;
    static constexpr TextStyle kText{76, true, Color::White()};
    static constexpr BounceStyle kPress{-0.08f, 0.2f};
  };

  /// A round button with an emoji, the size of the top bar.
  struct RoundButton {
    static constexpr float kSide = Merge::TopBar::kHeight;
    static constexpr float kIconShare = 0.58f;
    static constexpr BounceStyle kPress{-0.1f, 0.15f};
    /// The top-right corner of the screen.
    static constexpr Vec2 kTopRight{kWidth - kMargin - kSide / 2, Merge::TopBar::kTop + Merge::TopBar::kHeight / 2};
    static constexpr Vec2 kTopLeft{kMargin + kSide / 2, kTopRight.y};
  };

  struct MainMenu {
    static constexpr float kTitleY = 330;
    static constexpr const char* kTitle = "MERGE ARENA";
    static constexpr Vec2 kHeroCentre{kWidth / 2, 790};
    static constexpr float kHeroSide = 420;
    static constexpr float kHeroGlowSide = 600;
    static constexpr Color kHeroGlow{1, 1, 1, 0.35f};
    static constexpr const char* kSettingsIcon = "⚙️";
    /// The stat values after an upgrade, in a row under the hero: icon and number.
    struct Upgrade {
      const char* icon;
    };
    static constexpr Upgrade kUpgrades[] = {{"🗡️"}, {"💥"}, {"❤️"}, {"🔫"}};
    static constexpr float kUpgradesY = 1140;
    static constexpr float kUpgradeWidth = (kWidth - 2 * kMargin) / 4;
    static constexpr float kUpgradeIconSide = 64;
    static constexpr Vec2 kUpgradeLabelSize{kUpgradeWidth - kUpgradeIconSide - 24, 72};
    static constexpr TextStyle kUpgradeText{54, true, Merge::kNavy, TextAlignment::Left};
    static constexpr float kPlayY = 1420;
    static constexpr const char* kPlayText = "⚔️ PLAY";
    static constexpr float kGearY = 1650;
    static constexpr const char* kGearText = "🧩 MERGE";
    static constexpr Color kFade = kDeepNavy;
  };

  struct Battle {
    /// The crystal pill at the top left, the progress bar beside it, the settings button
    /// at the top right; the bottom of the screen is the joystick's.
    static constexpr Vec2 kCrystalSize{250, Merge::TopBar::kHeight};
    static constexpr Vec2 kCrystalCentre{kMargin + kCrystalSize.x / 2, RoundButton::kTopRight.y};
    static constexpr float kCrystalIconSide = 76;
    static constexpr const char* kCrystalIcon = "💎";
    static constexpr TextStyle kCrystalText{56, true, Color::White(), TextAlignment::Left};
    static constexpr float kBarLeft = kMargin + kCrystalSize.x + Merge::kGap;
    static constexpr float kBarRight = kWidth - kMargin - RoundButton::kSide - Merge::kGap;
    static constexpr Vec2 kBarSize{kBarRight - kBarLeft, 76};
    static constexpr Vec2 kBarCentre{(kBarLeft + kBarRight) / 2, RoundButton::kTopRight.y};
    static constexpr float kBarCornerRadius = kBarSize.y / 2;
    static constexpr float kBarInset = 8;
    static constexpr Color kBarBack{0.07f, 0.10f, 0.22f, 0.78f};
    static constexpr Color kBarFill = Merge::kGreen;
    static constexpr TextStyle kBarText{44, true, Color::White()};
    /// The same settings as the menu's, opened with the game paused.
    static constexpr const char* kSettingsIcon = MainMenu::kSettingsIcon;
    /// The overlay's image goes to alpha 1 on a hit; its group keeps the flash see-through.
    static constexpr Color kDamage{0.95f, 0.05f, 0.05f, 0};
    static constexpr float kDamageStrength = 0.3f;
  };

  struct Settings {
    static constexpr Vec2 kPanelSize{900, 1100};
    static constexpr Vec2 kPanelCentre{kWidth / 2, 900};
    static constexpr float kPanelCornerRadius = 56;
    static constexpr float kTitleY = -kPanelSize.y / 2 + 110;
    static constexpr const char* kTitle = "Settings";
    static constexpr TextStyle kPanelTitleText{84, true, Merge::kInk};
    static constexpr const char* kBackIcon = "⬅️";
    /// One row per switch: icon and name on the left, the switch on the right.
    struct Row {
      const char* name;
      const char* icon;
      const char* switchName;
      const char* onButton;
      const char* offButton;
    };
    static constexpr Row kRows[] = {
        {"Music", "🎵", "MusicSwitch", "MusicOnButton", "MusicOffButton"},
        {"Sound", "🔊", "SoundSwitch", "SoundOnButton", "SoundOffButton"},
        {"Notifications", "🔔", "NotificationSwitch", "NotificationOnButton", "NotificationOffButton"}};
    static constexpr float kFirstRowY = -250;
    static constexpr float kRowPitch = 220;
    static constexpr float kRowIconX = -kPanelSize.x / 2 + 90;
    static constexpr float kRowIconSide = 88;
    static constexpr float kRowNameX = -115;
    static constexpr Vec2 kRowNameSize{370, 80};
    static constexpr TextStyle kRowNameText{46, true, Merge::kInk, TextAlignment::Left};
    static constexpr Vec2 kSwitchSize{300, 110};
    static constexpr float kSwitchX = kPanelSize.x / 2 - 60 - kSwitchSize.x / 2;
    static constexpr float kSwitchCornerRadius = kSwitchSize.y / 2;
    /// Each half of the switch is a button; the marker slides onto the chosen one.
    static constexpr Vec2 kHalfSize{kSwitchSize.x / 2, kSwitchSize.y};
    static constexpr Vec2 kMarkerSize{kSwitchSize.x / 2 - 12, kSwitchSize.y - 16};
    static constexpr float kMarkerCornerRadius = kMarkerSize.y / 2;
    static constexpr TextStyle kHalfText{42, true, Merge::kInk};
    static constexpr float kHomeY = kPanelSize.y / 2 - 150;
    static constexpr const char* kHomeText = "🏠 HOME";
  };

  struct Outcome {
    static constexpr float kIconY = 470;
    static constexpr float kIconSide = 300;
    static constexpr float kTitleY = 720;
    static constexpr float kButtonY = 1560;
  };

  struct Success {
    static constexpr Color kSkyTop{1.0f, 0.86f, 0.45f, 1};
    static constexpr Color kSkyBottom{0.98f, 0.56f, 0.30f, 1};
    static constexpr const char* kIcon = "🏆";
    static constexpr const char* kTitle = "VICTORY!";
    static constexpr float kCaptionY = 900;
    static constexpr const char* kCaption = "Rewards";
    static constexpr Vec2 kCardSize{980, 400};
    static constexpr float kCardY = 1130;
    static constexpr float kCardCornerRadius = 48;
    static constexpr Vec2 kPanelSize{900, 260};
    static constexpr const char* kClaimText = "🎁 CLAIM";
  };

  struct Fail {
    static constexpr Color kSkyTop{0.30f, 0.30f, 0.48f, 1};
    static constexpr Color kSkyBottom{0.10f, 0.10f, 0.22f, 1};
    static constexpr const char* kIcon = "💀";
    static constexpr const char* kTitle = "DEFEATED";
    static constexpr float kTextY = 960;
    static constexpr Vec2 kTextSize{900, 120};
    static constexpr TextStyle kText{66, true, {1.0f, 0.92f, 0.55f, 1}};
    static constexpr const char* kSkipText = "↩️ CONTINUE";
  };
};
