#pragma once
// GameScenes: the game's scenes in build order, as the scene manager knows them: 0 the
// loading scene, where every run starts, 1 the consent scene "Privacy Policy", 2 the main
// scene and 3 the merge tutorial. Tests and bots may start elsewhere (--start-scene).

#include <optional>
#include <string>
#include <string_view>

class SceneManager;
struct GameContent;
struct ServicesConfig;

class GameScenes {
 public:
  /// Registers every scene; each gets the frame-rate counter when `showFps`. The content
  /// and configuration must outlive the manager.
  static void Register(SceneManager& scenes, const GameContent& content, const ServicesConfig& services,
                       bool showFps);
  /// The build index of a scene given by its name or its index; empty when no scene is so
  /// called.
  static std::optional<int> Find(std::string_view nameOrIndex);
  /// "0 Loading, 1 Privacy Policy, ...", for messages.
  static std::string List();
};
