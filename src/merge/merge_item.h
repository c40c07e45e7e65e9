#pragma once
// MergeItem: one item on the board or, hidden, in the item stack. The board creates it
// from its item template and gives it a catalogue entry with SetItemBase, which shows the
// entry's pictures and adds the behaviours the entry's component data ask for (generator,
// chest, consumable). The item knows its tile but not the board; the board, the input and
// the behaviours call it.
//
// Behaviours subscribe to SaveEvent, LoadEvent and itemEnabled with
// `list.Add(this, &Behaviour::Handler)`, and to ItemActivatedEvent the same way; when the
// item gets a new entry it takes every callback of its old behaviours out of those lists,
// so none of them runs again, and destroys the behaviours.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/merge_item_base.h"
#include "catalogue/merge_item_component.h"
#include "merge/merge_item_save_obj.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/text.h"
#include "widgets/level_badge.h"

class FeedbackPlayer;
class Image;
class Tile;

/// A parameterless callback list that remembers which object added each handler, so all
/// handlers of one object can be taken out at once.
class ItemEvent : public Event<> {
 public:
  template <class T, class R, class... Params>
  void Add(T* object, R (T::*method)(Params...)) {
    Event<>::Add(object, method);
    removers_.push_back({object, [object, method](Event<>& list) { list.Remove(object, method); }});
  }

  /// Takes out every subscription that `object` made with Add.
  void RemoveAllOf(const void* object);

 private:
  struct Remover {
    const void* object;
    std::function<void(Event<>&)> remove;
  };
  std::vector<Remover> removers_;
};

class MergeItem : public Component, public MergeItemComponentHost {
 public:
  static constexpr float kMoveTime = 0.15f;
  static constexpr float kMoveStep = 0.015f;

  /// Raised once when a movement ends, then emptied.
  Event<> MovementEndEvent;
  /// Raised by GetSaveObj; each behaviour appends its record with AddComponentToSave.
  ItemEvent SaveEvent;
  /// Raised by LoadSaveObj; each behaviour reads its record with GetComponentSaveObj.
  ItemEvent LoadEvent;
  /// Raised when a hidden stack item has been placed on the board.
  ItemEvent itemEnabled;
  /// Raised when the player activates the item (a second tap on it).
  Event<> ItemActivatedEvent;

  // Editor wiring: the item template sets these.
  Ref<Image> itemImage;
  Ref<Image> bottomRightImage;
  Ref<Image> bottomLeftImage;
  /// Cooldown progress as its fill amount, 0 to 1.
  Ref<Image> cooldownImage;
  /// Optional; shown while the item is selected.
  Ref<GameObject> selectedFrame;
  /// Shown while a generator cools down.
  Ref<GameObject> cooldownObj;
  /// Optional; played on demand.
  Ref<FeedbackPlayer> bounceFeedbackPlayer;
  /// A looping bounce that runs while its object is shown.
  Ref<FeedbackPlayer> bounceLoopFeedback;
  /// Optional; the effect's object, shown on generators that stand on a usable tile.
  Ref<GameObject> generatorParticleEffect;
  /// Optional; tells the entry's level on the picture.
  Ref<LevelBadge> levelBadge;
  /// Optional; the shadow under a lifted item.
  Ref<GameObject> liftShadow;
  /// Optional; a generator's productions left, on chargesObj, shown while it has a text.
  Ref<Text> chargesLabel;
  Ref<GameObject> chargesObj;
  /// Optional; under cooldownObj, when the cooldown is over.
  Ref<Text> cooldownLabel;

  /// Gives the item `newItemBase`: its badges and picture, and fresh behaviours in the
  /// order of its component data, replacing the old entry's behaviours.
  void SetItemBase(std::shared_ptr<const MergeItemBase> newItemBase);

  /// Adds a behaviour of kind T to the item's object and records it as one of the
  /// current entry's behaviours.
  template <class T>
  T* AddComponent() {
    T* behaviour = gameObject().AddComponent<T>();
    addedComponents_.emplace_back(behaviour);
    return behaviour;
  }

  /// Same chain name, category and level as the item's entry (false for null).
  bool CompareItemBase(const MergeItemBase* other) const;
  const std::string& GetItemType() const;
  const std::string& GetItemName() const;
  int GetItemLevel() const;
  const std::string& GetItemIcon() const;
  const std::shared_ptr<const MergeItemBase>& GetItemBase() const { return itemBase_; }

  /// World position of the item's object.
  Vec3 GetPosition() const;
  void SetPosition(Vec3 position);
  /// Eases the item to `target` over kMoveTime seconds of real time, replacing a running
  /// move; MovementEndEvent is raised when it arrives.
  void MoveTo(Vec3 target);
  void MoveToTile(const Tile& tile);
  /// Back onto its tile, animated.
  void ReturnToParentTile();
  /// Stops a running move (without raising MovementEndEvent).
  void PickedUp();
  /// Drawn `scale` times larger with its shadow under it, as while the player holds it.
  void Lift(float scale);
  /// Back to its size on the board, without the shadow.
  void Land();
  /// Where a move is heading, or was last heading.
  Vec3 GetDestination() const { return destination_; }
  bool IsMoving() const;

  void SetParentTile(Tile* tile);
  /// The item's tile, or null for stack items.
  Tile* GetParentTile() const;

  /// Sets the selection flag and shows or hides the selection frame.
  void Select(bool isSelected);
  bool IsSelected() const { return isSelected_; }
  /// Raises ItemActivatedEvent if anyone listens.
  void ActivateItem();
  /// Raises itemEnabled if anyone listens.
  void ItemEnabled();
  void PlayBounce();
  void StartBounceLoop();
  void StopBounceLoop();
  /// Shows or hides the generator effect, but only on an item whose tile is available.
  void SetGeneratorVFXActive(bool active);
  /// Shows the cooldown display and hides the bottom-right badge, or the reverse.
  void SetCooldownEnabled(bool enabled);
  void SetCooldownTimerFill(float fillAmount);
  /// Shows `text` as the productions left; empty hides it.
  void SetChargesText(const std::string& text);
  void SetCooldownText(const std::string& text);

  /// Stops the item's routines, frees its tile and destroys its object.
  void DestroyItem();

  /// The item's record, with one component record from each behaviour.
  MergeItemSaveObj GetSaveObj();
  /// Hands a saved record to the behaviours: the item takes over the record's component
  /// records, then raises LoadEvent.
  void LoadSaveObj(MergeItemSaveObj& saveObj);
  void AddComponentToSave(std::unique_ptr<MergeItemComponentSaveObj> saveObj);
  /// The first component record of kind T, or null; owned by the item.
  template <class T>
  T* GetComponentSaveObj() const {
    for (const auto& record : componentSaveObjs_)
      if (auto* found = dynamic_cast<T*>(record.get())) return found;
    return nullptr;
  }

  /// The behaviours added for the current entry that still exist.
  std::vector<Component*> GetAddedComponents() const;

  // MergeItemComponentHost: how the catalogue's component data add their behaviours.
  void AddGenerator(const MergeItemGeneratorBase& data) override;
  void AddLimitedGenerator(const MergeItemLimitedGeneratorBase& data) override;
  void AddConsumable(const MergeItemConsumableBase& data) override;

  void Awake() override;

 private:
  Routine MovementRoutine(float time);
  void RemoveBehaviours();

  std::shared_ptr<const MergeItemBase> itemBase_;
  Ref<Tile> parentTile_;
  std::vector<Ref<Component>> addedComponents_;
  Vec3 destination_;
  RoutineHandle movementRoutine_;
  bool isSelected_ = false;
  std::vector<std::unique_ptr<MergeItemComponentSaveObj>> componentSaveObjs_;
};
