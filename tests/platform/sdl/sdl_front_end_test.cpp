/*
 * Runs the SDL front end end to end: a scene is built in a harness, turned into a draw list,
 * rendered, saved as an image and read back for its pixels. Headless and windowed runs share the
 * same scene builders, so their pictures can be compared directly. Other tests check that
 * unchanged frames are not drawn again, that window focus events reach the game and that a failed
 * save is logged. Windowed tests select SDL's dummy drivers first, since the front end must find
 * them when it is constructed.
 */
#include "platform/sdl/sdl_front_end.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "harness.h"
#include "merge/energy_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list_builder.h"
#include "platform/render/world_box.h"
#include "platform/render/world_ground.h"
#include "platform/render/world_sprite.h"
#include "platform/ui/image.h"
#include "platform/render/letterbox.h"
#include "platform/sdl/pixels.h"
#include "platform/ui/reference_canvas.h"
#include "platform/ui/text.h"
#include "platform/widgets.h"

namespace {

// Sets an environment variable for one test and puts the old value back after it.
class EnvironmentScope {
 public:
  // Keeps the name as a bare pointer, so it must outlive the scope; string literals do. The old
  // value is copied, because setenv may invalidate what getenv returned.
  EnvironmentScope(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    setenv(name, value, 1);
  }
  ~EnvironmentScope() {
    // An empty saved value means the variable was not set, so it is removed again.
    if (previous_.empty()) {
      unsetenv(name_);
    } else {
      setenv(name_, previous_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  std::string previous_;
};

// A little of everything the renderer draws.
void BuildScene(Scene& scene) {
  MakeWidget(scene, "Backdrop", ReferenceCanvas::kCentre, ReferenceCanvas::kSize)->GetComponent<Image>()->color = Color::Black();
  MakeWidget(scene, "Red", {300, 400}, {200, 100})->GetComponent<Image>()->color = {1, 0, 0, 1};
  MakeWidget(scene, "Tile", {700, 900}, {300, 300})->GetComponent<Image>()->sprite = Sprite::RoundedRectangle(40);
  Image* gem = MakeWidget(scene, "Gem", {540, 1400}, {300, 300})->GetComponent<Image>();
  gem->sprite = Sprite::Glyph("💎");
  gem->fillMethod = FillMethod::Radial360;
  // A partial radial fill makes the renderer cut the glyph instead of copying it whole.
  gem->SetFillAmount(0.7f);
  GameObject* label = scene.CreateObject("Label");
  label->transform().localPosition = {540, 1700, 0};
  label->AddComponent<RectTransform>()->size = {900, 150};
  label->AddComponent<Text>()->text = "Merge two gems +10 ❤";
}

// A battle world under a see-through interface: ground, a box, a sprite, an overlay.
void BuildWorldScene(Scene& scene) {
  GameObject* camera = scene.CreateObject("Camera");
  camera->transform().SetPosition({0, 13, -8.5f});
  camera->transform().SetRotation(*Quat::LookRotation({0, -13, 8.5f}));
  camera->AddComponent<Camera>()->fieldOfView = 50;
  scene.CreateObject("Ground")->AddComponent<WorldGround>();
  GameObject* box = scene.CreateObject("Box");
  box->transform().SetPosition({2, 0, 2});
  box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
  box->AddComponent<WorldBox>();
  WorldSprite* sprite = scene.CreateObject("Hero")->AddComponent<WorldSprite>();
  sprite->glyph = "🧑‍🚀";
  sprite->height = 2;
  sprite->onTop = true;
  // A red layer at 0.3 alpha over the whole canvas makes the result depend on the world being
  // drawn first and blended beneath the interface.
  MakeWidget(scene, "Overlay", ReferenceCanvas::kCentre, ReferenceCanvas::kSize)->GetComponent<Image>()->color = {1, 0, 0, 0.3f};
}

// Renders one frame of a fresh scene and returns it as read back from the file. The caller owns
// the surface and must free it. A file that cannot be loaded gives null, which callers turn into a
// fatal failure before touching any pixels.
SDL_Surface* Screenshot(bool headless, int width, int height, const std::filesystem::path& file,
                        const std::function<void(Scene&)>& build = BuildScene) {
  Harness h;
  build(h.scene());
  SdlFrontEnd frontEnd(headless, width, height);
  EXPECT_EQ(frontEnd.Error(), "");
  DrawListBuilder drawing;
  frontEnd.Render(drawing.Build(h.scene(), frontEnd.OutputSize()));
  EXPECT_TRUE(frontEnd.SaveScreenshot(file));
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return nullptr;
  // PixelAt reads 32-bit ARGB values, while a loaded image may have another layout, so it is
  // converted before any pixel is looked at.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return argb;
}

TEST(SdlFrontEndTest, HeadlessScreenshotShowsTheLetterboxedFrame) {
  TempDir dir;
  SDL_Surface* shot = Screenshot(true, 400, 400, dir.path / "shot.png");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 400);
  EXPECT_EQ(shot->h, 400);
  const Letterbox box = Letterbox::ForOutput(400, 400);
  // The widget sits at (300, 400) on the reference canvas, and the letterbox maps that point to
  // its place in the output.
  const Vec2 red = box.ToPixels({300, 400});
  const Pixel centre = PixelAt(shot, static_cast<int>(red.x), static_cast<int>(red.y));
  EXPECT_TRUE(centre.Near({255, 0, 0}));
  EXPECT_TRUE(PixelAt(shot, 5, 200).Near({18, 20, 32})) << "left bar";
  EXPECT_TRUE(PixelAt(shot, 394, 200).Near({18, 20, 32})) << "right bar";
  // The bars are slightly blue too, but their spread is only 32 - 18 = 14, far below 80, so they
  // do not count towards the gem.
  EXPECT_GT(CountPixels(shot, {0, 0, 400, 400}, [](Pixel p) { return p.Saturation() > 80 && p.b > p.r; }), 30)
      << "the gem";
  SDL_FreeSurface(shot);
}

TEST(SdlFrontEndTest, AWindowShowsTheSamePictureAsAHeadlessRun) {
  // SDL's dummy video driver gives a window without a display, drawn in software.
  EnvironmentScope video("SDL_VIDEODRIVER", "dummy");
  // The dummy audio driver keeps the run from depending on a sound card.
  EnvironmentScope audio("SDL_AUDIODRIVER", "dummy");
  TempDir dir;
  struct Case {
    const char* name;
    std::function<void(Scene&)> build;
  };
  for (const Case& c : {Case{"interface", BuildScene}, Case{"battle world", BuildWorldScene}}) {
    SCOPED_TRACE(c.name);
    SDL_Surface* headless = Screenshot(true, 540, 960, dir.path / "headless.png", c.build);
    SDL_Surface* window = Screenshot(false, 540, 960, dir.path / "window.png", c.build);
    ASSERT_NE(headless, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->w, headless->w);
    ASSERT_EQ(window->h, headless->h);
    int different = 0;
    // A tolerance of 0 asks for identical colours, not merely close ones.
    for (int y = 0; y < headless->h; ++y)
      for (int x = 0; x < headless->w; ++x) different += !PixelAt(window, x, y).Near(PixelAt(headless, x, y), 0);
    EXPECT_EQ(different, 0);
    SDL_FreeSurface(headless);
    SDL_FreeSurface(window);
  }
}

TEST(SdlFrontEndTest, AWindowDrawsAFrameOnlyWhenItDiffersFromTheOneShown) {
  EnvironmentScope video("SDL_VIDEODRIVER", "dummy");
  EnvironmentScope audio("SDL_AUDIODRIVER", "dummy");
  TempDir dir;
  Harness h;
  BuildScene(h.scene());
  SdlFrontEnd frontEnd(false, 540, 960);
  ASSERT_EQ(frontEnd.Error(), "");
  DrawListBuilder drawing;
  // Builds the draw list again each time, so a frame is recognised as unchanged by its content and
  // not by being the same list object.
  const auto render = [&] { frontEnd.Render(drawing.Build(h.scene(), frontEnd.OutputSize())); };
  for (int frame = 0; frame < 3; ++frame) render();
  EXPECT_EQ(frontEnd.FramesDrawn(), 1u);

  h.scene().Find("Red")->GetComponent<Image>()->color = {0, 1, 0, 1};
  render();
  // The second render repeats the green frame and must not be counted, which leaves two frames
  // drawn: the first scene and the changed one.
  render();
  EXPECT_EQ(frontEnd.FramesDrawn(), 2u);
  ASSERT_TRUE(frontEnd.SaveScreenshot(dir.path / "shot.png"));
  SDL_Surface* shot = IMG_Load((dir.path / "shot.png").c_str());
  ASSERT_NE(shot, nullptr);
  // The conversion makes a second surface, so both this one and the loaded one are freed at the
  // end.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  const Vec2 red = Letterbox::ForOutput(540, 960).ToPixels({300, 400});
  EXPECT_TRUE(PixelAt(argb, static_cast<int>(red.x), static_cast<int>(red.y)).Near({0, 255, 0})) << "the change shows";
  SDL_FreeSurface(argb);
  SDL_FreeSurface(shot);
}

TEST(SdlFrontEndTest, AWindowRegainingTheFocusReloadsTheEnergyStore) {
  EnvironmentScope video("SDL_VIDEODRIVER", "dummy");
  EnvironmentScope audio("SDL_AUDIODRIVER", "dummy");
  Harness h;
  EnergyManager* energy = h.scene().CreateObject("EnergyManager")->AddComponent<EnergyManager>();
  // With a maximum of 20 the manager starts full, so the 7 written to the store later can be told
  // apart from the value in memory.
  energy->maxEnergy = 20;
  h.Step();
  SdlFrontEnd frontEnd(false, 100, 100);
  ASSERT_EQ(frontEnd.Error(), "");
  frontEnd.PumpEvents(h.engine);  // whatever the window said about itself when it opened
  // Another copy of the game, say, spent energy while this one was in the background.
  h.settings.SetInt(EnergyManager::kTotalEnergyKey, 7);

  // Sends one window event through SDL's queue and lets the front end handle it. PushEvent returns
  // 1 only when the event was queued. A failed ASSERT leaves just this lambda, not the whole test.
  auto focus = [&](Uint8 change) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = change;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    EXPECT_TRUE(frontEnd.PumpEvents(h.engine));
  };
  // The store already holds 7 here, so a reload on the wrong event would show at once.
  focus(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(energy->totalEnergy(), 20) << "losing the focus does nothing";
  focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(energy->totalEnergy(), 7);
  // 7 is below the maximum of 20, so energy must be refilling again after the reload.
  EXPECT_TRUE(energy->restoring());
}

TEST(SdlFrontEndTest, AFailedScreenshotIsReported) {
  Harness h;
  SdlFrontEnd frontEnd(true, 100, 100);
  DrawListBuilder drawing;
  frontEnd.Render(drawing.Build(h.scene(), frontEnd.OutputSize()));
  // Capturing starts after the render, so the single warning expected below belongs to the save.
  LogCapture log;
  EXPECT_FALSE(frontEnd.SaveScreenshot("/nonexistent-folder/shot.png"));
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_NE(log.Warnings()[0].find("Cannot save screenshot /nonexistent-folder/shot.png"), std::string::npos);
}

}  // namespace
