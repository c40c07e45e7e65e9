// The merge view as the main scene builds it from the shipped content: its parts stand
// apart on the canvas, every text the catalogue can put in a label fits it readably, and
// the recycle button works under the pointer.
#include "app/scenes/merge_view_scene.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_scene_harness.h"
#include "app/scenes/merge_screen_style.h"
#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/sdl/text_layout.h"
#include "platform/ui/reference_canvas.h"
#include "platform/ui/text.h"
#include "tasks/merge_task_card.h"
#include "ui/merge_view.h"
#include "ui/view_controller.h"
#include "ui/view_manager.h"

namespace {

// Labels never shrink below this many reference units: 14 pixels at 540 x 960.
constexpr float kSmallestReadableSize = 28;

// Find returns null for a missing or hidden object, and both helpers dereference it unchecked, so
// a wrong or hidden path crashes the test instead of failing it. Show a hidden part before asking
// for its rect or label.
struct MergeViewHarness : MainSceneHarness {
  Rect RectOf(const std::string& path) { return scene().Find(path)->GetComponent<RectTransform>()->WorldRect(); }
  Text& LabelAt(const std::string& path) { return *scene().Find(path)->GetComponent<Text>(); }
};

// The comparisons are strict, so rects that only share an edge stand apart: with a.x 0, width 10
// and b.x 10, the test 10 < 10 is false.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(MergeViewSceneTest, TheScreenOpensOnTheMergeViewWithEveryPartUnderIt) {
  MergeViewHarness h;
  ASSERT_NE(h.made.mergeView, nullptr);
  EXPECT_EQ(ViewController::instance()->currentView(), h.made.mergeView);
  EXPECT_EQ(ViewManager::instance(), h.made.viewManager);
  const Transform& view = h.made.view->transform();
  for (const char* name : {"Board", "ItemStack", "TaskCard_0", "StatPanel", "Energy", "InfoPanel", "HeldItems"}) {
    SCOPED_TRACE(name);
    const GameObject* part = h.scene().Find(name);
    ASSERT_NE(part, nullptr);
    // The climb ends either at the view or, from a part outside it, at the null parent of a root,
    // which then fails the comparison.
    const Transform* up = &part->transform();
    while (up && up != &view) up = up->parent();
    EXPECT_EQ(up, &view);
  }
  EXPECT_EQ(h.scene().Find("WarningMessage"), nullptr) << "hidden until something goes wrong";
}

TEST(MergeViewSceneTest, ThePartsStandApartInsideTheCanvas) {
  MergeViewHarness h;
  std::vector<std::string> parts = {"Energy", "StatPanel", "BoardFrame", "ItemStack", "InfoPanel"};
  for (int i = 0; i < 3; ++i) parts.push_back("TaskCard_" + std::to_string(i));
  const Rect canvas{0, 0, ReferenceCanvas::kWidth, ReferenceCanvas::kHeight};
  for (size_t i = 0; i < parts.size(); ++i) {
    const Rect a = h.RectOf(parts[i]);
    // Half a unit of slack absorbs rounding in the layout. Left, right and bottom must keep the
    // margin, while at y = 0 a part may touch the canvas edge.
    EXPECT_GE(a.x, MergeScreenStyle::kMargin - 0.5f) << parts[i];
    EXPECT_LE(a.x + a.width, canvas.width - MergeScreenStyle::kMargin + 0.5f) << parts[i];
    EXPECT_GE(a.y, 0) << parts[i];
    EXPECT_LE(a.y + a.height, canvas.height - MergeScreenStyle::kMargin + 0.5f) << parts[i];
    // Starting at i + 1 compares each pair once and never a part with itself: eight parts make 28
    // pairs.
    for (size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(Overlap(a, h.RectOf(parts[j]))) << parts[i] << " and " << parts[j];
  }
}

TEST(MergeViewSceneTest, AWarningLeavesTheBoardInView) {
  MergeViewHarness h;
  // The warning starts hidden, so it has to be active before RectOf can find it.
  h.made.mergeView->warningMessage->SetActive(true);
  EXPECT_FALSE(Overlap(h.RectOf("MergeView/WarningMessage"), h.RectOf("BoardFrame")));
}

// Lays texts out the way the renderer does, to see how far they would shrink.
class Typesetter {
 public:
  // Members are initialised in the order they are declared, and each needs the one before it:
  // surface, renderer, glyph cache. The software renderer targets memory, so no window is needed,
  // and since texts are only measured, the surface need not match the canvas.
  Typesetter()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)),
        glyphs_(std::make_unique<GlyphCache>(renderer_)) {}
  // The cache was built on the renderer, so it must go first. Left to its own destructor it would
  // be released only after this body had already destroyed the renderer.
  ~Typesetter() {
    glyphs_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  // Without a font the measured sizes would mean nothing, so the test asserts this before
  // measuring.
  bool Ready() const { return glyphs_->HasTextFont(); }

  /// The size `text` is drawn at in `label`.
  float SizeIn(const Text& label, const std::string& text) {
    // The label's own world rect is the box the text must fit. The line height that comes back is
    // the size after shrinking, to be compared with the label's fontSize.
    const Rect rect = label.rectTransform()->WorldRect();
    return TextLayout(*glyphs_, text, label.bold, label.fontSize, rect.width, rect.height).lineHeight();
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<GlyphCache> glyphs_;
};

TEST(MergeViewSceneTest, EveryTextTheGameShowsFitsItsLabelReadably) {
  MergeViewHarness h;
  Typesetter typesetter;
  ASSERT_TRUE(typesetter.Ready());
  struct Shown {
    std::string label, text;
  };
  // Pairs are gathered first and looked up later, once the hidden parts have been shown.
  std::vector<Shown> shown;
  for (const MergeItemUnit& chain : h.content.merge.itemDatabase.unitList) {
    for (const auto& entry : chain.list) {
      shown.push_back({"InfoPanel/PrimaryDescr", entry->primaryDescrText});
      if (!entry->secondaryDescrText.empty()) shown.push_back({"InfoPanel/SecondaryDescr", entry->secondaryDescrText});
      // Appended rather than "+" + ...: GCC 12 warns falsely (-Wrestrict) about that form.
      if (entry->recycleAmount > 0)
        shown.push_back({"RecycleButton/Amount", std::string("+").append(std::to_string(entry->recycleAmount))});
    }
  }
  for (const auto& task : h.content.merge.taskDatabase.unitList)
    shown.push_back({"TaskCard_0/RewardLabel", task->GetRewardText()});
  shown.push_back({"InfoPanel/PrimaryDescr", InfoPanel::primaryDefaultText});
  for (const char* warning : {ViewManager::kNotEnoughEnergyText, ViewManager::kBoardFullText,
                              ViewManager::kOnCooldownText})
    shown.push_back({"MergeView/WarningMessage/Text", warning});
  // Each sample is tried in both the amount and the timer label, so number, word and clock forms
  // must fit either one.
  for (const char* amount : {"100", "999", "Full", "59:59"}) {
    shown.push_back({"Energy/Amount", amount});
    shown.push_back({"Energy/Timer", amount});
  }
  for (const char* stat : {"1,000", "12.50"}) shown.push_back({"StatPanel/Health/Value", stat});
  shown.push_back({"TaskCard_0/Complete/Label", "Complete"});

  // Hidden parts are found through their parents, so the warning and the button need showing.
  h.made.mergeView->warningMessage->SetActive(true);
  h.made.mergeView->infoPanel->SetRecycleEnabled(true, 1);
  // The card must be in its ready state before the Complete label is looked up below.
  h.scene().Find("TaskCard_0")->GetComponent<MergeTaskCard>()->TaskReadyToBeCompleted();
  for (const Shown& s : shown) {
    const GameObject* object = h.scene().Find(s.label);
    ASSERT_NE(object, nullptr) << s.label;
    const Text& label = *object->GetComponent<Text>();
    // A label designed smaller than the limit may not shrink at all: size 24 must stay 24, while
    // size 40 may go down to 28.
    EXPECT_GE(typesetter.SizeIn(label, s.text), std::min(label.fontSize, kSmallestReadableSize))
        << '"' << s.text << "\" in " << s.label;
  }
}

TEST(MergeViewSceneTest, TheRecycleButtonTurnsTheSelectedItemIntoEnergy) {
  MergeViewHarness h;
  MergeBoard& board = *h.made.board;
  Tile* chosen = nullptr;
  // Both loops test `chosen`, so the scan stops at the first match in row order.
  for (int r = 0; r < board.GetRowSize() && !chosen; ++r)
    for (int c = 0; c < board.GetColSize() && !chosen; ++c)
      if (Tile* tile = board.GetTileAt(r, c); tile && tile->IsItemRemovable() && tile->GetItemInTile() &&
                                              tile->GetItemInTile()->GetItemBase()->isRecyclable)
        chosen = tile;
  ASSERT_NE(chosen, nullptr) << "the shipped board starts with a recyclable item on an open tile";
  // Read before the tap, because recycling empties the tile and the item can no longer be asked.
  const int gain = chosen->GetItemInTile()->GetItemBase()->recycleAmount;
  const int before = h.made.energy->totalEnergy();

  // Tapping the tile selects its item, and that is what brings up the button looked for next.
  h.Tap(chosen->GetComponent<RectTransform>()->Centre());
  const std::optional<Vec2> button = CentreOfNamedObject(h.scene(), "RecycleButton");
  ASSERT_TRUE(button) << "shown for a recyclable item";
  h.Tap(*button);
  h.Step();
  EXPECT_EQ(chosen->GetItemInTile(), nullptr);
  EXPECT_EQ(h.made.energy->totalEnergy(), before + gain);
  EXPECT_EQ(CentreOfNamedObject(h.scene(), "RecycleButton"), std::nullopt) << "nothing selected any more";
  EXPECT_EQ(h.LabelAt("InfoPanel/PrimaryDescr").text, InfoPanel::primaryDefaultText);
}

}  // namespace

namespace {

TEST(MergeViewSceneTest, EnergyGainedFliesAsPlusNFromTheFingerToTheEnergyPill) {
  MergeViewHarness h;
  EnergyManager& energy = *h.made.energy;
  // Taken from the view's own pointer, because the label is hidden between flights and Find would
  // not see it.
  GameObject* gain = &h.made.mergeView->energyGainFlight->gameObject();
  const Vec2 finger{300, 1700};
  // The flight starts at the pointer, so the pointer is put in place before any energy is gained.
  h.Move(finger);
  h.Step();

  // The gains are applied one per frame, and `shown` is read only when `flies` is true.
  struct Case {
    const char* name;
    std::vector<int> gains;
    bool flies;
    const char* shown;
  };
  const Case cases[] = {{"one gain", {3}, true, "+3"},
                        {"gains on the way add up", {2, 5}, true, "+7"},
                        {"nothing gained", {0}, false, ""},
                        {"energy spent", {-4}, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lets the previous case's flight and bounce run out, so that the next case starts with the
    // label hidden.
    h.StepSeconds(2);
    ASSERT_FALSE(gain->activeSelf());
    for (int amount : c.gains) {
      // Zero goes through AddEnergy and a negative amount is spent with its sign turned: -4
      // becomes UseEnergy(4).
      if (amount >= 0) energy.AddEnergy(amount);
      else energy.UseEnergy(-amount);
      h.Step();
    }
    EXPECT_EQ(gain->activeSelf(), c.flies);
    // The remaining checks need a flight, and an empty `shown` holds no digits to parse.
    if (!c.flies) continue;
    EXPECT_EQ(h.made.mergeView->energyGainLabel->text, c.shown);
    // The label has already travelled for a frame or more by now, hence the 150 units of leeway.
    EXPECT_LT((gain->transform().position().XY() - finger).Length(), 150) << "it starts near the finger";
    const int total = energy.totalEnergy();
    // Skips the plus sign: "+7" gives 7. If the total went from 100 to 107, the pill must still
    // read 100.
    const int gained = std::stoi(c.shown + 1);
    EXPECT_EQ(h.made.mergeView->energyAmountTxt->text, std::to_string(total - gained)) << "not counted in yet";
    // Cleared in mid-flight, so a bounce seen afterwards comes from the landing.
    h.made.mergeView->energyBounceFeedback->Reset();
    // One second has to outlast the flight but not the bounce after it, so changing either
    // duration can break these checks.
    h.StepSeconds(1);
    EXPECT_FALSE(gain->activeSelf()) << "it lands and goes";
    EXPECT_EQ(h.made.mergeView->energyAmountTxt->text, std::to_string(total)) << "the amount ticks up as it lands";
    EXPECT_TRUE(h.made.mergeView->energyBounceFeedback->IsPlaying()) << "with a bounce";
  }
}

}  // namespace
