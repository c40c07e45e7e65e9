/*
 * Keeps the scenes in one table of build index, name and builder, which all the functions here
 * read. Register hands each row to the scene manager as a callback that builds the scene when the
 * manager calls it. Find and List need no engine, so GameApp can refuse a bad --start-scene before
 * any content is loaded.
 */
#include "app/run/game_scenes.h"

#include <array>
#include <string>

#include "app/run/parsed.h"
#include "app/run/services_config.h"
#include "app/scenes/consent_screen.h"
#include "app/scenes/fps_overlay.h"
#include "app/scenes/loading_screen.h"
#include "app/scenes/main_scene.h"
#include "app/scenes/merge_tutorial_scene.h"
#include "content/game_content.h"
#include "platform/core/scene_manager.h"

namespace {

struct SceneEntry {
  int buildIndex;
  const char* name;
  void (*build)(Scene& scene, const GameContent& content, const ServicesConfig& services);
};

const std::array<SceneEntry, 4> kScenes{{
    {LoadingScreen::kBuildIndex, LoadingScreen::kName,
     [](Scene& scene, const GameContent&, const ServicesConfig&) { BuildLoadingScreen(scene); }},
    {ConsentScreen::kBuildIndex, ConsentScreen::kName,
     [](Scene& scene, const GameContent&, const ServicesConfig& services) {
       BuildConsentScreen(scene, services.privacyPolicyUrl);
     }},
    {MainScene::kBuildIndex, MainScene::kName,
     [](Scene& scene, const GameContent& content, const ServicesConfig&) { BuildMainScene(scene, content); }},
    {MergeTutorialScene::kBuildIndex, MergeTutorialScene::kName,
     [](Scene& scene, const GameContent& content, const ServicesConfig&) { BuildMergeTutorialScene(scene, content); }},
}};

}  // namespace

void GameScenes::Register(SceneManager& scenes, const GameContent& content, const ServicesConfig& services,
                          bool showFps) {
  // The callbacks outlive this call: `entry` refers to the static table, while `content` and
  // `services` are held by reference and are not copied.
  for (const SceneEntry& entry : kScenes)
    scenes.Register(entry.buildIndex, entry.name, [&entry, &content, &services, showFps](Scene& scene) {
      entry.build(scene, content, services);
      if (showFps) BuildFpsOverlay(scene);
    });
}

std::optional<int> GameScenes::Find(std::string_view nameOrIndex) {
  // Text that is a whole number is compared with build indexes only, so "2" and "02" both find the
  // main scene. Other text must equal a name exactly, case included.
  const std::optional<std::uint64_t> index = ParseWholeNumber(nameOrIndex);
  for (const SceneEntry& entry : kScenes)
    if (index ? *index == static_cast<std::uint64_t>(entry.buildIndex) : nameOrIndex == entry.name)
      return entry.buildIndex;
  return std::nullopt;
}

std::string GameScenes::List() {
  std::string list;
  for (const SceneEntry& entry : kScenes)
    list += (list.empty() ? "" : ", ") + std::to_string(entry.buildIndex) + " " + entry.name;
  return list;
}
