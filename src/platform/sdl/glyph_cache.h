#pragma once
// GlyphCache: strings drawn by SDL_ttf, kept as textures of one renderer. Text runs
// use DejaVu Sans (regular or bold) rendered near the size they are shown at; emoji
// runs use Noto Color Emoji, a bitmap font with one 109 px strike, rendered once and
// box-filtered down by halves for small sizes so they stay crisp. The tint is baked
// into the texture (text in its colour, emoji multiplied by it): the software
// renderer's colour modulation costs ten times a plain copy. Textures and
// measurements are kept in least-recently-used caches with byte budgets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/color.h"
#include "platform/sdl/lru_cache.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

enum class GlyphFace { Regular, Bold, Emoji };

/// A stretch of a string drawn with one face.
struct GlyphRun {
  GlyphFace face = GlyphFace::Regular;
  std::string text;
  friend bool operator==(const GlyphRun&, const GlyphRun&) = default;
};

/// A cached texture and its size in texels. Owned by the cache; valid until the
/// cache's next Texture call, which may evict it.
struct GlyphTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  explicit operator bool() const { return texture != nullptr; }
};

class GlyphCache {
 public:
  static constexpr size_t kDefaultByteBudget = 32u << 20;

  /// Opens the fonts (a warning names each one that cannot be found). `renderer`
  /// must outlive the cache.
  explicit GlyphCache(SDL_Renderer* renderer, size_t byteBudget = kDefaultByteBudget);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  bool HasTextFont() const { return regular_ != nullptr; }
  bool HasEmojiFont() const { return emoji_ != nullptr; }

  /// Splits UTF-8 text into runs: emoji (with their joiners, skin tones and
  /// presentation selectors) go to the colour font when it has them, the rest to the
  /// text face. Invalid bytes are drawn as U+FFFD.
  std::vector<GlyphRun> SplitRuns(std::string_view text, bool bold) const;
  /// The run's advance width when drawn one unit high; 0 when it cannot be drawn.
  float Width(const GlyphRun& run);
  /// The run rendered for a line height of about `pixelHeight` and tinted by the
  /// colour's red, green and blue; empty when it cannot be drawn. Draw it scaled to
  /// the exact height, keeping its aspect.
  GlyphTexture Texture(const GlyphRun& run, float pixelHeight, Color tint = Color::White());
  /// That texture scaled once to exactly `width` x `height` pixels, so that drawing it is
  /// a plain copy rather than a stretch every frame; the texture itself when it has that
  /// size already or cannot be scaled.
  GlyphTexture SizedTexture(const GlyphRun& run, float pixelHeight, Color tint, int width, int height);

  size_t TextureCount() const { return textures_.size(); }
  size_t TextureBytes() const { return textures_.bytes(); }

 private:
  struct Key {
    std::string text;
    GlyphFace face;
    int bucket;     // text: line height in pixels; emoji: halvings of the strike
    uint32_t tint;  // 0xRRGGBB
    int width = 0, height = 0;  // scaled to this many pixels; 0 as rendered
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };

  TTF_Font* Font(GlyphFace face) const;
  /// Sets a text face's point size when it is not already at it.
  void UseSize(GlyphFace face, int pointSize);
  int TextBucket(float pixelHeight) const;
  int EmojiLevel(float pixelHeight) const;
  Key KeyFor(const GlyphRun& run, float pixelHeight, Color tint) const;
  GlyphTexture Render(const Key& key);
  /// A copy of `source` at `width` x `height`, scaled the way the renderer scales at draw time.
  GlyphTexture Scale(const GlyphTexture& source, int width, int height);
  bool IsEmoji(char32_t codepoint, char32_t next) const;

  SDL_Renderer* renderer_;
  TTF_Font* regular_ = nullptr;
  TTF_Font* bold_ = nullptr;
  TTF_Font* emoji_ = nullptr;
  int regularSize_ = 0, boldSize_ = 0;  // current point sizes
  float lineHeightPerPoint_ = 0;        // of the text faces
  int emojiStrikeHeight_ = 0;
  bool ttfReady_ = false;

  LruCache<Key, float, KeyHash> widths_;  // bucket and tint unused
  LruCache<Key, GlyphTexture, KeyHash> textures_;
};
