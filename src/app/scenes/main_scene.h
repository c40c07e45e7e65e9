#pragma once
// The main game scene (build index 2), which opens on the main menu. It composes the
// scene parts on the reference canvas: the merge view with its backdrop and widgets
// (merge_view_scene.h), the board side (merge_board_scene.h) and the task side
// (merge_tasks_scene.h) under it, the other five views with the battle view's joystick;
// then the battle (battle_scene.h) beside it, whose level manager builds the current level
// with its character on its first frame, so the level waits behind the main menu; and it
// wires them to the battle's service locator, the game manager, the navigation hub, its
// view controller and the audio service. All built from content; MergeScreenStyle says
// where each part of the merge screen goes.

#include <memory>

#include "app/scenes/battle_scene.h"
#include "content/game_content.h"
#include "app/scenes/merge_tasks_scene.h"
#include "catalogue/merge_database.h"
#include "platform/core/scene.h"

class AudioManager;
class AwayNote;
class EnergyManager;
class GameManager;
class ItemStack;
class Joystick;
class MergeBoard;
class MergeInput;
class MergeView;
class ViewController;
class ViewManager;

/// What the builder made, for whoever wires more onto the scene.
class CameraManager;

struct MainSceneObjects {
  GameObject* canvas = nullptr;
  /// The merge view's object: everything of the merge screen is under it.
  GameObject* view = nullptr;
  /// The board area: the tiles, and the parent of new items.
  GameObject* boardArea = nullptr;
  MergeBoard* board = nullptr;
  ItemStack* stack = nullptr;
  EnergyManager* energy = nullptr;
  MergeInput* input = nullptr;
  AudioManager* audio = nullptr;
  MergeView* mergeView = nullptr;
  /// The "while you were away" note.
  AwayNote* awayNote = nullptr;
  ViewController* viewController = nullptr;
  ViewManager* viewManager = nullptr;
  MergeTasksObjects tasks;
  BattleSceneObjects battle;
  CameraManager* battleCamera = nullptr;
  /// The battle view's stick, shown while a level is played.
  Joystick* joystick = nullptr;
  GameManager* gameManager = nullptr;
  std::shared_ptr<const MergeDatabase> database;
};

class MainScene {
 public:
  static constexpr int kBuildIndex = 2;
  static constexpr const char* kName = "Main";
};

/// Builds the main scene into `scene` from `content`.
MainSceneObjects BuildMainScene(Scene& scene, const GameContent& content);
