#pragma once
// AnimatorGraph: the state graph of one kind of animated object, as content describes
// it. It declares the parameters an Animator keeps (bools, triggers, floats) and one or
// more layers that play at the same time (a body and, over it, an attack or a hit).
// Each layer is in one state at a time; a state plays a clip of a set length, once or
// looping, at a speed that a float parameter may scale, and names events at set times
// of the clip. Transitions leave a state when all their conditions hold (and, if they
// have one, once the clip has played to their exit time); a layer's any-state
// transitions are tried first, from whichever state it is in. The graph is shared,
// read-only, by every Animator of its kind; indices refer into its own lists.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class AnimatorParameterType { Bool, Trigger, Float };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  /// The starting value: 0 or 1 for bools and triggers.
  float defaultValue = 0;
};

/// A named moment of a clip: the Animator raises it when playback passes `time`.
struct AnimationEventMark {
  std::string name;
  /// Seconds into the clip, from 0 to the clip's length.
  float time = 0;
};

/// A bool parameter that must have `value`, or a trigger that must be set (and is then
/// consumed by the transition it fires).
struct AnimatorCondition {
  int parameter = 0;
  bool value = true;
};

struct AnimatorTransition {
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  /// Played share of the clip (1 = one whole play) before the transition may fire.
  std::optional<float> exitTime;
};

struct AnimatorState {
  std::string name;
  /// Seconds of one play of the clip at speed 1; above 0.
  float length = 1;
  bool loop = false;
  float speed = 1;
  /// A float parameter the speed is multiplied by, if any.
  std::optional<int> speedParameter;
  /// In order of time.
  std::vector<AnimationEventMark> events;
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  int defaultState = 0;
  std::vector<AnimatorTransition> anyStateTransitions;
};

struct AnimatorGraph {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  /// The index of a parameter or a layer by name; empty when there is none.
  std::optional<int> ParameterIndex(std::string_view parameterName) const;
  std::optional<int> LayerIndex(std::string_view layerName) const;
};

/// Every kind's graph, by kind name.
using AnimatorGraphs = std::map<std::string, std::shared_ptr<const AnimatorGraph>, std::less<>>;
