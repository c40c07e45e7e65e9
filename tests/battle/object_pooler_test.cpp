/*
 * Tests the pool that lends out copies of templates by tag. PoolerTest makes a pooler, hands it
 * its pools and runs a frame, in which the queues are filled; until then no tag is known. Tests
 * then take copies with SpawnFromPool, give them back with ReturnToPool and compare the idle
 * count, the order of the queue and the warnings. SpawnProbe writes into a journal shared through
 * the fixture, which shows the order of activation and hand-out.
 */
#include "battle/object_pooler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/melee_enemy.h"
#include "battle/pooled_object.h"
#include "harness.h"
#include "platform/core/log.h"

namespace {

// Records, in order, when its object was enabled and when the pool handed it out.
class SpawnProbe : public Component, public IPooledObject {
 public:
  // Null until the template's function sets it, which happens only after AddComponent has
  // returned. An OnEnable raised while the component is being added therefore finds no journal,
  // and both methods check for that.
  std::vector<std::string>* journal = nullptr;
  void OnEnable() override {
    if (journal) journal->push_back("OnEnable");
  }
  void OnObjectSpawn() override {
    if (journal) journal->push_back("OnObjectSpawn");
  }
};

struct PoolerTest : Harness {
  LogCapture log;
  std::vector<std::string> journal;
  ObjectPooler* pooler = nullptr;

  // The function in the prefab runs once for each copy, also when the pool grows later. It
  // captures this to reach the journal, so the fixture must outlive the pooler's use of it and
  // must not be moved.
  std::shared_ptr<const ObjectTemplate> Template(const std::string& name, bool enemy = false) {
    auto made = std::make_shared<ObjectTemplate>();
    made->name = name;
    made->prefab = Prefab{[this, name, enemy](Scene& scene, Transform* parent) {
      GameObject* go = scene.CreateObject(name, parent);
      go->AddComponent<SpawnProbe>()->journal = &journal;
      if (enemy) go->AddComponent<MeleeEnemy>();
      return go;
    }};
    return made;
  }

  /// A pooler with `pools`; `start` runs its first frame.
  void Make(std::vector<ObjectPooler::Pool> pools, bool start = true) {
    // The pools are assigned after the component was added but before its first frame, which is
    // when the queues are built from them. With start set to false a test sees the pooler before
    // that point.
    pooler = scene().CreateObject("Pooler")->AddComponent<ObjectPooler>();
    pooler->pools = std::move(pools);
    if (start) Step();
  }
  // GetPool gives null for an unknown tag and before the first frame, so this may be called only
  // for a tag whose queue exists.
  int Idle(const std::string& tag) { return static_cast<int>(pooler->GetPool(tag)->size()); }
};

TEST(ObjectPoolerTest, ADryQueueGrowsByItsSizeAndHandsOutFirstInFirstOut) {
  PoolerTest t;
  // The editor tag is not used: pools go by their template's name.
  t.Make({{"editor tag", t.Template("Slime"), 5}});
  // The pooler writes the template's name over the tag it was given.
  EXPECT_EQ(t.pooler->pools[0].tag, "Slime");
  EXPECT_EQ(t.Idle("Slime"), 5);
  std::vector<GameObject*> out;
  // Five calls empty the queue. The sixth finds it dry, so the pool makes 5 more and gives one
  // away: 10 made, 6 out, 4 idle.
  for (int i = 0; i < 6; ++i) out.push_back(t.pooler->SpawnFromPool("Slime", {1, 0, 2}, Quat::Yaw(90)));
  EXPECT_EQ(t.Idle("Slime"), 4) << "the sixth call made five more copies";
  for (GameObject* go : out) {
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform().position(), (Vec3{1, 0, 2}));
  }
  t.pooler->ReturnToPool(out[2], "Slime");
  t.pooler->ReturnToPool(out[0], "Slime");
  EXPECT_FALSE(out[2]->activeSelf());
  // Four idle copies were there before; then out[2], then out[0].
  for (int i = 0; i < 4; ++i) t.pooler->SpawnFromPool("Slime", {}, {});
  // Returned copies join at the back, so the four idle ones had to be taken first, and out[2]
  // comes ahead of out[0] because it was returned first.
  EXPECT_EQ(t.pooler->SpawnFromPool("Slime", {}, {}), out[2]);
  EXPECT_EQ(t.pooler->SpawnFromPool("Slime", {}, {}), out[0]);
}

TEST(ObjectPoolerTest, ReturningTwiceQueuesOnceAndLeavesTheObjectInactive) {
  PoolerTest t;
  t.Make({{"", t.Template("Slime"), 2}});
  GameObject* go = t.pooler->SpawnFromPool("Slime", {}, {});
  t.pooler->ReturnToPool(go, "Slime");
  // Switches the copy on while it lies in the queue, so the second return has something to undo.
  // It must deactivate the copy again but not queue it twice, or two later calls would be given
  // the same object.
  go->SetActive(true);
  t.pooler->ReturnToPool(go, "Slime");
  EXPECT_EQ(t.Idle("Slime"), 2);
  EXPECT_FALSE(go->activeSelf());
}

TEST(ObjectPoolerTest, UnknownTagsWarnAndGiveNothing) {
  PoolerTest t;
  t.Make({{"", t.Template("Slime"), 1}}, false);
  // Before the first frame there are no queues yet.
  EXPECT_EQ(t.pooler->SpawnFromPool("Slime", {}, {}), nullptr);
  t.Step();
  EXPECT_EQ(t.pooler->SpawnFromPool("Foo", {}, {}), nullptr);
  EXPECT_EQ(t.pooler->GetPool("Foo"), nullptr);
  GameObject* stray = t.scene().CreateObject("Stray");
  t.pooler->ReturnToPool(stray, "Foo");
  EXPECT_FALSE(stray->activeSelf()) << "an object nobody can keep still leaves";
  // One warning for each failed call in order: the Slime spawn before the first frame, then the
  // spawn, the lookup and the return for Foo.
  EXPECT_EQ(t.log.Warnings(), (std::vector<std::string>{"Pool with tag Slime doesn't exist.",
                                                        "Pool with tag Foo doesn't exist.",
                                                        "Pool with tag Foo doesn't exist.",
                                                        "Pool with tag Foo doesn't exist."}));
}

TEST(ObjectPoolerTest, ASecondTemplateOfTheSameNameIsSkippedWithAWarning) {
  PoolerTest t;
  t.Make({{"", t.Template("Slime"), 2}, {"", t.Template("Slime"), 3}, {"", t.Template("Punk"), 1}});
  // The first pool keeps its 2 copies; the 3 of the duplicate are neither added nor put in their
  // place.
  EXPECT_EQ(t.Idle("Slime"), 2);
  EXPECT_EQ(t.Idle("Punk"), 1) << "later pools still exist";
  EXPECT_EQ(t.log.Warnings(), (std::vector<std::string>{"Pool with tag Slime exists already."}));
}

TEST(ObjectPoolerTest, AnEnemyCarriesItsTagAndHearsOfTheSpawnAfterItsActivation) {
  PoolerTest t;
  t.Make({{"", t.Template("Slime", true), 1}});
  EXPECT_TRUE(t.pooler->IsEnemyPool("Slime"));
  // Drops whatever was noted while the copies were made, leaving the hand-out alone.
  t.journal.clear();
  GameObject* go = t.pooler->SpawnFromPool("Slime", {}, {});
  EXPECT_EQ(go->GetComponent<MeleeEnemy>()->enemyTag, "Slime");
  // The copy is active before OnObjectSpawn is called, so a component may rely on its OnEnable
  // having run by then.
  EXPECT_EQ(t.journal, (std::vector<std::string>{"OnEnable", "OnObjectSpawn"}));
}

TEST(ObjectPoolerTest, ASecondPoolerRemovesItsObjectAndTheFirstStays) {
  PoolerTest t;
  t.Make({{"", t.Template("Slime"), 1}});
  GameObject* second = t.scene().CreateObject("Second");
  second->AddComponent<ObjectPooler>();
  // The surplus object goes with the frame, not within AddComponent.
  t.Step();
  EXPECT_EQ(ObjectPooler::Instance(), t.pooler);
  EXPECT_EQ(t.scene().Find("Second"), nullptr);
}

TEST(ObjectPoolerTest, ReportsTheIdleCopiesOfEachPool) {
  PoolerTest t;
  t.Make({{"", t.Template("Slime"), 3}, {"", t.Template("Punk"), 2}});
  t.pooler->SpawnFromPool("Slime", {}, {});
  Json state;
  t.pooler->ReportState(state);
  // Only idle copies are reported: 3 Slimes less the one handed out, and both Punks.
  EXPECT_EQ(state["pools"], (Json{{"Punk", 2}, {"Slime", 2}}));
}

}  // namespace
