#include "content/animations_reader.h"

#include "platform/anim/animator_graph_reader.h"
#include "platform/io/json_reader.h"

AnimatorGraphs ReadAnimations(const std::filesystem::path& folder, std::vector<ContentError>& errors) {
  JsonReader reader(kAnimationsFile, errors);
  std::optional<JsonReader::Json> root = reader.ReadFile(folder);
  if (!root) return {};
  return AnimatorGraphReader(reader).ReadKinds(*root, "/");
}
