#pragma once
// Reads animations.json: the animation graphs of the game's animated kinds (the character,
// its saber, the melee and the ranged enemies), an object of kinds in the form told in
// platform/anim/animator_graph_reader.h.

#include <filesystem>
#include <vector>

#include "platform/anim/animator_graph.h"
#include "platform/io/content_error.h"

inline constexpr const char* kAnimationsFile = "animations.json";

/// Reads `folder`/animations.json; problems are appended to `errors`.
AnimatorGraphs ReadAnimations(const std::filesystem::path& folder, std::vector<ContentError>& errors);
