#pragma once
// The battle parts the screens reach through the service locator, for tests of the views:
// a provider handing out a level manager without levels, the game manager and a stand-in
// character with its health. Build inside the test's scene build.

#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "battle/stand_in_character.h"
#include "platform/core/scene.h"
#include "ui/game_manager.h"

struct BattleStandIns {
  ManagerProvider* provider = nullptr;
  LevelManager* levels = nullptr;
  GameManager* game = nullptr;
  HealthSystem* health = nullptr;

  explicit BattleStandIns(Scene& scene) {
    provider = scene.CreateObject("ManagerProvider")->AddComponent<ManagerProvider>();
    levels = scene.CreateObject("LevelManager")->AddComponent<LevelManager>();
    game = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    GameObject* character = scene.Instantiate(StandInCharacterTemplate());
    health = character->GetComponent<HealthSystem>();
    provider->levelManager = levels;
    provider->gameManager = game;
    provider->mainChar = character->GetComponent<StandInCharacter>();
  }
};
