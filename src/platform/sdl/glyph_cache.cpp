/*
 * Splits strings into runs of one font face, measures them, and renders them to textures that are
 * reused until a byte budget pushes them out. SplitRuns picks the face code point by code point;
 * Width and Texture then take a run, look up a key built from it and do the font work on a miss.
 * SizedTexture goes through Texture first and keeps a second, exactly scaled copy under the same
 * key plus a size. The text fonts are shared state whose point size changes, so measuring and
 * rendering each set the size they need through UseSize first.
 */
#include "platform/sdl/glyph_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/core/log.h"

namespace {

// Text faces are measured at this size; widths scale with the line height.
constexpr int kMeasurePoints = 48;
// Noto Color Emoji has a single bitmap strike of this size.
constexpr int kEmojiStrikePoints = 109;
// Emoji smaller than the strike are drawn from copies halved this many times at most.
constexpr int kEmojiLevels = 3;
// Measurements are small; this holds tens of thousands.
constexpr size_t kWidthBudget = 4u << 20;

constexpr char32_t kZeroWidthJoiner = 0x200D, kTextPresentation = 0xFE0E, kEmojiPresentation = 0xFE0F,
                   kKeycap = 0x20E3, kReplacement = 0xFFFD;

// The standard Debian place first, then whatever fontconfig knows. fc-match always
// answers with some font, so the family of the file is checked when it is opened.
std::string FindFont(const char* debianPath, const char* pattern) {
  // With an error code the check does not throw; a path that cannot be examined counts as absent
  // and fontconfig is asked.
  std::error_code error;
  if (std::filesystem::exists(debianPath, error)) return debianPath;
  // The pattern sits between single quotes in a shell command, so it must not contain one itself.
  // If fc-match is not installed, the output is empty and so is the returned path.
  std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
  std::string path;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    // Read in pieces until nothing is left, so a path longer than the buffer arrives whole. The
    // format string asks for no newline, so none has to be trimmed.
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) path.append(buffer, n);
    pclose(pipe);
  }
  return path;
}

TTF_Font* OpenFont(const char* debianPath, const char* family, int points) {
  const std::string path = FindFont(debianPath, family);
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), points);
  const char* found = font ? TTF_FontFaceFamilyName(font) : nullptr;
  // The font's family only has to be the beginning of `family`, which may carry a style: "DejaVu
  // Sans:style=Bold" accepts a file whose family is "DejaVu Sans". A substitute from another
  // family is closed and counts as not found.
  if (font && (!found || std::string_view(family).find(found) != 0)) {
    TTF_CloseFont(font);
    font = nullptr;
  }
  if (!font) Log::Warning(std::string("Font not found: ") + family + " (" + debianPath + ")");
  return font;
}

// Decodes the code point at `at` and moves past it; a malformed sequence reads as
// U+FFFD and moves one byte.
char32_t DecodeUtf8(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // The high bits of the lead byte give the length: 0xE2 >> 4 is 0xE, so three bytes. A stray
  // continuation byte (0x80 to 0xBF) matches no case and gets 0.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    ++at;
    return kReplacement;
  }
  // The mask keeps the payload bits of the lead. For E2 82 AC it is 0x7F >> 3 = 0x0F, leaving 2;
  // the loop then makes 0x82 and finally 0x20AC.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return kReplacement;
    }
    cp = (cp << 6) | (byte(at + i) & 0x3F);
  }
  // Smallest code point that needs each length, indexed by length. It rejects overlong forms: C0
  // AF decodes to 0x2F, which is below 0x80.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++at;
    return kReplacement;
  }
  at += length;
  return cp;
}

// Blocks where a code point that the colour font has is meant as a picture.
bool InEmojiBlocks(char32_t cp) {
  return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2190 && cp <= 0x21FF) || (cp >= 0x2300 && cp <= 0x23FF) ||
         (cp >= 0x2460 && cp <= 0x24FF) || (cp >= 0x25A0 && cp <= 0x27BF) || (cp >= 0x2900 && cp <= 0x297F) ||
         (cp >= 0x2B00 && cp <= 0x2BFF) || cp == 0x203C || cp == 0x2049 || cp == 0x3030 || cp == 0x303D ||
         cp == 0x3297 || cp == 0x3299;
}

// Code points that shape the emoji before them (or after a joiner, the next one).
bool ExtendsEmoji(char32_t cp) {
  return cp == kZeroWidthJoiner || cp == kEmojiPresentation || cp == kKeycap || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
         (cp >= 0xE0020 && cp <= 0xE007F);
}

// Averages 2 x 2 blocks with premultiplied alpha, so transparent edges do not darken.
SDL_Surface* HalveSurface(SDL_Surface* source) {
  // An odd last row or column is dropped: a width of 5 gives 2 and column 4 is not read. A side of
  // 1 stays 1, and the clamps below then read the same pixel twice.
  const int w = std::max(1, source->w / 2), h = std::max(1, source->h / 2);
  SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!half) return nullptr;
  const auto at = [](SDL_Surface* s, int x, int y) -> Uint32& {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned a = 0, r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const Uint32 p = at(source, std::min(2 * x + dx, source->w - 1), std::min(2 * y + dy, source->h - 1));
          const unsigned pa = p >> 24;
          a += pa;
          r += ((p >> 16) & 0xFF) * pa;
          g += ((p >> 8) & 0xFF) * pa;
          b += (p & 0xFF) * pa;
        }
      }
      // Dividing by the alpha sum undoes the weighting. One opaque red pixel among three clear
      // ones gives alpha (255 + 2) / 4 = 64 and still full red, 255. Four clear pixels would
      // divide by zero, hence the separate case.
      at(half, x, y) = a == 0 ? 0
                              : (((a + 2) / 4) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
    }
  }
  return half;
}

uint32_t PackRgb(Color c) {
  // Clamped before rounding, so a channel cannot spill into its neighbour; 0.5 becomes 128. The
  // colour's alpha is left out, so tints differing only in alpha share a texture.
  const auto channel = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Multiplies every pixel's colour by `rgb`, leaving alpha alone.
void Tint(SDL_Surface* surface, uint32_t rgb) {
  if (rgb == 0xFFFFFF) return;
  const uint32_t tr = rgb >> 16, tg = (rgb >> 8) & 0xFF, tb = rgb & 0xFF;
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const Uint32 p = row[x];
      // Dividing by 255 makes a full channel neutral: 200 tinted by 128 becomes 100, and by 255
      // stays 200.
      row[x] = (p & 0xFF000000) | ((((p >> 16) & 0xFF) * tr / 255) << 16) | ((((p >> 8) & 0xFF) * tg / 255) << 8) |
               ((p & 0xFF) * tb / 255);
    }
  }
}

// Release function of the texture cache. Failed renders are cached as empty glyphs, so there may
// be no texture to destroy.
void DestroyTexture(GlyphTexture& glyph) {
  if (glyph) SDL_DestroyTexture(glyph.texture);
}

}  // namespace

size_t GlyphCache::KeyHash::operator()(const Key& key) const {
  // A collision only costs time, since the map still compares whole keys. The largest shifts below
  // need a 64-bit size_t.
  size_t h = std::hash<std::string>()(key.text);
  h ^= (static_cast<size_t>(key.face) * 0x9E3779B97F4A7C15ull) + (static_cast<size_t>(key.bucket) << 7) +
       (static_cast<size_t>(key.tint) << 20) + (static_cast<size_t>(key.width) << 44) +
       (static_cast<size_t>(key.height) << 54);
  return h;
}

GlyphCache::GlyphCache(SDL_Renderer* renderer, size_t byteBudget)
    : renderer_(renderer), widths_(kWidthBudget, [](float&) {}), textures_(byteBudget, DestroyTexture) {
  // On failure the fonts stay null, so widths come out as 0 and textures empty instead of the
  // constructor failing.
  if (TTF_Init() != 0) {
    Log::Warning(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
    return;
  }
  ttfReady_ = true;
  regular_ = OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans", kMeasurePoints);
  bold_ = OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans:style=Bold",
                   kMeasurePoints);
  emoji_ = OpenFont("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "Noto Color Emoji", kEmojiStrikePoints);
  // From here both faces may share one font; the destructor and UseSize compare the pointers so
  // that it is closed once and its size tracked once.
  if (!bold_) bold_ = regular_;
  regularSize_ = boldSize_ = kMeasurePoints;
  if (regular_) lineHeightPerPoint_ = static_cast<float>(TTF_FontHeight(regular_)) / kMeasurePoints;
  if (emoji_) emojiStrikeHeight_ = TTF_FontHeight(emoji_);
}

GlyphCache::~GlyphCache() {
  // Textures go while the renderer still exists, and the fonts are closed before TTF_Quit. The
  // cache's own destructor later finds nothing left to release.
  textures_.Clear();
  if (bold_ && bold_ != regular_) TTF_CloseFont(bold_);
  if (regular_) TTF_CloseFont(regular_);
  if (emoji_) TTF_CloseFont(emoji_);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* GlyphCache::Font(GlyphFace face) const {
  switch (face) {
    case GlyphFace::Regular: return regular_;
    case GlyphFace::Bold: return bold_;
    case GlyphFace::Emoji: return emoji_;
  }
  return nullptr;
}

void GlyphCache::UseSize(GlyphFace face, int pointSize) {
  // Bold may be the regular font when its own file is missing; one size field each.
  TTF_Font* font = Font(face);
  // For text faces only: the emoji font would be recorded under boldSize_. Both callers keep it
  // out.
  int& current = font == regular_ ? regularSize_ : boldSize_;
  if (current == pointSize) return;
  TTF_SetFontSize(font, pointSize);
  current = pointSize;
}

bool GlyphCache::IsEmoji(char32_t codepoint, char32_t next) const {
  if (!emoji_ || next == kTextPresentation) return false;
  // Digits lie outside the blocks, so "1" stays text unless a keycap or emoji selector follows.
  // The text selector, checked above, wins even for a code point inside the blocks.
  const bool wanted = InEmojiBlocks(codepoint) || next == kEmojiPresentation || next == kKeycap;
  return wanted && TTF_GlyphIsProvided32(emoji_, codepoint);
}

std::vector<GlyphRun> GlyphCache::SplitRuns(std::string_view text, bool bold) const {
  const GlyphFace textFace = bold ? GlyphFace::Bold : GlyphFace::Regular;
  std::vector<GlyphRun> runs;
  bool afterJoiner = false;
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = at;
    const char32_t cp = DecodeUtf8(text, at);
    size_t peek = at;
    const char32_t next = peek < text.size() ? DecodeUtf8(text, peek) : 0;
    const bool inEmojiRun = !runs.empty() && runs.back().face == GlyphFace::Emoji;
    // Extenders count only when the current run is already emoji, so a stray joiner in plain text
    // stays text. "Hi", a thumbs-up with a skin tone and "!" give three runs.
    const GlyphFace face =
        (inEmojiRun && (afterJoiner || ExtendsEmoji(cp))) || IsEmoji(cp, next) ? GlyphFace::Emoji : textFace;
    // Recomputed at each step, so a joiner pulls in just the one code point after it, even one
    // that IsEmoji would refuse.
    afterJoiner = face == GlyphFace::Emoji && cp == kZeroWidthJoiner;
    // Malformed bytes read as U+FFFD and are written as it, so the font sees valid UTF-8.
    const std::string_view bytes = cp == kReplacement ? "\xEF\xBF\xBD" : text.substr(start, at - start);
    if (runs.empty() || runs.back().face != face) runs.push_back({face, {}});
    runs.back().text.append(bytes);
  }
  return runs;
}

float GlyphCache::Width(const GlyphRun& run) {
  TTF_Font* font = Font(run.face);
  if (!font || run.text.empty()) return 0;
  // Widths are relative to the line height, so size and tint stay 0 and one measurement serves all
  // sizes. A run 140 wide in a font 56 high is stored as 2.5 and takes 50 pixels at height 20.
  Key key{run.text, run.face, 0, 0};
  if (const float* width = widths_.Find(key)) return *width;
  // Render may have left the font at another size.
  if (run.face != GlyphFace::Emoji) UseSize(run.face, kMeasurePoints);
  int w = 0, h = 0;
  float width = 0;
  if (TTF_SizeUTF8(font, run.text.c_str(), &w, &h) == 0 && TTF_FontHeight(font) > 0)
    width = static_cast<float>(w) / TTF_FontHeight(font);
  // Taken from the run, because the key is moved away in the call below. A failed measurement is
  // stored too, as 0.
  const size_t bytes = run.text.size() + sizeof(Key) + 64;
  return widths_.Insert(std::move(key), width, bytes);
}

int GlyphCache::TextBucket(float pixelHeight) const {
  // Every pixel size while small, then twelve steps per doubling: a texture is never
  // scaled by more than 3 % to its exact size.
  if (pixelHeight <= 32) return std::max(1, static_cast<int>(std::lround(pixelHeight)));
  // For 100 pixels, 12 * log2(100 / 32) is 19.7, rounded to 20, and 32 * 2^(20/12) gives a bucket
  // of 102.
  const double steps = std::round(12 * std::log2(pixelHeight / 32.0));
  return static_cast<int>(std::lround(32 * std::exp2(steps / 12)));
}

// Halves only while the result is still at least as tall as asked. With a strike 128 high, a
// request for 30 passes 64 and 32 and stops before 16: level 2. Anything above half the strike
// uses level 0.
int GlyphCache::EmojiLevel(float pixelHeight) const {
  int level = 0;
  while (level < kEmojiLevels && (emojiStrikeHeight_ >> (level + 1)) >= pixelHeight) ++level;
  return level;
}

GlyphCache::Key GlyphCache::KeyFor(const GlyphRun& run, float pixelHeight, Color tint) const {
  const bool emoji = run.face == GlyphFace::Emoji;
  // Width and height keep their default 0, which marks the texture as rendered; SizedTexture fills
  // them in for its copies.
  return {run.text, run.face, emoji ? EmojiLevel(pixelHeight) : TextBucket(pixelHeight), PackRgb(tint)};
}

GlyphTexture GlyphCache::Texture(const GlyphRun& run, float pixelHeight, Color tint) {
  // Written as a negated comparison so that NaN is refused as well.
  if (!Font(run.face) || run.text.empty() || !(pixelHeight >= 1)) return {};
  Key key = KeyFor(run, pixelHeight, tint);
  if (const GlyphTexture* glyph = textures_.Find(key)) return *glyph;
  // An empty result is cached like any other, so a run that fails to render is not tried again on
  // each call while its entry lasts.
  const GlyphTexture glyph = Render(key);
  const size_t bytes = static_cast<size_t>(glyph.width) * glyph.height * 4 + key.text.size() + sizeof(Key) + 64;
  return textures_.Insert(std::move(key), glyph, bytes);
}

GlyphTexture GlyphCache::SizedTexture(const GlyphRun& run, float pixelHeight, Color tint, int width, int height) {
  const GlyphTexture source = Texture(run, pixelHeight, tint);
  if (!source || width <= 0 || height <= 0 || (source.width == width && source.height == height)) return source;
  Key key = KeyFor(run, pixelHeight, tint);
  key.width = width;
  key.height = height;
  if (const GlyphTexture* glyph = textures_.Find(key)) return *glyph;
  // Scaling must come before Insert, which may evict and destroy `source`. When it fails, nothing
  // is stored and the next call tries again.
  const GlyphTexture sized = Scale(source, width, height);
  if (!sized) return source;
  const size_t bytes = static_cast<size_t>(width) * height * 4 + key.text.size() + sizeof(Key) + 64;
  return textures_.Insert(std::move(key), sized, bytes);
}

GlyphTexture GlyphCache::Scale(const GlyphTexture& source, int width, int height) {
  if (!SDL_RenderTargetSupported(renderer_)) return {};
  SDL_Texture* sized = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!sized) return {};
  // Changing the target drops the clip, which the caller may be drawing under.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  Uint8 alpha = 255;
  // The caller may have set a fade on the source; it is lifted for the copy, or it would be baked
  // in, and put back afterwards.
  SDL_GetTextureAlphaMod(source.texture, &alpha);
  SDL_SetRenderTarget(renderer_, sized);
  // Without blending the source's pixels replace the new texture's undefined contents, alpha
  // included.
  SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(source.texture, 255);
  const bool ok = SDL_RenderCopy(renderer_, source.texture, nullptr, nullptr) == 0;
  SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(source.texture, alpha);
  SDL_SetRenderTarget(renderer_, previous);
  // After the target is restored, because the clip applies to the current target.
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  if (!ok) {
    SDL_DestroyTexture(sized);
    return {};
  }
  SDL_SetTextureBlendMode(sized, SDL_BLENDMODE_BLEND);
  return {sized, width, height};
}

GlyphTexture GlyphCache::Render(const Key& key) {
  TTF_Font* font = Font(key.face);
  SDL_Surface* surface = nullptr;
  if (key.face == GlyphFace::Emoji) {
    surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), SDL_Color{255, 255, 255, 255});
    // Each step frees the surface it read. If a halving fails, the surface becomes null, the loop
    // ends and the glyph comes out empty.
    for (int level = 0; surface && level < key.bucket; ++level) {
      SDL_Surface* half = HalveSurface(surface);
      SDL_FreeSurface(surface);
      surface = half;
    }
    if (surface) Tint(surface, key.tint);
  } else {
    // Turns line height into points: if the font is 56 pixels high at 48 points, bucket 28 gives
    // 24 points.
    UseSize(key.face, std::max(1, static_cast<int>(std::lround(key.bucket / lineHeightPerPoint_))));
    // The casts keep the low byte, so 0x336699 splits into 0x33, 0x66 and 0x99.
    const SDL_Color colour{static_cast<Uint8>(key.tint >> 16), static_cast<Uint8>(key.tint >> 8),
                           static_cast<Uint8>(key.tint), 255};
    surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), colour);
  }
  if (!surface) return {};
  // The texture gets its own copy of the pixels, and the size is read here, before the surface is
  // freed.
  GlyphTexture glyph{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!glyph) return {};
  SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
  // Buckets and halvings seldom match the exact height, so the texture is usually drawn slightly
  // scaled.
  SDL_SetTextureScaleMode(glyph.texture, SDL_ScaleModeLinear);
  return glyph;
}
