/*
 * Builds small scenes in a test harness, runs the world list builder over them and checks the draw
 * commands that come out, without rendering a pixel. The fixture owns the harness, the list and
 * the builder, and places a camera that looks at the origin, so checks can be made in output
 * pixels. A test sets up its objects, steps time where it needs to, then asks for quads or meshes.
 * Every such request builds the list afresh from the scene as it stands. A last test, without the
 * fixture, checks how sizes are rounded.
 */
#include "platform/render/world_list_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/letterbox.h"
#include "platform/render/world_burst.h"
#include "platform/render/world_glow.h"
#include "platform/render/world_ground.h"
#include "platform/render/world_sprite.h"
#include "platform/ui/feedback_player.h"

namespace {

constexpr Vec3 kCameraOffset{0, 13, -8.5f};

class WorldListBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* go = h_.scene().CreateObject("Camera");
    go->transform().SetPosition(kCameraOffset);
    // Looking along the negated offset aims the camera at the origin, so an object placed there
    // lands in the middle of the view.
    go->transform().SetRotation(*Quat::LookRotation(kCameraOffset * -1));
    go->AddComponent<Camera>()->fieldOfView = 50;
  }

  // Returns a reference to the fixture's own list, so a later call changes what an earlier result
  // shows. Copy whatever must be compared across two builds.
  const std::vector<WorldCommand>& Build() {
    list_.output = {540, 960};
    list_.canvas = Letterbox::ForOutput(540, 960).CanvasPixels();
    builder_.Build(h_.scene(), list_);
    return list_.world;
  }
  // Builds anew on each call and copies the matching quads out in draw order, so results from
  // before and after a step can be held side by side.
  std::vector<DrawQuad> Quads(DrawQuad::Picture picture) {
    std::vector<DrawQuad> found;
    for (const WorldCommand& command : Build())
      if (const auto* quad = std::get_if<DrawQuad>(&command); quad && quad->picture == picture) found.push_back(*quad);
    return found;
  }
  int Meshes(DrawMesh::Kind kind) {
    int count = 0;
    for (const WorldCommand& command : Build())
      if (const auto* mesh = std::get_if<DrawMesh>(&command); mesh && mesh->kind == kind) ++count;
    return count;
  }
  // Ring and shadow are switched off so that the sprite's glyph can be counted and measured by
  // itself.
  WorldSprite* AddSprite(const char* name, Vec3 at) {
    GameObject* go = h_.scene().CreateObject(name);
    go->transform().SetPosition(at);
    WorldSprite* sprite = go->AddComponent<WorldSprite>();
    sprite->glyph = "🙂";
    sprite->ring = false;
    sprite->shadow = false;
    return sprite;
  }

  Harness h_;
  DrawList list_;
  WorldListBuilder builder_;
};

// One layer that plays `state` for a second, looping or not.
std::shared_ptr<const AnimatorGraph> OneState(const std::string& state, bool loop) {
  auto graph = std::make_shared<AnimatorGraph>();
  AnimatorLayer layer;
  layer.name = "Base";
  // With a length of 1, elapsed seconds are also the fraction of the clip played: 0.9 s is 0.9 of
  // the way, past the two thirds where the fall ends.
  layer.states.push_back({.name = state, .length = 1, .loop = loop});
  graph->layers.push_back(layer);
  return graph;
}

TEST_F(WorldListBuilderTest, PosesFollowTheAnimatorsStateAndClipTime) {
  struct Case {
    const char* state;
    bool loop;
    double seconds;
    float angle;  // of the picture
    int arcs;     // swing arcs drawn
    // Used as a switch: above zero the test asks for a move of more than 5 pixels, and the number
    // itself is never compared.
    float shift;  // of the picture's centre, in pixels, from where it stands unposed
  };
  const Case cases[] = {
      {"Idle", true, 0.5, 0, 0, 0},            // no pose of that name
      {"Death", false, 0.0, 0, 0, 0},          // the fall starts upright
      {"Death", false, 0.9, 90, 0, 0},         // and lies on its side from two thirds on
      {"Swing", true, 0.5, 0, 1, 0},           // the arc shows while the swing plays
      {"Recoil", true, 0.0, 0, 0, 1},          // the kick is largest as the clip starts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.seconds));
    WorldSprite* sprite = AddSprite("Hero", {0, 0, 0});
    // Every case carries all three poses, so it is the animator's state name that must pick one,
    // and "Idle" must match none.
    sprite->poses = {{0, "Death", SpritePose::Motion::Fall},
                     {0, "Swing", SpritePose::Motion::Swing},
                     {0, "Recoil", SpritePose::Motion::Recoil}};
    // Measured before the animator exists, which gives the unposed place that the later shift is
    // taken from.
    const Rect upright = Quads(DrawQuad::Picture::Glyph).at(0).pixels;
    sprite->gameObject().AddComponent<Animator>()->SetGraph(OneState(c.state, c.loop));
    h_.StepSeconds(c.seconds);
    const std::vector<DrawQuad> glyphs = Quads(DrawQuad::Picture::Glyph);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_NEAR(glyphs[0].angle, c.angle, 0.5f);
    EXPECT_EQ(Meshes(DrawMesh::Kind::Triangles), c.arcs);
    const float shift = (glyphs[0].pixels.Centre() - upright.Centre()).Length();
    if (c.shift > 0) {
      EXPECT_GT(shift, 5);  // kicked back, away from its facing (+z: up the screen)
      // Pixel y grows downwards, so a kick away from a facing that points up the screen gives a
      // larger y.
      EXPECT_GT(glyphs[0].pixels.y, upright.y);
    } else if (c.angle == 0) {
      EXPECT_LT(shift, 0.5f);
    }
    // The next case adds its own "Hero" and expects exactly one glyph, so this one has to be gone
    // first.
    h_.scene().Destroy(&sprite->gameObject());
    h_.Step();
  }
}

TEST_F(WorldListBuilderTest, AHitFlashesThePictureWhileItsFeedbackPlays) {
  WorldSprite* sprite = AddSprite("Enemy", {0, 0, 0});
  FeedbackPlayer* hit = sprite->gameObject().AddComponent<FeedbackPlayer>();
  hit->effects = {FeedbackEffect::ScalePunch(0.2f, 0.2f)};
  h_.Step();
  const auto additive = [&] {
    int count = 0;
    // The flag adds 0 or 1, so the sum is the number of glyph quads drawn additively.
    for (const DrawQuad& quad : Quads(DrawQuad::Picture::Glyph)) count += quad.additive;
    return count;
  };
  EXPECT_EQ(additive(), 0);
  hit->Play();
  h_.StepSeconds(0.05);
  EXPECT_EQ(additive(), 1);
  // This makes 0.35 s since Play, beyond both 0.2 values given to the effect, so the flash must be
  // over.
  h_.StepSeconds(0.3);
  EXPECT_EQ(additive(), 0);
}

TEST_F(WorldListBuilderTest, ABurstSpreadsFadesAndEnds) {
  GameObject* go = h_.scene().CreateObject("Burst");
  WorldBurst* burst = go->AddComponent<WorldBurst>();
  burst->lifetime = 0.6f;
  // Without sparks the ring is the only thing the burst draws, which lets the empty list below
  // stand for its end.
  burst->sparks = 0;
  h_.Step();
  std::vector<DrawQuad> rings = Quads(DrawQuad::Picture::Ring);
  ASSERT_EQ(rings.size(), 1u);
  const DrawQuad early = rings[0];
  h_.StepSeconds(0.4);
  rings = Quads(DrawQuad::Picture::Ring);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_GT(rings[0].pixels.width, early.pixels.width);
  EXPECT_LT(rings[0].color.a, early.color.a);
  // The two waits add up to 0.7 s, past the lifetime of 0.6 s.
  h_.StepSeconds(0.3);
  EXPECT_TRUE(Build().empty());
  // Shown again, it plays again.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(Quads(DrawQuad::Picture::Ring).size(), 1u);
}

TEST_F(WorldListBuilderTest, NothingBehindTheCameraReachesTheList) {
  GameObject* ground = h_.scene().CreateObject("Ground");
  ground->AddComponent<WorldGround>();
  // Seen from the camera this point lies at (0, -13, -3). That is ahead along the view direction
  // but about 46 degrees off its axis, well outside a field of view of 50, which reaches 25 to
  // each side.
  AddSprite("Behind", {0, 0, kCameraOffset.z - 3});
  // This one has negative depth: its offset (0, 1, -1) against the view direction (0, -13, 8.5)
  // gives -13 - 8.5 = -21.5.
  AddSprite("Above", kCameraOffset + Vec3{0, 1, -1});
  GameObject* shot = h_.scene().CreateObject("Shot");
  shot->transform().SetPosition({0, 1, kCameraOffset.z - 2});
  shot->AddComponent<WorldGlow>();
  for (const WorldCommand& command : Build()) {
    // The mesh test comes first because std::get throws when the variant holds the other type.
    ASSERT_TRUE(std::holds_alternative<DrawMesh>(command) || std::get<DrawQuad>(command).picture == DrawQuad::Picture::Rectangle)
        << "only the ground";
    if (const auto* lines = std::get_if<DrawMesh>(&command)) {
      // Tile edges reaching behind the camera are cut at the near plane, never mirrored.
      ASSERT_FALSE(lines->vertices.empty());
      for (const DrawVertex& v : lines->vertices) {
        EXPECT_TRUE(std::isfinite(v.pixel.x) && std::isfinite(v.pixel.y));
        // A loose bound: edges cut at the near plane may still end far outside the 960 pixel high
        // output, but a vertex divided by almost no depth would land much further away.
        EXPECT_GT(v.pixel.y, -20000.0f);
      }
    }
  }
}

TEST_F(WorldListBuilderTest, ShotsOfTheTwoShapesDrawDifferentlyWithTrailsBehindThem) {
  GameObject* go = h_.scene().CreateObject("Shot");
  go->transform().SetPosition({0, 1, 0});
  WorldGlow* glow = go->AddComponent<WorldGlow>();
  Rigidbody* body = go->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  // No step runs before the list is built, so the trail has to come from the velocity and not from
  // places the shot has passed.
  body->SetVelocity({10, 0, 0});
  EXPECT_EQ(Meshes(DrawMesh::Kind::Polygon), 0);
  // The trail's dots lie behind the shot, to the left while it flies right; nothing leads it.
  const std::vector<DrawQuad> circles = Quads(DrawQuad::Picture::Circle);
  ASSERT_FALSE(circles.empty());
  const float head = circles.back().pixels.Centre().x;  // its core, drawn last
  int behind = 0;
  for (const DrawQuad& circle : circles) {
    // The margin of one pixel keeps circles centred on the core from counting as trail.
    behind += circle.pixels.Centre().x < head - 1;
    EXPECT_LT(circle.pixels.Centre().x, head + 1);
  }
  EXPECT_GE(behind, 2);
  glow->shape = WorldGlow::Shape::Diamond;
  EXPECT_EQ(Meshes(DrawMesh::Kind::Polygon), 2);  // its dark edge and its core
}

TEST(WorldListBuilderSizeTest, SizesAreWholePixelsAFewPerCentApart) {
  float previous = 0;
  for (float pixels = 0; pixels < 600; pixels += 0.37f) {
    const float rounded = WorldListBuilder::RoundedSize(pixels);
    EXPECT_GE(rounded, 1);
    EXPECT_EQ(rounded, std::round(rounded));
    EXPECT_GE(rounded, previous);  // never smaller for a larger size
    // Below about 20 pixels, rounding to a whole pixel alone can exceed the relative step: half a
    // pixel is 5 per cent of 10.
    if (pixels > 20) EXPECT_NEAR(rounded / pixels, 1, WorldListBuilder::kSizeStep);
    previous = rounded;
  }
  // A range of sizes shares a handful of roundings.
  std::set<float> distinct;
  // About a thousand sizes go in, and at most twelve may come out.
  for (float pixels = 200; pixels < 300; pixels += 0.1f) distinct.insert(WorldListBuilder::RoundedSize(pixels));
  EXPECT_LE(distinct.size(), 12u);
}

}  // namespace
