#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace {

constexpr Vec2 kScreen{1080, 1920};

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() {
    object = h.scene().CreateObject("Main Camera");
    camera = object->AddComponent<Camera>();
    camera->fieldOfView = 90;  // the screen's half-height spans one unit per unit of depth
  }
  Harness h;
  GameObject* object;
  Camera* camera;
};

TEST_F(CameraTest, ProjectsThroughTheFieldOfViewWithScreenYDown) {
  struct Case {
    Vec3 world;
    Vec3 expected;  // screen x, screen y, depth
  };
  for (const Case& c : {
           Case{{0, 0, 10}, {540, 960, 10}},               // straight ahead: the centre
           Case{{0, 10, 10}, {540, 0, 10}},                // the top edge at 45 degrees up
           Case{{5, -5, 10}, {540 + 480, 960 + 480, 10}},  // right and down
           Case{{0, 0, -4}, {540, 960, -4}},               // behind: negative depth
       }) {
    const Vec3 screen = camera->WorldToScreenPoint(c.world, kScreen);
    EXPECT_NEAR(screen.x, c.expected.x, 1e-2f);
    EXPECT_NEAR(screen.y, c.expected.y, 1e-2f);
    EXPECT_NEAR(screen.z, c.expected.z, 1e-4f);
  }
}

TEST_F(CameraTest, FollowsItsTransform) {
  // The battle camera: above and behind the character, looking down at it.
  const Vec3 character{3, 0, 4}, offset{0, 13, -8.5f};
  object->transform().localPosition = character + offset;
  object->transform().SetForward(-offset);
  camera->fieldOfView = 50;
  const ScreenProjection projection = camera->ProjectionFor(kScreen);

  const Vec3 centre = projection.WorldToScreen(character);
  EXPECT_NEAR(centre.x, 540, 1e-2f);
  EXPECT_NEAR(centre.y, 960, 1e-2f);
  EXPECT_NEAR(centre.z, offset.Length(), 1e-4f);
  EXPECT_TRUE(projection.InDepthRange(centre.z));
  // Farther up the arena is higher on the screen, and to the right is to the right.
  EXPECT_LT(projection.WorldToScreen(character + Vec3{0, 0, 5}).y, 960);
  EXPECT_GT(projection.WorldToScreen(character + Vec3{1, 0, 0}).x, 540);
  // A unit nearer the camera is drawn larger.
  EXPECT_GT(projection.ScreenLength(1, 10), projection.ScreenLength(1, 20));
}

TEST_F(CameraTest, DepthRangeFollowsTheClipPlanes) {
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 50;
  const ScreenProjection projection = camera->ProjectionFor(kScreen);
  EXPECT_FALSE(projection.InDepthRange(0.4f));
  EXPECT_TRUE(projection.InDepthRange(0.5f));
  EXPECT_TRUE(projection.InDepthRange(50));
  EXPECT_FALSE(projection.InDepthRange(50.1f));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::Main(h.scene()), camera);
  GameObject* second = h.scene().CreateObject("Second");
  Camera* other = second->AddComponent<Camera>();
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(h.scene()), other);
  second->SetActive(false);
  EXPECT_EQ(Camera::Main(h.scene()), nullptr);
}

}  // namespace
