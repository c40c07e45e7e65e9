#pragma once
// MergeItemComponent: behaviour data of a catalogue entry (a generator table, a chest,
// an energy amount). Each kind knows which run-time behaviour it stands for; the item
// that receives it, a MergeItemComponentHost, adds and sets up that behaviour. Going
// through the host keeps the catalogue free of the board's classes.

class MergeItemGeneratorBase;
class MergeItemLimitedGeneratorBase;
class MergeItemConsumableBase;

/// The item that receives behaviours: one operation per kind of behaviour data.
class MergeItemComponentHost {
 public:
  virtual ~MergeItemComponentHost() = default;
  /// Adds a MergeItemGenerator and sets it up from `data`'s table and numbers.
  virtual void AddGenerator(const MergeItemGeneratorBase& data) = 0;
  /// Adds a MergeItemLimitedGenerator (a chest) and sets it up.
  virtual void AddLimitedGenerator(const MergeItemLimitedGeneratorBase& data) = 0;
  /// Adds a MergeItemConsumable set up with `data`, which outlives it (catalogue data).
  virtual void AddConsumable(const MergeItemConsumableBase& data) = 0;
};

class MergeItemComponent {
 public:
  virtual ~MergeItemComponent() = default;

  /// Gives `item` the behaviour this data describes; the base gives nothing.
  virtual void AddComponent(MergeItemComponentHost& item) const {}

 protected:
  MergeItemComponent() = default;
};
