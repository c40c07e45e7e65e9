#pragma once
// Animator: plays an AnimatorGraph for one object. It keeps the graph's parameters,
// which the object's components set (SetBool, SetTrigger, SetFloat), and each layer's
// state and clip time, which the renderer reads to pose the object. Once a frame, after
// every Update (so parameters set this frame count at once), each layer takes at most
// one transition and then plays on by the frame's game time, raising the events its
// clip passes in order of time; components receive them by name through On(). It runs
// on game time only, so at time scale 0 it stands still and raises nothing.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_graph.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

class Animator : public Component {
 public:
  /// Plays `graph` from its start: parameters at their defaults, each layer at the
  /// beginning of its default state. Null leaves the animator idle.
  void SetGraph(std::shared_ptr<const AnimatorGraph> graph);
  const AnimatorGraph* graph() const { return graph_.get(); }

  /// Parameters by name. A name the graph lacks, or one of another type, is logged once
  /// per animator and otherwise ignored; reading it gives false or 0.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// Sets a trigger; it stays set until a transition that asks for it fires.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  /// The handlers of the clip event `eventName` ("SwingHitEvent"). Subscribe with
  /// On(name).Add(this, &T::Method); an event raised with no handler is logged once.
  Event<>& On(std::string_view eventName);

  /// The state a layer plays; nullptr without a graph or for a layer it does not have.
  const AnimatorState* CurrentState(int layer = 0) const;
  /// Seconds into the current play of the layer's clip, within 0 and the clip's length.
  float ClipTime(int layer = 0) const;
  /// Plays of the layer's clip since its state began: 0.5 halfway through the first,
  /// 2.25 a quarter into the third; a clip that does not loop stops at 1.
  float NormalizedTime(int layer = 0) const;

  void LateUpdate() override;

 private:
  struct LayerPlay {
    int state = 0;
    /// Clip seconds played since the state began, not wrapped at loops.
    double played = 0;
    /// Nothing has played yet, so events at time 0 are still due.
    bool fresh = true;
  };

  /// The parameter's index when it exists with that type; logs otherwise.
  std::optional<int> Find(std::string_view name, AnimatorParameterType type) const;
  const AnimatorTransition* ChooseTransition(const AnimatorLayer& layer, const LayerPlay& play) const;
  bool Holds(const AnimatorTransition& transition, const AnimatorState& from, const LayerPlay& play) const;
  void Enter(LayerPlay& play, const AnimatorTransition& transition);
  /// Plays a layer on by `seconds`; false when an event handler changed the graph or
  /// stopped this animator, so the frame must end here.
  bool Play(const AnimatorLayer& layer, LayerPlay& play, double seconds);
  void Raise(const AnimationEventMark& mark, const AnimatorState& state);
  void WarnOnce(const std::string& text) const;

  std::shared_ptr<const AnimatorGraph> graph_;
  /// Bumped by SetGraph, so a frame can tell that a handler swapped the graph.
  int graphGeneration_ = 0;
  std::vector<float> values_;
  std::vector<LayerPlay> layers_;
  std::map<std::string, Event<>, std::less<>> handlers_;
  mutable std::set<std::string, std::less<>> warned_;
};
