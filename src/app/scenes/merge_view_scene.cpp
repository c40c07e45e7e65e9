#include "app/scenes/merge_view_scene.h"

#include <string>
#include <utility>

#include "app/scenes/merge_screen_style.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/feedback_player.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tasks/stat_panel.h"
#include "widgets/custom_button.h"
#include "ui/info_panel.h"
#include "ui/merge_view.h"
#include "widgets/warning_message.h"

namespace {

using Style = MergeScreenStyle;

constexpr Color kEnergyTimerColor{0.78f, 0.87f, 1.0f, 1};
constexpr Color kWarningColor{0.12f, 0.14f, 0.28f, 0.94f};
constexpr Color kWarningTextColor{1.0f, 0.92f, 0.55f, 1};
// Shadows fall this far below what casts them.
constexpr float kShadowDrop = 8;

GameObject* Widget(Scene& scene, const std::string& name, GameObject* parent, Vec2 centre, Vec2 size) {
  GameObject* go = scene.CreateObject(name, &parent->transform());
  go->transform().localPosition = {centre.x, centre.y, 0};
  go->AddComponent<RectTransform>()->size = size;
  return go;
}

Image* Picture(Scene& scene, const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, Sprite sprite,
               Color color = Color::White()) {
  Image* image = Widget(scene, name, parent, centre, size)->AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = false;
  return image;
}

Text* Label(Scene& scene, const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, float fontSize,
            bool bold, Color color, TextAlignment alignment = TextAlignment::Left) {
  Text* text = Widget(scene, name, parent, centre, size)->AddComponent<Text>();
  text->fontSize = fontSize;
  text->bold = bold;
  text->color = color;
  text->alignment = alignment;
  return text;
}

// A rounded panel with its soft shadow; the panel is returned, the shadow sits before it.
Image* RaisedPanel(Scene& scene, const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, float radius,
                   Color color) {
  Picture(scene, name + "Shadow", parent, centre + Vec2{0, kShadowDrop}, size, Sprite::RoundedRectangle(radius),
          Style::kShadow);
  return Picture(scene, name, parent, centre, size, Sprite::RoundedRectangle(radius), color);
}

// The pill at the top left: a lightning coin, the amount, and the countdown under it.
void BuildEnergy(Scene& scene, GameObject* view, MergeView& mergeView) {
  const Vec2 size{Style::kEnergyWidth, Style::kTopBarHeight};
  Image* pill = RaisedPanel(scene, "Energy", view, Style::EnergyCentre(), size, size.y / 2, Style::kNavy);
  GameObject& root = pill->gameObject();
  FeedbackPlayer* bounce = root.AddComponent<FeedbackPlayer>();
  bounce->effects = {FeedbackEffect::ScalePunch(0.15f, 0.3f)};
  mergeView.energyBounceFeedback = bounce;

  const float coin = size.y - 24;
  const float coinX = -size.x / 2 + 12 + coin / 2;
  Image* disc = Picture(scene, "Coin", &root, {coinX, 0}, {coin, coin}, Sprite::Named("Circle"), Style::kGold);
  Picture(scene, "Icon", &disc->gameObject(), {0, 0}, {coin * 0.7f, coin * 0.7f}, Sprite::Glyph("⚡"));

  const float textLeft = coinX + coin / 2 + 18, textWidth = size.x / 2 - 24 - textLeft;
  const float textX = textLeft + textWidth / 2;
  mergeView.energyAmountTxt =
      Label(scene, "Amount", &root, {textX, -16}, {textWidth, 62}, 56, true, Color::White());
  mergeView.energyTimerTxt = Label(scene, "Timer", &root, {textX, 32}, {textWidth, 38}, 32, false, kEnergyTimerColor);
}

// The bottom-right panel: what the selected item is, and the button that recycles it.
void BuildInfoPanel(Scene& scene, GameObject* view, MergeView& mergeView) {
  const Vec2 size{Style::InfoPanelWidth(), Style::kBottomRowHeight};
  Image* back = RaisedPanel(scene, "InfoPanel", view, Style::InfoPanelCentre(), size, 32, Style::kPanel);
  GameObject& root = back->gameObject();

  const float button = size.y - 56;
  const float buttonX = size.x / 2 - 28 - button / 2;
  // Navy and gold like the energy pill: recycling turns the item into energy.
  Image* recycle = Picture(scene, "RecycleButton", &root, {buttonX, 0}, {button, button},
                           Sprite::RoundedRectangle(28), Style::kNavy);
  recycle->raycastTarget = true;
  GameObject& recycleObject = recycle->gameObject();
  const float disc = button * 0.56f;
  Image* icon = Picture(scene, "Disc", &recycleObject, {0, -20}, {disc, disc}, Sprite::Named("Circle"));
  Picture(scene, "Icon", &icon->gameObject(), {0, 0}, {disc * 0.8f, disc * 0.8f}, Sprite::Glyph("♻️"));
  Text* amount = Label(scene, "Amount", &recycleObject, {0, button / 2 - 28}, {button - 16, 44}, 38, true,
                       Style::kGold, TextAlignment::Centre);
  FeedbackPlayer* press = recycleObject.AddComponent<FeedbackPlayer>();
  press->effects = {FeedbackEffect::ScalePunch(-0.1f, 0.15f)};
  CustomButton* pressButton = recycleObject.AddComponent<CustomButton>();
  pressButton->onPointerDownFeedback = press;

  // The texts fill the room left of the button.
  const float textLeft = -size.x / 2 + 32, textRight = buttonX - button / 2 - 24;
  const float textWidth = textRight - textLeft, textX = (textLeft + textRight) / 2;
  Text* primary = Label(scene, "PrimaryDescr", &root, {textX, -50}, {textWidth, 100}, 46, true, Style::kInk);
  primary->verticalAlignment = TextVerticalAlignment::Bottom;
  Text* secondary = Label(scene, "SecondaryDescr", &root, {textX, 52}, {textWidth, 88}, 34, false, Style::kInkSoft);
  secondary->verticalAlignment = TextVerticalAlignment::Top;

  InfoPanel* panel = root.AddComponent<InfoPanel>();
  panel->primaryDescrLabel = primary;
  panel->secondaryDescrLabel = secondary;
  panel->recycleAmountLabel = amount;
  panel->recycleButton = pressButton;
  mergeView.infoPanel = panel;
}

// A dark banner over the middle of the board; it lets the pointer through to the board.
void BuildWarning(Scene& scene, GameObject* view, MergeView& mergeView) {
  const Vec2 size{820, 210};
  const float boardMiddle = (Style::kBoardAreaTop + Style::kBoardAreaBottom) / 2;
  GameObject* root = Widget(scene, "WarningMessage", view, {Style::kCanvasWidth / 2, boardMiddle}, size);
  CanvasGroup* group = root->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  Image* back = root->AddComponent<Image>();
  back->sprite = Sprite::RoundedRectangle(48);
  back->color = kWarningColor;
  back->raycastTarget = false;
  Text* text = Label(scene, "Text", root, {0, 0}, size - Vec2{60, 40}, 54, true, kWarningTextColor,
                     TextAlignment::Centre);
  WarningMessage* warning = root->AddComponent<WarningMessage>();
  warning->warningText = text;
  warning->canvasGroup = group;
  warning->duration = MergeViewScene::kWarningDuration;
  mergeView.warningMessage = warning;
}

}  // namespace

GameObject* BuildMergeViewObject(Scene& scene, GameObject* canvas) {
  GameObject* view = Widget(scene, MergeViewScene::kViewName, canvas, {0, 0},
                            {Style::kCanvasWidth, Style::kCanvasHeight});
  view->GetComponent<RectTransform>()->pivot = {0, 0};
  // The sky: bands from light at the top to deeper blue at the bottom.
  const int bands = MergeViewScene::kSkyBands;
  const float bandHeight = Style::kCanvasHeight / bands;
  for (int i = 0; i < bands; ++i) {
    const Color color = Color::Lerp(Style::kSkyTop, Style::kSkyBottom, i / (bands - 1.0f));
    Picture(scene, "Sky", view, {Style::kCanvasWidth / 2, (i + 0.5f) * bandHeight}, {Style::kCanvasWidth, bandHeight},
            Sprite::Rectangle(), color);
  }
  return view;
}

MergeView* BuildMergeView(Scene& scene, GameObject* view, StatPanel* statPanel) {
  MergeView* mergeView = view->AddComponent<MergeView>();
  mergeView->statPanel = statPanel;
  BuildEnergy(scene, view, *mergeView);
  BuildInfoPanel(scene, view, *mergeView);
  BuildWarning(scene, view, *mergeView);
  return mergeView;
}
