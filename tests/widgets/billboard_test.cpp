/*
 * Checks that a billboard gives its object the camera's world rotation on each stepped frame,
 * whatever its parent's turn. The fixture turns the camera and the bar's parent differently, so a
 * bar that merely kept its local rotation would fail the comparison. Tests set the camera, step
 * the harness and then compare world rotations.
 */
#include "widgets/billboard.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace {

void ExpectSameRotation(Quat a, Quat b) {
  // q and -q are the same rotation.
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // For unit quaternions the dot product is the cosine of half the angle between them, so 1 or -1
  // means no turn apart.
  EXPECT_NEAR(std::abs(dot), 1, 1e-5f);
}

class BillboardTest : public ::testing::Test {
 protected:
  BillboardTest() {
    camera = h.scene().CreateObject("Main Camera");
    camera->transform().localRotation = Quat::Yaw(30) * Quat::AngleAxis(50, {1, 0, 0});
    // A bar hanging under a turned character.
    GameObject* character = h.scene().CreateObject("Character");
    character->transform().localRotation = Quat::Yaw(-120);
    bar = h.scene().CreateObject("HealthBar", &character->transform());
    billboard = bar->AddComponent<Billboard>();
  }
  Harness h;
  GameObject* camera;
  GameObject* bar;
  Billboard* billboard;
};

TEST_F(BillboardTest, FacesTheCameraAfterEveryFrame) {
  billboard->SetMainCamera(&camera->transform());
  h.Step();
  ExpectSameRotation(bar->transform().rotation(), camera->transform().rotation());

  camera->transform().localRotation = Quat::Yaw(-10);
  h.Step();
  ExpectSameRotation(bar->transform().rotation(), camera->transform().rotation());
}

TEST_F(BillboardTest, WithoutACameraKeepsItsRotation) {
  const Quat before = bar->transform().rotation();
  h.Step();
  ExpectSameRotation(bar->transform().rotation(), before);

  billboard->SetMainCamera(&camera->transform());
  h.Step();
  const Quat faced = bar->transform().rotation();
  // Losing the camera must clear the stored pointer and leave the last faced rotation in place.
  h.scene().Destroy(camera);
  h.Step(2);
  EXPECT_EQ(billboard->mainCameraTransform(), nullptr);
  ExpectSameRotation(bar->transform().rotation(), faced);
}

}  // namespace
