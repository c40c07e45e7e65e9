/*
 * These tests check how a layout breaks text into lines and which size it picks for a given box.
 * Expected widths are measured with the same glyph cache that the layout uses, so they do not
 * depend on the metrics of a particular font. The small surface and its renderer exist only
 * because the cache needs a renderer; nothing is drawn.
 */
#include "platform/sdl/text_layout.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutTest()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)),
        glyphs_(std::make_unique<GlyphCache>(renderer_)) {
    Log::SetEcho(false);
  }
  ~TextLayoutTest() override {
    // The cache was built on the renderer and must go before it. Left to its unique_ptr, it would
    // be destroyed only after this body, when the renderer is already gone.
    glyphs_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  GlyphCache& glyphs() { return *glyphs_; }
  /// How wide `text` is on one line at `size`.
  float WidthOf(const std::string& text, float size, bool bold = false) {
    float width = 0;
    // Run widths are for a font size of 1, so they are summed first and scaled once: runs of 1.5
    // and 0.5 at size 40 make 80.
    for (const GlyphRun& run : glyphs().SplitRuns(text, bold)) width += glyphs().Width(run);
    return width * size;
  }
  static std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> texts;
    for (const TextLine& line : layout.lines()) {
      std::string text;
      // A line that mixes text and emoji can hold several runs; a blank line gives an empty
      // string.
      for (const GlyphRun& run : line.runs) text += run.text;
      texts.push_back(text);
    }
    return texts;
  }

 private:
  // The constructor relies on this order of declaration, since each member is made from the one
  // before it.
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<GlyphCache> glyphs_;
};

TEST_F(TextLayoutTest, TextThatFitsKeepsItsSize) {
  const TextLayout layout(glyphs(), "Merge", false, 40, WidthOf("Merge", 40) + 10, 50);
  EXPECT_EQ(LineTexts(layout), std::vector<std::string>{"Merge"});
  EXPECT_EQ(layout.lineHeight(), 40);
  EXPECT_NEAR(layout.Width(), WidthOf("Merge", 40), 0.5);
}

TEST_F(TextLayoutTest, WrapsAtSpacesBeforeShrinking) {
  // This is enough for two words but not for a third. Two lines of 40 fit the height of 100, so
  // the size need not shrink.
  const float width = WidthOf("Merge two", 40) + 5;
  const TextLayout layout(glyphs(), "Merge two items  now", false, 40, width, 100);
  EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"Merge two", "items now"}));
  EXPECT_EQ(layout.lineHeight(), 40);
  EXPECT_LE(layout.Width(), width);
}

TEST_F(TextLayoutTest, KeepsLineBreaksAndBlankLines) {
  const TextLayout layout(glyphs(), "Level 3\n\nDone", true, 30, 400, 200);
  EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"Level 3", "", "Done"}));
  // The blank line takes its full height: 3 * 30 = 90.
  EXPECT_EQ(layout.Height(), 90);
}

TEST_F(TextLayoutTest, ShrinksToTheLargestSizeThatFits) {
  struct Case {
    const char* name;
    std::string text;
    float width, height;
  };
  const Case cases[] = {
      {"a word wider than the box", "Supercalifragilistic", 200, 100},
      {"too many lines", "one two three four five six", 120, 80},
      {"emoji and text", "+10 ❤ health", 150, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextLayout layout(glyphs(), c.text, false, 60, c.width, c.height);
    EXPECT_LT(layout.lineHeight(), 60);
    EXPECT_LE(layout.Width(), c.width * 1.001);
    EXPECT_LE(layout.Height(), c.height * 1.001);
    // A little larger no longer fits.
    const float larger = layout.lineHeight() * 1.05f;
    // Starting only 5% larger must shrink again, which shows that the first result was within 5%
    // of the largest size that fits.
    const TextLayout bigger(glyphs(), c.text, false, larger, c.width, c.height);
    EXPECT_LT(bigger.lineHeight(), larger);
  }
}

TEST_F(TextLayoutTest, StopsShrinkingAtAQuarter) {
  const TextLayout layout(glyphs(), "Unbelievable", false, 80, 20, 200);
  EXPECT_EQ(layout.lineHeight(), 80 * TextLayout::kSmallestShare);
  // The word is still too wide for the box, yet it stays on one line and is not broken up.
  EXPECT_EQ(layout.lines().size(), 1u);
}

TEST_F(TextLayoutTest, NothingToLayOut) {
  // Empty text, no width and no font size each give a layout without lines.
  EXPECT_TRUE(TextLayout(glyphs(), "", false, 40, 100, 100).lines().empty());
  EXPECT_TRUE(TextLayout(glyphs(), "Merge", false, 40, 0, 100).lines().empty());
  EXPECT_TRUE(TextLayout(glyphs(), "Merge", false, 0, 100, 100).lines().empty());
}

}  // namespace
