/*
 * Plays a state graph layer by layer, with `values_` and `layers_` running parallel to the graph's
 * parameters and layers. The setters write `values_` through Find, which checks name and type;
 * LateUpdate then picks a transition for each layer, enters it and plays the clip, raising events
 * into `handlers_`. Handlers run in the middle of that work and may swap the graph, so Play
 * reports whether the frame may go on. SetGraph resets values and positions but keeps handlers and
 * the memory of logged warnings.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {
const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    case AnimatorParameterType::Float: return "float";
  }
  return "bool";
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}
}  // namespace

void Animator::SetGraph(std::shared_ptr<const AnimatorGraph> graph) {
  graph_ = std::move(graph);
  // Bumped even for a null graph, so a Play in progress also notices that its graph was taken
  // away.
  ++graphGeneration_;
  values_.clear();
  layers_.clear();
  if (!graph_) return;
  for (const AnimatorParameter& parameter : graph_->parameters) values_.push_back(parameter.defaultValue);
  for (const AnimatorLayer& layer : graph_->layers) layers_.push_back({layer.defaultState, 0, true});
}

void Animator::SetBool(std::string_view name, bool value) {
  // Bools and triggers are stored as 1 or 0 beside the floats, which lets Holds test them all the
  // same way.
  if (std::optional<int> index = Find(name, AnimatorParameterType::Bool)) values_[*index] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
  std::optional<int> index = Find(name, AnimatorParameterType::Bool);
  return index && values_[*index] != 0;
}

void Animator::SetTrigger(std::string_view name) {
  if (std::optional<int> index = Find(name, AnimatorParameterType::Trigger)) values_[*index] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  if (std::optional<int> index = Find(name, AnimatorParameterType::Trigger)) values_[*index] = 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (std::optional<int> index = Find(name, AnimatorParameterType::Float)) values_[*index] = value;
}

float Animator::GetFloat(std::string_view name) const {
  std::optional<int> index = Find(name, AnimatorParameterType::Float);
  return index ? values_[*index] : 0;
}

Event<>& Animator::On(std::string_view eventName) {
  auto found = handlers_.find(eventName);
  // Map nodes do not move, so a reference returned earlier stays valid when other names are added.
  if (found == handlers_.end()) found = handlers_.emplace(std::string(eventName), Event<>()).first;
  return found->second;
}

const AnimatorState* Animator::CurrentState(int layer) const {
  if (!graph_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
  return &graph_->layers[layer].states[layers_[layer].state];
}

float Animator::ClipTime(int layer) const {
  const AnimatorState* state = CurrentState(layer);
  if (!state) return 0;
  const double played = layers_[layer].played;
  // With a length of 2 and 5 seconds played, a looping clip is at 1 and any other clip rests at 2.
  return static_cast<float>(state->loop ? std::fmod(played, state->length) : std::min<double>(played, state->length));
}

float Animator::NormalizedTime(int layer) const {
  const AnimatorState* state = CurrentState(layer);
  return state ? static_cast<float>(layers_[layer].played / state->length) : 0;
}

void Animator::LateUpdate() {
  const double seconds = engine().time().deltaTime;
  // When no game time passes, transitions wait too, and triggers stay set for a later frame.
  if (!graph_ || seconds <= 0) return;
  // Held, so a handler that swaps the graph cannot free the one being played.
  const std::shared_ptr<const AnimatorGraph> graph = graph_;
  for (size_t i = 0; i < graph->layers.size(); ++i) {
    const AnimatorLayer& layer = graph->layers[i];
    // The transition comes before playing, so a newly entered state already plays this frame's
    // time. Layers run in order and share `values_`: a trigger used up by one layer is no longer
    // set for the next.
    if (const AnimatorTransition* transition = ChooseTransition(layer, layers_[i])) Enter(layers_[i], *transition);
    if (!Play(layer, layers_[i], seconds)) return;
  }
}

std::optional<int> Animator::Find(std::string_view name, AnimatorParameterType type) const {
  if (!graph_) {
    WarnOnce("Animator on " + gameObject().name + " has no graph; parameter " + Quoted(name) + " ignored");
    return std::nullopt;
  }
  std::optional<int> index = graph_->ParameterIndex(name);
  if (!index) {
    WarnOnce("Animator on " + gameObject().name + ": graph " + Quoted(graph_->name) + " has no parameter " +
             Quoted(name));
    return std::nullopt;
  }
  const AnimatorParameterType actual = graph_->parameters[*index].type;
  if (actual != type) {
    WarnOnce("Animator on " + gameObject().name + ": parameter " + Quoted(name) + " is a " + TypeName(actual) +
             ", not a " + TypeName(type));
    return std::nullopt;
  }
  return index;
}

const AnimatorTransition* Animator::ChooseTransition(const AnimatorLayer& layer, const LayerPlay& play) const {
  const AnimatorState& current = layer.states[play.state];
  // An any-state transition into the state already playing would restart it every frame.
  for (const AnimatorTransition& transition : layer.anyStateTransitions)
    if (transition.to != play.state && Holds(transition, current, play)) return &transition;
  for (const AnimatorTransition& transition : current.transitions)
    if (Holds(transition, current, play)) return &transition;
  return nullptr;
}

bool Animator::Holds(const AnimatorTransition& transition, const AnimatorState& from, const LayerPlay& play) const {
  // Exit time counts plays of the clip: 0.75 on a clip of length 2 is reached at 1.5 seconds.
  // `played` does not wrap, so once reached it stays reached until the state is left.
  if (transition.exitTime && play.played / from.length < *transition.exitTime) return false;
  for (const AnimatorCondition& condition : transition.conditions) {
    const bool set = values_[condition.parameter] != 0;
    if (set != condition.value) return false;
  }
  return true;
}

void Animator::Enter(LayerPlay& play, const AnimatorTransition& transition) {
  // Only triggers this transition asked for are used up; other triggers remain set.
  for (const AnimatorCondition& condition : transition.conditions)
    if (graph_->parameters[condition.parameter].type == AnimatorParameterType::Trigger)
      values_[condition.parameter] = 0;
  play = {transition.to, 0, true};
}

bool Animator::Play(const AnimatorLayer& layer, LayerPlay& play, double seconds) {
  const AnimatorState& state = layer.states[play.state];
  double speed = state.speed * (state.speedParameter ? values_[*state.speedParameter] : 1.0);
  // Written as a negated comparison so that NaN also ends up as 0. At speed 0 the clip holds its
  // position, yet a fresh state still raises its events at time 0.
  if (!(speed > 0) || !std::isfinite(speed)) speed = 0;  // clips never play backwards
  const double from = play.played;
  double to = from + seconds * speed;
  if (!state.loop) to = std::min<double>(to, state.length);
  const bool fresh = play.fresh;
  // Stored before any handler runs, so handlers read the position at the end of this step.
  // SetGraph in a handler refills `layers_`, after which `play` must not be touched.
  play.played = to;
  play.fresh = false;

  // An event at time t of the clip falls at t + k * length of the unwrapped play, for
  // every play k of a looping clip and only k = 0 otherwise.
  const int generation = graphGeneration_;
  // With length 2, an event at 0.5 and a step from 1.8 to 2.6, `k` runs from 0 to 1: 0.5 is
  // already past, and 2.5 is raised.
  const long firstPlay = state.loop ? static_cast<long>(std::floor(from / state.length)) : 0;
  const long lastPlay = state.loop ? static_cast<long>(std::floor(to / state.length)) : 0;
  for (long k = firstPlay; k <= lastPlay; ++k) {
    // Marks are taken in stored order, so the list must be sorted by time for events to come in
    // order.
    for (const AnimationEventMark& mark : state.events) {
      const double at = k * static_cast<double>(state.length) + mark.time;
      // The step covers times after `from` up to and including `to`, so an event on the border of
      // two frames is raised once. A fresh state includes `from` as well, or events at time 0
      // would be lost.
      if (at > to || at < from || (at == from && !fresh)) continue;
      Raise(mark, state);
      // Checked after each handler, because indices into `values_` and `layers_` may no longer fit
      // this graph. Returning false also skips the remaining layers.
      if (generation != graphGeneration_ || !isActiveAndEnabled()) return false;
    }
  }
  return true;
}

void Animator::Raise(const AnimationEventMark& mark, const AnimatorState& state) {
  auto found = handlers_.find(mark.name);
  // A name that was only looked up through On has an entry but no subscriber, and still counts as
  // unreceived.
  if (found == handlers_.end() || !found->second.HasSubscribers()) {
    WarnOnce("Animation event " + Quoted(mark.name) + " of state " + Quoted(state.name) + " on " + gameObject().name +
             " has no receiver");
    return;
  }
  found->second.Raise();
}

void Animator::WarnOnce(const std::string& text) const {
  // The full text is the key: one name asked for with two wrong types logs twice, while repeats of
  // either stay silent.
  if (warned_.insert(text).second) Log::Warning(text);
}
