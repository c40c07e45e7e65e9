// The physics world against its budgets, each beside the same work done directly with
// Box2D's own bodies and queries, in the same run:
//   - a horde of 2,000 enemy movers in an arena with 50 obstacles: every frame each one
//     casts its probe ray and moves with collide-and-slide, and every fifth one also casts
//     a fan of 5 rays (budget 2 ms a frame);
//   - the collision pass of 10,000 movers, each moving once (budget 2.1 ms);
//   - 1,000 ray casts and 1,000 sphere overlaps among 2,000 colliders (0.3 ms each).
// Measure on one core: taskset -c 2 ./build/merge_bench --benchmark_filter=Physics
//
// A frame here is one fixed step (0.02 s), so every mover's steering tick falls in it: the
// heaviest frame the horde makes.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench_engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/circle_collider.h"
#include "platform/physics/physics.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kObstacle = 1;
constexpr int kBoundary = 2;
constexpr int kGround = 3;
constexpr int kEnemy = 6;
// An enemy's own layer number read as its ray mask: Obstacle and Boundary.
constexpr LayerMask kEnemyRays = kEnemy;
constexpr LayerMask kEnemyBlockers = LayerBit(kObstacle) | LayerBit(kBoundary) | LayerBit(kEnemy);
constexpr float kMoverRadius = 0.5f;
constexpr float kMoverHeight = 2.0f;

// A small fixed generator, so both sides get the same arena.
struct Dice {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

struct Block {
  float x, z, width, depth, height;
  int layer;
};

struct ArenaPlan {
  float half = 0;
  std::vector<Block> blocks;  // obstacles and the four walls
  std::vector<Vec3> starts;
};

// A square arena of side 2 x `half` with walls, `obstacles` boxes and `movers` start points.
ArenaPlan PlanArena(float half, int obstacles, int movers, std::uint32_t seed) {
  ArenaPlan plan;
  plan.half = half;
  Dice dice{seed};
  for (int i = 0; i < obstacles; ++i)
    plan.blocks.push_back({dice.Range(-half + 4, half - 4), dice.Range(-half + 4, half - 4), dice.Range(1, 3),
                           dice.Range(1, 3), 2, kObstacle});
  const float wall = 2 * half + 2;
  plan.blocks.push_back({0, half + 0.5f, wall, 1, 3, kBoundary});
  plan.blocks.push_back({0, -half - 0.5f, wall, 1, 3, kBoundary});
  plan.blocks.push_back({half + 0.5f, 0, 1, wall, 3, kBoundary});
  plan.blocks.push_back({-half - 0.5f, 0, 1, wall, 3, kBoundary});
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(movers))));
  const float spacing = (2 * half - 2) / static_cast<float>(side);
  for (int i = 0; i < movers; ++i) {
    const float x = -half + 1 + spacing * (static_cast<float>(i % side) + 0.5f) + dice.Range(-0.1f, 0.1f);
    const float z = -half + 1 + spacing * (static_cast<float>(i / side) + 0.5f) + dice.Range(-0.1f, 0.1f);
    plan.starts.push_back({x, 0, z});
  }
  return plan;
}

Vec3 Turned(Vec3 v, float degrees) { return Quat::Yaw(degrees).Rotate(v); }

// ---- Our physics world ---------------------------------------------------------------------

class FacadeArena {
 public:
  explicit FacadeArena(const ArenaPlan& plan) {
    Scene& scene = bench_.engine.scene();
    GameObject* ground = scene.CreateObject("Ground");
    ground->layer = kGround;
    auto* floor = ground->AddComponent<BoxCollider>();
    floor->SetSize({2 * plan.half + 4, 1, 2 * plan.half + 4});
    floor->SetCenter({0, -0.5f, 0});
    for (const Block& b : plan.blocks) {
      GameObject* go = scene.CreateObject("Block");
      go->layer = b.layer;
      go->transform().localPosition = {b.x, 0, b.z};
      auto* box = go->AddComponent<BoxCollider>();
      box->SetSize({b.width, b.height, b.depth});
      box->SetCenter({0, b.height / 2, 0});
    }
    Physics& physics = bench_.engine.physics();
    for (int layer = 0; layer < kLayerCount; ++layer)
      physics.layerMatrix().SetCollision(kEnemy, layer, Contains(kEnemyBlockers, layer));
    for (const Vec3& start : plan.starts) {
      GameObject* go = scene.CreateObject("Enemy");
      go->layer = kEnemy;
      go->transform().localPosition = start;
      auto* mover = go->AddComponent<CharacterController>();
      mover->SetRadius(kMoverRadius);
      mover->SetHeight(kMoverHeight);
      movers_.push_back(mover);
    }
    bench_.engine.Frame(kStep);
  }

  int Count() const { return static_cast<int>(movers_.size()); }
  Vec3 Position(int i) const { return movers_[i]->transform().position(); }
  bool Ray(Vec3 origin, Vec3 direction, float length, LayerMask mask) const {
    return bench_.engine.physics().Raycast(origin, direction, length, mask);
  }
  /// Sphere overlap into a 20-slot buffer, as the melee zone asks.
  int Overlap(Vec3 centre, float radius, LayerMask mask) const {
    std::array<Collider*, 20> buffer;
    return bench_.engine.physics().OverlapSphere(centre, radius, buffer, mask);
  }
  void Move(int i, Vec3 motion) { movers_[i]->Move(motion); }
  /// The rest of the engine's frame: the per-frame transform read and the physics step.
  void EndFrame() { bench_.engine.Frame(kStep); }

 private:
  mutable BenchEngine bench_;
  std::vector<CharacterController*> movers_;
};

// ---- The same with Box2D's own bodies and queries --------------------------------------------

int LayerOf(b2Fixture* f) { return static_cast<int>(f->GetUserData().pointer); }

// The nearest fixture on the ray among the mask's layers; Box2D skips one the ray starts in.
class MaskedClosest : public b2RayCastCallback {
 public:
  explicit MaskedClosest(LayerMask mask) : mask_(mask) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
    if (!Contains(mask_, LayerOf(fixture))) return -1;
    hit = true;
    return fraction;
  }
  bool hit = false;

 private:
  LayerMask mask_;
};

class Box2dArena {
 public:
  explicit Box2dArena(const ArenaPlan& plan) : world_(b2Vec2(0, 0)) {
    for (const Block& b : plan.blocks) {
      b2BodyDef def;
      def.position.Set(b.x, b.z);
      b2PolygonShape box;
      box.SetAsBox(b.width / 2, b.depth / 2);
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.userData.pointer = static_cast<uintptr_t>(b.layer);
      world_.CreateBody(&def)->CreateFixture(&fixture);
    }
    b2CircleShape circle;
    circle.m_radius = kMoverRadius;
    for (const Vec3& start : plan.starts) {
      b2BodyDef def;
      def.type = b2_kinematicBody;
      def.position.Set(start.x, start.z);
      b2FixtureDef fixture;
      fixture.shape = &circle;
      fixture.userData.pointer = kEnemy;
      b2Body* body = world_.CreateBody(&def);
      body->CreateFixture(&fixture);
      movers_.push_back(body);
    }
    world_.Step(kStep, 8, 3);
  }

  int Count() const { return static_cast<int>(movers_.size()); }
  Vec3 Position(int i) const {
    const b2Vec2 p = movers_[i]->GetPosition();
    return {p.x, 0, p.y};
  }
  bool Ray(Vec3 origin, Vec3 direction, float length, LayerMask mask) const {
    MaskedClosest closest(mask);
    const b2Vec2 from(origin.x, origin.z);
    world_.RayCast(&closest, from, from + length * b2Vec2(direction.x, direction.z));
    return closest.hit;
  }

  /// Fixtures of the mask's layers overlapping the circle, at most 20.
  int Overlap(Vec3 centre, float radius, LayerMask mask) const {
    b2CircleShape zone;
    zone.m_radius = radius;
    zone.m_p.Set(centre.x, centre.z);
    struct Count : b2QueryCallback {
      const b2CircleShape* zone;
      LayerMask mask;
      int found = 0;
      bool ReportFixture(b2Fixture* f) override {
        if (Contains(mask, LayerOf(f)) &&
            b2TestOverlap(zone, 0, f->GetShape(), 0, b2Transform(b2Vec2(0, 0), b2Rot(0)), f->GetBody()->GetTransform()))
          ++found;
        return found < 20;
      }
    } count;
    count.zone = &zone;
    count.mask = mask;
    b2AABB area;
    area.lowerBound.Set(centre.x - radius, centre.z - radius);
    area.upperBound.Set(centre.x + radius, centre.z + radius);
    world_.QueryAABB(&count, area);
    return count.found;
  }

  // Collide-and-slide as the mover does it: gather what blocks along the way, then step and
  // push out with Box2D's own manifolds.
  void Move(int i, Vec3 motion) {
    b2Body* self = movers_[i];
    b2Vec2 p = self->GetPosition();
    const b2Vec2 delta(motion.x, motion.z);
    struct Gather : b2QueryCallback {
      b2Body* self;
      std::vector<b2Fixture*>* out;
      bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody() != self && Contains(kEnemyBlockers, LayerOf(f))) out->push_back(f);
        return true;
      }
    } gather;
    gather.self = self;
    gather.out = &candidates_;
    candidates_.clear();
    b2AABB area;
    area.lowerBound = b2Min(p, p + delta) - b2Vec2(kMoverRadius, kMoverRadius);
    area.upperBound = b2Max(p, p + delta) + b2Vec2(kMoverRadius, kMoverRadius);
    world_.QueryAABB(&gather, area);

    b2CircleShape me;
    me.m_radius = kMoverRadius;
    const int steps = std::max(1, static_cast<int>(std::ceil(delta.Length() / (0.5f * kMoverRadius))));
    for (int s = 0; s < steps; ++s) {
      p += (1.0f / steps) * delta;
      for (int round = 0; round < 4; ++round) {
        bool pushed = false;
        const b2Transform mine(p, b2Rot(0));
        for (b2Fixture* f : candidates_) {
          b2Manifold manifold;
          const b2Transform& theirs = f->GetBody()->GetTransform();
          const b2Shape* shape = f->GetShape();
          if (shape->GetType() == b2Shape::e_circle) {
            b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(shape), theirs, &me, mine);
          } else {
            b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(shape), theirs, &me, mine);
          }
          if (manifold.pointCount == 0) continue;
          b2WorldManifold world;
          world.Initialize(&manifold, theirs, shape->m_radius, mine, me.m_radius);
          if (world.separations[0] >= 0) continue;
          p -= world.separations[0] * world.normal;
          pushed = true;
        }
        if (!pushed) break;
      }
    }
    self->SetTransform(p, 0);
  }
  void EndFrame() { world_.Step(kStep, 8, 3); }

 private:
  mutable b2World world_;
  std::vector<b2Body*> movers_;
  std::vector<b2Fixture*> candidates_;
};

// ---- The horde ------------------------------------------------------------------------------

constexpr int kHordeSize = 2000;
constexpr float kProbeLength = 2.5f * 0.4f;
constexpr float kFanLength = 0.4f;
constexpr float kEnemySpeed = 3.5f;

// Every enemy chases a target running circles round the middle, steering as the melee
// enemies do: a probe toward the target, a fan when it is blocked.
template <class Arena>
class Horde {
 public:
  explicit Horde(const ArenaPlan& plan) : arena_(plan), facing_(arena_.Count(), Vec3{0, 0, 1}) {}

  void Frame() {
    const Vec3 target{12 * std::cos(time_ * 0.3f), 0, 12 * std::sin(time_ * 0.3f)};
    for (int i = 0; i < arena_.Count(); ++i) {
      const Vec3 at = arena_.Position(i);
      const Vec3 toTarget = Vec3{target.x - at.x, 0, target.z - at.z}.Normalized();
      const bool blocked = arena_.Ray(at, toTarget, kProbeLength, kEnemyRays);
      Vec3 steer = toTarget;
      if (i % 5 == 0) {
        Vec3 sum;
        for (int ray = 0; ray < 5; ++ray) {
          const Vec3 d = Turned(facing_[i], -90.0f + 45.0f * ray);
          sum += arena_.Ray(at, d, kFanLength, kEnemyRays) ? d * -2.0f : d * 2.0f;
        }
        if (blocked) steer = sum;
      } else if (blocked) {
        steer = Turned(facing_[i], 60);
      }
      Vec3 f = facing_[i] + (steer - facing_[i]) * 0.2f;
      facing_[i] = f.Length() > 1e-4f ? f.Normalized() : facing_[i];
      arena_.Move(i, facing_[i] * (kEnemySpeed * kStep));
    }
    arena_.EndFrame();
    time_ += kStep;
  }

 private:
  Arena arena_;
  std::vector<Vec3> facing_;
  float time_ = 0;
};

constexpr int kWarmUpFrames = 150;
constexpr int kMeasuredFrames = 250;

template <class Arena>
void RunHorde(benchmark::State& state) {
  Horde<Arena> horde(PlanArena(40, 50, kHordeSize, 7));
  for (int i = 0; i < kWarmUpFrames; ++i) horde.Frame();  // let the crowd bunch up
  for (auto _ : state) horde.Frame();
  state.counters["movers"] = kHordeSize;
  state.counters["rays_per_frame"] = kHordeSize + kHordeSize / 5 * 5;
}

void BM_PhysicsHorde_Ours(benchmark::State& state) { RunHorde<FacadeArena>(state); }
void BM_PhysicsHorde_Box2D(benchmark::State& state) { RunHorde<Box2dArena>(state); }
BENCHMARK(BM_PhysicsHorde_Ours)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsHorde_Box2D)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

// ---- The collision pass of 10,000 movers ------------------------------------------------------

constexpr int kPassSize = 10000;

// Each mover walks along its own heading, which drifts, and slides off the others.
template <class Arena>
void RunCollisionPass(benchmark::State& state) {
  Arena arena(PlanArena(80, 0, kPassSize, 11));
  std::vector<Vec3> heading(kPassSize);
  Dice dice{3};
  for (Vec3& h : heading) h = Turned({0, 0, 1}, dice.Range(0, 360));
  auto pass = [&] {
    for (int i = 0; i < kPassSize; ++i) {
      heading[i] = Turned(heading[i], 3);
      arena.Move(i, heading[i] * (4 * kStep));
    }
  };
  for (int i = 0; i < 20; ++i) pass();
  for (auto _ : state) pass();
  state.counters["movers"] = kPassSize;
}

void BM_PhysicsCollisionPass_Ours(benchmark::State& state) { RunCollisionPass<FacadeArena>(state); }
void BM_PhysicsCollisionPass_Box2D(benchmark::State& state) { RunCollisionPass<Box2dArena>(state); }
BENCHMARK(BM_PhysicsCollisionPass_Ours)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsCollisionPass_Box2D)->Iterations(100)->Unit(benchmark::kMillisecond);

// What the rest of our frame costs with 10,000 movers: reading the transforms before the
// updates and the physics step (which reads them again and looks for trigger contacts).
void BM_PhysicsFrameOverhead(benchmark::State& state) {
  FacadeArena arena(PlanArena(80, 0, kPassSize, 11));
  for (auto _ : state) arena.EndFrame();
  state.counters["movers"] = kPassSize;
}
BENCHMARK(BM_PhysicsFrameOverhead)->Unit(benchmark::kMillisecond);

// ---- Queries among 2,000 colliders ------------------------------------------------------------

constexpr int kQueryCount = 1000;

struct QueryPlan {
  ArenaPlan arena = PlanArena(40, 150, 1846, 5);  // with the walls, 2,000 colliders
  std::vector<Vec3> origins;
  std::vector<Vec3> directions;
  QueryPlan() {
    Dice dice{9};
    for (int i = 0; i < kQueryCount; ++i) {
      origins.push_back({dice.Range(-38, 38), 1, dice.Range(-38, 38)});
      directions.push_back(Turned({0, 0, 1}, dice.Range(0, 360)));
    }
  }
};

// The blaster's sight line: up to 15 units, against everything but the enemies.
constexpr float kRayLength = 15;
constexpr LayerMask kSightMask = ~LayerBit(kEnemy);
// The melee zone: radius 2.5 around a point, enemies only, into a 20-slot buffer.
constexpr float kZoneRadius = 2.5f;

template <class Arena>
void RunRaycasts(benchmark::State& state) {
  QueryPlan plan;
  Arena arena(plan.arena);
  int hits = 0;
  for (auto _ : state)
    for (int i = 0; i < kQueryCount; ++i)
      hits += arena.Ray(plan.origins[i], plan.directions[i], kRayLength, i % 2 ? kSightMask : kAllLayers);
  benchmark::DoNotOptimize(hits);
  state.counters["rays"] = kQueryCount;
}

template <class Arena>
void RunOverlaps(benchmark::State& state) {
  QueryPlan plan;
  Arena arena(plan.arena);
  int found = 0;
  for (auto _ : state)
    for (int i = 0; i < kQueryCount; ++i) found += arena.Overlap(plan.origins[i], kZoneRadius, LayerBit(kEnemy));
  benchmark::DoNotOptimize(found);
  state.counters["overlaps"] = kQueryCount;
}

void BM_PhysicsRaycasts_Ours(benchmark::State& state) { RunRaycasts<FacadeArena>(state); }
void BM_PhysicsRaycasts_Box2D(benchmark::State& state) { RunRaycasts<Box2dArena>(state); }
void BM_PhysicsOverlaps_Ours(benchmark::State& state) { RunOverlaps<FacadeArena>(state); }
void BM_PhysicsOverlaps_Box2D(benchmark::State& state) { RunOverlaps<Box2dArena>(state); }

BENCHMARK(BM_PhysicsRaycasts_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsRaycasts_Box2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsOverlaps_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsOverlaps_Box2D)->Unit(benchmark::kMillisecond);

}  // namespace
