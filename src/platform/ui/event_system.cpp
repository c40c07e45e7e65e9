/*
 * Turns the sampled pointer state into calls on handler components. Process chooses among Press,
 * Drag and Release; Press stores its targets in pressed_ and dragged_, and the later steps go to
 * those rather than to whatever lies under the pointer by then. Handlers may change the scene, so
 * targets are held as Refs and components are tested again just before each call.
 */
#include "platform/ui/event_system.h"

#include <vector>

#include "platform/ui/graphic_raycaster.h"
#include "platform/core/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene.h"

namespace {

// The live handlers of kind H on `object`, gathered before any is called so that a
// handler may change the object's components.
template <class H>
std::vector<Ref<Component>> HandlersOn(const GameObject* object) {
  std::vector<Ref<Component>> found;
  if (!object || !object->activeInHierarchy() || object->IsDestroyRequested()) return found;
  // The handler interfaces are not derived from Component, so the dynamic_cast looks across the
  // object's other base classes.
  for (const auto& c : object->components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroyRequested()) found.emplace_back(c.get());
  return found;
}

GameObject* ParentOf(const GameObject& object) {
  Transform* parent = object.transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

// Starts with the object itself and gives nullptr for a null one. Inactive objects and disabled
// handlers are passed over, so an ancestor can take the event instead.
template <class H>
GameObject* NearestWithHandler(GameObject* object) {
  for (; object; object = ParentOf(*object))
    if (!HandlersOn<H>(object).empty()) return object;
  return nullptr;
}

// An earlier handler may have disabled or removed a later one, hence the second check. A null
// object has no handlers, so nothing is sent.
template <class H, class Call>
void Send(GameObject* object, Call call) {
  for (Ref<Component>& ref : HandlersOn<H>(object))
    if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c));
}

GameObject* TopmostAt(const Scene& scene, Vec2 point) {
  std::vector<RaycastHit> hits = GraphicRaycaster::Raycast(scene, point);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

}  // namespace

void EventSystem::Process(const Input& input, Scene& scene) {
  const Vec2 position = input.PointerPosition();
  if (input.PointerDown() && input.PointerUp() && input.PointerHeld()) {
    // Released and pressed again within one frame: the old press ends first.
    Release(position, scene);
    Press(position, scene);
  } else {
    // A tap that starts and ends within one frame is down and up but not held; pressing before
    // releasing still delivers its click.
    if (input.PointerDown()) Press(position, scene);
    // No drag is sent in the frame of the press: lastPosition_ is still from before it, so a
    // pointer last seen at x 10 and pressed at 200 would report a jump of 190.
    if (input.PointerHeld() && !input.PointerDown()) Drag(position, scene);
    if (input.PointerUp()) Release(position, scene);
  }
  // Updated last, because Drag and Release measure their movement from the previous frame's
  // position.
  lastPosition_ = position;
}

void EventSystem::Press(Vec2 position, Scene& scene) {
  GameObject* current = TopmostAt(scene, position);
  // An object that only clicks still takes the press, so its release can click it.
  GameObject* target = NearestWithHandler<IPointerDownHandler>(current);
  if (!target) target = NearestWithHandler<IPointerClickHandler>(current);
  // Stored before the handlers run, so PressedObject already names the target inside
  // OnPointerDown.
  pressed_ = target;
  // Searched for separately from the press target, so pressing a button inside a draggable parent
  // can press the one and drag the other.
  dragged_ = NearestWithHandler<IDragHandler>(current);
  pressPosition_ = position;

  const PointerEventData data{position, position, {}, target, current};
  Send<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Drag(Vec2 position, Scene& scene) {
  GameObject* dragged = dragged_.Get();
  if (!dragged || position == lastPosition_) return;
  const PointerEventData data{position, pressPosition_, position - lastPosition_, pressed_.Get(),
                              TopmostAt(scene, position)};
  Send<IDragHandler>(dragged, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(Vec2 position, Scene& scene) {
  GameObject* pressed = pressed_.Get();
  // Cleared before any handler runs, so PressedObject no longer reports this press during the up
  // and click calls.
  pressed_.Reset();
  dragged_.Reset();
  if (!pressed) return;
  // Taken before the up handlers, so the click is judged by what lay under the pointer at the
  // release, even if they move things.
  GameObject* current = TopmostAt(scene, position);
  const PointerEventData data{position, pressPosition_, position - lastPosition_, pressed, current};
  Send<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // The up handlers may have destroyed or hidden the object; Send checks again.
  if (NearestWithHandler<IPointerClickHandler>(current) == pressed)
    Send<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

std::optional<Vec2> CentreOfNamedObject(const Scene& scene, std::string_view nameOrPath) {
  const size_t slash = nameOrPath.find('/');
  const std::string_view head = nameOrPath.substr(0, slash);
  std::optional<Vec2> centre;
  scene.ForEachInHierarchy([&](GameObject& object) {
    // The walk is not stopped early; once a centre is found, the remaining objects are skipped
    // here.
    if (centre || object.name != head || !object.activeInHierarchy()) return;
    GameObject* candidate = &object;
    if (slash != std::string_view::npos) {
      Transform* below = object.transform().Find(nameOrPath.substr(slash + 1));
      candidate = below && below->gameObject().activeInHierarchy() ? &below->gameObject() : nullptr;
    }
    // A match without a RectTransform leaves `centre` empty, so a later object of the same name
    // can still supply it.
    if (candidate)
      if (const RectTransform* rect = candidate->GetComponent<RectTransform>()) centre = rect->Centre();
  });
  return centre;
}
