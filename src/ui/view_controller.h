#pragma once
// ViewController: owns the scene's views, shows one and hides the one before it, and keeps
// a history so that a view opened on top of another (the settings) can go back to it.
// Every view is initialised and hidden when the controller is created; nothing is shown
// until someone asks, usually the navigation hub on its first frame.
//
// One live controller per scene (instance()); a second one stays idle.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/state_reporter.h"
#include "ui/view.h"

class ViewController : public Component, public StateReporter {
 public:
  /// The live controller, or nullptr.
  static ViewController* instance();

  /// Editor wiring: the view shown first and every view of the scene, in order.
  ViewController(Ref<View> startingView, std::vector<Ref<View>> views);

  /// Hides the current view (remembering it when `remember` is true), then shows `view`.
  void Show(View* view, bool remember);
  /// Goes back to the last remembered view; nothing with an empty history.
  void ShowLast();
  /// Shows the starting view, when there is one.
  void ShowStartingView();

  /// Show(view, remember) for every view that is a T, in order: the last one stays shown.
  template <class T>
  void Show(bool remember) {
    for (const Ref<View>& view : _views)
      if (dynamic_cast<T*>(view.Get())) Show(view.Get(), remember);
  }
  /// Shows every view that is a T over the current one, which stays shown: each becomes
  /// current in turn, the one before remembered when `remember` is true.
  template <class T>
  void ShowPopUp(bool remember) {
    for (const Ref<View>& view : _views)
      if (dynamic_cast<T*>(view.Get())) ShowOver(view.Get(), remember);
  }

  /// The first view that is a T (or derives from it), or nullptr.
  template <class T>
  T* GetView() const {
    for (const Ref<View>& view : _views)
      if (T* found = dynamic_cast<T*>(view.Get())) return found;
    return nullptr;
  }
  /// The view shown now, or nullptr.
  View* currentView() const { return _currentView.Get(); }

  /// "view": the object name of the view shown now, or null.
  void ReportState(Json& state) const override;

  void Awake() override;
  void OnDestroy() override;

 private:
  /// Shows `view` without hiding the current one and makes it current.
  void ShowOver(View* view, bool remember);

  Ref<View> _startingView;
  std::vector<Ref<View>> _views;
  Ref<View> _currentView;
  std::vector<Ref<View>> _history;
};
