/*
 * Start builds one queue per template name, SpawnFromPool takes copies from the front and
 * ReturnToPool puts them at the back. A copy in use is in no queue, so whoever took it has to
 * return it under the same tag. AddCopies serves both the first fill and the refill of a dry
 * queue.
 */
#include "battle/object_pooler.h"

#include <algorithm>

#include "battle/enemy_base.h"
#include "battle/pooled_object.h"
#include "platform/core/log.h"

void ObjectPooler::Awake() {
  if (!instance_.Claim(this)) Destroy(&gameObject());
}

void ObjectPooler::OnDestroy() { instance_.Release(this); }

void ObjectPooler::Start() {
  // A pooler that lost the claim may still reach its first frame, and must not build copies.
  if (Instance() != this) return;
  // Starts a fresh map, replacing the empty one that a hand-out before the first frame may have
  // made.
  poolDictionary.emplace();
  for (Pool& pool : pools) {
    if (!pool.objectTemplate) continue;
    pool.tag = pool.objectTemplate->name;
    // A second template of the same name cannot have a queue of its own.
    if (poolDictionary->contains(pool.tag)) {
      Log::Warning("Pool with tag " + pool.tag + " exists already.");
      continue;
    }
    Queue queue;
    AddCopies(pool, queue);
    poolDictionary->emplace(pool.tag, std::move(queue));
  }
}

void ObjectPooler::AddCopies(const Pool& pool, Queue& queue) {
  for (int i = 0; i < pool.size; ++i) {
    GameObject* copy = scene().Instantiate(pool.objectTemplate->prefab, &transform());
    if (!copy) continue;
    copy->SetActive(false);
    // Whether a tag means enemies is read off the copies themselves, so a pool that made none is
    // not marked.
    if (copy->GetComponent<EnemyBase>()) enemyTags_.insert(pool.tag);
    queue.push_back(copy);
  }
}

void ObjectPooler::WarnMissingPool(const std::string& tag) {
  Log::Warning("Pool with tag " + tag + " doesn't exist.");
}

GameObject* ObjectPooler::SpawnFromPool(const std::string& tag, Vec3 position, Quat rotation) {
  if (!poolDictionary) poolDictionary.emplace();
  auto found = poolDictionary->find(tag);
  if (found == poolDictionary->end()) {
    WarnMissingPool(tag);
    return nullptr;
  }
  Queue& queue = found->second;
  // Copies lost with the scene are dropped on the way.
  while (!queue.empty() && !queue.front()) queue.pop_front();
  if (queue.empty())
    for (const Pool& pool : pools)
      if (pool.tag == tag && pool.objectTemplate) AddCopies(pool, queue);
  if (queue.empty()) {
    // A pool of size 0 cannot grow.
    WarnMissingPool(tag);
    return nullptr;
  }
  GameObject* object = queue.front().Get();
  queue.pop_front();
  // Placed while still inactive, so whatever runs on activation finds the new position. The
  // enemy's tag is set after activation, but before OnObjectSpawn is called.
  object->transform().SetPosition(position);
  object->transform().SetRotation(rotation);
  object->SetActive(true);
  if (auto* enemy = object->GetComponent<EnemyBase>()) enemy->SetTag(tag);
  for (const auto& component : object->components())
    if (auto* pooled = dynamic_cast<IPooledObject*>(component.get())) pooled->OnObjectSpawn();
  return object;
}

void ObjectPooler::ReturnToPool(GameObject* returnObject, const std::string& tag) {
  if (!returnObject) return;
  Queue* queue = nullptr;
  if (poolDictionary)
    if (auto found = poolDictionary->find(tag); found != poolDictionary->end()) queue = &found->second;
  if (!queue) {
    // Not ours to keep, but it still leaves the fight.
    WarnMissingPool(tag);
  } else if (std::find(queue->begin(), queue->end(), Ref<GameObject>(returnObject)) == queue->end()) {
    // Queued only if not there yet: a second entry would let the same object be handed out again
    // while it is in use.
    queue->push_back(returnObject);
  }
  returnObject->SetActive(false);
}

std::shared_ptr<const ObjectTemplate> ObjectPooler::FindTemplate(const std::string& tag) const {
  for (const Pool& pool : pools)
    if (pool.tag == tag) return pool.objectTemplate;
  return nullptr;
}

const ObjectPooler::Queue* ObjectPooler::GetPool(const std::string& tag) const {
  if (poolDictionary)
    if (auto found = poolDictionary->find(tag); found != poolDictionary->end()) return &found->second;
  WarnMissingPool(tag);
  return nullptr;
}

void ObjectPooler::ReportState(Json& state) const {
  Json idle = Json::object();
  // Without a dictionary the report is an empty object. Lost copies still waiting in a queue are
  // not counted: 5 entries with 2 lost give 3.
  if (poolDictionary)
    for (const auto& [tag, queue] : *poolDictionary)
      idle[tag] = std::count_if(queue.begin(), queue.end(), [](const Ref<GameObject>& copy) { return !copy.IsNull(); });
  state["pools"] = idle;
}
