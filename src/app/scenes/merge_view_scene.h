#pragma once
// The merge view of the main scene: the full-canvas object "MergeView" that everything
// of the merge screen is built under, its backdrop, and what the view itself shows around
// the board: the "MainMenuButton" back to the main menu, the energy pill (amount and
// countdown), the info panel with its
// "RecycleButton", and the warning message over the board.

#include <memory>

#include "catalogue/merge_database.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

class MergeSystem;
class MergeView;
class StatPanel;
class Text;

class MergeViewScene {
 public:
  static constexpr const char* kViewName = "MergeView";
};

/// The energy pill: a lightning coin, the amount, and the countdown under it.
struct EnergyPill {
  GameObject* root = nullptr;
  Text* amount = nullptr;
  Text* timer = nullptr;
};

/// The energy pill "Energy" centred at `centre` in `parent`, as the screens that show the
/// energy have it.
EnergyPill BuildEnergyPill(Scene& scene, GameObject* parent, Vec2 centre);

/// The view's object under `canvas`, with its backdrop; build the board and the task side
/// under it, then call BuildMergeView.
GameObject* BuildMergeViewObject(Scene& scene, GameObject* canvas);

/// The view's own widgets, drawn over what `view` holds so far, and the MergeView on it;
/// `statPanel` is the task side's panel. Call inside the scene's build.
MergeView* BuildMergeView(Scene& scene, GameObject* view, StatPanel* statPanel,
                          std::shared_ptr<const MergeDatabase> database, MergeSystem* mergeSystem);
