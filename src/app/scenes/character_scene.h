#pragma once
// The character part of the main scene: the battle camera that follows the character, the
// ground the character stands on, the layer rules of its shots, and the character template
// the level manager creates anew for every level, made from character.json, the board's
// base stats and the character's and saber's animation graphs.

#include "battle/battle_layers.h"
#include "catalogue/character_stats.h"
#include "content/game_content.h"
#include "platform/core/scene.h"

class CameraManager;
class LevelManager;

/// Physics layers of the battle.
inline constexpr int kGroundLayer = BattleLayers::kGround;
inline constexpr int kEnemyLayer = BattleLayers::kEnemy;
inline constexpr int kPlayerLayer = BattleLayers::kPlayer;
inline constexpr int kPlayerProjectileLayer = BattleLayers::kPlayerProjectile;
inline constexpr int kCollectableLayer = BattleLayers::kCollectable;

/// The battle character, standing on its feet at the origin, facing +z.
Prefab MainCharTemplate(const CharacterContent& content, const CharacterStats& baseStats,
                        const AnimatorGraphs& animations);
/// A crystal pick-up worth 5 that flies to the character when it comes near.
Prefab CrystalPickUpTemplate(const CrystalTemplate& content);

/// Builds the camera and the ground and hands the level manager its character template.
CameraManager* BuildCharacterScene(Scene& scene, const GameContent& content, LevelManager& levelManager);
