/*
 * Loads the animation graphs in one pass over the required kinds, collecting problems in errors
 * and going on after a bad graph.
 */
#include "content/animations_reader.h"

#include "platform/anim/animator_graph_reader.h"
#include "platform/io/json_reader.h"

AnimatorGraphs ReadAnimations(const std::filesystem::path& folder, std::vector<ContentError>& errors) {
  JsonReader reader(kAnimationsFile, errors);
  std::optional<JsonReader::Json> root = reader.ReadFile(folder);
  AnimatorGraphs graphs;
  // A root that is missing or fails this check gives an empty result, with no graph read.
  if (!root || !reader.ExpectObject(*root, "/", JsonReader::Fields(kAnimatedKinds.begin(), kAnimatedKinds.end())))
    return graphs;
  AnimatorGraphReader graphReader(reader);
  for (const char* kind : kAnimatedKinds)
    if (const JsonReader::Json* json = reader.RequireMember(*root, "/", kind))
      if (auto graph = graphReader.ReadGraph(kind, *json, JsonReader::Child("/", kind))) graphs.emplace(kind, graph);
  return graphs;
}
