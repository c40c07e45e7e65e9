/*
 * Checks the vector, rotation and pose arithmetic against values worked out by hand or against
 * properties that must hold. The conventions it fixes are that +z is forward, +x right and +y up,
 * and that a direction too short to be meaningful gives zero, an empty optional or no change
 * instead of a division by almost nothing. Results are compared within a tolerance, except for the
 * world poses, which have to match exactly.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "harness.h"

namespace {

// The tolerance is absolute and applies to each component separately.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The cases close in on the cutoff: a length of 2e-5 is still normalised, while 1e-5 already
// counts as no direction.
TEST(MathTest, NormalizedGivesZeroForVectorsTooShortToHaveADirection) {
  struct Case {
    Vec3 v, expected;
  };
  for (const Case& c : {Case{{3, 4, 0}, {0.6f, 0.8f, 0}}, Case{{0, 0, -2}, {0, 0, -1}}, Case{{2e-5f, 0, 0}, {1, 0, 0}},
                        Case{{1e-5f, 0, 0}, {}}, Case{{}, {}}}) {
    SCOPED_TRACE(testing::Message() << c.v.x << " " << c.v.y << " " << c.v.z);
    ExpectNear(c.v.Normalized(), c.expected);
  }
}

TEST(MathTest, SlerpTurnsTheDirectionByAngleAndMovesTheLengthLinearly) {
  struct Case {
    Vec3 from, to;
    float t;
    Vec3 expected;
  };
  // The components of the unit vector halfway between +x and +z. Lengths 10 and 5 average 7.5, so
  // the first case expects about 5.3 on both axes.
  const float s = std::sqrt(0.5f);
  for (const Case& c : {
           Case{{10, 0, 0}, {0, 0, 5}, 0.5f, Vec3{s, 0, s} * 7.5f},  // halfway round, halfway in length
           Case{{10, 0, 0}, {0, 0, 5}, 0, {10, 0, 0}}, Case{{10, 0, 0}, {0, 0, 5}, 1, {0, 0, 5}},
           Case{{10, 0, 0}, {0, 0, 5}, 3, {0, 0, 5}},  // the share is kept within 0 and 1
           Case{{10, 0, 0}, {0, 0, 5}, -1, {10, 0, 0}},
           Case{{2, 0, 0}, {4, 0, 0}, 0.25f, {2.5f, 0, 0}},  // same direction: only the length changes
           Case{{}, {0, 0, 4}, 0.5f, {0, 0, 2}},             // no direction to turn: a straight line
       }) {
    ExpectNear(Vec3::Slerp(c.from, c.to, c.t), c.expected, 1e-4f);
  }
  // Opposite vectors turn about some axis at right angles, so the midpoint stands across both.
  const Vec3 mid = Vec3::Slerp({0, 0, 2}, {0, 0, -4}, 0.5f);
  // The axis is left open, so only what holds for any axis is checked: a length halfway between 2
  // and 4, and nothing left along z.
  EXPECT_NEAR(mid.Length(), 3, 1e-4f);
  EXPECT_NEAR(mid.z, 0, 1e-4f);
}

// The direction need not have unit length, and straight up and straight down must work too,
// although they are parallel to the default up hint.
TEST(MathTest, LookRotationTurnsForwardOntoTheDirectionKeepingUpUpward) {
  for (const Vec3 forward : {Vec3{1, 0, 0}, Vec3{0, 0, -3}, Vec3{1, 0, 1}, Vec3{0, -13, 8.5f}, Vec3{-2, 5, -1},
                             Vec3{0, 1, 0}, Vec3{0, -1, 0}}) {
    SCOPED_TRACE(testing::Message() << forward.x << " " << forward.y << " " << forward.z);
    std::optional<Quat> look = Quat::LookRotation(forward);
    ASSERT_TRUE(look);
    ExpectNear(look->Rotate({0, 0, 1}), forward.Normalized());
    const Vec3 right = look->Rotate({1, 0, 0}), up = look->Rotate({0, 1, 0});
    EXPECT_NEAR(Vec3::Dot(up, forward), 0, 1e-5f);
    // Looking almost straight up or down leaves no horizon to keep level, so these two checks are
    // skipped there. The steep {0, -13, 8.5} has a normalised y of about -0.84 and is still
    // checked.
    if (std::abs(forward.Normalized().y) < 0.99f) {
      EXPECT_NEAR(right.y, 0, 1e-5f) << "the horizon stays level";
      EXPECT_GT(up.y, 0) << "and the top stays on top";
    }
  }
  // A positive turn about up takes forward toward right; q and -q are the same rotation.
  const Quat look = *Quat::LookRotation({1, 0, 0}), yaw = Quat::Yaw(90);
  EXPECT_NEAR(std::abs(look.x * yaw.x + look.y * yaw.y + look.z * yaw.z + look.w * yaw.w), 1, 1e-5f);
  // Without a usable direction there is no rotation, so the result is empty and must be tested
  // before it is dereferenced.
  EXPECT_FALSE(Quat::LookRotation({}));
  EXPECT_FALSE(Quat::LookRotation({0, 1e-6f, 0}));
}

// The hint is already at right angles to the direction, so the object's top lands exactly on it.
TEST(MathTest, LookRotationHonoursAnotherUpHint) {
  const Quat look = *Quat::LookRotation({1, 0, 0}, {0, 0, 1});
  ExpectNear(look.Rotate({0, 0, 1}), {1, 0, 0});
  ExpectNear(look.Rotate({0, 1, 0}), {0, 0, 1});
}

// SetForward takes a world direction. Under a parent turned by 70 degrees, a version that wrote it
// as a local rotation would end up 70 degrees off.
TEST(MathTest, SetForwardTurnsTheObjectAndIgnoresAZeroDirection) {
  Harness h;
  GameObject* parent = h.scene().CreateObject("Parent");
  parent->transform().localRotation = Quat::Yaw(70);
  GameObject* child = h.scene().CreateObject("Child", &parent->transform());

  child->transform().SetForward({0, 0, -5});
  ExpectNear(child->transform().forward(), {0, 0, -1});
  child->transform().SetForward({});
  ExpectNear(child->transform().forward(), {0, 0, -1});
}

// Builds a chain of four nested objects. Each pose is derived from the parent's finished pose and
// compared with what the transform reports for itself. Float results agree exactly only if both
// ways do the same operations in the same order, so a change to one needs the same change in the
// other.
TEST(MathTest, AWorldPoseWorkedOutDownTheTreeIsTheOneWorkedOutUpIt) {
  // Exactly the same, not nearly: drawing walks down the tree and must place every pixel
  // where the objects' own world rectangles say.
  Harness h;
  struct Node {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // Turns about different axes, uneven scales and a mirrored one make the result depend on the
  // order in which the steps are combined.
  const Node nodes[] = {{{540, 960, 0}, Quat::Identity(), {1, 1, 1}},
                        {{-13.37f, 250.1f, 0}, Quat::AngleAxis(17, {0, 0, 1}), {0.9f, 1.1f, 1}},
                        {{0.3f, -71.7f, 2}, Quat::Yaw(70), {-1, 0.75f, 1}},
                        {{33.3f, 12.9f, -4}, Quat::AngleAxis(-33, {1, 0, 0}), {1.3f, 1.3f, 0.5f}}};
  Transform* parent = nullptr;
  // Null for the root, which has no parent pose to build on.
  const Pose* parentPose = nullptr;
  std::vector<Pose> poses;
  // parentPose points into this vector, so it must not reallocate while the loop is adding to it.
  poses.reserve(std::size(nodes));
  for (const Node& node : nodes) {
    GameObject* object = h.scene().CreateObject("Node", parent);
    Transform& transform = object->transform();
    transform.localPosition = node.position;
    transform.localRotation = node.rotation;
    transform.localScale = node.scale;
    const Pose& pose = poses.emplace_back(transform.WorldPose(parentPose));
    EXPECT_EQ(pose.position, transform.position());
    EXPECT_EQ(pose.scale, transform.lossyScale());
    const Quat rotation = transform.rotation();
    EXPECT_EQ(pose.rotation.x, rotation.x);
    EXPECT_EQ(pose.rotation.y, rotation.y);
    EXPECT_EQ(pose.rotation.z, rotation.z);
    EXPECT_EQ(pose.rotation.w, rotation.w);
    parent = &transform;
    parentPose = &pose;
  }
}

}  // namespace
