/*
 * Runs rays and spheres against a small scene built afresh for each test, with answers worked out
 * from the box faces and circle edges. Queries skip triggers and filter by layer mask. Adding,
 * enabling or disabling a collider shows at once, while a moved transform or a changed layer waits
 * for SyncTransforms or the next frame. A ray level with the wall's top edge still hits it, but a
 * sphere needs a real overlap.
 */
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/physics/physics_fixture.h"

namespace {

// Seen from above, the player at the origin looking along +z:
//   a low kerb at z 2.5..3.5 (0.5 tall), a wall at z 4.5..5.5 (2 tall), a post west of
//   the origin, a box hanging at heights 1.5..2.5, an enemy east, a projectile (a trigger)
//   just ahead, and the floor under everything at heights -1..0.
class PhysicsQueryTest : public ::testing::Test, protected PhysicsFixture {
 protected:
  PhysicsQueryTest() {
    Box("Kerb", {0, 0, 3}, {4, 0.5f, 1}, kObstacle);
    Box("Wall", {0, 0, 5}, {4, 2, 1}, kObstacle);
    Box("Post", {-2, 0, 0}, {1, 2, 1}, kObstacle);
    Box("Hanging", {-3, 1.5f, 0}, {1, 1, 1}, kObstacle);
    Circle("Enemy", {3, 0, 0}, 0.5f, 2, kEnemy);
    Circle("Shot", {0, 0, 1.5f}, 0.5f, 2, kProjectile, true);
    Box("Floor", {0, -1, 0}, {100, 1, 100}, kGround);
  }

  std::set<std::string> Overlapping(Vec3 centre, float radius, LayerMask mask = kAllLayers) {
    // Twenty places are more than the colliders in the scene, so no name is cut off here.
    std::array<Collider*, 20> buffer{};
    const int count = physics().OverlapSphere(centre, radius, buffer, mask);
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) names.insert(NameOf(buffer[i]));
    return names;
  }
};

TEST_F(PhysicsQueryTest, RaysFindTheNearestColliderAtTheirHeightOnTheirLayers) {
  struct Case {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    LayerMask mask;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  // At height 2.2 the ray clears the post's top at 2 and meets the hanging box, which spans 1.5 to
  // 2.5, at x -2.5. From the enemy's middle at x 3 the post's near face at -1.5 is 4.5 away. The
  // mask 6 is binary 110, so it holds layer 1, the obstacles, and not layer 6. A direction of
  // length 7 still gives 4.5, since distances are in world units and not multiples of the
  // direction.
  const Case cases[] = {
      {"the trigger in front is skipped; the kerb is too low at height 1", {0, 1, 0}, {0, 0, 1}, Physics::kInfinity,
       kAllLayers, "Wall", 4.5f},
      {"at kerb height the kerb comes first", {0, 0.25f, 0}, {0, 0, 1}, Physics::kInfinity, kAllLayers, "Kerb", 2.5f},
      {"at the feet (height 0) both boxes span it", {0, 0, 0}, {0, 0, 1}, Physics::kInfinity, LayerBit(kObstacle),
       "Kerb", 2.5f},
      {"the wall's top edge still counts", {0, 2, 0}, {0, 0, 1}, Physics::kInfinity, kAllLayers, "Wall", 4.5f},
      {"above the wall there is nothing", {0, 2.5f, 0}, {0, 0, 1}, Physics::kInfinity, kAllLayers, nullptr, 0},
      {"masked out, the obstacles are passed", {0, 0.25f, 0}, {0, 0, 1}, Physics::kInfinity, LayerBit(kEnemy),
       nullptr, 0},
      {"a layer number read as a mask: 6 is layers 1 and 2", {0, 1, 0}, {0, 0, 1}, Physics::kInfinity, 6, "Wall",
       4.5f},
      {"short of the wall", {0, 1, 0}, {0, 0, 1}, 4.4f, kAllLayers, nullptr, 0},
      {"exactly reaching the wall", {0, 1, 0}, {0, 0, 1}, 4.5f, kAllLayers, "Wall", 4.5f},
      {"any length of direction", {0, 1, 0}, {0, 0, 7}, Physics::kInfinity, kAllLayers, "Wall", 4.5f},
      {"starting inside the enemy skips it", {3, 1, 0}, {-1, 0, 0}, Physics::kInfinity, kAllLayers, "Post", 4.5f},
      {"starting inside the wall skips it", {0, 1, 5}, {0, 0, 1}, Physics::kInfinity, kAllLayers, nullptr, 0},
      {"over the post, under the hanging box's top", {0, 2.2f, 0}, {-1, 0, 0}, Physics::kInfinity, kAllLayers,
       "Hanging", 2.5f},
      {"a ray straight down finds the floor", {10, 5, 10}, {0, -1, 0}, Physics::kInfinity, kAllLayers, "Floor", 5},
      {"a rising ray enters the hanging box through its bottom", {-3, 0.5f, 0}, {0, 1, 0}, Physics::kInfinity,
       kAllLayers, "Hanging", 1},
      {"a zero direction finds nothing", {0, 1, 0}, {0, 0, 0}, Physics::kInfinity, kAllLayers, nullptr, 0},
      {"a negative distance finds nothing", {0, 1, 0}, {0, 0, 1}, -1, kAllLayers, nullptr, 0},
  };
  for (const Case& c : cases) {
    RayHit hit;
    const bool found = physics().Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
    EXPECT_EQ(found, c.expected != nullptr) << c.what;
    // The overload without a hit record must agree with the one that fills it.
    EXPECT_EQ(physics().Raycast(c.origin, c.direction, c.maxDistance, c.mask), found) << c.what;
    // EXPECT_EQ above does not end the test, so this keeps a wrong result from reading an empty
    // hit or a null name.
    if (!found || !c.expected) continue;
    EXPECT_EQ(NameOf(hit.collider), c.expected) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4) << c.what;
  }
}

TEST_F(PhysicsQueryTest, ARayHitTellsWhereAndThroughWhichFace) {
  RayHit hit;
  ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.point, (Vec3{0, 1, 4.5f}));
  EXPECT_EQ(hit.normal, (Vec3{0, 0, -1}));
  ASSERT_TRUE(physics().Raycast({10, 5, 10}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.normal, (Vec3{0, 1, 0}));
  // The enemy's edge faces the ray at 3 + 0.5 = 3.5, which is 2.5 from x 6.
  ASSERT_TRUE(physics().Raycast({6, 1, 0}, {-1, 0, 0}, hit));
  EXPECT_EQ(NameOf(hit.collider), "Enemy");
  EXPECT_NEAR(hit.normal.x, 1, 1e-5);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5);
}

TEST_F(PhysicsQueryTest, SpheresMeetWhatTheyReachAtItsHeights) {
  struct Case {
    const char* what;
    Vec3 centre;
    float radius;
    LayerMask mask;
    std::set<std::string> expected;
  };
  // A sphere at height 1 with radius 1 only touches the floor at 0; lowered to 0.5 it reaches -0.5
  // and finds it. Below the hanging box, whose bottom is at 1.5, the spheres reach 1.7 and 1.4. At
  // x 4 with radius 0.5 the sphere ends at 3.5, just where the enemy does.
  const Case cases[] = {
      {"around the enemy at waist height", {3, 1, 0}, 1, kAllLayers, {"Enemy"}},
      {"low enough to reach the floor too", {3, 0.5f, 0}, 1, kAllLayers, {"Enemy", "Floor"}},
      {"a ground check at the feet", {3, 0, 0}, 1, LayerBit(kGround), {"Floor"}},
      {"the trigger is skipped", {0, 1, 1.5f}, 0.3f, kAllLayers, {}},
      {"masked out", {3, 1, 0}, 1, LayerBit(kObstacle), {}},
      {"the hanging box reached from below", {-3, 1.2f, 0}, 0.5f, kAllLayers, {"Hanging"}},
      {"just under the hanging box", {-3, 0.9f, 0}, 0.5f, kAllLayers, {}},
      {"touching is not overlapping", {4, 1, 0}, 0.5f, kAllLayers, {}},
      {"a sphere of radius 0 meets nothing", {3, 1, 0}, 0, kAllLayers, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Overlapping(c.centre, c.radius, c.mask), c.expected) << c.what;
    EXPECT_EQ(physics().CheckSphere(c.centre, c.radius, c.mask), !c.expected.empty()) << c.what;
  }
}

TEST_F(PhysicsQueryTest, AnOverlapFillsNoMoreThanItsBuffer) {
  std::set<Collider*> crowd;
  // Rows of five, 0.3 apart: the farthest centre is about 0.85 from the search centre, so all 21
  // lie well within its radius of 3.
  for (int i = 0; i < 21; ++i)
    crowd.insert(Circle("Crowd", {50 + 0.3f * (i % 5), 0, 50 + 0.3f * static_cast<float>(i / 5)}, 0.2f, 2, kEnemy));

  std::array<Collider*, 21> buffer{};
  // The span leaves out the last element, which stays null unless the search writes too far.
  const int count = physics().OverlapSphere({50.6f, 1, 50.6f}, 3, std::span(buffer).first(20), LayerBit(kEnemy));
  EXPECT_EQ(count, 20);
  const std::set<Collider*> found(buffer.begin(), buffer.begin() + 20);
  EXPECT_EQ(found.size(), 20u) << "each collider once";
  // Which 20 of the 21 come back is left open; std::includes needs sorted ranges, which the sets
  // provide.
  EXPECT_TRUE(std::includes(crowd.begin(), crowd.end(), found.begin(), found.end()));
  EXPECT_EQ(buffer[20], nullptr) << "nothing written past the buffer given";

  std::array<Collider*, 25> roomy{};
  EXPECT_EQ(physics().OverlapSphere({50.6f, 1, 50.6f}, 3, roomy, LayerBit(kEnemy)), 21);
}

TEST_F(PhysicsQueryTest, CollidersLeaveTheWorldWhenDisabledAndComeBackWhenEnabled) {
  GameObject* wall = h.scene().Find("Wall");
  // The name is compared as well, so that a hit on some other collider would not pass for the
  // wall.
  auto wallHit = [&] {
    RayHit hit;
    return physics().Raycast({0, 1, 0}, {0, 0, 1}, hit) && NameOf(hit.collider) == "Wall";
  };
  ASSERT_TRUE(wallHit());
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(wallHit());
  wall->GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_TRUE(wallHit());
  wall->SetActive(false);
  EXPECT_FALSE(wallHit());
  wall->SetActive(true);
  EXPECT_TRUE(wallHit());
  const int count = physics().ColliderCount();
  h.scene().Destroy(wall);
  EXPECT_TRUE(wallHit()) << "a destroyed object goes at the end of the frame";
  // The object goes within this step, so the wall pointer must not be used after it.
  h.Step();
  EXPECT_FALSE(wallHit());
  EXPECT_EQ(physics().ColliderCount(), count - 1);
}

TEST_F(PhysicsQueryTest, QueriesSeeMovedObjectsAfterTheWorldReadsTheTransforms) {
  GameObject* enemy = h.scene().Find("Enemy");
  // Writing the transform tells the world nothing by itself, so the old place still answers until
  // the sync.
  enemy->transform().localPosition = {30, 0, 30};
  EXPECT_TRUE(physics().CheckSphere({3, 1, 0}, 1, LayerBit(kEnemy))) << "not read yet";
  physics().SyncTransforms();
  EXPECT_FALSE(physics().CheckSphere({3, 1, 0}, 1, LayerBit(kEnemy)));
  EXPECT_TRUE(physics().CheckSphere({30, 1, 30}, 1, LayerBit(kEnemy)));

  enemy->transform().localPosition = {-30, 0, -30};
  h.Step();  // every frame reads them before its updates
  EXPECT_TRUE(physics().CheckSphere({-30, 1, -30}, 1, LayerBit(kEnemy)));

  enemy->layer = kObstacle;
  physics().SyncTransforms();
  EXPECT_FALSE(physics().CheckSphere({-30, 1, -30}, 1, LayerBit(kEnemy))) << "the layer is read too";
}

TEST_F(PhysicsQueryTest, ATurnedBoxIsHitWhereItStands) {
  BoxCollider* slab = Box("Slab", {20, 0, 0}, {4, 2, 0.2f}, kObstacle);
  // Unturned, the slab would cover x 18 to 22 and miss z 1.5. Turned, it covers x 19.9 to 20.1 and
  // z -2 to 2, so the ray from 18 travels 1.9 and the one at z 2.5 passes.
  slab->transform().localRotation = Quat::Yaw(90);  // now 0.2 wide along x, 4 deep along z
  physics().SyncTransforms();
  RayHit hit;
  ASSERT_TRUE(physics().Raycast({18, 1, 1.5f}, {1, 0, 0}, hit, 10, LayerBit(kObstacle)));
  EXPECT_EQ(NameOf(hit.collider), "Slab");
  EXPECT_NEAR(hit.distance, 1.9f, 1e-4);
  EXPECT_FALSE(physics().Raycast({18, 1, 2.5f}, {1, 0, 0}, 10, LayerBit(kObstacle))) << "past its end";
}

TEST_F(PhysicsQueryTest, FarAwayAndBrokenPositionsAreHarmless) {
  CircleCollider* far = Circle("Far", {1e9f, 0, 1e9f}, 0.5f, 2, kEnemy);
  EXPECT_TRUE(physics().CheckSphere({1e9f, 1, 1e9f}, 1, LayerBit(kEnemy)));
  // The collider must leave its old place without disturbing searches for others, such as the
  // enemy at x 3.
  far->transform().localPosition = {std::nanf(""), 0, 0};
  physics().SyncTransforms();
  EXPECT_FALSE(physics().CheckSphere({1e9f, 1, 1e9f}, 1, LayerBit(kEnemy)));
  EXPECT_TRUE(physics().Raycast({0, 1, 0}, {1, 0, 0}, Physics::kInfinity, LayerBit(kEnemy)));
  EXPECT_FALSE(physics().Raycast({std::nanf(""), 1, 0}, {1, 0, 0}));
  EXPECT_EQ(Overlapping({0, std::nanf(""), 0}, 1).size(), 0u);
  h.Step(3);  // and the physics steps take it
}

}  // namespace
