/*
 * Fits the screen's direct children to the current canvas by moving whole parts and stretching
 * those of the backdrop. Each child is recorded once, with its built position, size and row, and
 * its placement is worked out from that record, so arranging again never adds one shift to
 * another. Enabling arranges at once; after that, a canvas size other than the last one arranged
 * for starts the next pass.
 */
#include "app/scenes/merge_screen_layout.h"

#include <algorithm>
#include <optional>

#include "app/scenes/merge_screen_style.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/reference_canvas.h"

namespace {

using Style = MergeScreenStyle;
using Wide = MergeScreenStyle::Wide;

constexpr float kOverlap = 2;

// What `node` and everything under it cover; none when nothing there has an area.
std::optional<Rect> Area(const Transform& node) {
  std::optional<Rect> area;
  if (const RectTransform* rect = node.gameObject().GetComponent<RectTransform>();
      rect && rect->size.x > 0 && rect->size.y > 0)
    area = rect->WorldRect();
  // A holder with no area of its own still counts through its children, at any depth.
  for (const Transform* child : node.children())
    if (const std::optional<Rect> below = Area(*child)) area = area ? area->Union(*below) : *below;
  return area;
}

// Centred on the canvas's corner, half of it off the canvas: nothing is built to be seen
// there, so it is a mark or a flight that is put in place each time it is shown.
bool IsPlacedWhenUsed(const RectTransform& rect) {
  const Vec3 at = rect.transform().localPosition;
  return at.x == 0 && at.y == 0 && rect.pivot == Vec2{0.5f, 0.5f} && rect.size.x > 0 && rect.size.y > 0;
}

}  // namespace

// The tests run from the top down, so each needs only the next row's top edge. The width test
// comes first because a backdrop band can start at any height. Cards start at 24 + 120 + 20 = 164:
// a narrower part with its top at 150 is TopBar, one at 164 is Cards.
MergeScreenLayout::Row MergeScreenLayout::RowOf(const Rect& portrait) {
  if (portrait.width >= ReferenceCanvas::kWidth) return Row::Backdrop;
  if (portrait.y < Style::Cards::kTop) return Row::TopBar;
  if (portrait.y < Style::Board::kAreaTop) return Row::Cards;
  if (portrait.y < Style::BottomRow::kTop) return Row::Board;
  return Row::BottomRow;
}

void MergeScreenLayout::OnEnable() { Arrange(engine().canvasSize()); }

void MergeScreenLayout::Update() {
  if (engine().canvasSize() != arranged_) Arrange(engine().canvasSize());
}

void MergeScreenLayout::NoteNewParts() {
  for (Transform* child : transform().children()) {
    GameObject& object = child->gameObject();
    const bool known = std::any_of(parts_.begin(), parts_.end(), [&](const Part& p) { return p.object.Get() == &object; });
    if (known) continue;
    Part part{Ref<GameObject>(&object), child->localPosition, {}, Row::Loose, {}};
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect) part.size = rect->size;
    const std::optional<Rect> area = rect && IsPlacedWhenUsed(*rect) ? std::nullopt : Area(*child);
    if (area) {
      part.area = *area;
      part.row = RowOf(*area);
    }
    parts_.push_back(part);
  }
}

// One shift for the union of the Board parts keeps them in place relative to each other.
// Subtracting the union's corner turns a target into a move: a board at x 40 that belongs at 100
// shifts by 60.
Vec2 MergeScreenLayout::BoardShift(Vec2 canvas) const {
  std::optional<Rect> board;
  for (const Part& part : parts_)
    if (part.row == Row::Board) board = board ? board->Union(part.area) : part.area;
  if (!board) return {};
  const Vec2 block = (canvas - Wide::kBlock) * 0.5f;
  const float left = Wide::kBoardLeft + (Wide::kBoardRight - Wide::kBoardLeft - board->width) / 2;
  const float top = (Wide::kBlock.y - board->height) / 2;
  return block + Vec2{left - board->x, top - board->y};
}

void MergeScreenLayout::Arrange(Vec2 canvas) {
  arranged_ = canvas;
  // Has to run before the loop moves anything, and before BoardShift, which needs the areas of the
  // new parts.
  NoteNewParts();
  if (RectTransform* rect = GetComponent<RectTransform>()) rect->size = canvas;
  const bool wide = ReferenceCanvas::IsLandscape(canvas);
  const Vec2 block = (canvas - Wide::kBlock) * 0.5f;
  const Vec2 board = BoardShift(canvas);
  for (const Part& part : parts_) {
    GameObject* object = part.object.Get();
    if (!object || part.row == Row::Loose) continue;
    Transform& transform = object->transform();
    RectTransform* rect = object->GetComponent<RectTransform>();
    // Undoes the stretch a backdrop part may still have from a landscape pass.
    if (rect) rect->size = part.size;
    Vec2 shift;
    if (wide) {
      switch (part.row) {
        case Row::Backdrop: {
          // Bands of the same share of the height, each across the whole canvas and a
          // little over its neighbours, so rounding never lets what lies under show through.
          const Vec2 stretch{canvas.x / ReferenceCanvas::kWidth, canvas.y / ReferenceCanvas::kHeight};
          transform.localPosition = {part.position.x * stretch.x, part.position.y * stretch.y, part.position.z};
          if (rect) rect->size = {part.size.x * stretch.x + kOverlap, part.size.y * stretch.y + kOverlap};
          // Goes on to the next part, since the shared placement after the switch would overwrite
          // the stretched position.
          continue;
        }
        case Row::TopBar: shift = block + Vec2{Wide::kColumnShift, 0}; break;
        case Row::Cards: shift = block + Vec2{Wide::kColumnShift, Wide::kCardsShift}; break;
        case Row::BottomRow: shift = block + Vec2{Wide::kColumnShift, Wide::kBottomShift}; break;
        case Row::Board: shift = board; break;
        case Row::Loose: break;
      }
    }
    transform.localPosition = {part.position.x + shift.x, part.position.y + shift.y, part.position.z};
  }
}
