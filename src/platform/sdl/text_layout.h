#pragma once
// TextLayout: a label's text broken into lines that fit its rectangle. Lines break at
// spaces and at '\n'; when the text does not fit at its font size, the size shrinks
// until it does, down to a quarter of it (the renderer clips whatever is still too
// big). Works in reference units; drawing scales the result uniformly, so a label
// wraps the same way at every window size.

#include <string_view>
#include <vector>

#include "platform/sdl/glyph_cache.h"

struct TextLine {
  std::vector<GlyphRun> runs;
  float width = 0;
};

class TextLayout {
 public:
  /// Smallest share of the font size that shrinking goes down to.
  static constexpr float kSmallestShare = 0.25f;

  TextLayout() = default;
  TextLayout(GlyphCache& glyphs, std::string_view text, bool bold, float fontSize, float width, float height);

  const std::vector<TextLine>& lines() const { return lines_; }
  float lineHeight() const { return lineHeight_; }
  float Height() const { return lineHeight_ * lines_.size(); }
  /// The widest line.
  float Width() const;

 private:
  std::vector<TextLine> lines_;
  float lineHeight_ = 0;
};
