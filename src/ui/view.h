#pragma once
// View: one full-screen screen of the main game scene (the main menu, the merge view, the
// battle view, the settings and the two outcome screens). The view controller initialises every view once, when it
// is created, and afterwards shows exactly one of them at a time.

#include "platform/core/component.h"

class View : public Component {
 public:
  /// Wires the view's own controls; the controller calls it once, before hiding the view.
  virtual void Initialize() = 0;
  /// Deactivates the view's own object.
  virtual void Hide();
  /// Activates the view's own object.
  virtual void Show();
};
