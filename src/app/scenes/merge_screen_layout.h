#pragma once
// MergeScreenLayout: lays the merge screen out for the canvas it is shown on. The screen
// is built for the portrait canvas, one row under the other (MergeScreenStyle). On a
// landscape canvas this moves each part of the screen, row by row, to stand side by side
// as MergeScreenStyle::Wide says, and stretches the backdrop over the canvas; back on the
// portrait canvas every part returns to where it was built. Parts keep their sizes, so
// what they hold (tiles, items, cards) needs no rebuilding, and only whole parts move, so
// names and tap targets keep working. A part's row is the one its top edge lies in. A
// part that holds no rectangle (the layer dragged items ride on) stays where it is, and so
// does one centred on the canvas's corner (a flight or a mark, put in place each time it
// shows). Put it on the screen's full-canvas object once the screen is built.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

class GameObject;

class MergeScreenLayout : public Component {
 public:
  void OnEnable() override;
  void Update() override;

  /// Lays the screen out for `canvas` (reference units) now.
  void Arrange(Vec2 canvas);

 private:
  enum class Row { Backdrop, TopBar, Cards, Board, BottomRow, Loose };
  struct Part {
    Ref<GameObject> object;
    Vec3 position;
    Vec2 size;
    Row row = Row::Loose;
    /// Everything the part shows, on the portrait canvas.
    Rect area;
  };

  /// The row of a part that covers `portrait` on the portrait canvas.
  static Row RowOf(const Rect& portrait);
  /// Takes note of the parts not met before, which still stand where they were built.
  void NoteNewParts();
  /// Where the board's parts move on a landscape canvas of `canvas`.
  Vec2 BoardShift(Vec2 canvas) const;

  std::vector<Part> parts_;
  Vec2 arranged_;
};
