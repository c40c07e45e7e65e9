#pragma once
// Reads enemies.json: the enemy templates, each the content of one object pool.
//
//   {"templates": [
//     {"name": "Slime1Orange", "kind": "Slime1Orange", "emoji": "🦠", "color": "#F28C28",
//      "radius": 0.5, "height": 1.6, "deadDelay": 0.4, "healthBarHeight": 2.1,
//      "poolSize": 10, "crystalDropChance": 0.35},
//     {"name": "Brute", "kind": "MeleeEnemy", ..., "parameters": {
//        "damageLevelSquareParameter": 0, "damageLevelParameter": 2, "damageConstant": 5,
//        "hpLevelSquareParameter": 1, "hpLevelParameter": 10, "hpConstant": 50,
//        "attackSpeedConstant": 1, "movementSpeedConstant": 2}}]}
//
// A template's name is its pool's tag, so names are unique. Its kind is one of the game's
// enemy kinds, whose stats have fixed formulas, or a plain "MeleeEnemy" or "RangeEnemy",
// which takes its scaling from "parameters" (required there, refused elsewhere). The colour
// is "#RRGGBB". Optional: "deadDelay" (0.4), "healthBarHeight" (height + 0.3),
// "crystalDropChance" (0), and for a ranged enemy only "firePoint" ({"x": 0, "y": 1.2,
// "z": 0.6}: where its shots leave it, in its own frame, "y" at least 0 and "x", "z"
// optional). Fields not listed here are reported.

#include <filesystem>
#include <optional>
#include <vector>

#include "catalogue/enemy_template.h"
#include "platform/io/content_error.h"

inline constexpr const char* kEnemiesFile = "enemies.json";

/// The largest pool; copies are made in batches of this many.
inline constexpr int kMaxPoolSize = 1000;

/// Reads and checks `folder`/enemies.json; problems are appended to `errors`. Empty when
/// the file had no list of templates to read, so that levels naming them are not all
/// reported as well.
std::optional<EnemyContent> ReadEnemies(const std::filesystem::path& folder, std::vector<ContentError>& errors);
