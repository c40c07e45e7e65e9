#pragma once
// GameOverHandler: the level outcome's fail path, which the character's death animation
// reaches when it ends: the fail event is sent and the fail screen shown. The screens'
// game manager implements it; the character finds it in its scene.

class GameOverHandler {
 public:
  virtual ~GameOverHandler() = default;
  /// The level is lost.
  virtual void GameOverFail() = 0;
};
