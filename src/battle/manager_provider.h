#pragma once
// ManagerProvider: the battle's service locator. One live instance hands out the main
// character, the camera service, the joystick, the level manager, the game manager, the
// object pooler and the enemy parameter table, all wired by the scene builder; a getter
// whose part is not wired says so in the log and returns null. When it wakes it also sets
// the frame rate and starts the analytics and social platform services.
//
// The camera service and the game manager live on floors the battle cannot see, so they
// are handed out as plain components for their users to cast.

#include <memory>

#include "battle/enemy_parameters.h"
#include "battle/main_char_base.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/single_instance.h"
#include "platform/ui/joystick.h"

class LevelManager;
class ObjectPooler;

class ManagerProvider : public Component {
 public:
  /// The frame rate asked of the engine when the provider wakes.
  static constexpr int kTargetFrameRate = 60;

  /// The live provider, or null.
  static ManagerProvider* Instance() { return instance_.Get(); }

  // Editor wiring, set by the scene builder before the provider wakes.
  Ref<MainCharBase> mainChar;
  Ref<Component> cameraService;
  Ref<Joystick> joystick;
  Ref<LevelManager> levelManager;
  Ref<Component> gameManager;
  Ref<ObjectPooler> objectPooler;
  std::shared_ptr<const EnemyParameters> enemyParameters;

  MainCharBase* GetMainChar() const;
  Joystick* GetJoystick() const;
  LevelManager* GetLevelManager() const;
  Component* GetCameraService() const;
  ObjectPooler* GetObjectPooler() const;
  Component* GetGM() const;
  const EnemyParameters* GetEnemyParameters() const;
  /// The level manager calls this for every character it creates.
  void SetMainChar(MainCharBase* character) { mainChar = character; }

  /// Completion of the social service's set-up: reports the app activation once it worked.
  void InitCallback();

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline SingleInstance<ManagerProvider> instance_;
};
