#pragma once
// UiBuilder: makes the interface objects that scene parts are composed of: panels (a
// layout rectangle), pictures, texts, shadows, bounces and press buttons. Positions are
// where an object's pivot sits in its parent, in reference units, y down; the pivot is
// the centre unless given. Pictures and texts let the pointer through unless asked
// otherwise, so only what is meant to be pressed catches it. What things look like comes
// from the caller's style (merge_screen_style.h for the merge screen).

#include <string>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class CustomButton;
class FeedbackPlayer;

/// How a label writes.
struct TextStyle {
  /// Line height in the label's own units.
  float fontSize = 40;
  bool bold = false;
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::Centre;
  TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
};

/// A soft shadow under a raised panel.
struct ShadowStyle {
  Color color;
  /// How far below what casts it the shadow falls.
  float drop = 0;
};

/// A scale punch: grows by `amplitude` (negative: shrinks) and comes back over `duration`.
struct BounceStyle {
  float amplitude = 0;
  float duration = 0;
};

class UiBuilder {
 public:
  static constexpr Vec2 kCentre{0.5f, 0.5f};
  static constexpr Vec2 kTopLeft{0, 0};

  /// Builds into `scene`, which must outlive the builder.
  explicit UiBuilder(Scene& scene) : scene_(scene) {}

  /// An object with a layout rectangle of `size`, its `pivot` at `position` in `parent`
  /// (nullptr: a top-level object).
  GameObject* Panel(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, Vec2 pivot = kCentre);
  /// The root of a template's tree, centred where Instantiate puts it under `parent`.
  GameObject* TemplateRoot(const std::string& name, Transform* parent, Vec2 size);
  /// Shows `sprite` tinted by `color` over the rectangle `object` already has.
  Image* AddPicture(GameObject& object, Sprite sprite, Color color, bool catchesPointer = false);
  /// A panel showing `sprite`.
  Image* Picture(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, Sprite sprite,
                 Color color = Color::White());
  /// A panel with a label written as `style` says; its text is set later.
  Text* Label(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, const TextStyle& style);
  /// The shadow of a panel centred at `centre`, dropped below it; made before the panel
  /// so that it is drawn under it.
  Image* Shadow(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, Sprite sprite,
                const ShadowStyle& shadow);
  /// A picture panel with its shadow "<name>Shadow" under it; returns the panel.
  Image* RaisedPanel(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, Sprite sprite, Color color,
                     const ShadowStyle& shadow);
  /// Bands "Sky" over the whole canvas under `parent` (a full-canvas object with its pivot at
  /// the top left), from `top` at the top to `bottom` at the bottom.
  void Backdrop(GameObject* parent, Color top, Color bottom, int bands);
  /// A feedback player on `object` that punches its scale once per play.
  FeedbackPlayer* Bounce(GameObject& object, const BounceStyle& bounce);
  /// Makes `object` a press control that bounces when pressed; its picture must catch the
  /// pointer.
  CustomButton* PressButton(GameObject& object, const BounceStyle& press);

 private:
  Scene& scene_;
};
