/*
 * Chains the pickup through events: Collect starts the flight, its finish event calls
 * StartCollect, and a routine raises the amount and then removes the object.
 */
#include "character/collectable.h"

#include "battle/manager_provider.h"
#include "character/resource_movement.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"

void Collectable::Awake() {
  if (ResourceMovement* movement = GetComponent<ResourceMovement>())
    movement->OnMovementFinish.Add(this, &Collectable::StartCollect);
}

void Collectable::Update() {
  const Input& input = engine().input();
  if (!input.TestKeysEnabled() || !input.KeyDown("C")) return;
  ManagerProvider* provider = ManagerProvider::Instance();
  MainCharBase* character = provider ? provider->GetMainChar() : nullptr;
  if (character) Collect(&character->gameObject());
}

void Collectable::Collect(GameObject* player) {
  ResourceMovement* movement = GetComponent<ResourceMovement>();
  // Checked before the collider is touched, so an object that cannot fly keeps its collider.
  if (!movement) return;
  if (BoxCollider* box = GetComponent<BoxCollider>()) {
    // Out of the physics world now, not only at the end of the frame.
    box->SetEnabled(false);
    Destroy(box);
  }
  movement->StartMovement(player);
}

void Collectable::StartCollect() { StartRoutine(DelayedCollect()); }

Routine Collectable::DelayedCollect() {
  // Raised before the wait, so listeners are told while this object still exists.
  OnResourceCollected.Raise(static_cast<float>(amount));
  co_await WaitSeconds(kRemoveDelay);
  Destroy(&gameObject());
}

void Collectable::SetResource(int _amount, std::string _name) {
  // Replaces the default amount of 5; it must be set before the flight ends to be reported.
  amount = _amount;
  resourceName = std::move(_name);
}
