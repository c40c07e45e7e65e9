#pragma once
// Physics: the engine's physics world over the x-z ground plane, and the queries the game
// asks of it. Heights are kept by our transforms: every collider stands over a vertical
// extent (ColliderShape), so a ray at a height hits only what spans that height.
//
// Where things live. Every registered collider is listed in one CollisionGrid, which answers
// the ray casts and sphere queries, the movers' collide-and-slide and the trigger contacts.
// Box2D (RigidbodySimulation) moves the dynamic rigid bodies against the solid colliders
// that never move by themselves. Box2D's own bodies and masked queries cost several times
// the budget for a horde of movers (bench/physics_bench.cpp measures both side by side), so
// the movers and the queries stay in the grid.
//
// Queries skip trigger colliders and look only at the layers of their mask. The layer matrix
// decides which movers block each other, which bodies collide and which trigger contacts are
// reported. The engine runs, at each fixed step: FixedUpdate on all, Step, DeliverTriggers,
// then the routines waiting for a step. Queries and Move may be called at any time; nothing
// here may be called from inside another query.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collision_grid.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_handles.h"
#include "platform/physics/ray_hit.h"
#include "platform/physics/rigidbody_simulation.h"
#include "platform/physics/trigger_contacts.h"

class Collider;
class GameObject;
class Rigidbody;

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  /// The nearest collider on the ray from `origin` along `direction` (any length but 0)
  /// within `maxDistance`, on a layer of `layerMask`. Triggers and any collider the ray
  /// starts in are skipped. Fills `hit` and returns true when there is one.
  bool Raycast(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance = kInfinity,
               LayerMask layerMask = kAllLayers) const;
  /// Whether the ray hits anything, as above.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, LayerMask layerMask = kAllLayers) const;
  /// Writes the colliders overlapping the sphere (triggers skipped) into `results`, as many
  /// as fit, and returns how many it wrote. The rest of `results` is left as it was.
  int OverlapSphere(Vec3 position, float radius, std::span<Collider*> results,
                    LayerMask layerMask = kAllLayers) const;
  /// Whether any collider (not a trigger) on a layer of `layerMask` overlaps the sphere.
  bool CheckSphere(Vec3 position, float radius, LayerMask layerMask = kAllLayers) const;

  /// The world's gravity; rigid bodies with useGravity fall with it. Non-finite values are ignored.
  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 gravity);
  LayerMatrix& layerMatrix() { return matrix_; }
  const LayerMatrix& layerMatrix() const { return matrix_; }

  /// Reads every collider's transform and layer again (the engine does it before each step
  /// and each frame's updates); call it after moving objects by hand if a query must see it
  /// at once.
  void SyncTransforms();
  /// One physics step of `seconds`: rigid bodies move, then the trigger contacts that began
  /// are found (DeliverTriggers tells them).
  void Step(float seconds);
  /// Calls OnTriggerEnter for every contact that began at the last step, on the enabled
  /// components of both objects: the trigger's side first. A side whose collider has been
  /// disabled, deactivated or destroyed meanwhile (by an earlier callback, say) gets nothing
  /// more, nor does its partner hear of it.
  void DeliverTriggers();

  int ColliderCount() const { return liveCount_; }

 private:
  friend class Collider;
  friend class CharacterController;
  friend class Rigidbody;

  // One cache line each: movers read their neighbours' entries all the time.
  struct alignas(64) Entry {
    ColliderShape shape;
    const GameObject* object = nullptr;
    Collider* owner = nullptr;
    std::uint32_t generation = 0;
    std::uint8_t layer = 0;  // kLayerCount for a layer number outside 0 to 31
    bool live : 1 = false;
    bool trigger : 1 = false;
    bool solid : 1 = false;
    bool mover : 1 = false;
    bool inStaticWorld : 1 = false;
  };

  // For the components, which are thin proxies over these.
  ColliderId Register(Collider& collider);
  void Unregister(ColliderId id);
  void Refresh(ColliderId id);
  void MoveCharacter(ColliderId id, Vec3 motion, float stepOffset);
  void AddRigidbody(Rigidbody& body);
  void RemoveRigidbody(Rigidbody& body);
  void RigidbodyChanged(Rigidbody& body);

  Collider* Live(ColliderId id) const;
  void ReadFlags(std::uint32_t slot);
  void SyncCollider(std::uint32_t slot);
  void SyncRigidbodyPoses();
  void Rehome(std::uint32_t slot);
  void RehomeColliders(const GameObject& object);
  /// Collects into blockers_ the shapes of what stops the collider in `slot` within `area`.
  void GatherBlockers(std::uint32_t slot, const Aabb2& area);
  /// How far of `dy` the shape may rise or fall among blockers_.
  float LimitVertical(const ColliderShape& moving, float dy, float stepUp) const;
  void MoveBody(Rigidbody& body, float seconds);
  void FindTriggerContacts();
  void Deliver(ColliderId to, ColliderId from);
  bool Blocks(const Entry& moving, const Entry& other) const;
  /// The layers whose solid colliders block `moving`, as bits (none when it is not solid).
  std::uint64_t BlockedBy(const Entry& moving) const;

  Vec3 gravity_ = kDefaultGravity;
  LayerMatrix matrix_;
  CollisionGrid grid_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> triggerSlots_;
  std::vector<Rigidbody*> rigidbodies_;
  std::vector<ColliderShape> blockers_;  // of the mover or body being moved
  TriggerContacts contacts_;
  RigidbodySimulation simulation_;
  int liveCount_ = 0;
};
