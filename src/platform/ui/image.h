#pragma once
// Image: a picture drawn in its object's rectangle, tinted by its colour, and partly
// drawn when its fill amount is below 1 (bars, cooldown clocks). Pictures are glyphs
// of the colour emoji font, named glyphs that the renderer draws itself, or plain and
// rounded rectangles; there are no image files.

#include <string>
#include <utility>

#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

/// What an image shows.
struct Sprite {
  enum class Kind { Glyph, NamedGlyph, Rectangle, RoundedRectangle };
  Kind kind = Kind::Rectangle;
  /// The text drawn for a glyph (an emoji such as "💎"; empty draws nothing), or the
  /// name of a named glyph.
  std::string glyph;
  /// For a rounded rectangle, in the image's own units.
  float cornerRadius = 0;

  static Sprite Glyph(std::string text) { return {Kind::Glyph, std::move(text), 0}; }
  static Sprite Named(std::string name) { return {Kind::NamedGlyph, std::move(name), 0}; }
  static Sprite Rectangle() { return {}; }
  static Sprite RoundedRectangle(float radius) { return {Kind::RoundedRectangle, {}, radius}; }

  friend bool operator==(const Sprite&, const Sprite&) = default;
};

/// How a fill amount below 1 cuts the picture. Radial fills sweep from the top.
enum class FillMethod { LeftToRight, RightToLeft, BottomToTop, TopToBottom, Radial360 };

/// The part of `full` a linear fill of `amount` leaves visible; all of it for a radial
/// fill, which sweeps by `amount * 360` degrees instead.
Rect FilledPart(const Rect& full, FillMethod method, float amount);

class Image : public Graphic {
 public:
  Sprite sprite;
  FillMethod fillMethod = FillMethod::LeftToRight;
  /// Radial fills only.
  bool fillClockwise = true;

  /// 0 draws nothing, 1 the whole picture; set values are kept within 0 and 1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  /// The part of `full` the fill leaves visible (FilledPart).
  Rect FilledRect(const Rect& full) const { return FilledPart(full, fillMethod, fillAmount_); }

 private:
  float fillAmount_ = 1;
};
