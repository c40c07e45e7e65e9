#pragma once
// The smallest battle content for tests that build their own content folder: one enemy
// template and one level that pays nothing, so it needs no item of any catalogue.

inline constexpr const char* kTestEnemies = R"({"templates": [
  {"name": "Slime1Orange", "kind": "Slime1Orange", "emoji": "🦠", "color": "#F28C28",
   "radius": 0.5, "height": 1.6, "poolSize": 4}]})";

inline constexpr const char* kTestLevels = R"({"levels": [
  {"maxEnemyCount": 2,
   "enemyPools": [{"quantity": 2, "enemyUnits": [{"enemyType": "Slime1Orange", "probability": 1, "level": 1}]}],
   "spawners": [{"x": 0, "z": 15, "AreaX": 1, "AreaZ": 1}]}]})";
