#include "platform/sdl/glyph_cache.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {

// A glyph cache over a small software-rendered surface.
class GlyphCacheTest : public ::testing::Test {
 protected:
  GlyphCacheTest()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)) {
    Log::SetEcho(false);
  }
  ~GlyphCacheTest() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

TEST_F(GlyphCacheTest, TheFontsOfTheGameAreFound) {
  GlyphCache glyphs(renderer());
  EXPECT_TRUE(glyphs.HasTextFont());
  EXPECT_TRUE(glyphs.HasEmojiFont());
}

TEST_F(GlyphCacheTest, SplitsEmojiFromText) {
  constexpr GlyphFace R = GlyphFace::Regular, B = GlyphFace::Bold, E = GlyphFace::Emoji;
  struct Case {
    const char* text;
    bool bold;
    std::vector<GlyphRun> runs;
  };
  const Case cases[] = {
      {"Energy 25", false, {{R, "Energy 25"}}},
      {"Energy 25", true, {{B, "Energy 25"}}},
      {"💎", false, {{E, "💎"}}},
      {"+10 ❤", false, {{R, "+10 "}, {E, "❤"}}},
      {"❤️ 5", false, {{E, "❤️"}, {R, " 5"}}},                       // with its presentation selector
      {"👩‍🚀!", false, {{E, "👩‍🚀"}, {R, "!"}}},                   // joined by a zero-width joiner
      {"👍🏽👍", false, {{E, "👍🏽👍"}}},                               // a skin tone stays with its hand
      {"1️⃣ or 1", false, {{E, "1️⃣"}, {R, " or 1"}}},                 // a keycap, then a plain digit
      {"🇫🇷", false, {{E, "🇫🇷"}}},                                   // a flag from two letters
      {"a\xFF" "b", false, {{R, "a\xEF\xBF\xBD" "b"}}},               // a stray byte
      {"\xE2\x82", false, {{R, "\xEF\xBF\xBD\xEF\xBF\xBD"}}},         // a sequence cut short
      {"é ✓ €", false, {{R, "é ✓ €"}}},                               // symbols that are text
      {"", false, {}},
  };
  GlyphCache glyphs(renderer());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(glyphs.SplitRuns(c.text, c.bold), c.runs);
  }
}

TEST_F(GlyphCacheTest, WidthsAddUpAndScaleWithTheLine) {
  GlyphCache glyphs(renderer());
  const float merge = glyphs.Width({GlyphFace::Regular, "Merge"});
  const float parts = glyphs.Width({GlyphFace::Regular, "Mer"}) + glyphs.Width({GlyphFace::Regular, "ge"});
  EXPECT_GT(merge, 1);
  EXPECT_NEAR(merge, parts, merge * 0.05);
  EXPECT_GT(glyphs.Width({GlyphFace::Bold, "Merge"}), merge);
  // The colour font's glyphs are a little wider than they are tall.
  EXPECT_NEAR(glyphs.Width({GlyphFace::Emoji, "💎"}), 136.0 / 128, 0.05);
  EXPECT_EQ(glyphs.Width({GlyphFace::Regular, ""}), 0);
}

TEST_F(GlyphCacheTest, TexturesComeNearTheWantedSizeAndAreReused) {
  GlyphCache glyphs(renderer());
  const GlyphRun gem{GlyphFace::Emoji, "💎"}, word{GlyphFace::Regular, "Merge"};
  struct Case {
    GlyphRun run;
    float height;
    int low, high;  // texture height
  };
  const Case cases[] = {
      {gem, 120, 128, 128},  // the font's own strike
      {gem, 60, 64, 64},     // halved once
      {gem, 20, 32, 32},     // halved twice: never more than twice the size shown
      {gem, 4, 16, 16},      // no smaller than an eighth
      {word, 20, 19, 21},
      {word, 47, 45, 49},
      {word, 300, 290, 310},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    const GlyphTexture texture = glyphs.Texture(c.run, c.height);
    ASSERT_TRUE(texture);
    EXPECT_GE(texture.height, c.low);
    EXPECT_LE(texture.height, c.high);
    EXPECT_EQ(glyphs.Texture(c.run, c.height).texture, texture.texture) << "not reused";
  }
  const size_t count = glyphs.TextureCount();
  glyphs.Texture(word, 47.4f);  // the same size bucket
  EXPECT_EQ(glyphs.TextureCount(), count);
  glyphs.Texture(word, 47, Color{1, 0, 0, 1});  // another tint is another texture
  EXPECT_EQ(glyphs.TextureCount(), count + 1);
  EXPECT_FALSE(glyphs.Texture(word, 0.5f)) << "too small to draw";
  EXPECT_FALSE(glyphs.Texture({GlyphFace::Regular, ""}, 40));
}

TEST_F(GlyphCacheTest, OldTexturesGoWhenTheBudgetIsSpent) {
  // Room for about two full-size emoji (136 x 128 x 4 bytes each).
  GlyphCache glyphs(renderer(), 150'000);
  const char* emoji[] = {"💎", "🍄", "🌷", "🔮", "📦"};
  for (const char* e : emoji) ASSERT_TRUE(glyphs.Texture({GlyphFace::Emoji, e}, 128));
  EXPECT_LE(glyphs.TextureBytes(), 150'000u);
  EXPECT_EQ(glyphs.TextureCount(), 2u);
  // The oldest comes back on demand.
  EXPECT_TRUE(glyphs.Texture({GlyphFace::Emoji, "💎"}, 128));
}

}  // namespace
