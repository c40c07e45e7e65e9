#pragma once
// AnimatorGraphReader: reads and checks the animator graph of one kind from its JSON object,
//
//   {"parameters": [{"name": "Run", "type": "bool"}, {"name": "Death", "type": "trigger"},
//                   {"name": "speedMultiplier", "type": "float", "default": 1}],
//    "layers": [{"name": "Base", "defaultState": "Idle",
//      "states": [
//        {"name": "Idle", "length": 1, "loop": true,
//         "transitions": [{"to": "Run", "conditions": [{"parameter": "Run", "value": true}]}]},
//        {"name": "Swing", "length": 0.7, "loop": true, "speedParameter": "speedMultiplier",
//         "events": [{"name": "SwingHitEvent", "time": 0.3}]},
//        {"name": "Hit", "length": 0.25, "transitions": [{"to": "Idle", "exitTime": 1}]}],
//      "anyState": [{"to": "Death", "conditions": [{"parameter": "Death"}]}]}]}
//
// Parameters are bools (starting false unless "default" says true), triggers (starting
// unset) or floats ("default" 0). A layer starts in its "defaultState", else its first
// state. A state's "loop" defaults to false, "speed" to 1; "speedParameter" names a
// float parameter; events lie within the clip. A condition names a bool with the
// "value" it must have, or a trigger (no value); floats are no conditions. A
// transition needs a condition or an "exitTime" (plays of the clip, at most 1 for a clip
// that does not loop); any-state transitions have no exit time. Every problem is
// reported with its JSON path through the JsonReader, which names the file.

#include <string>

#include "platform/anim/animator_graph.h"
#include "platform/io/json_reader.h"

class AnimatorGraphReader {
 public:
  using Json = JsonReader::Json;

  /// Problems go to `reader`, which must outlive this.
  explicit AnimatorGraphReader(JsonReader& reader) : reader_(reader) {}

  /// The graph of kind `name` from the object at `path`; empty when it has a problem
  /// (reported).
  std::shared_ptr<const AnimatorGraph> ReadGraph(const std::string& name, const Json& json, const std::string& path);

 private:
  void ReadParameter(const Json& json, const std::string& path, AnimatorGraph& graph);
  void ReadLayer(const Json& json, const std::string& path, AnimatorGraph& graph);
  /// Reads the state's own fields; its transitions wait until every state's name is known.
  AnimatorState ReadState(const Json& json, const std::string& path, const AnimatorGraph& graph);
  std::optional<AnimatorTransition> ReadTransition(const Json& json, const std::string& path,
                                                   const AnimatorGraph& graph, const AnimatorLayer& layer,
                                                   const AnimatorState* from);
  std::optional<AnimatorCondition> ReadCondition(const Json& json, const std::string& path, const AnimatorGraph& graph);
  std::optional<int> StateIndex(const AnimatorLayer& layer, const Json& json, const std::string& path,
                                std::string_view key);

  JsonReader& reader_;
};
