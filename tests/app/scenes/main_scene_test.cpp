// The main scene built from the shipped content, in process and through the game binary.
#include "app/scenes/main_scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <variant>

#include "app/game_run.h"
#include "app/main_scene_harness.h"
#include "app/scenes/merge_board_scene.h"
#include "app/scenes/merge_screen_style.h"
#include "battle/level_manager.h"
#include "harness.h"
#include "merge/energy_manager.h"
#include "merge/merge_board.h"
#include "merge/merge_item.h"
#include "merge/tile.h"
#include "platform/render/draw_list_builder.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/reference_canvas.h"
#include "platform/io/save_obj.h"
#include "ui/in_game_view.h"
#include "ui/view_controller.h"

namespace {


// Builds the scene through MainSceneHarness and compares what stands in it with the content it was
// built from, then starts the game binary and judges it by exit status, error output and written
// files. The in-process tests reach objects by name or through `h.made`, act with pointer calls
// followed by `Step`, and read components or the frame's draw list. Each of them builds its own
// harness and each binary run gets its own TempDir, so no test depends on the order of the others.
TEST(MainSceneTest, EveryCellHasANamedTileOnTheTileLayer) {
  MainSceneHarness h;
  const BoardContent& board = h.content.merge.board;
  ASSERT_EQ(h.scene().buildIndex(), MainScene::kBuildIndex);
  for (const TileSetup& setup : board.tiles) {
    const std::string name = "Tile_" + std::to_string(setup.row) + "_" + std::to_string(setup.col);
    SCOPED_TRACE(name);
    GameObject* go = h.scene().Find(name);
    ASSERT_NE(go, nullptr);
    Tile* tile = go->GetComponent<Tile>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile, h.made.board->GetTileAt(setup.row, setup.col));
    EXPECT_EQ(tile->IsRemoveOnly(), setup.isRemoveOnly);
    // The tile itself is what a raycast on the tile layer finds, also under an item.
    const std::optional<Vec2> centre = CentreOfNamedObject(h.scene(), name);
    ASSERT_TRUE(centre);
    // The mask has only the tile layer's bit set, so an item over the same point is not counted.
    // Exactly one hit also means that no second tile covers this centre.
    std::vector<RaycastHit> hits = GraphicRaycaster::Raycast(h.scene(), *centre, 1u << MergeBoardScene::kTileLayer);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject, go);
  }
}

TEST(MainSceneTest, TheBoardFitsTheCanvasWithTheStackBelowIt) {
  MainSceneHarness h;
  const BoardContent& board = h.content.merge.board;
  const Rect first = h.made.board->GetTileAt(0, 0)->GetComponent<RectTransform>()->WorldRect();
  // Rows and columns count from zero, so the last tile is at size minus one; the two corner tiles
  // together bound the whole grid.
  const Rect last =
      h.made.board->GetTileAt(board.rowSize - 1, board.colSize - 1)->GetComponent<RectTransform>()->WorldRect();
  EXPECT_GE(first.x, 0);
  EXPECT_LE(last.x + last.width, ReferenceCanvas::kWidth);
  EXPECT_LE(first.width, MergeScreenStyle::Board::kMaxCellSize);
  // The left margin has to equal the right one within half a unit: on a canvas 1080 wide, a first
  // tile at 40 needs the last one to end at 1040.
  EXPECT_NEAR(first.x, ReferenceCanvas::kWidth - (last.x + last.width), 0.5) << "centred";
  const Rect stack = h.made.stack->GetComponent<RectTransform>()->WorldRect();
  // y grows downwards, so a larger y than the last row's lower edge means below the board.
  EXPECT_GT(stack.y, last.y + last.height);
  EXPECT_LE(stack.y + stack.height, ReferenceCanvas::kHeight);
}

TEST(MainSceneTest, LockedAndHalfLockedTilesLookDifferent) {
  MainSceneHarness h;
  Tile* locked = h.made.board->GetTileAt(0, 0);
  Tile* half = h.made.board->GetTileAt(1, 2);
  // The two cells are fixed by the shipped board. These checks stop the test if that content
  // changes, before the overlays are compared for the wrong kind of tile.
  ASSERT_TRUE(locked->IsTileLocked());
  ASSERT_TRUE(half->IsTileHalfLocked());
  // `activeInHierarchy` also needs every parent to be active, so it tells whether the overlay can
  // really be seen and not just whether its own flag is set.
  EXPECT_TRUE(locked->fullLocked->activeInHierarchy());
  EXPECT_FALSE(locked->halfLocked->activeInHierarchy());
  EXPECT_FALSE(half->fullLocked->activeInHierarchy());
  EXPECT_TRUE(half->halfLocked->activeInHierarchy());
}

// Where in the frame's draw list a quad of `color` is drawn centred on `centre` (canvas at
// scale 1), or -1.
int QuadAt(const DrawList& list, Vec2 centre, const std::function<bool(const DrawQuad&)>& match) {
  // Entries are drawn in list order, so a higher index lies on top and callers can compare
  // indices. Entries that are not a DrawQuad are skipped, and the first match less than one pixel
  // from `centre` wins.
  for (size_t i = 0; i < list.ui.size(); ++i) {
    const auto* quad = std::get_if<DrawQuad>(&list.ui[i]);
    if (quad && match(*quad) && (quad->pixels.Centre() - centre).Length() < 1) return static_cast<int>(i);
  }
  return -1;
}

TEST(MainSceneTest, LocksDrawOverTheItemsTheyHoldAndADraggedItemOverTheWholeScreen) {
  using Look = MergeScreenStyle::Tile;
  MainSceneHarness h;
  DrawListBuilder drawing;
  const auto iconOf = [](const Tile* tile) { return tile->GetItemInTile()->itemImage->sprite.glyph; };
  // Both makers capture their argument by value, because the predicate outlives the temporary
  // string or colour it was made from.
  const auto glyph = [](const std::string& icon) { return [icon](const DrawQuad& q) { return q.glyph == icon; }; };
  const auto tinted = [](Color color) { return [color](const DrawQuad& q) { return q.color == color; }; };
  struct Case {
    Tile* tile;
    Color cover;
  };
  const Case cases[] = {{h.made.board->GetTileAt(0, 0), Look::kLockedLid},
                        {h.made.board->GetTileAt(1, 2), Look::kHalfLockedFrost}};
  // An output of 1080 x 1920 puts the canvas at scale 1, so rectangle centres in canvas units can
  // be compared directly with the pixel centres in the list.
  const DrawList& list = drawing.Build(h.scene(), {1080, 1920});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile->gameObject().name);
    const Vec2 centre = c.tile->GetComponent<RectTransform>()->Centre();
    const int icon = QuadAt(list, centre, glyph(iconOf(c.tile)));
    const int cover = QuadAt(list, centre, tinted(c.cover));
    // The icon has to be found first: with -1 for a missing icon, any cover that was found would
    // pass the next check.
    ASSERT_GE(icon, 0);
    EXPECT_GT(cover, icon);
  }

  // An item picked up from an open tile rides over the panels below the board.
  Tile* open = h.made.board->GetTileAt(3, 2);
  const std::string icon = iconOf(open);
  const Vec2 from = open->GetComponent<RectTransform>()->Centre(), to = from + Vec2{0, 700};
  h.Press(from);
  // A frame runs between press and move, so that the pick-up happens at the tile's centre and not
  // 700 units below it.
  h.Step();
  h.Move(to);
  h.Step(2);
  const DrawList& dragged = drawing.Build(h.scene(), {1080, 1920});
  const int held = QuadAt(dragged, to + MergeScreenStyle::Item::kHeldLift, glyph(icon));
  const int infoPanel = QuadAt(dragged, MergeScreenStyle::InfoPanel::kCentre, tinted(MergeScreenStyle::kPanel));
  ASSERT_GE(held, 0) << "the item follows the pointer, lifted above it";
  ASSERT_GE(infoPanel, 0);
  EXPECT_GT(held, infoPanel);
}

TEST(MainSceneTest, ShippedStartingSetupIsSavedAndTheStackTakesTaps) {
  MainSceneHarness h;
  ASSERT_TRUE(h.storage.Exists(MergeBoard::saveFileName));
  EXPECT_EQ(h.made.energy->maxEnergy, h.content.merge.board.energy.maxEnergy);
  ItemStack& stack = *h.made.stack;
  // Read before the tap, since `stack` is a reference and shows the new size afterwards.
  const size_t before = stack.itemStack.size();
  ASSERT_GT(before, 0u);
  // Remembered before the tap so that the same item can be followed from the stack to its tile,
  // where item and tile must name each other.
  MergeItem* top = stack.LookAtTop();
  const std::optional<Vec2> at = CentreOfNamedObject(h.scene(), "ItemStack");
  ASSERT_TRUE(at);
  h.Tap(*at);
  EXPECT_EQ(stack.itemStack.size(), before - 1);
  ASSERT_NE(top->GetParentTile(), nullptr);
  EXPECT_EQ(top->GetParentTile()->GetItemInTile(), top);
}

// Every pick-up moves the battle view's counter, which shows the run's total.
TEST(MainSceneTest, CollectedCrystalsShowOnTheBattleView) {
  MainSceneHarness h;
  const InGameView* battle = h.made.viewController->GetView<InGameView>();
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->crystalAmountText->text, "0");
  LevelManager& levels = *h.made.battle.levelManager;
  levels.CollectResource(5);
  EXPECT_EQ(battle->crystalAmountText->text, "5");
  // 5 + 1229.6 = 1234.6, which shows as a whole number with a thousands separator: 1,235.
  levels.CollectResource(1229.6f);
  EXPECT_EQ(battle->crystalAmountText->text, "1,235");
}

TEST(MainSceneTest, HeadlessRunWithAFreshDataFolderWritesTheBoardAndReportsIt) {
  TempDir dir;
  const auto data = dir.path / "data", state = dir.path / "state.json";
  // Both paths lie in the new temporary folder, so the files read below can only come from these
  // ten frames.
  GameRunResult r = RunGame("--headless --start-scene Main --frames 10 --data-dir " + data.string() + " --state-out " + state.string(), dir);
  ASSERT_EQ(r.status, 0) << r.stderrText;

  std::ifstream saved(data / "Board.data");
  // With exceptions turned off, a missing or malformed file parses to a discarded value, which
  // fails `is_object` instead of throwing.
  const Json board = Json::parse(saved, nullptr, false);
  ASSERT_TRUE(board.is_object());
  const BoardContent shipped = ShippedContent().merge.board;
  EXPECT_EQ(board["tileUnits"].size(), shipped.tiles.size());
  EXPECT_EQ(board["itemSaveObjs"].size(), shipped.boardItems.size());

  std::ifstream in(state);
  const Json j = Json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["scene"], MainScene::kName);
  ASSERT_EQ(j["board"]["cells"].size(), shipped.tiles.size());
  const Json& firstCell = j["board"]["cells"][0];
  EXPECT_EQ(firstCell["lock"], "locked");
  ASSERT_EQ(j["stack"].size(), shipped.stackItems.size());
  // The shipped list runs from bottom to top: for items A, B, C the snapshot begins with C, the
  // list's back.
  EXPECT_EQ(j["stack"][0]["chain"], shipped.stackItems.back().name) << "top first";
  EXPECT_EQ(j["stack"][0]["level"], shipped.stackItems.back().level);
}

TEST(MainSceneTest, BadContentExitsTwoListingEveryProblem) {
  TempDir dir;
  const auto content = dir.path / "content";
  std::filesystem::create_directories(content);
  // The real catalogue is copied, so the problem looked for below comes from board.json alone.
  std::filesystem::copy_file(std::filesystem::path(MERGE_ARENA_SOURCE_CONTENT_DIR) / "catalogue.json",
                             content / "catalogue.json");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // game starts.
  std::ofstream(content / "board.json") << R"({"rowSize": 0, "colSize": 2})";
  GameRunResult r = RunGame("--headless --start-scene Main --frames 5 --data-dir " + (dir.path / "data").string() + " --content-dir " +
                            content.string(),
                        dir);
  EXPECT_EQ(r.status, 2);
  // The message names the program, the file and the path of the value inside it, here the row
  // count of 0.
  EXPECT_NE(r.stderrText.find("merge-arena: board.json: /rowSize: "), std::string::npos) << r.stderrText;
  EXPECT_FALSE(std::filesystem::exists(dir.path / "data" / "Board.data")) << "nothing runs on half its data";
}

}  // namespace
