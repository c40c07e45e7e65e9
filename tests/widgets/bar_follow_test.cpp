/*
 * Checks a component that keeps a health bar over a character: it takes x and z from the character
 * and the height from an anchor object. SetupBar() links the three and subscribes to the
 * character's death event if it has one. The position is updated as frames are stepped, or at once
 * by EnableBar(). Death removes the following component and leaves the bar object in place.
 */
#include "widgets/bar_follow.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace {

// Stands in for the battle's health component: all a bar needs is its death list.
struct FakeHealth : Component, IDeathSource {
  Event<> OnDeath;
  Event<>& DeathEvent() override { return OnDeath; }
};

class BarFollowTest : public ::testing::Test {
 protected:
  BarFollowTest() {
    character = h.scene().CreateObject("Enemy");
    anchor = h.scene().CreateObject("HealthBarPoint", &character->transform());
    // The small x and z offsets are there to be ignored: a bar that copied the anchor's whole
    // position would fail the position checks.
    anchor->transform().localPosition = {0.2f, 2.5f, 0.1f};
    barObject = h.scene().CreateObject("HealthBar");
    follow = barObject->AddComponent<BarFollow>();
  }
  Vec3 BarPosition() const { return barObject->transform().position(); }

  Harness h;
  GameObject* character;
  GameObject* anchor;
  GameObject* barObject;
  BarFollow* follow;
};

TEST_F(BarFollowTest, FollowsTheCharacterAtTheAnchorsHeight) {
  LogCapture log;
  character->AddComponent<FakeHealth>();
  follow->SetupBar(character, 1.8f, anchor);
  EXPECT_TRUE(log.Warnings().empty());
  EXPECT_EQ(follow->enemy, character);
  EXPECT_FLOAT_EQ(follow->enemyHeight, 1.8f);

  character->transform().localPosition = {3, 0.5f, -4};
  h.Step();
  // The height is the character's 0.5 plus the anchor's local 2.5, which gives 3. The enemyHeight
  // of 1.8 plays no part in it.
  EXPECT_EQ(BarPosition(), (Vec3{3, 3, -4}));
  character->transform().localPosition = {-1, 0.5f, 2};
  h.Step();
  EXPECT_EQ(BarPosition(), (Vec3{-1, 3, 2}));
}

TEST_F(BarFollowTest, DeathRemovesTheFollowButNotTheBar) {
  auto* health = character->AddComponent<FakeHealth>();
  follow->SetupBar(character, 1.8f, anchor);
  ASSERT_EQ(health->OnDeath.SubscriberCount(), 1);

  health->OnDeath.Raise();
  EXPECT_EQ(health->OnDeath.SubscriberCount(), 0);
  h.Step();
  EXPECT_EQ(barObject->GetComponent<BarFollow>(), nullptr);
  EXPECT_FALSE(barObject->IsDestroyRequested());

  character->transform().localPosition = {5, 0, 5};
  h.Step();  // nothing moves the bar any more
  // No frame ran between SetupBar() and the death, so the bar is still at the origin; one late
  // update would already have raised it to 2.5.
  EXPECT_EQ(BarPosition(), (Vec3{0, 0, 0}));
}

TEST_F(BarFollowTest, TargetWithoutHealthIsFollowedWithAWarning) {
  LogCapture log;
  follow->SetupBar(character, 1.8f, anchor);
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"There is no health system"}));
  character->transform().localPosition = {1, 0, 1};
  h.Step();
  EXPECT_EQ(BarPosition(), (Vec3{1, 2.5f, 1}));
}

TEST_F(BarFollowTest, StopsWhenTheTargetOrAnchorIsGone) {
  GameObject* other = h.scene().CreateObject("Other");
  // Has no parent, unlike the fixture's anchor, so anchor and target can be destroyed one at a
  // time.
  GameObject* otherAnchor = h.scene().CreateObject("OtherPoint");
  follow->SetupBar(other, 1, otherAnchor);
  other->transform().localPosition = {2, 0, 2};
  h.Step();
  h.scene().Destroy(otherAnchor);
  h.Step();
  other->transform().localPosition = {7, 0, 7};
  h.Step();
  // The bar keeps the place it had before the anchor went, although the target has since moved to
  // 7, 0, 7.
  EXPECT_EQ(BarPosition(), (Vec3{2, 0, 2}));

  h.scene().Destroy(other);
  h.Step();
  follow->DestroyHealthBar();  // a late death with the target gone
  h.Step();
  EXPECT_EQ(barObject->GetComponent<BarFollow>(), nullptr);
}

TEST_F(BarFollowTest, EnableBarPlacesItBeforeShowingIt) {
  character->AddComponent<FakeHealth>();
  follow->SetupBar(character, 1.8f, anchor);
  follow->DisableBar();
  EXPECT_FALSE(barObject->activeSelf());
  character->transform().localPosition = {4, 0, 1};
  // No frame is stepped after this call, so EnableBar() has to set the position itself; otherwise
  // the bar would appear at its old place first.
  follow->EnableBar();
  EXPECT_TRUE(barObject->activeSelf());
  EXPECT_EQ(BarPosition(), (Vec3{4, 2.5f, 1}));
}

}  // namespace
