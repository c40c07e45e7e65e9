// The character's own bookkeeping: stats applied as a copy with full health and magazine,
// upgrades, the ammo bar, the damage flash, death through the death animation, and the
// crystals it gathers.

#include <gtest/gtest.h>

#include "app/scenes/character_scene.h"
#include "character/collectable.h"
#include "character/resource_movement.h"
#include "character_fixture.h"
#include "widgets/fill_bar.h"

namespace character_test {
namespace {

TEST(MainCharTest, StatsAreACopyAppliedWithFullHealthAndAFullMagazine) {
  CharacterFixture h;
  h.Build();
  CharacterStats stats = TestStats();
  stats.maxHealth = 300;
  // Health and magazine are lowered first, so the full values expected below can only come from
  // UpdateCharStats refilling them.
  h.health()->GetDamage(40);
  h.battle()->UpdateRemainingBullets(1);
  h.mainChar()->UpdateCharStats(stats);
  EXPECT_FLOAT_EQ(h.health()->maxHealth, 300);
  EXPECT_FLOAT_EQ(h.health()->currentHealth, 300);
  EXPECT_FLOAT_EQ(h.battle()->RemainingBullets(), 6);
  stats.maxHealth = 1;
  EXPECT_FLOAT_EQ(h.mainChar()->charStats->maxHealth, 300) << "the caller's record is not the character's";

  // An upgrade heals to full and shows the new value; capacity shows as a whole number.
  h.health()->GetDamage(50);
  // Health stands at 250 of 300 here. The upgrade adds a tenth to the maximum, 300 to 330, and
  // fills health up to it. Melee damage (10 to 11) and blaster damage (5 to 5.5) grow by the same
  // share, while the capacity goes from 6 to the whole number 7.
  h.mainChar()->UpdateMaxHP();
  EXPECT_FLOAT_EQ(h.health()->currentHealth, 330);
  h.mainChar()->UpdateBlasterCapacity();
  EXPECT_FLOAT_EQ(h.battle()->MagazineCapacity(), 7);
  h.mainChar()->UpdateMeleeDamage();
  EXPECT_FLOAT_EQ(h.battle()->MeleeDamage(), 11);
  h.mainChar()->UpdateRangeDamage();
  EXPECT_FLOAT_EQ(h.battle()->BlasterDamage(), 5.5f);
  // One label per upgrade in call order, so index 1 is the capacity. The two UpdateCharStats
  // calls, in Build and above, must add none, or both the count and the index shift.
  ASSERT_EQ(h.screens->labels.size(), 4u);
  EXPECT_EQ(h.screens->labels[1], "capa 7");
}

TEST(MainCharTest, TheAmmoBarHangsUnderTheHealthBarFullShowingTheCapacity) {
  CharacterFixture h;
  h.Build();
  GameObject* bar = h.mainChar()->AmmoBarObj();
  ASSERT_NE(bar, nullptr);
  // The ammo bar is a child of the health bar's transform, so its offset is local to that bar and
  // it moves along with it.
  EXPECT_EQ(bar->transform().parent(), &h.health()->GetHealthBar()->transform());
  EXPECT_EQ(bar->transform().localPosition, MainChar::kAmmoBarOffset);
  EXPECT_FLOAT_EQ(h.mainChar()->AmmoBar()->GetFillAmount(), 1);
  h.battle()->UpdateRemainingBullets(2);
  EXPECT_FLOAT_EQ(h.mainChar()->AmmoBar()->GetFillAmount(), 2.0f / 6);
  EXPECT_EQ(h.mainChar()->AmmoBar()->charRemainingBulletsText->text, "2");
}

TEST(MainCharTest, HitsFlashTheOverlayUntilTheLevelIsWon) {
  CharacterFixture h;
  h.Build();
  h.health()->GetDamage(1);
  EXPECT_EQ(h.screens->damageFlashes, 1);
  // Raised by hand, because the fixture's level manager has no levels to win. The second hit still
  // costs health but must leave the flash count at 1.
  h.levels->OnLevelCompleted.Raise();
  h.health()->GetDamage(1);
  EXPECT_EQ(h.screens->damageFlashes, 1);
}

TEST(MainCharTest, TheLossIsReportedWhenTheDeathAnimationEnds) {
  CharacterFixture h;
  h.Build();
  h.health()->GetDamage(1000);
  // Together with the next step this brackets the report: nothing 1.4 s after the fatal hit, one
  // loss by 1.6 s. The last 2 s show that it is not repeated.
  h.StepSeconds(0.3 + 1.1);  // the death delay, then most of the death clip
  EXPECT_EQ(h.screens->fails, 0) << "not before the animation says so";
  h.StepSeconds(0.2);
  EXPECT_EQ(h.screens->fails, 1);
  h.StepSeconds(2);
  EXPECT_EQ(h.screens->fails, 1);
}

// Adds crystals to the character's battle and tallies what they pay out: collected sums the
// amounts and reports counts the events, so a crystal paid twice shows up in both.
struct CrystalFixture : CharacterFixture {
  float collected = 0;
  int reports = 0;

  GameObject* Drop(Vec3 at) {
    GameObject* crystal = scene().Instantiate(CrystalPickUpTemplate(ShippedContent().battle.character.crystal));
    crystal->transform().SetPosition(at);
    Collectable* c = crystal->GetComponent<Collectable>();
    c->SetResource(5, "crystal");
    // The handler captures this fixture, so the fixture must outlive every crystal it drops.
    c->OnResourceCollected.Subscribe([this](float amount) {
      collected += amount;
      ++reports;
    });
    // The crystal was moved after it was created; physics has to take over the new position before
    // a search by overlap can find it there.
    engine.physics().SyncTransforms();
    return crystal;
  }
};

TEST(MainCharTest, ACrystalAtTheCharacterLandsAtOnceAndIsGoneAMomentLater) {
  CrystalFixture h;
  h.Build();
  GameObject* crystal = h.Drop(h.hero->transform().position());
  // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle and could
  // not be tested after the wait.
  Ref<GameObject> watched = crystal;
  crystal->GetComponent<Collectable>()->Collect(h.hero);
  EXPECT_EQ(h.collected, 5) << "within the call";
  h.StepSeconds(0.12);
  EXPECT_FALSE(watched);
  EXPECT_EQ(h.reports, 1);
}

TEST(MainCharTest, CrystalsWithinReachHomeInOnAMovingCharacterOnce) {
  CrystalFixture h;
  h.Build();
  h.Drop(h.hero->transform().position() + Vec3{3.5f, 0, 0});
  h.Hold({0, 1});
  h.StepSeconds(0.45);  // the first search, 0.4 s after the character's first frame
  h.StepSeconds(1.5);
  EXPECT_EQ(h.reports, 1);
  EXPECT_EQ(h.collected, 5);
  h.StepSeconds(1);
  EXPECT_EQ(h.reports, 1) << "found once: its collider went with the first search";
}

TEST(MainCharTest, NoCrystalIsGatheredAfterDeath) {
  CrystalFixture h;
  h.Build();
  h.health()->GetDamage(1000);
  h.StepSeconds(0.35);
  // Dropped only 1 away, nearer than the 3.5 at which a living character gathers one, and left for
  // 2 s, well past the 0.4 s to a first search. Death is then the only reason for no report.
  h.Drop(h.hero->transform().position() + Vec3{1, 0, 0});
  h.StepSeconds(2);
  EXPECT_EQ(h.reports, 0);
}

}  // namespace
}  // namespace character_test
