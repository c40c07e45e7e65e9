#pragma once
// Reads animations.json: the animation graphs of the game's animated kinds, one member
// each, {"character": {...}, "saber": {...}, "meleeEnemy": {...}, "rangedEnemy": {...}}, every
// graph in the form told in platform/anim/animator_graph_reader.h. Every kind is required,
// and no other member is taken, so a misspelt kind is reported rather than missed.

#include <array>
#include <filesystem>
#include <vector>

#include "platform/anim/animator_graph.h"
#include "platform/io/content_error.h"

inline constexpr const char* kAnimationsFile = "animations.json";

/// The kinds the game animates: the character, its light saber, melee and ranged enemies.
inline constexpr std::array<const char*, 4> kAnimatedKinds = {"character", "saber", "meleeEnemy", "rangedEnemy"};

/// Reads `folder`/animations.json, each graph by its kind; a kind with a problem is left
/// out. Problems are appended to `errors`.
AnimatorGraphs ReadAnimations(const std::filesystem::path& folder, std::vector<ContentError>& errors);
