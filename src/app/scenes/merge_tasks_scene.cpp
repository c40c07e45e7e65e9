#include "app/scenes/merge_tasks_scene.h"

#include <string>
#include <utility>

#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tasks/main_menu_character_setup.h"
#include "tasks/merge_system.h"
#include "tasks/merge_task_board.h"
#include "tasks/merge_task_card.h"
#include "tasks/merge_task_req_item.h"
#include "tasks/merge_task_system.h"
#include "tasks/stat_field.h"
#include "tasks/stat_panel.h"
#include "widgets/custom_button.h"

namespace {

using Style = MergeScreenStyle;

constexpr Color kReqBackgroundColor{0.91f, 0.87f, 0.79f, 1};
constexpr float kShadowDrop = 8;

// An interface object: a rectangle of `size` centred at `position` in its parent.
GameObject* Widget(Scene& scene, const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
  GameObject* go = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  go->transform().localPosition = {position.x, position.y, 0};
  go->AddComponent<RectTransform>()->size = size;
  return go;
}

Image* Picture(Scene& scene, const std::string& name, GameObject* parent, Vec2 position, Vec2 size, Sprite sprite,
               Color color = Color::White()) {
  Image* image = Widget(scene, name, parent, position, size)->AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = false;
  return image;
}

Text* Label(Scene& scene, const std::string& name, GameObject* parent, Vec2 position, Vec2 size, float fontSize) {
  Text* text = Widget(scene, name, parent, position, size)->AddComponent<Text>();
  text->fontSize = fontSize;
  text->bold = true;
  text->color = Style::kInk;
  return text;
}

FeedbackPlayer* Bounce(GameObject& go, float amplitude) {
  FeedbackPlayer* bounce = go.AddComponent<FeedbackPlayer>();
  bounce->effects = {FeedbackEffect::ScalePunch(amplitude, 0.25f)};
  return bounce;
}

// One required item: its picture on a plain or, while the board holds it, lit tile.
Prefab ReqItemTemplate() {
  return Prefab{[](Scene& scene, Transform* parent) {
    const float side = MergeTasksScene::kReqAreaHeight * 0.9f;
    const Vec2 size{side, side};
    GameObject* root = scene.CreateObject("ReqItem", parent);
    root->AddComponent<RectTransform>()->size = size;
    MergeTaskReqItem* reqItem = root->AddComponent<MergeTaskReqItem>();
    reqItem->bounceFeedback = Bounce(*root, 0.25f);
    reqItem->background =
        Picture(scene, "Background", root, {0, 0}, size, Sprite::RoundedRectangle(side * 0.2f), kReqBackgroundColor);
    reqItem->highlightedImage =
        Picture(scene, "Highlighted", root, {0, 0}, size, Sprite::RoundedRectangle(side * 0.2f), Style::kHighlight);
    reqItem->icon = Picture(scene, "Icon", root, {0, 0}, size * 0.8f, Sprite::Glyph(""));
    return root;
  }};
}

// A card: the reward at the top, the requirement row, and the complete button at the bottom.
Prefab CardTemplate() {
  return Prefab{[](Scene& scene, Transform* parent) {
    const float w = MergeTasksScene::kCardWidth, h = MergeTasksScene::kCardHeight;
    GameObject* root = scene.CreateObject("TaskCard", parent);
    root->AddComponent<RectTransform>()->size = {w, h};
    MergeTaskCard* card = root->AddComponent<MergeTaskCard>();
    Picture(scene, "Shadow", root, {0, kShadowDrop}, {w, h}, Sprite::RoundedRectangle(28), Style::kShadow);
    card->background = Picture(scene, "Background", root, {0, 0}, {w, h}, Sprite::RoundedRectangle(28), Style::kPanel);
    card->icon = Picture(scene, "RewardIcon", root, {-w / 2 + 50, -h / 2 + 42}, {60, 60}, Sprite::Glyph(""));
    card->rewardLabel = Label(scene, "RewardLabel", root, {35, -h / 2 + 44}, {w - 110, 72}, 32);

    GameObject* area = Widget(scene, "ReqItems", root, {0, -5}, {w - 30, MergeTasksScene::kReqAreaHeight});
    card->reqItemArea = area->GetComponent<RectTransform>();
    card->reqItemTemplate = ReqItemTemplate();

    Image* button =
        Picture(scene, "Complete", root, {0, h / 2 - 45}, {220, 68}, Sprite::RoundedRectangle(34), Style::kGreen);
    button->raycastTarget = true;
    Text* label = Label(scene, "Label", &button->gameObject(), {0, 0}, {196, 56}, 36);
    label->text = "Complete";
    label->color = Color::White();
    CustomButton* press = button->gameObject().AddComponent<CustomButton>();
    press->onPointerDownFeedback = Bounce(button->gameObject(), -0.1f);
    card->completeTaskButton = press;
    button->gameObject().SetActive(false);
    return root;
  }};
}

// The five stats a reward can change, side by side, each under its icon.
StatPanel* BuildStatPanel(Scene& scene, GameObject* canvas, Vec2 centre) {
  const float w = MergeTasksScene::kStatPanelWidth, h = MergeTasksScene::kStatPanelHeight;
  Picture(scene, "StatPanelShadow", canvas, centre + Vec2{0, kShadowDrop}, {w, h}, Sprite::RoundedRectangle(32),
          Style::kShadow);
  GameObject* root = Widget(scene, "StatPanel", canvas, centre, {w, h});
  Image* back = root->AddComponent<Image>();
  back->sprite = Sprite::RoundedRectangle(32);
  back->color = Style::kPanel;
  back->raycastTarget = false;
  StatPanel* panel = root->AddComponent<StatPanel>();

  struct Shown {
    StatKind kind;
    const char* icon;
  };
  const Shown shown[] = {{StatKind::Health, "❤️"},
                         {StatKind::MeleeDamage, "🗡️"},
                         {StatKind::BlasterDamage, "💥"},
                         {StatKind::Ammo, "🔫"},
                         {StatKind::AttackSpeed, "⚔️"}};
  const float pitch = w / 5;
  for (int i = 0; i < 5; ++i) {
    const std::string name(StatKindName(shown[i].kind));
    GameObject* go = Widget(scene, name, root, {(i - 2) * pitch, 0}, {pitch, h});
    StatField* field = go->AddComponent<StatField>();
    field->statName = name;
    field->icon = Picture(scene, "Icon", go, {0, -h / 4 + 4}, {48, 48}, Sprite::Glyph(shown[i].icon));
    field->textField = Label(scene, "Value", go, {0, h / 4 - 2}, {pitch - 8, 44}, 36);
    field->bounceFeedback = Bounce(*go, 0.3f);
    panel->statFields.emplace_back(field);
  }
  return panel;
}

}  // namespace

MergeTasksObjects BuildMergeTasks(Scene& scene, const MergeTasksWiring& wiring) {
  MergeTasksObjects made;

  GameObject* strip = Widget(scene, "TaskBoard", wiring.canvas, {0, 0}, {0, 0});
  GameObject* cards = Widget(scene, "TaskCards", strip, wiring.cardsCentre,
                             {3 * MergeTasksScene::kCardWidth, MergeTasksScene::kCardHeight});
  made.taskBoard = strip->AddComponent<MergeTaskBoard>();
  made.taskBoard->taskCardsArea = cards;
  made.taskBoard->taskCardTemplate = CardTemplate();

  made.taskSystem = scene.CreateObject("MergeTaskSystem")->AddComponent<MergeTaskSystem>();
  made.taskSystem->taskBoard = made.taskBoard;
  made.taskSystem->mergeDatabase = wiring.database;

  made.mergeSystem = scene.CreateObject("MergeSystem")->AddComponent<MergeSystem>();
  made.mergeSystem->board = wiring.board;
  made.mergeSystem->taskSystem = made.taskSystem;
  made.mergeSystem->mergeInput = wiring.input;
  made.mergeSystem->energyManager = wiring.energy;

  made.statPanel = BuildStatPanel(scene, wiring.canvas, wiring.statsCentre);
  made.characterSetup = scene.CreateObject("MainMenuCharacterSetup")->AddComponent<MainMenuCharacterSetup>();
  made.characterSetup->mergeSystem = made.mergeSystem;
  made.characterSetup->baseStats = wiring.baseStats;
  return made;
}
