/*
 * Turns one kind's JSON object into an AnimatorGraph, checking it on the way. Parameters are read
 * first, because states and conditions resolve parameter names against the graph built so far.
 * Within a layer all states are read before any transition, since transitions refer to states by
 * index. Problems go to the shared reader_ and reading mostly carries on, so one pass can report
 * several. ReadGraph compares the error count before and after, and hands out a graph only when
 * nothing was added.
 */
#include "platform/anim/animator_graph_reader.h"

#include <algorithm>

namespace {
using Json = AnimatorGraphReader::Json;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::optional<AnimatorParameterType> ParameterType(const std::string& text) {
  if (text == "bool") return AnimatorParameterType::Bool;
  if (text == "trigger") return AnimatorParameterType::Trigger;
  if (text == "float") return AnimatorParameterType::Float;
  return std::nullopt;
}
}  // namespace

std::shared_ptr<const AnimatorGraph> AnimatorGraphReader::ReadGraph(const std::string& name, const Json& json,
                                                                    const std::string& path) {
  // The reader may already hold errors from earlier content, so only a change in the count says
  // that this graph is bad.
  const size_t errorsBefore = reader_.ErrorCount();
  if (!reader_.ExpectObject(json, path, {"parameters", "layers"})) return nullptr;
  auto graph = std::make_shared<AnimatorGraph>();
  graph->name = name;
  if (const Json* parameters = reader_.Array(json, path, "parameters", false))
    for (size_t i = 0; i < parameters->size(); ++i)
      ReadParameter((*parameters)[i], JsonReader::Child(JsonReader::Child(path, "parameters"), i), *graph);
  if (const Json* layers = reader_.Array(json, path, "layers", true)) {
    const std::string layersPath = JsonReader::Child(path, "layers");
    if (layers->empty()) reader_.Report(layersPath, "a graph needs at least one layer");
    for (size_t i = 0; i < layers->size(); ++i) ReadLayer((*layers)[i], JsonReader::Child(layersPath, i), *graph);
  }
  if (reader_.ErrorCount() != errorsBefore) return nullptr;
  return graph;
}

void AnimatorGraphReader::ReadParameter(const Json& json, const std::string& path, AnimatorGraph& graph) {
  if (!reader_.ExpectObject(json, path, {"name", "type", "default"})) return;
  std::optional<std::string> name = reader_.RequireString(json, path, "name");
  std::optional<std::string> typeName = reader_.RequireString(json, path, "type");
  // A duplicate is reported but, if its type is known, still added below; lookups keep finding the
  // first one, and the report alone makes ReadGraph fail.
  if (name && graph.ParameterIndex(*name))
    reader_.Report(JsonReader::Child(path, "name"), "parameter " + Quoted(*name) + " is declared twice");
  std::optional<AnimatorParameterType> type = typeName ? ParameterType(*typeName) : std::nullopt;
  if (typeName && !type)
    reader_.Report(JsonReader::Child(path, "type"),
                   "unknown type " + Quoted(*typeName) + "; expected bool, trigger or float");
  // A parameter of unknown type is left out, so a condition that names it draws a report of its
  // own.
  if (!name || !type) return;

  AnimatorParameter parameter{*name, *type, 0};
  switch (*type) {
    case AnimatorParameterType::Bool:
      parameter.defaultValue = reader_.OptionalBool(json, path, "default", false) ? 1 : 0;
      break;
    case AnimatorParameterType::Float:
      parameter.defaultValue = reader_.OptionalFloat(json, path, "default", 0);
      break;
    case AnimatorParameterType::Trigger:
      // Even a default of false is refused here: the mere presence of the field is the error.
      if (JsonReader::Member(json, "default"))
        reader_.Report(JsonReader::Child(path, "default"), "a trigger starts unset");
      break;
  }
  graph.parameters.push_back(std::move(parameter));
}

void AnimatorGraphReader::ReadLayer(const Json& json, const std::string& path, AnimatorGraph& graph) {
  if (!reader_.ExpectObject(json, path, {"name", "defaultState", "states", "anyState"})) return;
  AnimatorLayer layer;
  // A layer whose name cannot be read is still read to the end, so that problems in its states
  // show up in the same pass.
  if (std::optional<std::string> name = reader_.RequireString(json, path, "name")) {
    if (graph.LayerIndex(*name))
      reader_.Report(JsonReader::Child(path, "name"), "layer " + Quoted(*name) + " is declared twice");
    layer.name = *name;
  }
  const Json* states = reader_.Array(json, path, "states", true);
  if (!states) return;
  const std::string statesPath = JsonReader::Child(path, "states");
  // Index 0 is the fallback for defaultState, so a layer must have a first state before it may be
  // added to the graph.
  if (states->empty()) {
    reader_.Report(statesPath, "a layer needs at least one state");
    return;
  }
  for (size_t i = 0; i < states->size(); ++i) {
    const std::string statePath = JsonReader::Child(statesPath, i);
    AnimatorState state = ReadState((*states)[i], statePath, graph);
    const bool taken = std::any_of(layer.states.begin(), layer.states.end(),
                                   [&](const AnimatorState& other) { return other.name == state.name; });
    // A state whose name could not be read has an empty one; two such states are not reported as
    // duplicates of each other.
    if (taken && !state.name.empty())
      reader_.Report(JsonReader::Child(statePath, "name"),
                     "state " + Quoted(state.name) + " is declared twice in this layer");
    // Added even when it had errors, so that layer.states[i] remains the state read from
    // (*states)[i]. The transition pass below relies on the two lists matching.
    layer.states.push_back(std::move(state));
  }
  // Resolved only now because StateIndex searches layer.states, which has just been filled. A
  // missing field leaves index 0, the first state.
  if (JsonReader::Member(json, "defaultState"))
    layer.defaultState = StateIndex(layer, json, path, "defaultState").value_or(0);

  // Transitions name states anywhere in the layer, so they are read once all are known.
  for (size_t i = 0; i < states->size(); ++i) {
    const Json& stateJson = (*states)[i];
    const std::string statePath = JsonReader::Child(statesPath, i);
    // ReadState has already put this entry through ExpectObject, so it is passed over here.
    if (!stateJson.is_object()) continue;
    // layer.states no longer grows at this point, so the pointer to layer.states[i] that
    // ReadTransition receives stays valid while transitions are appended.
    if (const Json* transitions = reader_.Array(stateJson, statePath, "transitions", false))
      for (size_t t = 0; t < transitions->size(); ++t)
        if (auto transition =
                ReadTransition((*transitions)[t], JsonReader::Child(JsonReader::Child(statePath, "transitions"), t),
                               graph, layer, &layer.states[i]))
          layer.states[i].transitions.push_back(std::move(*transition));
  }
  // The null source state tells ReadTransition to leave out exitTime and to insist on a condition.
  if (const Json* anyState = reader_.Array(json, path, "anyState", false))
    for (size_t t = 0; t < anyState->size(); ++t)
      if (auto transition = ReadTransition((*anyState)[t], JsonReader::Child(JsonReader::Child(path, "anyState"), t),
                                           graph, layer, nullptr))
        layer.anyStateTransitions.push_back(std::move(*transition));
  graph.layers.push_back(std::move(layer));
}

// Returns a state whatever happens, with defaults in place of fields that could not be read, so
// that the caller can keep its list in step with the JSON.
AnimatorState AnimatorGraphReader::ReadState(const Json& json, const std::string& path, const AnimatorGraph& graph) {
  AnimatorState state;
  // "transitions" is listed as a known field although ReadLayer reads it later, in its second
  // pass.
  if (!reader_.ExpectObject(json, path, {"name", "length", "loop", "speed", "speedParameter", "events", "transitions"}))
    return state;
  state.name = reader_.RequireString(json, path, "name").value_or("");
  // Read before the events, since the length is the upper bound of their times: in a clip of 0.7
  // seconds an event at 0.3 is accepted and one at 0.8 is reported. If the length is bad, the
  // events are checked against 1 instead.
  state.length = reader_.RequireFloat(json, path, "length", NumberRange::Above(0)).value_or(1);
  state.loop = reader_.OptionalBool(json, path, "loop", false);
  state.speed = reader_.OptionalFloat(json, path, "speed", 1, NumberRange::AtLeast(0));
  if (JsonReader::Member(json, "speedParameter")) {
    if (std::optional<std::string> name = reader_.RequireString(json, path, "speedParameter")) {
      std::optional<int> index = graph.ParameterIndex(*name);
      if (!index || graph.parameters[*index].type != AnimatorParameterType::Float)
        reader_.Report(JsonReader::Child(path, "speedParameter"), "names no float parameter: " + Quoted(*name));
      // Also set when the parameter has the wrong type; the report above already keeps such a
      // graph from being handed out.
      state.speedParameter = index;
    }
  }
  if (const Json* events = reader_.Array(json, path, "events", false)) {
    for (size_t i = 0; i < events->size(); ++i) {
      const std::string eventPath = JsonReader::Child(JsonReader::Child(path, "events"), i);
      if (!reader_.ExpectObject((*events)[i], eventPath, {"name", "time"})) continue;
      std::optional<std::string> name = reader_.RequireString((*events)[i], eventPath, "name");
      std::optional<float> time =
          reader_.RequireFloat((*events)[i], eventPath, "time", NumberRange::Between(0, state.length));
      if (name && time) state.events.push_back({*name, *time});
    }
    // Stable, so events at the same time keep the order in which content lists them: marks at 0.3,
    // 0.1 and 0.3 become 0.1 followed by the two 0.3 marks as written.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEventMark& a, const AnimationEventMark& b) { return a.time < b.time; });
  }
  return state;
}

// `from` is the state being left, or null for an any-state transition. All states of `layer` must
// have been read, since the target is looked up there. A bad target is remembered and acted on
// only at the end, so that faults in the conditions and the exit time are reported in the same
// pass.
std::optional<AnimatorTransition> AnimatorGraphReader::ReadTransition(const Json& json, const std::string& path,
                                                                      const AnimatorGraph& graph,
                                                                      const AnimatorLayer& layer,
                                                                      const AnimatorState* from) {
  const JsonReader::Fields fields =
      from ? JsonReader::Fields{"to", "conditions", "exitTime"} : JsonReader::Fields{"to", "conditions"};
  if (!reader_.ExpectObject(json, path, fields)) return std::nullopt;
  AnimatorTransition transition;
  std::optional<int> to = reader_.RequireMember(json, path, "to") ? StateIndex(layer, json, path, "to") : std::nullopt;
  const Json* conditions = reader_.Array(json, path, "conditions", false);
  // A condition that cannot be read is left out of the list, which would make the transition
  // easier to fire; its report keeps the graph from being used.
  if (conditions)
    for (size_t i = 0; i < conditions->size(); ++i)
      if (auto condition =
              ReadCondition((*conditions)[i], JsonReader::Child(JsonReader::Child(path, "conditions"), i), graph))
        transition.conditions.push_back(*condition);
  if (from && JsonReader::Member(json, "exitTime")) {
    // A clip that does not loop stops at one play, so a later exit time would never come.
    const NumberRange range = from->loop ? NumberRange::AtLeast(0) : NumberRange::Between(0, 1);
    // For a looping clip 2.5 means halfway through the third play; for a clip that plays once, 1
    // (its end) is the latest time accepted.
    transition.exitTime = reader_.RequireFloat(json, path, "exitTime", range);
    if (!transition.exitTime) return std::nullopt;
  }
  // Looks at the JSON list and not at transition.conditions, so that a list whose entries all
  // failed does not draw this message on top of their own. Without this rule a transition would
  // have nothing to wait for.
  if ((!conditions || conditions->empty()) && !transition.exitTime) {
    reader_.Report(
        path, from ? "a transition needs a condition or an exit time" : "an any-state transition needs a condition");
    return std::nullopt;
  }
  if (!to) return std::nullopt;
  transition.to = *to;
  return transition;
}

// Resolves the parameter name to its index first, because the parameter's type decides whether
// "value" is required, refused or beside the point.
std::optional<AnimatorCondition> AnimatorGraphReader::ReadCondition(const Json& json, const std::string& path,
                                                                    const AnimatorGraph& graph) {
  if (!reader_.ExpectObject(json, path, {"parameter", "value"})) return std::nullopt;
  std::optional<std::string> name = reader_.RequireString(json, path, "parameter");
  if (!name) return std::nullopt;
  std::optional<int> index = graph.ParameterIndex(*name);
  if (!index) {
    reader_.Report(JsonReader::Child(path, "parameter"), "no parameter " + Quoted(*name) + " is declared");
    return std::nullopt;
  }
  switch (graph.parameters[*index].type) {
    case AnimatorParameterType::Bool: {
      const Json* value = reader_.RequireMember(json, path, "value");
      if (!value) return std::nullopt;
      if (!value->is_boolean()) {
        reader_.Report(JsonReader::Child(path, "value"),
                       "expected true or false, found " + JsonReader::Describe(*value));
        return std::nullopt;
      }
      return AnimatorCondition{*index, value->get<bool>()};
    }
    case AnimatorParameterType::Trigger:
      if (JsonReader::Member(json, "value")) {
        reader_.Report(JsonReader::Child(path, "value"), "a trigger condition takes no value");
        return std::nullopt;
      }
      // For a trigger, true stands for "is set", so both kinds of condition share one struct.
      return AnimatorCondition{*index, true};
    case AnimatorParameterType::Float:
      reader_.Report(JsonReader::Child(path, "parameter"),
                     "float parameter " + Quoted(*name) + " cannot be a condition");
      return std::nullopt;
  }
  // Not reached for the three enumerators, which all return above; it gives the function a result
  // on every path.
  return std::nullopt;
}

// Turns the state name stored under `key` into an index into layer.states. Only states already
// added can be found, so it must run after the layer's first pass; an unknown name is reported at
// the key's own path.
std::optional<int> AnimatorGraphReader::StateIndex(const AnimatorLayer& layer, const Json& json,
                                                   const std::string& path, std::string_view key) {
  std::optional<std::string> name = reader_.RequireString(json, path, key);
  if (!name) return std::nullopt;
  for (size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == *name) return static_cast<int>(i);
  reader_.Report(JsonReader::Child(path, key), "no state " + Quoted(*name) + " in this layer");
  return std::nullopt;
}
