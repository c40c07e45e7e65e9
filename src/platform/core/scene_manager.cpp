/*
 * Keeps the registered builders and swaps the active scene. Load checks the request and stores its
 * index for ApplyPendingLoad, while LoadNow goes straight to Replace. A new scene is in place
 * before the old one is torn down, so teardown hooks that ask for the active scene get the new
 * one.
 */
#include "platform/core/scene_manager.h"

#include <utility>

#include "platform/core/log.h"

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>(engine, "Empty", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
  entries_.push_back({buildIndex, std::move(name), std::move(builder)});
}

// With duplicate entries the first registered wins.
const SceneManager::Entry* SceneManager::FindByIndex(int buildIndex) const {
  for (const Entry& e : entries_)
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

const SceneManager::Entry* SceneManager::FindByName(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

void SceneManager::Load(int buildIndex) {
  if (!FindByIndex(buildIndex)) {
    Log::Warning("Scene " + std::to_string(buildIndex) + " is not in the build");
    return;
  }
  // One request is held at a time; a later Load in the same frame overrides it.
  pending_ = buildIndex;
}

void SceneManager::Load(std::string_view name) {
  const Entry* e = FindByName(name);
  if (!e) {
    Log::Warning("Scene '" + std::string(name) + "' is not in the build");
    return;
  }
  pending_ = e->buildIndex;
}

bool SceneManager::LoadNow(int buildIndex) {
  const Entry* e = FindByIndex(buildIndex);
  if (!e) {
    Log::Warning("Scene " + std::to_string(buildIndex) + " is not in the build");
    return false;
  }
  Replace(*e);
  return true;
}

bool SceneManager::LoadNow(std::string_view name) {
  const Entry* e = FindByName(name);
  if (!e) {
    Log::Warning("Scene '" + std::string(name) + "' is not in the build");
    return false;
  }
  Replace(*e);
  return true;
}

void SceneManager::ApplyPendingLoad() {
  if (!pending_) return;
  const Entry* e = FindByIndex(*pending_);
  // Cleared before Replace, so that a Load made by a hook or builder during the change is kept for
  // the next call.
  pending_.reset();
  if (e) Replace(*e);
}

void SceneManager::UnloadActive() {
  std::unique_ptr<Scene> old = std::exchange(active_, std::make_unique<Scene>(engine_, "Empty", -1));
  old.reset();
}

void SceneManager::Replace(const Entry& entry) {
  // Copied because a hook or the builder may call Register, which can move entries_ and leave
  // `entry` dangling.
  const Builder builder = entry.builder;
  std::unique_ptr<Scene> old =
      std::exchange(active_, std::make_unique<Scene>(engine_, entry.name, entry.buildIndex));
  old.reset();  // the old scene's objects go first, with their hooks
  Scene::BuildScope scope(*active_);
  builder(*active_);
}
