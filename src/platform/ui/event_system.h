#pragma once
// EventSystem: routes the primary pointer to interface controls. A press goes to the
// topmost object under the pointer, or the nearest ancestor of it, that has a press
// handler; everything after that belongs to the pressed object: drags while the
// pointer is held and moves, the release wherever it happens, and a click when the
// release is over the same object again. Only active, enabled handler components are
// called. The engine runs Process right after sampling the input.

#include <optional>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/object.h"

class GameObject;
class Input;
class Scene;

/// What a handler is told about the pointer. The object pointers are valid during the call.
struct PointerEventData {
  Vec2 position;
  Vec2 pressPosition;
  /// Movement since the last frame.
  Vec2 delta;
  /// The object that received the press, if any.
  GameObject* pointerPress = nullptr;
  /// The topmost object under the pointer now, if any.
  GameObject* pointerCurrent = nullptr;
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class EventSystem {
 public:
  /// Sends this frame's press, drag and release (as sampled into `input`) to the
  /// controls of `scene`.
  void Process(const Input& input, Scene& scene);

  /// The object holding the current press, or nullptr.
  GameObject* PressedObject() const { return pressed_.Get(); }

 private:
  void Press(Vec2 position, Scene& scene);
  void Drag(Vec2 position, Scene& scene);
  void Release(Vec2 position, Scene& scene);

  Ref<GameObject> pressed_;
  Ref<GameObject> dragged_;
  Vec2 pressPosition_;
  Vec2 lastPosition_;
};

/// The centre of the first active interface object (one with a RectTransform) of that
/// name, or at that path ("TaskCard_0/Complete"), in hierarchy order; empty when there
/// is none.
std::optional<Vec2> CentreOfNamedObject(const Scene& scene, std::string_view nameOrPath);
