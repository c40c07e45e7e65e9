/*
 * Breaks a text into lines and finds the size at which they fit a box, all in the constructor.
 * Words are measured once at unit height, so trying another size only divides the box width and
 * wraps again without asking the glyph cache. The chosen wrapping is then joined back into
 * strings, split into runs and measured at the final size.
 */
#include "platform/sdl/text_layout.h"

#include <algorithm>
#include <string>

namespace {

// Rounding in measurements must not push a text that fits exactly to a smaller size.
constexpr float kSlack = 1e-4f;
// Each step halves a range of three quarters of the font size; ten steps bring 40 to within about
// 0.03.
constexpr int kShrinkSteps = 10;

// The text is a view into the constructor's argument, and wrapped lines point at these words, so
// neither may change while wrapping goes on.
struct Word {
  std::string_view text;
  float width = 0;  // drawn one unit high
};
using Paragraph = std::vector<Word>;
using WrappedLine = std::vector<const Word*>;

// As many words on each line as fit; false when a word is wider than the box or the
// lines are taller than it.
bool Wrap(const std::vector<Paragraph>& paragraphs, float spaceWidth, float size, float boxWidth, float boxHeight,
          std::vector<WrappedLine>& lines) {
  lines.clear();
  // The limit is in unit-height widths: a box 200 wide at size 20 holds 10 units.
  const float limit = boxWidth / size * (1 + kSlack);
  bool fits = true;
  for (const Paragraph& paragraph : paragraphs) {
    // An empty paragraph still opens a line, so blank lines count towards the height.
    lines.emplace_back();
    float width = 0;
    for (const Word& word : paragraph) {
      // The first word of a line is placed even when it is too wide, since words are not split;
      // the check after it then reports the failure.
      if (!lines.back().empty() && width + spaceWidth + word.width > limit) {
        lines.emplace_back();
        width = 0;
      }
      width += (lines.back().empty() ? 0 : spaceWidth) + word.width;
      lines.back().push_back(&word);
      fits = fits && width <= limit;
    }
  }
  return fits && lines.size() * size <= boxHeight * (1 + kSlack);
}

// "a", two spaces and "b" give two parts without keepEmpty and three with it. A missing separator
// is clamped to the end of the text, which also ends the loop.
std::vector<std::string_view> Split(std::string_view text, char separator, bool keepEmpty) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(separator, start), text.size());
    if (keepEmpty || end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

float RunsWidth(GlyphCache& glyphs, const std::vector<GlyphRun>& runs) {
  float width = 0;
  for (const GlyphRun& run : runs) width += glyphs.Width(run);
  return width;
}

}  // namespace

TextLayout::TextLayout(GlyphCache& glyphs, std::string_view text, bool bold, float fontSize, float width,
                       float height) {
  // The negated comparisons also catch NaN; the layout then stays without lines and with height 0.
  if (text.empty() || !(fontSize > 0) || !(width > 0) || !(height > 0)) return;
  const float spaceWidth = glyphs.Width({bold ? GlyphFace::Bold : GlyphFace::Regular, " "});
  std::vector<Paragraph> paragraphs;
  for (std::string_view paragraph : Split(text, '\n', true)) {
    paragraphs.emplace_back();
    for (std::string_view word : Split(paragraph, ' ', false))
      paragraphs.back().push_back({word, RunsWidth(glyphs, glyphs.SplitRuns(word, bold))});
  }

  std::vector<WrappedLine> wrapped;
  float size = fontSize;
  if (!Wrap(paragraphs, spaceWidth, size, width, height, wrapped)) {
    // The largest size that fits; fitting only gets easier as the size goes down.
    float low = fontSize * kSmallestShare, high = fontSize;
    // When even the smallest size fails, the search is skipped and that size is used as it is.
    if (Wrap(paragraphs, spaceWidth, low, width, height, wrapped)) {
      for (int step = 0; step < kShrinkSteps; ++step) {
        const float middle = (low + high) / 2;
        (Wrap(paragraphs, spaceWidth, middle, width, height, wrapped) ? low : high) = middle;
      }
    }
    size = low;
    // The last size tried may have been one that failed, so the lines are wrapped again at the
    // size kept.
    Wrap(paragraphs, spaceWidth, size, width, height, wrapped);
  }

  lineHeight_ = size;
  for (const WrappedLine& words : wrapped) {
    std::string line;
    for (const Word* word : words) {
      if (!line.empty()) line += ' ';
      line.append(word->text);
    }
    TextLine& laid = lines_.emplace_back();
    // Runs are split from the joined line, spaces included, and their unit width is scaled to the
    // final size.
    laid.runs = glyphs.SplitRuns(line, bold);
    laid.width = RunsWidth(glyphs, laid.runs) * size;
  }
}

float TextLayout::Width() const {
  float widest = 0;
  for (const TextLine& line : lines_) widest = std::max(widest, line.width);
  return widest;
}
