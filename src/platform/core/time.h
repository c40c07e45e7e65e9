#pragma once
// Frame time as the game reads it. The engine fills it in every frame.

struct Time {
  float deltaTime = 0;          ///< scaled seconds of this frame (the fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0;  ///< real seconds of this frame
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;          ///< 0 pauses game time; real time goes on
  float maximumDeltaTime = 1.0f / 3.0f;  ///< longest frame game time takes in one go
  double time = 0;              ///< scaled seconds since start
  double unscaledTime = 0;      ///< real seconds since start
  double fixedTime = 0;         ///< scaled seconds covered by fixed steps
  long frameCount = 0;
  long fixedStepCount = 0;
};
