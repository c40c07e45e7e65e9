#pragma once
// ObjectPooler: ready, inactive copies of templates (enemies and enemy projectiles), kept
// per tag in first-in first-out queues, so that fighting reuses objects instead of making
// and destroying them. Copies are made up front on the pooler's first frame, and again in a
// batch of the pool's size whenever a queue runs dry; they are never destroyed by the
// pooler. Pools are addressed by their template's name, so template names must differ.
//
// One live instance; a second pooler removes its whole object when it wakes.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "battle/object_template.h"
#include "platform/core/scene.h"
#include "platform/core/single_instance.h"
#include "platform/core/state_reporter.h"

class ObjectPooler : public Component, public StateReporter {
 public:
  struct Pool {
    /// Replaced by the template's name on the pooler's first frame.
    std::string tag;
    std::shared_ptr<const ObjectTemplate> objectTemplate;
    /// Copies made at start, and again each time the queue runs dry.
    int size = 0;
  };
  using Queue = std::deque<Ref<GameObject>>;

  /// The live pooler, or null.
  static ObjectPooler* Instance() { return instance_.Get(); }

  std::vector<Pool> pools;
  /// Ready copies per tag; absent until the first frame (or the first hand-out).
  std::optional<std::map<std::string, Queue, std::less<>>> poolDictionary;

  /// Hands out a ready copy of `tag` placed at `position` with `rotation` and active; null
  /// with the warning "Pool with tag <tag> doesn't exist." when there is no such pool.
  GameObject* SpawnFromPool(const std::string& tag, Vec3 position, Quat rotation);
  /// Takes `returnObject` back (once, however often it is returned) and makes it inactive.
  void ReturnToPool(GameObject* returnObject, const std::string& tag);
  /// The template of the first pool tagged `tag`, or null.
  std::shared_ptr<const ObjectTemplate> FindTemplate(const std::string& tag) const;
  /// The ready copies of `tag`; null with the missing-pool warning when there is no such pool.
  const Queue* GetPool(const std::string& tag) const;
  /// Whether the copies of `tag` are enemies (carry an EnemyBase).
  bool IsEnemyPool(const std::string& tag) const { return enemyTags_.contains(tag); }

  /// "pools": the number of ready copies per tag.
  void ReportState(Json& state) const override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static void WarnMissingPool(const std::string& tag);
  void AddCopies(const Pool& pool, Queue& queue);

  static inline SingleInstance<ObjectPooler> instance_;
  std::set<std::string, std::less<>> enemyTags_;
};
