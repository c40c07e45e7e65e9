/*
 * Keeps one current view and a stack of views to go back to. Awake claims the single live slot and
 * prepares the views; after that the Show calls move _currentView and push the view they leave
 * onto _history when asked to, and ShowLast pops from it.
 */
#include "ui/view_controller.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/single_instance.h"

namespace {
SingleInstance<ViewController> liveInstance;
}  // namespace

ViewController* ViewController::instance() { return liveInstance.Get(); }

ViewController::ViewController(Ref<View> startingView, std::vector<Ref<View>> views)
    : _startingView(std::move(startingView)), _views(std::move(views)) {}

void ViewController::Awake() {
  if (!liveInstance.Claim(this)) return;
  for (const Ref<View>& ref : _views) {
    if (View* view = ref.Get()) {
      view->Initialize();
      view->Hide();
    }
  }
}

void ViewController::OnDestroy() { liveInstance.Release(this); }

void ViewController::Show(View* view, bool remember) {
  if (View* current = _currentView.Get()) {
    if (remember) _history.emplace_back(current);
    // Hiding comes before showing, so a view shown again while it is current ends up active.
    current->Hide();
  }
  if (view) view->Show();
  _currentView = view;
}

void ViewController::ShowOver(View* view, bool remember) {
  if (View* current = _currentView.Get(); current && remember) _history.emplace_back(current);
  if (view) view->Show();
  _currentView = view;
}

void ViewController::ShowLast() {
  // A view destroyed since it was remembered is skipped rather than shown as nothing.
  while (!_history.empty()) {
    View* last = _history.back().Get();
    _history.pop_back();
    if (last) {
      // The view being left is remembered too, so repeated calls alternate: from the settings over
      // the battle, the first shows the battle and the second the settings again.
      Show(last, true);
      return;
    }
  }
}

void ViewController::ShowStartingView() {
  if (View* start = _startingView.Get()) Show(start, true);
}

void ViewController::ReportState(Json& state) const {
  if (instance() != this) return;
  const View* current = _currentView.Get();
  state["view"] = current ? Json(current->gameObject().name) : Json(nullptr);
}
