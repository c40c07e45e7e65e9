/*
 * Finds parameters and layers by a linear scan over the graph's own lists; where a name occurs
 * twice, the first match wins.
 */
#include "platform/anim/animator_graph.h"

std::optional<int> AnimatorGraph::ParameterIndex(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return std::nullopt;
}

std::optional<int> AnimatorGraph::LayerIndex(std::string_view layerName) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == layerName) return static_cast<int>(i);
  return std::nullopt;
}
