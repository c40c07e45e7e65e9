#pragma once
// ViewManager: the main game scene's navigation hub. On its first frame it shows the
// starting view and connects the merge mode to the merge view: the energy amount and
// countdown, the selected item's description, the character's stats, the recycle button,
// and the warnings of generators that cannot produce (no energy, a full board, a cooldown),
// each with the "CantGenerate" sound.
//
// One live hub per scene (instance()); a second one stays idle.

#include <string>

#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_input.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "tasks/main_menu_character_setup.h"
#include "tasks/merge_system.h"
#include "ui/merge_view.h"
#include "ui/view_controller.h"

class ViewManager : public Component {
 public:
  static constexpr const char* kNotEnoughEnergyText = "Not Enough Energy";
  static constexpr const char* kBoardFullText = "Board Full\nRecycle or Merge Items";
  static constexpr const char* kOnCooldownText = "On Cooldown";
  static constexpr const char* kCantGenerateSound = "CantGenerate";

  /// The live hub, or nullptr.
  static ViewManager* instance();

  // Editor wiring.
  Ref<ViewController> viewController;
  Ref<MainMenuCharacterSetup> characterSetup;
  Ref<MergeInput> mergeInput;
  Ref<MergeSystem> mergeSystem;
  Ref<MergeBoard> mergeBoard;
  /// Taken on the first frame: EnergyManager::Instance().
  Ref<EnergyManager> energyManager;
  /// Looked up through the controller on the first frame, or when first needed.
  Ref<MergeView> mergeView;

  /// Recycles the item selected on the board.
  void RecycleHandler();
  /// The merge view's stat panel shows the latest stats, bouncing what changed.
  void UpdateStatFields();
  /// The merge view shows `amount`; `duration` plays no part.
  void UpdateEnergy(int amount, float duration);
  /// The merge view's countdown shows `timer`.
  void UpdateTimer(const std::string& timer);
  /// The info panel describes `item`, or shows its hint for nullptr.
  void SelectedItemHandler(MergeItem* item);
  void EnergyUsedHandler();
  void NotEnoughEnergyHandler();
  void BoardFullHandler();
  void GeneratorCooldownHandler();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  /// The merge view, looked up through the controller while the field is empty.
  MergeView* GetMergeView();
  /// Shows `text` as the merge view's warning and plays "CantGenerate".
  void WarnCantGenerate(const std::string& text);
};
