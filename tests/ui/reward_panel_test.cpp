/*
 * Checks how the reward panel turns a list of rewards into a centred row of square boxes.
 * PanelScene gives the panel a size and a box template; SetRewards then creates one box per reward
 * and keeps it in listedRewards, through which the tests reach size, position and icon. The later
 * tests cover replacing the row and rewards or templates that lack something.
 */
#include "ui/reward_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/core/log.h"
#include "platform/widgets.h"
#include "ui/reward_box.h"

namespace {

using Rewards = std::vector<std::shared_ptr<const MergeItemBase>>;

std::shared_ptr<const MergeItemBase> Reward(const std::string& icon) {
  auto entry = std::make_shared<MergeItemBase>();
  entry->icon = icon;
  return entry;
}

Rewards Several(int count) {
  Rewards rewards;
  // Icons R0, R1 and so on tell the boxes apart, so the order of the row can be checked.
  for (int i = 0; i < count; ++i) rewards.push_back(Reward("R" + std::to_string(i)));
  return rewards;
}

// A box with its picture, or, when `withBox` is false, a bare object.
Prefab BoxTemplate(bool withBox = true) {
  // Captured by value, because the template is used after this function has returned.
  return Prefab{[withBox](Scene& scene, Transform* parent) {
    GameObject* root = MakeWidget(scene, "RewardBox", {0, 0}, {10, 10}, parent ? &parent->gameObject() : nullptr);
    if (withBox) root->AddComponent<RewardBox>()->icon = root->GetComponent<Image>();
    return root;
  }};
}

// A panel 1000 wide and 300 high.
struct PanelScene {
  explicit PanelScene(Prefab box = BoxTemplate()) {
    Scene::BuildScope build(h.scene());
    panel = MakeWidget(h.scene(), "RewardPanel", {540, 900}, {1000, 300})->AddComponent<RewardPanel>();
    panel->rewardBoxTemplate = std::move(box);
  }
  // Uses at, so a box that was not created fails with an exception instead of reading past the
  // list.
  GameObject* Box(size_t i) const { return panel->listedRewards.at(i).Get(); }
  float Side(size_t i) const { return Box(i)->GetComponent<RectTransform>()->size.x; }
  float X(size_t i) const { return Box(i)->transform().localPosition.x; }

  Harness h;
  RewardPanel* panel = nullptr;
};

TEST(RewardPanelTest, BoxesFillTheWidthWithGapsButAreNeverTallerThanThePanel) {
  // Gaps are 0.3 of a side, so n boxes need n + 0.3 * (n - 1) sides. Five need 6.2, which gives
  // 1000 / 6.2 = 161.29 each, with centres 1.3 * 161.29 = 209.677 apart. Two capped boxes are 1.3
  // * 300 = 390 apart, hence -195 and 195.
  const struct {
    int count;
    float side;
    std::vector<float> centres;
  } cases[] = {
      {5, 1000 / 6.2f, {-419.355f, -209.677f, 0, 209.677f, 419.355f}},
      {1, 300, {0}},
      {2, 300, {-195, 195}},  // 1000 / 2.3 = 434.8 is capped at the height
      {4, 1000 / 4.9f, {-397.959f, -132.653f, 132.653f, 397.959f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    PanelScene s;
    EXPECT_EQ(s.panel->parentRectWidth, 1000);
    EXPECT_EQ(s.panel->parentRectHeight, 300);
    s.panel->SetRewards(Several(c.count));
    EXPECT_NEAR(s.panel->unitValue, c.side, 0.01f);
    // Stops here on a wrong count, since the loop below indexes both lists.
    ASSERT_EQ(s.panel->listedRewards.size(), c.centres.size());
    for (size_t i = 0; i < c.centres.size(); ++i) {
      EXPECT_NEAR(s.Side(i), c.side, 0.01f);
      EXPECT_NEAR(s.Box(i)->GetComponent<RectTransform>()->size.y, c.side, 0.01f);
      EXPECT_NEAR(s.X(i), c.centres[i], 0.01f);
      EXPECT_EQ(s.Box(i)->transform().parent(), &s.panel->transform());
      EXPECT_EQ(s.Box(i)->GetComponent<Image>()->sprite, Sprite::Glyph("R" + std::to_string(i)));
    }
  }
}

TEST(RewardPanelTest, NewRewardsReplaceTheBoxesOfTheLastOnes) {
  PanelScene s;
  s.panel->SetRewards(Several(3));
  // Copies the references, because the panel's own list is refilled by the next call.
  std::vector<Ref<GameObject>> first = s.panel->listedRewards;
  s.panel->SetRewards(Several(2));
  EXPECT_EQ(s.panel->listedRewards.size(), 2u);
  // The list changes at once, but the old boxes are only checked to be gone after a frame.
  s.h.Step();
  for (const Ref<GameObject>& box : first) EXPECT_TRUE(box.IsNull());

  s.panel->SetRewards({});
  EXPECT_TRUE(s.panel->listedRewards.empty());
}

TEST(RewardPanelTest, ABoxWithoutItsComponentAndANullRewardAreWarnedAbout) {
  {
    PanelScene s(BoxTemplate(false));
    LogCapture log;
    s.panel->SetRewards(Several(2));
    EXPECT_EQ(log.CountWarning("Component is missing"), 2);
    EXPECT_EQ(s.panel->listedRewards.size(), 2u) << "the boxes are still listed, to be removed with the next rewards";
  }
  {
    PanelScene s;
    LogCapture log;
    // The null entry is skipped without leaving a gap: B becomes box 1, and the two centres mirror
    // each other.
    s.panel->SetRewards({Reward("A"), nullptr, Reward("B")});
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Reward is null"});
    ASSERT_EQ(s.panel->listedRewards.size(), 2u);
    EXPECT_EQ(s.Box(1)->GetComponent<Image>()->sprite, Sprite::Glyph("B"));
    EXPECT_NEAR(s.X(0), -s.X(1), 0.01f) << "the row is centred over the rewards shown";
  }
}

}  // namespace
