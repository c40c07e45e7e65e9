/*
 * Follows a health component from a hit through the delayed death to the refill, first alone and
 * then on real enemies with a bar, a death effect and a pool. HealthTest makes bare characters
 * whose hits go in through the damage component; EnemyHealthTest spawns slimes in a battle and
 * holds them still. A death is not immediate: the request starts a delay, further hits and
 * requests are ignored meanwhile, and the listeners are called at its end. Tests therefore step
 * time past the delay before they look at the outcome.
 */
#include "battle/health_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/damageable.h"
#include "battle/enemy_death_particle.h"
#include "battle/enemy_feeling.h"
#include "battle/enemy_move.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "widgets/audio_manager.h"

namespace battle_test {
namespace {

struct HealthTest : Harness {
  LogCapture log;

  /// A character with a hit entry and a health of `health`, dying `deadDelay` after 0.
  HealthSystem* Character(float health, float deadDelay = 0.5f) {
    Scene::BuildScope build(scene());
    GameObject* go = scene().CreateObject("Character");
    go->AddComponent<Damageable>();
    HealthSystem* system = go->AddComponent<HealthSystem>();
    system->maxHealth = health;
    system->deadDelay = deadDelay;
    return system;
  }
};

TEST(HealthSystemTest, AnEmptyingHitReportsItsFullAmountAndTheDeathComesAfterTheDelay) {
  HealthTest t;
  HealthSystem* health = t.Character(20, 0.5f);
  std::vector<float> hits;
  int deaths = 0;
  double diedAt = -1;
  health->DamageEvent.Subscribe([&](float amount) { hits.push_back(amount); });
  health->OnDeath.Subscribe([&] {
    ++deaths;
    diedAt = t.engine.time().time;
  });
  t.Step();
  const double hitAt = t.engine.time().time;
  // 30 against a health of 20: listeners hear the full 30, while the health stops at 0 and does
  // not go negative.
  health->GetComponent<Damageable>()->GetDamage(30);
  EXPECT_EQ(hits, std::vector<float>{30});
  EXPECT_EQ(health->currentHealth, 0);
  // Halfway through the 0.5 s delay. The 0.3 s step after the next hit brings the total to 0.55 s,
  // just past the death.
  t.StepSeconds(0.25);
  health->GetComponent<Damageable>()->GetDamage(5);
  EXPECT_EQ(hits.size(), 1u) << "hits on a dying character are ignored";
  t.StepSeconds(0.3);
  EXPECT_EQ(deaths, 1);
  EXPECT_NEAR(diedAt - hitAt, 0.5, Harness::kFrame + 1e-6);
  EXPECT_FALSE(health->enabled());
  // The refill comes with the death although the component is now disabled, so a reused object
  // starts at full health.
  EXPECT_EQ(health->currentHealth, 20);
  health->GetComponent<Damageable>()->GetDamage(50);
  t.StepSeconds(1);
  EXPECT_EQ(deaths, 1) << "a dead health component takes no hits";
  EXPECT_EQ(hits.size(), 1u);
}

TEST(HealthSystemTest, ASecondDeathRequestWhileOneIsPendingIsIgnored) {
  HealthTest t;
  HealthSystem* health = t.Character(20, 0.3f);
  int deaths = 0;
  health->OnDeath.Subscribe([&] { ++deaths; });
  t.Step();
  health->FakeDeath();
  health->FakeDeath();
  health->Death();
  // Three deaths queued one after another would take 0.9 s, so 1 s is long enough to reveal any
  // that were merely postponed.
  t.StepSeconds(1);
  EXPECT_EQ(deaths, 1);
}

TEST(HealthSystemTest, AHitOnAnInactiveObjectIsDropped) {
  HealthTest t;
  HealthSystem* health = t.Character(20);
  t.Step();
  health->gameObject().SetActive(false);
  health->GetComponent<Damageable>()->GetDamage(5);
  health->gameObject().SetActive(true);
  EXPECT_EQ(health->currentHealth, 20);
}

TEST(HealthSystemTest, TheSpaceTestKeyHurtsEveryActiveCharacterOnlyWithTestKeysOn) {
  HealthTest t;
  HealthSystem* a = t.Character(20);
  HealthSystem* b = t.Character(20);
  HealthSystem* hidden = t.Character(20);
  t.Step();
  hidden->gameObject().SetActive(false);
  // This press is used up by a frame with test keys off. It must not be saved for later: a health
  // of 15 after the second press means one loss of 5, not two.
  t.engine.input().QueueKey("Space");
  t.Step();
  EXPECT_EQ(a->currentHealth, 20) << "off unless the run asks for test keys";
  t.engine.input().SetTestKeysEnabled(true);
  t.engine.input().QueueKey("Space");
  t.Step();
  EXPECT_EQ(a->currentHealth, 15);
  EXPECT_EQ(b->currentHealth, 15);
  EXPECT_EQ(hidden->currentHealth, 20);
}

TEST(HealthSystemTest, WithoutABarTemplateOrFillTheBarStepsWarnAndDoNothing) {
  HealthTest t;
  HealthSystem* bare = t.Character(20);
  EXPECT_EQ(bare->GetHealthBar(), nullptr);
  EXPECT_EQ(t.log.Warnings(), std::vector<std::string>{"There is no health bar on the object"});
  HealthSystem* unfilled = t.Character(20);
  // The template makes a plain object with no fill bar on it, so a bar exists but cannot show
  // anything.
  unfilled->healthBarObj = Prefab{[](Scene& scene, Transform* parent) { return scene.CreateObject("Bar", parent); }};
  t.log.Clear();
  ASSERT_NE(unfilled->GetHealthBar(), nullptr);
  EXPECT_EQ(t.log.Warnings(), std::vector<std::string>{"There is no fill bar script on the bar"});
  // Damage and a new maximum have to work without a usable bar. The new maximum also replaces the
  // current health, which goes from 15 to 40 instead of gaining the difference.
  unfilled->GetComponent<Damageable>()->GetDamage(5);
  unfilled->UpdateMaxHealth(40);
  EXPECT_EQ(unfilled->currentHealth, 40);
}

// An enemy of the battle scene, with its real bar and death effect.
struct EnemyHealthTest : BattleFixture {
  EnemyHealthTest() {
    content.enemies.templates = {Template("Slime", "Slime1Orange", 3)};
    content.enemies.templates[0].color = {0.9f, 0.5f, 0.1f, 1};
    content.levels.levels = {OneLevel(9, {Wave(9, {{"Slime", 1, 1}})})};
    Build();
    spawner().LevelStart();
  }
  /// A slime out of its pool that stands where it appears, so its death effect is found there.
  HealthSystem* SpawnSlime(int level = 4) {
    // At the default level 4 a slime has 100 health, which the fractions and remainders in the
    // tests below rest on.
    spawner().SpawnEnemy("Slime", level, character());
    EnemyBase* slime = levels().GetEnemyList().back();
    slime->GetComponent<EnemyMove>()->SetMovementSpeed(0);
    return slime->GetComponent<HealthSystem>();
  }
};

TEST(HealthSystemTest, AMeleeEnemyGetsOneBarAtItsFirstHitWithALingeringTrail) {
  EnemyHealthTest t;
  HealthSystem* health = t.SpawnSlime();
  EXPECT_EQ(health->healthBar.Get(), nullptr);
  health->GetComponent<Damageable>()->GetDamage(25);
  GameObject* bar = health->healthBar.Get();
  ASSERT_NE(bar, nullptr);
  FillBar* fill = health->fillBar.Get();
  EXPECT_FLOAT_EQ(fill->GetFillAmount(), 75.0f / 100.0f);
  EXPECT_TRUE(fill->delayedFillRoutine) << "the trail follows after a pause";
  // The back fill is still full while the front one has already dropped to 0.75; the gap between
  // them is the visible trail.
  EXPECT_FLOAT_EQ(fill->fillBarBack->fillAmount(), 1.0f);
  // A hit that changes nothing at full health makes no second bar.
  health->UpdateMaxHealth(100);
  health->GetComponent<Damageable>()->GetDamage(0);
  EXPECT_EQ(health->healthBar.Get(), bar);
  EXPECT_EQ(t.scene().FindObjectsOfType<BarFollow>().size(), 1u);
}

TEST(HealthSystemTest, RaisingTheMaximumFillsTheBarAtOnce) {
  EnemyHealthTest t;
  HealthSystem* health = t.SpawnSlime();
  // 60 of 100 leaves 40, so a trail is pending when the maximum rises. The refill must cancel it,
  // or the back fill would move again later.
  health->GetComponent<Damageable>()->GetDamage(60);
  ASSERT_EQ(health->currentHealth, 40);
  health->UpdateMaxHealth(150);
  EXPECT_EQ(health->currentHealth, 150);
  EXPECT_EQ(health->maxHealth, 150);
  FillBar* fill = health->fillBar.Get();
  EXPECT_FLOAT_EQ(fill->GetFillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(fill->fillBarBack->fillAmount(), 1.0f);
  EXPECT_FALSE(fill->delayedFillRoutine) << "both fills jumped";
}

TEST(HealthSystemTest, ANearbyDeathLeavesAnEffectInTheEnemysColourThatGoesAfterThreeSeconds) {
  EnemyHealthTest t;
  // This audio manager is given no sounds, so a request for one shows up as a warning that can be
  // checked by name.
  t.scene().CreateObject("Audio")->AddComponent<AudioManager>();
  HealthSystem* health = t.SpawnSlime();
  // Added by the test to count pulses, which tells whether the death feedback was played.
  FeedbackPlayer* haptic = health->gameObject().AddComponent<FeedbackPlayer>();
  haptic->effects = {FeedbackEffect::HapticPulse(0.05f)};
  health->GetComponent<EnemyFeeling>()->hapticFeedback = haptic;
  health->GetComponent<Damageable>()->GetDamage(1000);
  // Cleared after the hit, so the log holds just what the death itself brings.
  t.log.Clear();
  t.StepSeconds(0.45);
  std::vector<EnemyDeathParticle*> effects = t.scene().FindObjectsOfType<EnemyDeathParticle>();
  ASSERT_EQ(effects.size(), 1u);
  // The slime was spawned under the spawner at z = 15 and cannot walk, which is why an exact
  // position can be expected.
  EXPECT_EQ(effects[0]->transform().position(), (Vec3{0, 0.8f, 15})) << "at the enemy's middle height";
  EXPECT_EQ(effects[0]->color, (Color{0.9f, 0.5f, 0.1f, 1}));
  EXPECT_EQ(haptic->HapticPulseCount(), 1);
  t.Step();
  // An audio service without sounds names the sound it was asked for.
  EXPECT_EQ(t.log.Warnings(), std::vector<std::string>{"the sound Kill doesnot exist!"});
  t.StepSeconds(3);
  EXPECT_TRUE(t.scene().FindObjectsOfType<EnemyDeathParticle>().empty());
}

TEST(HealthSystemTest, ADeathTwentyUnitsAwayLeavesNoEffectButStillPlaysItsFeedback) {
  EnemyHealthTest t;
  HealthSystem* health = t.SpawnSlime();
  // The slime stands at z = 15, so -5 puts the character exactly 20 away. The move comes after the
  // spawn and before the hit, so the distance is in place when the death happens.
  t.character()->transform().SetPosition({0, 0, 15 - 20});
  FeedbackPlayer* haptic = health->gameObject().AddComponent<FeedbackPlayer>();
  haptic->effects = {FeedbackEffect::HapticPulse(0.05f)};
  health->GetComponent<EnemyFeeling>()->hapticFeedback = haptic;
  health->GetComponent<Damageable>()->GetDamage(1000);
  t.StepSeconds(0.5);
  EXPECT_TRUE(t.scene().FindObjectsOfType<EnemyDeathParticle>().empty());
  EXPECT_EQ(haptic->HapticPulseCount(), 1);
}

TEST(HealthSystemTest, ADeadEnemyIsCountedBackInItsPoolAndReadyAtFullHealth) {
  EnemyHealthTest t;
  t.levels().StartLevel();
  HealthSystem* health = t.SpawnSlime(1);
  health->GetComponent<Damageable>()->GetDamage(1000);
  t.StepSeconds(0.5);
  EXPECT_FALSE(health->gameObject().activeSelf());
  // The idle queue is searched for this very object, because being inactive alone would not prove
  // that it can be handed out again.
  const ObjectPooler::Queue& idle = *t.pooler().GetPool("Slime");
  EXPECT_NE(std::find(idle.begin(), idle.end(), Ref<GameObject>(&health->gameObject())), idle.end());
  EXPECT_EQ(t.levels().GetTotalDeadEnemy(), 1);
  EXPECT_FALSE(health->enabled());
  EXPECT_EQ(health->currentHealth, health->maxHealth);
  // An exact count matters for reuse: a listener added for one life and not taken off would stay
  // on the pooled enemy and react again to its next death.
  EXPECT_EQ(health->OnDeath.SubscriberCount(), 3)
      << "only the feeling's, the movement's and the drop's own subscriptions stay";
}

}  // namespace
}  // namespace battle_test
