#pragma once
// IPooledObject: a component that wants to know each time the object pool hands its
// object out (after the object is placed and activated), so it can set itself up afresh.

class IPooledObject {
 public:
  /// Called on every hand-out from the pool.
  virtual void OnObjectSpawn() = 0;

 protected:
  ~IPooledObject() = default;
};
