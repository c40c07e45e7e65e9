/*
 * Waking decides which provider is the live one, and that one alone sets the frame rate and starts
 * the two outside services. Social set-up may finish later, so its completion comes back through
 * InitCallback. The getters read the wired fields afresh on each call, so a part that goes missing
 * gives a warning and null, and callers must check for it.
 */
#include "battle/manager_provider.h"

#include "battle/level_manager.h"
#include "battle/object_pooler.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {
// The field, or null after the warning that it is not wired.
template <class T>
T* Wired(const Ref<T>& field, const char* warning) {
  if (T* value = field.Get()) return value;
  Log::Warning(warning);
  return nullptr;
}
}  // namespace

void ManagerProvider::Awake() {
  if (!instance_.Claim(this)) {
    Destroy(&gameObject());
    return;
  }
  engine().SetTargetFrameRate(kTargetFrameRate);
  // Outside services may fail; the battle goes on without them.
  try {
    // Has a try block of its own, so a failure here does not keep the social service from
    // starting.
    engine().services().analytics().Initialize();
  } catch (...) {
  }
  try {
    SocialService& social = engine().services().social();
    if (social.IsInitialized()) {
      social.ActivateApp();
    } else {
      // The callback holds a Ref instead of a bare pointer, because set-up may complete after the
      // provider is gone; the call is then dropped.
      social.Init([self = Ref<ManagerProvider>(this)] {
        if (self) self->InitCallback();
      });
    }
  } catch (...) {
  }
}

void ManagerProvider::OnDestroy() { instance_.Release(this); }

void ManagerProvider::InitCallback() {
  Log::Info("Social init callback");
  SocialService& social = engine().services().social();
  // Completion does not mean success, so the service is asked again before the activation is
  // reported.
  if (!social.IsInitialized()) {
    Log::Info("Social service initialization failed");
    return;
  }
  social.ActivateApp();
  Log::Info("Social service initialized");
}

MainCharBase* ManagerProvider::GetMainChar() const { return Wired(mainChar, "Attach main char to Manager Provider!!!!"); }

Joystick* ManagerProvider::GetJoystick() const { return Wired(joystick, "Attach joystick to Manager Provider!!!!"); }

LevelManager* ManagerProvider::GetLevelManager() const {
  return Wired(levelManager, "Attach level manager to Manager Provider!!!!");
}

Component* ManagerProvider::GetCameraService() const {
  return Wired(cameraService, "Attach camera service to Manager Provider!!!!");
}

ObjectPooler* ManagerProvider::GetObjectPooler() const {
  return Wired(objectPooler, "Attach object pooler to Manager Provider!!!!");
}

Component* ManagerProvider::GetGM() const { return Wired(gameManager, "Attach game manager to Manager Provider!!!!"); }

const EnemyParameters* ManagerProvider::GetEnemyParameters() const {
  if (enemyParameters) return enemyParameters.get();
  Log::Warning("Attach enemy parameters to Manager Provider!!!!");
  return nullptr;
}
