#pragma once
// TutorialAutoplayer: the merge tutorial's half of --autoplay. In the "MergeTutorial" scene
// it does what the running phase's pointing hand shows, the way a player follows it: a tap on
// the object the hand points at, or, when the hand points at a board item that has a twin, the
// drag that merges the two (the pointed item onto its nearest open twin, or that twin onto the
// pointed item when it lies on a frosted tile). It looks again a pause after each gesture and
// repeats while the hand stays (a generator takes a tap to select and one to produce). Its
// gestures take the same path into the game as a script's; every one is one info line
// ("Autoplay: tutorial: tap ItemStack").

#include <optional>
#include <string>
#include <vector>

#include "app/play/autoplay_planner.h"
#include "app/play/input_source.h"
#include "app/play/script_player.h"
#include "platform/io/save_obj.h"

class Scene;

/// One gesture the hand asks for, and what the log says of it.
struct TutorialMove {
  std::string description;
  AutoplayGesture gesture;
};

class TutorialAutoplayer : public InputSource {
 public:
  /// After each gesture, before the next look at the hand.
  static constexpr double kPauseSeconds = 0.5;
  static constexpr double kDragSeconds = 0.3;

  /// Whether `scene` is the tutorial this plays.
  static bool Plays(const Scene& scene);
  /// The name the running phase's hand points at, if a hand shows.
  static std::optional<std::string> PointedAt(const Scene& scene);
  /// The gesture that follows a hand pointing at `target` on `screen` (which must be Complete).
  static TutorialMove Follow(const MergeScreen& screen, const std::string& target);

  std::vector<ScriptAction> Due(Engine& engine) override;

  /// Adds "tutorial": the gestures made.
  void ReportState(Json& state) const override;

 private:
  MergeScreen screen_;
  std::optional<ScriptPlayer> playing_;
  std::string playingDescription_;
  double lookAt_ = 0;
  int moves_ = 0;
  int failedMoves_ = 0;
};
