#pragma once
// SceneManager: the game's scenes by build index and by name. A scene is a builder
// function that creates its objects; a requested load happens at the end of the frame.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/scene.h"

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(int buildIndex, std::string name, Builder builder);
  /// Asks for a scene change at the end of the frame; unknown scenes are warned about.
  void Load(int buildIndex);
  void Load(std::string_view name);
  /// Replaces the active scene right away (start-up and tests).
  bool LoadNow(int buildIndex);
  bool LoadNow(std::string_view name);

  Scene& ActiveScene() { return *active_; }
  /// The engine's frame end: performs a requested load.
  void ApplyPendingLoad();
  /// Tears the active scene down (its objects get OnDisable and OnDestroy).
  void UnloadActive();

 private:
  struct Entry {
    int buildIndex;
    std::string name;
    Builder builder;
  };
  const Entry* FindByIndex(int buildIndex) const;
  const Entry* FindByName(std::string_view name) const;
  void Replace(const Entry& entry);

  Engine& engine_;
  std::vector<Entry> entries_;
  std::unique_ptr<Scene> active_;
  std::optional<int> pending_;
};
