/*
 * Mirrors dynamic bodies and solid shapes into a Box2D world whose x and y are our x and z.
 * Callers hold a slot and generation, which Find turns into a Box2D body or null, so calls with a
 * stale id do nothing. Box2D objects carry their slot back in user data, which lets the contact
 * rule and the removal code find their table entries. The body's own mass is kept here because
 * Box2D recomputes it whenever fixtures change.
 */
#include "platform/physics/rigidbody_simulation.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kLightest = 1e-3f;

// Box2D's angle for a body whose forward is `forward`: its local x axis is our right.
float AngleOf(Vec3 forward) {
  // Height is dropped, and a forward that is nearly vertical gives angle 0. Facing +x gives
  // atan2(-1, 0), or -90 degrees, which turns the local x axis to -z.
  const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  return length > 1e-6f ? std::atan2(-forward.x, forward.z) : 0.0f;
}

std::uint32_t SlotOf(b2Fixture* fixture) {
  // User data holds the slot plus one, so the one is taken off again here.
  return static_cast<std::uint32_t>(fixture->GetUserData().pointer - 1);
}
}  // namespace

// Asks the physics world about every pair: when Box2D first pairs them and before it solves
// them at each step.
class RigidbodySimulation::Rules : public b2ContactFilter, public b2ContactListener {
 public:
  explicit Rules(ContactRule rule) : rule_(std::move(rule)) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return rule_(SlotOf(a), SlotOf(b)); }
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    // Disabling a contact lasts for the current step only, so the answer has to be set each time.
    contact->SetEnabled(rule_(SlotOf(contact->GetFixtureA()), SlotOf(contact->GetFixtureB())));
  }

 private:
  ContactRule rule_;
};

RigidbodySimulation::RigidbodySimulation(ContactRule rule)
    : rules_(std::make_unique<Rules>(std::move(rule))), world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
  // The world keeps plain pointers to the rules; `rules_` is declared before `world_` and
  // therefore outlives it on destruction.
  world_->SetContactFilter(rules_.get());
  world_->SetContactListener(rules_.get());
  b2BodyDef def;
  // A default definition is a static body at the origin with angle 0, so shapes on it keep their
  // world coordinates.
  staticBody_ = world_->CreateBody(&def);
}

// Defined here, where Rules and b2World are complete types, as their unique_ptrs need.
RigidbodySimulation::~RigidbodySimulation() = default;

void RigidbodySimulation::SetGravity(float x, float z) { world_->SetGravity(b2Vec2(x, z)); }

b2Body* RigidbodySimulation::Find(BodyId id) const {
  // A freed slot has a null body until it is reused; after that, the raised generation turns old
  // ids away.
  if (!id || id.slot >= bodies_.size() || bodies_[id.slot].generation != id.generation) return nullptr;
  return bodies_[id.slot].body;
}

BodyId RigidbodySimulation::CreateBody(Vec3 position, Vec3 forward, float mass) {
  std::uint32_t slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(bodies_.size());
    bodies_.emplace_back();
  }
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(position.x, position.z);
  def.angle = AngleOf(forward);
  def.fixedRotation = true;
  def.allowSleep = false;  // a sleeping body would miss a change of gravity; there are few of them
  def.userData.pointer = static_cast<uintptr_t>(slot) + 1;
  Body& body = bodies_[slot];
  body.body = world_->CreateBody(&def);
  body.mass = std::max(mass, kLightest);
  // Generation 0 means no body, so a counter that wraps skips to 1. A slot's first body gets 1,
  // its next 2.
  if (++body.generation == 0) body.generation = 1;
  ApplyMass(body);
  ++bodyCount_;
  return {slot, body.generation};
}

void RigidbodySimulation::DestroyBody(BodyId id) {
  b2Body* body = Find(id);
  if (!body) return;
  // Destroying the body frees its fixtures too, so their table entries are cleared while the list
  // can still be walked.
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) fixtures_[SlotOf(f)] = nullptr;
  world_->DestroyBody(body);
  bodies_[id.slot].body = nullptr;
  freeBodies_.push_back(id.slot);
  --bodyCount_;
}

void RigidbodySimulation::ApplyMass(const Body& body) {
  b2MassData data;
  data.mass = body.mass;
  data.center.SetZero();
  data.I = 0;  // bodies keep the rotation the game gives them
  body.body->SetMassData(&data);
}

void RigidbodySimulation::SetPose(BodyId id, Vec3 position, Vec3 forward) {
  if (b2Body* body = Find(id)) body->SetTransform(b2Vec2(position.x, position.z), AngleOf(forward));
}

void RigidbodySimulation::SetVelocity(BodyId id, float vx, float vz) {
  if (b2Body* body = Find(id)) body->SetLinearVelocity(b2Vec2(vx, vz));
}

void RigidbodySimulation::SetGravityScale(BodyId id, float scale) {
  if (b2Body* body = Find(id)) body->SetGravityScale(scale);
}

void RigidbodySimulation::SetMass(BodyId id, float mass) {
  if (!Find(id)) return;
  bodies_[id.slot].mass = std::max(mass, kLightest);
  ApplyMass(bodies_[id.slot]);
}

Vec3 RigidbodySimulation::Position(BodyId id) const {
  const b2Body* body = Find(id);
  if (!body) return {};
  const b2Vec2 p = body->GetPosition();
  return {p.x, 0, p.y};
}

Vec3 RigidbodySimulation::Velocity(BodyId id) const {
  const b2Body* body = Find(id);
  if (!body) return {};
  const b2Vec2 v = body->GetLinearVelocity();
  return {v.x, 0, v.y};
}

void RigidbodySimulation::AddStaticShape(std::uint32_t slot, const ColliderShape& shape) {
  AddShape(staticBody_, slot, shape);
}

void RigidbodySimulation::AddBodyShape(BodyId id, std::uint32_t slot, const ColliderShape& shape) {
  b2Body* body = Find(id);
  if (!body) return;
  AddShape(body, slot, shape);
  ApplyMass(bodies_[id.slot]);  // a new fixture resets it
}

void RigidbodySimulation::AddShape(b2Body* body, std::uint32_t slot, const ColliderShape& shape) {
  // A collider slot has at most one fixture, so adding again replaces the old shape, and a shape
  // that is not finite just removes it.
  RemoveShape(slot);
  if (!shape.IsFinite()) return;  // Box2D cannot hold it; the world still finds it nowhere
  // The shape as it sits on the body: offset and angle relative to the body's pose.
  const b2Vec2 offset = b2MulT(body->GetTransform().q, b2Vec2(shape.x, shape.z) - body->GetPosition());
  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef def;
  if (shape.kind == ShapeKind::Circle) {
    // Box2D needs some extent, so a size of zero is raised to its slop length.
    circle.m_radius = std::max(shape.radius, b2_linearSlop);
    // For a body at (10, 5) with angle 0, a circle at (12, 5) sits at offset (2, 0).
    circle.m_p = offset;
    def.shape = &circle;
  } else {
    // World angle less body angle: a box facing the same way as its body gets 0.
    const float angle = std::atan2(-shape.forwardX, shape.forwardZ) - body->GetAngle();
    box.SetAsBox(std::max(shape.halfX, b2_linearSlop), std::max(shape.halfZ, b2_linearSlop), offset, angle);
    def.shape = &box;
  }
  def.density = 0;  // the body's mass is set as a whole
  def.friction = 0;  // slide along walls
  def.userData.pointer = static_cast<uintptr_t>(slot) + 1;
  if (slot >= fixtures_.size()) fixtures_.resize(slot + 1, nullptr);
  fixtures_[slot] = body->CreateFixture(&def);
}

void RigidbodySimulation::RemoveShape(std::uint32_t slot) {
  if (!HasShape(slot)) return;
  b2Fixture* fixture = fixtures_[slot];
  // Read before the fixture is destroyed, as the mass must be restored afterwards.
  b2Body* body = fixture->GetBody();
  fixtures_[slot] = nullptr;
  body->DestroyFixture(fixture);
  // Removing a fixture resets the mass too.
  if (body != staticBody_) ApplyMass(bodies_[body->GetUserData().pointer - 1]);
}

void RigidbodySimulation::Step(float seconds) {
  // Without a dynamic body nothing can move, so the solver is skipped.
  if (bodyCount_ > 0 && seconds > 0) world_->Step(seconds, kVelocityIterations, kPositionIterations);
}
