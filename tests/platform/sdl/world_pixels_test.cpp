// The battle world as the software renderer draws it: where the camera puts things, which
// of two overlapping things shows, where bars sit, and the interface over the world.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list_builder.h"
#include "platform/render/letterbox.h"
#include "platform/render/world_box.h"
#include "platform/render/world_canvas.h"
#include "platform/render/world_ground.h"
#include "platform/render/world_sprite.h"
#include "platform/sdl/pixels.h"
#include "platform/sdl/software_frame_test.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/reference_canvas.h"

namespace {

// The battle's own view: above and behind the character, looking down at it.
constexpr Vec3 kCameraOffset{0, 13, -8.5f};
constexpr float kFieldOfView = 50;
constexpr Color kGround{0.2f, 0.2f, 0.2f, 1};
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};

bool IsRed(Pixel p) { return p.r > 100 && p.g < 40 && p.b < 40; }
bool IsGreen(Pixel p) { return p.g > 100 && p.r < 40 && p.b < 40; }
// The blue of the "🟦" emoji.
bool IsBlue(Pixel p) { return p.b > 150 && p.b > p.r + 60 && p.b > p.g + 30; }

class WorldPixelsTest : public SoftwareFrameTest {
 protected:
  Camera* AddCamera(Vec3 focus, Vec3 offset = kCameraOffset) {
    GameObject* go = h_.scene().CreateObject("Camera");
    go->transform().SetPosition(focus + offset);
    go->transform().SetRotation(*Quat::LookRotation(offset * -1));
    Camera* camera = go->AddComponent<Camera>();
    camera->fieldOfView = kFieldOfView;
    return camera;
  }
  void AddGround() {
    GameObject* go = h_.scene().CreateObject("Ground");
    WorldGround* ground = go->AddComponent<WorldGround>();
    ground->color = kGround;
    ground->tileSize = 0;  // plain, so probes read only what stands on it
  }
  GameObject* AddBox(Vec3 at, Vec3 size, Color color) {
    GameObject* go = h_.scene().CreateObject("Box");
    go->transform().SetPosition(at);
    BoxCollider* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter({0, size.y / 2, 0});
    go->AddComponent<WorldBox>()->color = color;
    return go;
  }
  // A bar standing in the world at `at`, as the battle's health bars are made.
  GameObject* AddBar(Vec3 at, Color color) {
    GameObject* go = h_.scene().CreateObject("Bar");
    go->transform().SetPosition(at);
    go->transform().localScale = {0.004f, 0.004f, 0.004f};
    go->AddComponent<RectTransform>()->size = {220, 28};
    go->AddComponent<WorldCanvas>();
    go->AddComponent<Image>()->color = color;
    return go;
  }

  void Draw() {
    h_.Step();
    SoftwareFrameTest::Draw();
  }
  // Where the camera itself says a world point lands on the output, letterbox included.
  Vec2 Expected(const Camera& camera, Vec3 world) const {
    const Letterbox box = Letterbox::ForOutput(surface_->w, surface_->h);
    const Vec3 onCanvas = camera.WorldToScreenPoint(world, {box.CanvasWidth(), box.CanvasHeight()});
    return {box.left + onCanvas.x, box.top + onCanvas.y};
  }
  Pixel At(Vec2 point) const {
    return PixelAt(surface_, static_cast<int>(std::floor(point.x)), static_cast<int>(std::floor(point.y)));
  }

};

TEST_F(WorldPixelsTest, AnObjectLandsWhereTheCameraProjectsIt) {
  struct Case {
    const char* name;
    PixelSize output;
    Vec3 focus, object;
  };
  const Case cases[] = {
      {"at the focus, the canvas centre", {540, 960}, {0, 0, 0}, {0, 0, 0}},
      {"beside and beyond the focus", {540, 960}, {0, 0, 0}, {2.5f, 0, 3}},
      {"a camera that has moved", {540, 960}, {10, 0, -6}, {8, 0, -4}},
      {"full size", {1080, 1920}, {0, 0, 0}, {-2, 0, -1.5f}},
      {"letterboxed on a wide output", {900, 960}, {0, 0, 0}, {1.5f, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScene();
    Open(c.output.width, c.output.height);
    Camera* camera = AddCamera(c.focus);
    AddGround();
    // A low slab, so its top lies on the point probed.
    AddBox(c.object - Vec3{0, 0.05f, 0}, {0.5f, 0.1f, 0.5f}, kRed);
    Draw();
    const Vec2 expected = Expected(*camera, c.object + Vec3{0, 0.05f, 0});
    if (c.object == c.focus) {
      const Letterbox box = Letterbox::ForOutput(c.output.width, c.output.height);
      const Vec2 focus = Expected(*camera, c.focus);
      EXPECT_NEAR(focus.x, box.left + box.CanvasWidth() / 2, 0.5f);
      EXPECT_NEAR(focus.y, box.top + box.CanvasHeight() / 2, 0.5f);
    }
    EXPECT_TRUE(IsRed(At(expected))) << expected.x << ", " << expected.y;
    // The ground just beside the slab shows through.
    const Vec2 beside = Expected(*camera, c.object + Vec3{0.6f, 0, 0});
    EXPECT_TRUE(At(beside).Near(ToPixel({51, 51, 51}), 4));
  }
}

TEST_F(WorldPixelsTest, NearerThingsCoverFartherOnesWhateverTheOrderTheyWereMadeIn) {
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near made first" : "far made first");
    ClearScene();
    Camera* camera = AddCamera({0, 0, 0});
    AddGround();
    // A tall far box straight behind a low near one: from above, the far box's front rises
    // above the near one, while the near one hides its foot.
    const auto addNear = [&] { AddBox({0, 0, -1}, {1.5f, 1, 1}, kGreen); };
    const auto addFar = [&] { AddBox({0, 0, 1}, {1.5f, 3, 1}, kRed); };
    if (nearFirst) {
      addNear();
      addFar();
    } else {
      addFar();
      addNear();
    }
    Draw();
    // The near box's top front edge covers the far box's foot.
    EXPECT_TRUE(IsGreen(At(Expected(*camera, {0, 1, -1.2f}))));
    EXPECT_TRUE(IsRed(At(Expected(*camera, {0, 3, 1}))));
  }
}

TEST_F(WorldPixelsTest, ASpriteKeptOnTopShowsOverWhatStandsInFrontOfIt) {
  Camera* camera = AddCamera({0, 0, 0});
  AddGround();
  GameObject* hero = h_.scene().CreateObject("Hero");
  WorldSprite* sprite = hero->AddComponent<WorldSprite>();
  sprite->glyph = "🟦";
  sprite->height = 1.6f;
  sprite->onTop = true;
  AddBox({0, 0, -1.5f}, {3, 5, 0.5f}, kRed);  // a wall between it and the camera
  Draw();
  // The picture's middle: straight up the screen from its feet, half its height.
  const Vec3 feet = camera->WorldToScreenPoint({0, 0, 0}, {540, 960});
  const Vec2 middle{feet.x, feet.y - camera->ProjectionFor({540, 960}).ScreenLength(0.8f, feet.z)};
  EXPECT_TRUE(IsBlue(At(middle)));
  // Without being kept on top, the wall hides it.
  sprite->onTop = false;
  Draw();
  EXPECT_TRUE(IsRed(At(middle)));
}

TEST_F(WorldPixelsTest, BarsFloatCentredOverTheirOwnersAboveEverythingStanding) {
  Camera* camera = AddCamera({0, 0, 0});
  AddGround();
  struct Owner {
    Vec3 at;
    const char* glyph;
  };
  for (const Owner& owner : {Owner{{-1.5f, 0, 1}, "🟩"}, Owner{{1.5f, 0, -1}, "🟦"}}) {
    GameObject* go = h_.scene().CreateObject("Owner");
    go->transform().SetPosition(owner.at);
    WorldSprite* sprite = go->AddComponent<WorldSprite>();
    sprite->glyph = owner.glyph;
    sprite->height = 1.8f;
    sprite->ring = false;
    sprite->shadow = false;
  }
  // The far owner's bar would be behind this wall if bars sorted with what stands.
  AddBox({-1.5f, 0, 0}, {1, 3.5f, 0.3f}, kGreen);
  AddBar({-1.5f, 2.2f, 1}, kRed);
  Draw();
  const PixelBox bar = BoundsOf(surface_, IsRed);
  ASSERT_GT(bar.Area(), 0);
  // Straight above its owner's feet, 2.2 world units up and 0.88 wide at the feet's depth.
  const Vec3 foot = camera->WorldToScreenPoint({-1.5f, 0, 1}, {540, 960});
  const ScreenProjection projection = camera->ProjectionFor({540, 960});
  EXPECT_NEAR((bar.left + bar.right) / 2.0f, foot.x, 1.5f);
  EXPECT_NEAR((bar.top + bar.bottom) / 2.0f, foot.y - projection.ScreenLength(2.2f, foot.z), 1.5f);
  EXPECT_NEAR(bar.right - bar.left, projection.ScreenLength(0.88f, foot.z), 2);
  EXPECT_EQ(CountPixels(surface_, bar, IsRed), bar.Area());
}

TEST_F(WorldPixelsTest, AnInterfaceOverlayBlendsOverTheWorldByItsAlpha) {
  AddCamera({0, 0, 0});
  AddGround();
  GameObject* overlay = h_.scene().CreateObject("DamagePanel");
  RectTransform* rect = overlay->AddComponent<RectTransform>();
  rect->size = ReferenceCanvas::kSize;
  overlay->transform().SetPosition({ReferenceCanvas::kCentre.x, ReferenceCanvas::kCentre.y, 0});
  Image* panel = overlay->AddComponent<Image>();
  for (float alpha : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
    SCOPED_TRACE(alpha);
    panel->color = kRed.WithAlpha(alpha);
    Draw();
    const int ground = static_cast<int>(std::lround(kGround.r * 255));
    const Pixel expected{static_cast<int>(std::lround(ground * (1 - alpha) + 255 * alpha)),
                         static_cast<int>(std::lround(ground * (1 - alpha))),
                         static_cast<int>(std::lround(ground * (1 - alpha)))};
    for (Vec2 probe : {Vec2{20, 20}, Vec2{270, 480}, Vec2{500, 900}}) EXPECT_TRUE(At(probe).Near(expected, 3));
  }
}

TEST_F(WorldPixelsTest, WithoutACameraBarsStandingInTheWorldAreNotDrawnAsInterface) {
  AddBar({0, 2, 0}, kRed);
  Draw();
  EXPECT_EQ(CountPixels(surface_, {0, 0, surface_->w, surface_->h}, IsRed), 0);
}

}  // namespace
