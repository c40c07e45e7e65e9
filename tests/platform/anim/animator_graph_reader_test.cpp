/*
 * Feeds JSON text to the animator graph reader and checks either the graph it builds or the exact
 * error it reports. One test reads a full graph, where names of states and parameters become
 * indices and events are sorted by time. The other runs a table of texts with one mistake each and
 * expects one message, giving the file, the path to the bad value and the reason, and no graph.
 * Both go through Read, which gathers the errors as formatted strings.
 */
#include "platform/anim/animator_graph_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The graph is null when reading failed; errors then says why.
struct ReadResult {
  std::shared_ptr<const AnimatorGraph> graph;
  std::vector<std::string> errors;
};

// The graph of kind "k", found at "/k" of animations.json.
ReadResult Read(const std::string& text) {
  std::vector<ContentError> errors;
  JsonReader reader("animations.json", errors);
  ReadResult result;
  // Text that is no JSON stops at Parse and leaves just its errors. The text is the graph itself:
  // "/k" is not looked up in it but is the prefix of the paths in messages.
  if (std::optional<JsonReader::Json> json = reader.Parse(text))
    result.graph = AnimatorGraphReader(reader).ReadGraph("k", *json, "/k");
  for (const ContentError& error : errors) result.errors.push_back(FormatContentError(error));
  return result;
}

// A graph with parameters `parameters` and one layer of `states`, plus `layerExtra`.
std::string Kind(const std::string& parameters, const std::string& states, const std::string& layerExtra = "") {
  // The pieces are pasted in as they are. An empty string gives an empty array, and layerExtra
  // lands behind the states array inside the layer, so it has to begin with a comma.
  return R"({"parameters": [)" + parameters + R"(], "layers": [{"name": "Base", "states": [)" + states + "]" +
         layerExtra + "}]}";
}

// Both constants are valid by themselves, so a case built on them fails for the one thing it adds.
constexpr const char* kRunBool = R"({"name": "Run", "type": "bool"})";
constexpr const char* kIdle = R"({"name": "Idle", "length": 1, "loop": true})";

TEST(AnimatorGraphReaderTest, ReadsStatesTransitionsAndEvents) {
  ReadResult r = Read(R"({
    "parameters": [{"name": "Closing", "type": "bool", "default": true}, {"name": "Death", "type": "trigger"},
                   {"name": "speed", "type": "float", "default": 1.5}],
    "layers": [{"name": "Base", "defaultState": "Open",
      "states": [
        {"name": "Closed", "length": 0.15, "transitions": [{"to": "Open", "conditions": [{"parameter": "Closing", "value": false}]}]},
        {"name": "Open", "length": 0.7, "loop": true, "speed": 2, "speedParameter": "speed",
         "events": [{"name": "Late", "time": 0.6}, {"name": "Early", "time": 0.1}, {"name": "Late2", "time": 0.6}],
         "transitions": [{"to": "Closed", "exitTime": 2.5}]},
        {"name": "Dead", "length": 1}],
      "anyState": [{"to": "Dead", "conditions": [{"parameter": "Death"}]}]}]})");
  // The message is built only when the check fails, so errors[0] is not touched on an empty list.
  ASSERT_TRUE(r.errors.empty()) << r.errors[0];
  ASSERT_TRUE(r.graph);
  const AnimatorGraph& graph = *r.graph;
  EXPECT_EQ(graph.name, "k");
  ASSERT_EQ(graph.parameters.size(), 3u);
  // Defaults are stored as numbers for all types, so true becomes 1.
  EXPECT_EQ(graph.parameters[0].defaultValue, 1);
  EXPECT_EQ(graph.parameters[1].type, AnimatorParameterType::Trigger);
  EXPECT_EQ(graph.parameters[2].defaultValue, 1.5f);

  const AnimatorLayer& layer = graph.layers.at(0);
  // States are referred to by their position in the layer: Closed 0, Open 1, Dead 2. Closed names
  // Open before Open is declared, so names can be resolved only once all the states are known.
  EXPECT_EQ(layer.defaultState, 1);
  const AnimatorState& open = layer.states.at(1);
  EXPECT_TRUE(open.loop);
  EXPECT_FALSE(layer.states[0].loop);
  EXPECT_EQ(open.speed, 2);
  // This 2 is the position of "speed" among the parameters, while the 2 above it is the state's
  // own speed.
  EXPECT_EQ(open.speedParameter, 2);
  std::vector<std::string> events;
  for (const AnimationEventMark& mark : open.events) events.push_back(mark.name);
  EXPECT_EQ(events, (std::vector<std::string>{"Early", "Late", "Late2"})) << "in order of time, ties as written";
  ASSERT_EQ(open.transitions.size(), 1u);
  EXPECT_EQ(open.transitions[0].to, 0);
  // An exit time above 1 is accepted because Open loops; the next test has 1.5 refused on a state
  // that does not.
  EXPECT_EQ(open.transitions[0].exitTime, 2.5f);
  ASSERT_EQ(layer.states[0].transitions.at(0).conditions.size(), 1u);
  // A bool condition can wait for false, so the written value has to be kept.
  EXPECT_FALSE(layer.states[0].transitions[0].conditions[0].value);
  ASSERT_EQ(layer.anyStateTransitions.size(), 1u);
  // Transitions from any state are kept on the layer, apart from those of its states, but point to
  // states by the same positions.
  EXPECT_EQ(layer.anyStateTransitions[0].to, 2);
}

TEST(AnimatorGraphReaderTest, EachProblemIsReportedWithItsPath) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Opens the array and leaves it open: each text that uses it must close the array and the state
  // with "]}".
  const std::string trans = R"(, "transitions": [)";
  // Of two equal names the second is blamed, hence index 1 in the path. Limits are inclusive: an
  // event at 0.6 fails in a state 0.5 long, and an exit time may reach 1 without a loop. A bool
  // condition needs a value, a trigger condition must not have one, and a float cannot be a
  // condition. The unknown-field messages list the accepted fields in order, so a new field in the
  // reader changes these texts as well.
  for (const Case& c : std::vector<Case>{
           {"3", "animations.json: /k: expected an object, found 3"},
           {"{}", "animations.json: /k/layers: missing required field"},
           {R"({"layers": []})", "animations.json: /k/layers: a graph needs at least one layer"},
           {Kind(R"({"name": "Run", "type": "int"})", kIdle),
            "animations.json: /k/parameters/0/type: unknown type \"int\"; expected bool, trigger or float"},
           {Kind(std::string(kRunBool) + ", " + kRunBool, kIdle),
            "animations.json: /k/parameters/1/name: parameter \"Run\" is declared twice"},
           {Kind(R"({"name": "Go", "type": "trigger", "default": true})", kIdle),
            "animations.json: /k/parameters/0/default: a trigger starts unset"},
           {Kind("", ""), "animations.json: /k/layers/0/states: a layer needs at least one state"},
           {Kind("", R"({"name": "Idle", "length": 0})"),
            "animations.json: /k/layers/0/states/0/length: must be greater than 0, found 0"},
           {Kind("", std::string(kIdle) + ", " + kIdle),
            "animations.json: /k/layers/0/states/1/name: state \"Idle\" is declared twice in this layer"},
           {Kind("", R"({"name": "Idle", "length": 0.5, "events": [{"name": "Hit", "time": 0.6}]})"),
            "animations.json: /k/layers/0/states/0/events/0/time: must be at most 0.5, found 0.6"},
           {Kind(kRunBool, R"({"name": "Idle", "length": 1, "speedParameter": "Run"})"),
            "animations.json: /k/layers/0/states/0/speedParameter: names no float parameter: \"Run\""},
           {Kind("", R"({"name": "Idle", "length": 1, "looping": true})"),
            "animations.json: /k/layers/0/states/0/looping: unknown field; expected one of name, length, loop, speed, "
            "speedParameter, events, transitions"},
           {Kind("", kIdle, R"(, "defaultState": "Run")"),
            "animations.json: /k/layers/0/defaultState: no state \"Run\" in this layer"},
           {Kind("", R"({"name": "Idle", "length": 1)" + trans + R"({"to": "Run", "exitTime": 1}]})"),
            "animations.json: /k/layers/0/states/0/transitions/0/to: no state \"Run\" in this layer"},
           {Kind("", R"({"name": "Idle", "length": 1)" + trans + R"({"to": "Idle"}]})"),
            "animations.json: /k/layers/0/states/0/transitions/0: a transition needs a condition or an exit time"},
           {Kind("", R"({"name": "Idle", "length": 1)" + trans + R"({"to": "Idle", "exitTime": 1.5}]})"),
            "animations.json: /k/layers/0/states/0/transitions/0/exitTime: must be at most 1, found 1.5"},
           {Kind("", R"({"name": "Idle", "length": 1)" + trans +
                         R"({"to": "Idle", "conditions": [{"parameter": "Run", "value": true}]}]})"),
            "animations.json: /k/layers/0/states/0/transitions/0/conditions/0/parameter: no parameter \"Run\" is "
            "declared"},
           {Kind(kRunBool, R"({"name": "Idle", "length": 1)" + trans +
                               R"({"to": "Idle", "conditions": [{"parameter": "Run"}]}]})"),
            "animations.json: /k/layers/0/states/0/transitions/0/conditions/0/value: missing required field"},
           {Kind(R"({"name": "Go", "type": "trigger"})", kIdle,
                 R"(, "anyState": [{"to": "Idle", "conditions": [{"parameter": "Go", "value": true}]}])"),
            "animations.json: /k/layers/0/anyState/0/conditions/0/value: a trigger condition takes no value"},
           {Kind(R"({"name": "s", "type": "float"})", kIdle,
                 R"(, "anyState": [{"to": "Idle", "conditions": [{"parameter": "s"}]}])"),
            "animations.json: /k/layers/0/anyState/0/conditions/0/parameter: float parameter \"s\" cannot be a "
            "condition"},
           {Kind(R"({"name": "Go", "type": "trigger"})", kIdle,
                 R"(, "anyState": [{"to": "Idle", "conditions": [{"parameter": "Go"}], "exitTime": 1}])"),
            "animations.json: /k/layers/0/anyState/0/exitTime: unknown field; expected one of to, conditions"},
       }) {
    ReadResult r = Read(c.text);
    // Comparing the whole list also rules out follow-up errors: one mistake must give one message.
    EXPECT_EQ(r.errors, (std::vector<std::string>{c.error})) << c.text;
    EXPECT_FALSE(r.graph) << c.text;
  }
}

}  // namespace
