#pragma once
// Reads levels.json: the level manager's spawn tuning and the battle levels in order.
//
//   {"tuning": {"minEnemyCount": 1, "maxEnemyCount": 2, "minTimeSpawn": 1.0,
//               "maxTimeSpawn": 2.0, "currentLevel": 0},
//    "levels": [
//      {"arena": {"width": 36, "depth": 36},
//       "obstacles": [{"x": -8, "z": 8, "width": 2, "depth": 2, "height": 2}],
//       "charSpawnPoint": {"x": 0, "z": 0},
//       "maxEnemyCount": 8,
//       "enemyPools": [{"quantity": 8, "enemyUnits": [
//          {"enemyType": "Slime1Orange", "probability": 1, "level": 1}]}],
//       "spawners": [{"name": "northSpawner", "x": 0, "z": 15, "AreaX": 4, "AreaZ": 1,
//                     "charCheckRange": 12}],
//       "rewardItems": [{"chain": "Crystal", "level": 2}],
//       "chests": [{"chain": "Chest", "level": 1, "items": [{"chain": "Battery", "level": 1}]}],
//       "tutorial": {"meleeSpawner": "northSpawner", "rangedSpawner": "northSpawner"}}]}
//
// "maxEnemyCount" of a level is its kill target, at least 1, and its waves together hold
// at least that many enemies, or the level could not be won. Every wave has a quantity of
// at least 1 and at least one unit; every unit names a template of enemies.json, a
// probability from 0 to 1 and an enemy level from 0 to kMaxEnemyLevel at which the stat
// formulas give a finite health and damage; the tuning's burst bounds are at most
// kMaxEnemiesOut. Every level has a spawner;
// spawn areas have half-extents of at least 0. Reward items and chest items are items of
// the catalogue, and a chest is a chest of the catalogue. A unit whose stats come out with a
// movement speed or an attack speed of 0 is allowed, with a warning in the log. Optional: "tuning" and each of
// its fields (the values above), "arena" (36 x 36), "obstacles", "charSpawnPoint" (the
// origin), a spawner's "charCheckRange" (12) and "name" ("Spawner_" and its place in the
// list; not empty, and not the name of another spawner of the level), "rewardItems", "chests",
// "tutorial" (the battle tutorial, watching the two spawners of the level it names). Fields
// not listed here are reported.

#include <filesystem>
#include <vector>

#include "catalogue/enemy_template.h"
#include "catalogue/level_content.h"
#include "content/catalogue_index.h"
#include "platform/io/content_error.h"

inline constexpr const char* kLevelsFile = "levels.json";

/// Reads and checks `folder`/levels.json; items are checked against `catalogue` and enemy
/// types against `enemies`, each unless it is null. Problems are appended to `errors`.
LevelsContent ReadLevels(const std::filesystem::path& folder, const CatalogueIndex* catalogue,
                         const EnemyContent* enemies, std::vector<ContentError>& errors);
