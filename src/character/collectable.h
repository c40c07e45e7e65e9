#pragma once
// Collectable: a resource lying in the level, a crystal dropped by an enemy. When the
// character reaches for it, its box collider goes (so no later search finds it) and it flies
// to the character; once it lands it reports its amount and is removed 0.1 s later. Without
// a flight component it can never be collected.
//
// Test key: while the game runs with its test keys on, C sends every collectable flying to
// the character at once.

#include <string>

#include "battle/collectable_base.h"

class GameObject;

class Collectable : public CollectableBase {
 public:
  static constexpr double kRemoveDelay = 0.1;

  /// Sends the resource flying to `player`.
  void Collect(GameObject* player);
  /// The flight has ended: report and go.
  void StartCollect();
  void SetResource(int _amount, std::string _name) override;
  int Amount() const { return amount; }
  const std::string& ResourceName() const { return resourceName; }

  void Awake() override;
  void Update() override;

 private:
  Routine DelayedCollect();

  int amount = 5;
  std::string resourceName;
};
