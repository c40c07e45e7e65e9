/*
 * Turns plain positions, sizes and styles into scene objects. Panel is the base: it makes the
 * object and its RectTransform, and Picture, Label and TemplateRoot go through it, while Shadow,
 * RaisedPanel and Backdrop are made of Pictures. Bounce and PressButton add behaviour to an object
 * that already exists. The builder keeps none of the pointers it returns, so callers wire them up
 * themselves.
 */
#include "app/scenes/ui_builder.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/reference_canvas.h"
#include "widgets/custom_button.h"

GameObject* UiBuilder::Panel(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, Vec2 pivot) {
  GameObject* object = scene_.CreateObject(name, parent ? &parent->transform() : nullptr);
  // The position is local to the parent's origin, and the pivot says which point of the new
  // rectangle lies there.
  object->transform().localPosition = {position.x, position.y, 0};
  RectTransform* rect = object->AddComponent<RectTransform>();
  rect->size = size;
  rect->pivot = pivot;
  return object;
}

GameObject* UiBuilder::TemplateRoot(const std::string& name, Transform* parent, Vec2 size) {
  return Panel(name, parent ? &parent->gameObject() : nullptr, {0, 0}, size);
}

Image* UiBuilder::AddPicture(GameObject& object, Sprite sprite, Color color, bool catchesPointer) {
  Image* image = object.AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = catchesPointer;
  return image;
}

Image* UiBuilder::Picture(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, Sprite sprite,
                          Color color) {
  return AddPicture(*Panel(name, parent, position, size), std::move(sprite), color);
}

Text* UiBuilder::Label(const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                       const TextStyle& style) {
  Text* text = Panel(name, parent, position, size)->AddComponent<Text>();
  text->fontSize = style.fontSize;
  text->bold = style.bold;
  text->color = style.color;
  text->alignment = style.alignment;
  text->verticalAlignment = style.verticalAlignment;
  return text;
}

Image* UiBuilder::Shadow(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, Sprite sprite,
                         const ShadowStyle& shadow) {
  return Picture(name, parent, centre + Vec2{0, shadow.drop}, size, std::move(sprite), shadow.color);
}

Image* UiBuilder::RaisedPanel(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, Sprite sprite,
                              Color color, const ShadowStyle& shadow) {
  // The shadow has to come first, for two reasons: it must be drawn under the face, and it needs
  // its copy of the sprite before the next line moves the sprite away.
  Shadow(name + "Shadow", parent, centre, size, sprite, shadow);
  return Picture(name, parent, centre, size, std::move(sprite), color);
}

// The parent's origin must be the canvas's top-left corner, as the bands are placed in canvas
// coordinates.
void UiBuilder::Backdrop(GameObject* parent, Color top, Color bottom, int bands) {
  const float bandHeight = ReferenceCanvas::kHeight / static_cast<float>(bands);
  for (int i = 0; i < bands; ++i) {
    // Runs from 0 at the top band to 1 at the bottom one: five bands give 0, 0.25, 0.5, 0.75 and
    // 1. A single band takes the top colour, which avoids dividing by zero.
    const float t = bands > 1 ? static_cast<float>(i) / static_cast<float>(bands - 1) : 0;
    Picture("Sky", parent, {ReferenceCanvas::kCentre.x, (static_cast<float>(i) + 0.5f) * bandHeight},
            {ReferenceCanvas::kWidth, bandHeight}, Sprite::Rectangle(), Color::Lerp(top, bottom, t));
  }
}

FeedbackPlayer* UiBuilder::Bounce(GameObject& object, const BounceStyle& bounce) {
  FeedbackPlayer* player = object.AddComponent<FeedbackPlayer>();
  player->effects = {FeedbackEffect::ScalePunch(bounce.amplitude, bounce.duration)};
  return player;
}

CustomButton* UiBuilder::PressButton(GameObject& object, const BounceStyle& press) {
  // Bounce adds the player that the button then plays on pointer down, so the object needs no
  // separate Bounce call.
  FeedbackPlayer* feedback = Bounce(object, press);
  CustomButton* button = object.AddComponent<CustomButton>();
  button->onPointerDownFeedback = feedback;
  return button;
}
