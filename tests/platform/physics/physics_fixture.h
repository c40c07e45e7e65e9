#pragma once
// Small builders for physics tests: objects with one collider each, placed in a Harness scene.

#include <string>

#include "harness.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/circle_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

// The battle's layers, as the tests use them.
constexpr int kObstacle = 1;
constexpr int kGround = 3;
constexpr int kEnemy = 6;
constexpr int kPlayer = 7;
constexpr int kProjectile = 9;

struct PhysicsFixture {
  Harness h;

  Physics& physics() { return h.engine.physics(); }

  GameObject* Object(const std::string& name, Vec3 position, int layer) {
    GameObject* go = h.scene().CreateObject(name);
    go->layer = layer;
    go->transform().localPosition = position;
    return go;
  }
  /// A box whose bottom stands at `position`.y.
  BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size, int layer = 0) {
    BoxCollider* box = Object(name, position, layer)->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter({0, size.y / 2, 0});
    return box;
  }
  /// A cylinder whose bottom stands at `position`.y.
  CircleCollider* Circle(const std::string& name, Vec3 position, float radius, float height, int layer = 0,
                         bool trigger = false) {
    CircleCollider* circle = Object(name, position, layer)->AddComponent<CircleCollider>();
    circle->SetRadius(radius);
    circle->SetHeight(height);
    circle->SetCenter({0, height / 2, 0});
    circle->SetIsTrigger(trigger);
    return circle;
  }
  CharacterController* Mover(const std::string& name, Vec3 feet, int layer = 0, float radius = 0.5f,
                             float height = 2.0f) {
    CharacterController* mover = Object(name, feet, layer)->AddComponent<CharacterController>();
    mover->SetRadius(radius);
    mover->SetHeight(height);
    return mover;
  }
};

inline std::string NameOf(const Collider* collider) {
  return collider ? collider->gameObject().name : std::string("(none)");
}
