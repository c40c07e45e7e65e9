// The battle camera: the jump and first point of a follow, shakes that fade out and overlap,
// and the fade to black with and without its overlay.

#include <gtest/gtest.h>

#include "character_fixture.h"
#include "platform/ui/canvas_group.h"

namespace character_test {
namespace {

TEST(CameraManagerTest, FollowJumpsRecordsItsFirstPointAndReturnsToIt) {
  CharacterFixture h;
  h.Build();
  const Vec3 first = h.hero->transform().position() + h.camera->offset;
  EXPECT_TRUE(h.camera->IsFollowing());
  EXPECT_EQ(h.camera->FirstPosition(), first);
  h.Hold({1, 0});
  h.StepSeconds(1);
  EXPECT_GT(h.camera->transform().position().x, first.x + 1) << "follows";
  h.camera->StopFollow();
  h.camera->ReturnToFirstPoint();
  EXPECT_EQ(h.camera->transform().position(), first);
}

TEST(CameraManagerTest, ShakesFadeOutOverlapAndThePullBringsTheCameraBack) {
  CharacterFixture h;
  h.Build();
  h.StepSeconds(1);
  const Vec3 rest = h.camera->transform().position();
  h.camera->ShakeCamera(0.2f, 0.2f, true);
  h.camera->ShakeCamera(0.4f, 0.2f, false);
  h.Step();
  EXPECT_GT(Vec3::Distance(h.camera->transform().position(), rest), 0);
  h.StepSeconds(0.3);
  // Only the second shake still runs: the first one's last pushes were near zero.
  h.camera->StopFollow();
  const Vec3 during = h.camera->transform().position();
  h.Step(2);
  EXPECT_GT(Vec3::Distance(h.camera->transform().position(), during), 0) << "the longer shake runs on";
  h.camera->StopCameraShake();
  const Vec3 stopped = h.camera->transform().position();
  h.Step(3);
  EXPECT_EQ(h.camera->transform().position(), stopped);
  h.camera->StartFollow(h.hero, h.camera->offset);
  h.StepSeconds(2);
  EXPECT_NEAR(Vec3::Distance(h.camera->transform().position(), rest), 0, 0.05) << "pulled back";
}

TEST(CameraManagerTest, FadeToBlackNeedsItsOverlayAndEndsBlack) {
  CharacterFixture h;
  h.Build();
  h.camera->FadeToBlack(0.1f);  // no overlay: nothing
  h.StepSeconds(0.2);
  GameObject* overlay = h.scene().CreateObject("Fade");
  CanvasGroup* group = overlay->AddComponent<CanvasGroup>();
  overlay->SetActive(false);
  h.camera->fadeToBlackCanvasObj = overlay;
  h.camera->FadeToBlack(0.1f);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0);
  h.StepSeconds(0.06);
  EXPECT_GT(group->alpha, 0.2f);
  EXPECT_LT(group->alpha, 0.9f);
  h.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  h.camera->FadeToBlack(0);
  EXPECT_FLOAT_EQ(group->alpha, 1) << "no time: black at once";
}

}  // namespace
}  // namespace character_test
