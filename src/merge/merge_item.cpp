/*
 * Carries one board item through its life: taking a catalogue entry, moving, saving, loading and
 * leaving its tile. SetItemBase is the turning point: it replaces the pictures, removes the
 * behaviours of the old entry and lets the new entry's component data add theirs through the Add
 * methods. Saving and loading share componentSaveObjs_ as a hand-over buffer, which behaviours
 * fill while SaveEvent is raised and read while LoadEvent is raised. An entry therefore has to be
 * set before a record is loaded, or no behaviour is there to receive it. References to the tile
 * and the template's parts are looked up at each use and skipped when null.
 */
#include "merge/merge_item.h"

#include <algorithm>

#include "catalogue/merge_item_consumable_base.h"
#include "catalogue/merge_item_generator_base.h"
#include "catalogue/merge_item_limited_generator_base.h"
#include "merge/merge_item_consumable.h"
#include "merge/merge_item_generator.h"
#include "merge/merge_item_limited_generator.h"
#include "merge/tile.h"
#include "platform/core/engine.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/image.h"

namespace {

// The text getters return references, so an item without an entry needs a string that outlives the
// call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

void ShowObject(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

void ItemEvent::RemoveAllOf(const void* object) {
  // The removers act on the callback list only and leave removers_ alone, so this loop can walk
  // it; the used removers are dropped afterwards.
  for (const Remover& remover : removers_)
    if (remover.object == object) remover.remove(*this);
  std::erase_if(removers_, [object](const Remover& remover) { return remover.object == object; });
}

void MergeItem::Awake() {
  Select(false);
  // A tile or an entry may have been assigned before Awake, so both are applied here. Without an
  // entry the picture is left as it is.
  if (Tile* tile = parentTile_.Get()) tile->ImmediatelyPlaceItem(this);
  if (Image* image = itemImage.Get(); image && itemBase_) image->sprite = Sprite::Glyph(itemBase_->icon);
}

void MergeItem::SetItemBase(std::shared_ptr<const MergeItemBase> newItemBase) {
  Image* left = bottomLeftImage.Get();
  Image* right = bottomRightImage.Get();
  // Both badges go off first, so a null entry or one without a badge icon does not keep the badge
  // of the entry before it.
  if (left) left->SetEnabled(false);
  if (right) right->SetEnabled(false);
  if (newItemBase && left && !newItemBase->bottomLeftIcon.empty()) {
    left->sprite = Sprite::Glyph(newItemBase->bottomLeftIcon);
    left->SetEnabled(true);
  }
  if (newItemBase && right && !newItemBase->bottomRightIcon.empty()) {
    right->sprite = Sprite::Glyph(newItemBase->bottomRightIcon);
    right->SetEnabled(true);
  }

  // The move empties newItemBase, so the badge checks have to come before it and everything below
  // has to read itemBase_.
  itemBase_ = std::move(newItemBase);
  if (Image* image = itemImage.Get()) image->sprite = Sprite::Glyph(itemBase_ ? itemBase_->icon : std::string());
  if (LevelBadge* badge = levelBadge.Get()) badge->Show(itemBase_.get());

  // This must come before the new behaviours are added: it empties addedComponents_ and
  // ItemActivatedEvent completely, and would take the new ones with it.
  RemoveBehaviours();
  if (!itemBase_) return;
  // The entry is kept alive by itemBase_ while its component data add their behaviours.
  const std::shared_ptr<const MergeItemBase> entry = itemBase_;
  for (const auto& data : entry->components)
    if (data) data->AddComponent(*this);
}

void MergeItem::RemoveBehaviours() {
  for (const Ref<Component>& ref : addedComponents_) {
    Component* behaviour = ref.Get();
    if (!behaviour) continue;
    SaveEvent.RemoveAllOf(behaviour);
    LoadEvent.RemoveAllOf(behaviour);
    itemEnabled.RemoveAllOf(behaviour);
    // Removal happens at the end of the frame; until then the old behaviour must not act.
    behaviour->SetEnabled(false);
    behaviour->StopAllRoutines();
    Destroy(behaviour);
  }
  addedComponents_.clear();
  // This is a plain Event without a record of who subscribed, so it is emptied whole. Handlers
  // added from outside go too and must be added again after an entry change.
  ItemActivatedEvent.Clear();
}

std::vector<Component*> MergeItem::GetAddedComponents() const {
  std::vector<Component*> live;
  // Behaviours replaced earlier in the same frame can still exist, so those already marked for
  // destruction are left out.
  for (const Ref<Component>& ref : addedComponents_)
    if (Component* behaviour = ref.Get(); behaviour && !behaviour->IsDestroyRequested()) live.push_back(behaviour);
  return live;
}

void MergeItem::AddGenerator(const MergeItemGeneratorBase& data) {
  AddComponent<MergeItemGenerator>()->Setup(data.GetItemProbPairs(), data.GetMaxGenerated(), data.GetCooldownTime(),
                                            data.GetReqEnergy());
}

void MergeItem::AddLimitedGenerator(const MergeItemLimitedGeneratorBase&) {
  AddComponent<MergeItemLimitedGenerator>()->Setup();
}

// The consumable keeps the address of `data`, while the generator copies its table and numbers in
// Setup.
void MergeItem::AddConsumable(const MergeItemConsumableBase& data) { AddComponent<MergeItemConsumable>()->Setup(data); }

// Compares by value, so two separate entry objects with the same name, type and level match; icons
// play no part.
bool MergeItem::CompareItemBase(const MergeItemBase* other) const {
  return other && itemBase_ && other->mergeItemName == itemBase_->mergeItemName &&
         other->mergeItemType == itemBase_->mergeItemType && other->level == itemBase_->level;
}

const std::string& MergeItem::GetItemType() const { return itemBase_ ? itemBase_->mergeItemType : EmptyText(); }
const std::string& MergeItem::GetItemName() const { return itemBase_ ? itemBase_->mergeItemName : EmptyText(); }
int MergeItem::GetItemLevel() const { return itemBase_ ? itemBase_->level : 0; }
const std::string& MergeItem::GetItemIcon() const { return itemBase_ ? itemBase_->icon : EmptyText(); }

Vec3 MergeItem::GetPosition() const { return transform().position(); }
void MergeItem::SetPosition(Vec3 position) { transform().SetPosition(position); }

void MergeItem::MoveTo(Vec3 target) {
  destination_ = target;
  // Two running moves would both write the position. Handlers waiting in MovementEndEvent are
  // kept, so they run when the new move arrives, not when the old one is cut short.
  StopRoutine(movementRoutine_);
  movementRoutine_ = StartRoutine(MovementRoutine(kMoveTime));
}

void MergeItem::MoveToTile(const Tile& tile) { MoveTo(tile.GetPosition()); }

void MergeItem::ReturnToParentTile() {
  if (Tile* tile = parentTile_.Get()) tile->PlaceItem(this);
}

// MovementEndEvent keeps its handlers here; they wait for the next movement that runs to its end.
void MergeItem::PickedUp() { StopRoutine(movementRoutine_); }

void MergeItem::Lift(float scale) {
  transform().localScale = {scale, scale, 1};
  if (GameObject* shadow = liftShadow.Get()) shadow->SetActive(true);
}

void MergeItem::Land() {
  transform().localScale = {1, 1, 1};
  if (GameObject* shadow = liftShadow.Get()) shadow->SetActive(false);
}

bool MergeItem::IsMoving() const { return engine().routines().IsRunning(movementRoutine_); }

Routine MergeItem::MovementRoutine(float time) {
  float timer = 0;
  const Vec3 start = GetPosition();
  while (timer <= time) {
    const float share = timer / time;
    // Squaring the share makes the item start slowly and speed up: at 0.075 of 0.15 seconds the
    // share is 0.5 and the item has covered a quarter of the way.
    SetPosition(start + (destination_ - start) * std::min(share * share, 1.0f));
    // Counts nominal steps, not measured time, so waits that overrun make the move last longer
    // than `time`.
    timer += kMoveStep;
    co_await WaitRealtime(kMoveStep);
  }
  // At the destination before the handlers run, so one that starts a new move starts
  // from here; handlers they add belong to the next movement.
  SetPosition(destination_);
  // The handlers run from a local copy, so emptying the member first does not lose them.
  const Event<> arrived = MovementEndEvent;
  MovementEndEvent.Clear();
  arrived.Raise();
}

void MergeItem::SetParentTile(Tile* tile) { parentTile_ = tile; }
Tile* MergeItem::GetParentTile() const { return parentTile_.Get(); }

void MergeItem::Select(bool isSelected) {
  isSelected_ = isSelected;
  ShowObject(selectedFrame, isSelected);
}

void MergeItem::ActivateItem() {
  if (ItemActivatedEvent.HasSubscribers()) ItemActivatedEvent.Raise();
}

void MergeItem::ItemEnabled() {
  if (itemEnabled.HasSubscribers()) itemEnabled.Raise();
}

void MergeItem::PlayBounce() {
  if (FeedbackPlayer* bounce = bounceFeedbackPlayer.Get()) bounce->Play();
}

void MergeItem::StartBounceLoop() {
  if (FeedbackPlayer* loop = bounceLoopFeedback.Get()) loop->gameObject().SetActive(true);
}

void MergeItem::StopBounceLoop() {
  if (FeedbackPlayer* loop = bounceLoopFeedback.Get()) loop->gameObject().SetActive(false);
}

void MergeItem::SetGeneratorVFXActive(bool active) {
  const Tile* tile = parentTile_.Get();
  // The test holds for hiding as well: without an available tile the effect stays as it was,
  // whatever `active` says.
  if (!tile || !tile->IsTileAvailable()) return;
  ShowObject(generatorParticleEffect, active);
}

void MergeItem::SetCooldownEnabled(bool enabled) {
  ShowObject(cooldownObj, enabled);
  if (Image* badge = bottomRightImage.Get()) badge->SetEnabled(!enabled);
}

void MergeItem::SetCooldownTimerFill(float fillAmount) {
  if (Image* fill = cooldownImage.Get()) fill->SetFillAmount(fillAmount);
}

void MergeItem::SetChargesText(const std::string& text) {
  if (Text* label = chargesLabel.Get()) label->text = text;
  ShowObject(chargesObj, !text.empty());
}

void MergeItem::SetCooldownText(const std::string& text) {
  if (Text* label = cooldownLabel.Get()) label->text = text;
}

void MergeItem::DestroyItem() {
  // Stops a running move as well, so it cannot arrive and raise MovementEndEvent for an item that
  // is going away.
  StopAllRoutines();
  // A tile that has since taken another item keeps it.
  if (Tile* tile = parentTile_.Get(); tile && (!tile->IsTileFilled() || tile->GetItemInTile() == this)) {
    // An unfilled tile passes the test too, so it becomes available again even when it no longer
    // holds this item.
    tile->EmptyTile();
    tile->SetTileAvailability(true);
  }
  Destroy(&gameObject());
}

MergeItemSaveObj MergeItem::GetSaveObj() {
  MergeItemSaveObj record;
  record.itemName = GetItemName();
  record.itemLevel = GetItemLevel();
  const Tile* tile = parentTile_.Get();
  // Row and column -1 mark an item without a tile, such as one in the stack.
  record.row = tile ? tile->GetRow() : -1;
  record.col = tile ? tile->GetCol() : -1;
  // Records left over from a load would otherwise be saved a second time beside the fresh ones.
  componentSaveObjs_.clear();
  SaveEvent.Raise();
  record.componentSaveObjs = std::move(componentSaveObjs_);
  // A moved-from vector has no guaranteed content; clearing it makes the buffer certainly empty,
  // so GetComponentSaveObj finds nothing after a save.
  componentSaveObjs_.clear();
  return record;
}

void MergeItem::LoadSaveObj(MergeItemSaveObj& saveObj) {
  // The caller's record gives up its component records, so loading the same record again would
  // find none and a generator would start fresh.
  componentSaveObjs_ = std::move(saveObj.componentSaveObjs);
  saveObj.componentSaveObjs.clear();
  LoadEvent.Raise();
}

void MergeItem::AddComponentToSave(std::unique_ptr<MergeItemComponentSaveObj> saveObj) {
  componentSaveObjs_.push_back(std::move(saveObj));
}
