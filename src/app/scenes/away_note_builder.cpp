/*
 * Builds the hidden banner on the merge view and, apart from it, the AwayNote that is given the
 * banner, the board and the energy to work with. One canvas group serves twice: it lets taps
 * through, and the WarningMessage receives it as its own.
 */
#include "app/scenes/away_note_builder.h"

#include "app/scenes/merge_screen_style.h"
#include "app/scenes/ui_builder.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "ui/away_note.h"
#include "widgets/warning_message.h"

AwayNote* BuildAwayNote(Scene& scene, GameObject* view, MergeBoard* board, EnergyManager* energy) {
  using Look = MergeScreenStyle::AwayNote;
  UiBuilder ui(scene);
  GameObject* root = ui.Panel("AwayNote", view, Look::kCentre, Look::kSize);
  // The note never takes a tap from what lies under it.
  CanvasGroup* group = root->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  ui.AddPicture(*root, Sprite::RoundedRectangle(Look::kCornerRadius), Look::kColor);
  WarningMessage* banner = root->AddComponent<WarningMessage>();
  banner->warningText = ui.Label("Text", root, {0, 0}, Look::kTextSize, Look::kText);
  banner->canvasGroup = group;
  banner->duration = Look::kDuration;
  root->SetActive(false);

  // Created without a parent, so hiding `view` or the banner does not switch the watcher off with
  // them.
  AwayNote* note = scene.CreateObject("AwayNoteWatch")->AddComponent<AwayNote>();
  note->energy = energy;
  note->board = board;
  note->mergeView = view;
  note->banner = banner;
  return note;
}
