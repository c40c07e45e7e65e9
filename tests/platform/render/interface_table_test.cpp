// The draw walk keeps the scene's structure from frame to frame: every change of structure
// must rebuild it, nothing else may, and what it draws must always be what a walk of the
// scene as it stands now draws.
#include "platform/render/interface_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness.h"
#include "platform/render/draw_list_builder.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/widgets.h"

namespace {

// Holds one builder that lives through the whole test, so its table is kept between builds. The
// helpers are public because the cases are plain lambdas outside the class and reach the scene
// through them.
class InterfaceTableTest : public ::testing::Test {
 public:
  InterfaceTableTest() {
    h_.engine.scenes().Register(0, "Board", [](Scene& scene) { Fill(scene); });
    h_.engine.scenes().LoadNow(0);
  }
  // Tile and Label are siblings under Panel, Badge sits inside Label, and Footer is the last
  // object at the top level. The cases depend on these places: moving Label to index 0 is a real
  // change, while making Footer the last sibling is none.
  static void Fill(Scene& scene) {
    GameObject* panel = MakeWidget(scene, "Panel", {540, 960}, {800, 800});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeWidget(scene, "Tile", {-200, 0}, {150, 150}, panel)->GetComponent<Image>()->color = {1, 0, 0, 1};
    GameObject* label = MakeWidget(scene, "Label", {200, 0}, {300, 100}, panel);
    label->AddComponent<Text>()->text = "Hello";
    MakeWidget(scene, "Badge", {0, 0}, {40, 40}, label)->GetComponent<Image>()->color = {0, 0, 1, 1};
    MakeWidget(scene, "Footer", {540, 1800}, {1080, 200});
  }
  Scene& scene() { return h_.scene(); }
  GameObject* Named(const char* name) { return scene().Find(name); }
  void Step() { h_.Step(); }
  /// Builds with the kept table and checks it against a walk of the scene from scratch.
  int BuildsAfter(const std::function<void()>& change) {
    // The first build brings the table up to date with the freshly loaded scene. The count is read
    // only after it, so the result holds just the rebuilds caused by the change.
    kept_.Build(scene(), {540, 960});
    const int before = kept_.table().builds();
    change();
    // The scene is asked for again after the change, since a case may have loaded it anew. The
    // second builder has no earlier structure to rely on, so a stale table shows up as a
    // difference between the two lists.
    const DrawList& list = kept_.Build(scene(), {540, 960});
    DrawListBuilder fresh;
    EXPECT_EQ(list, fresh.Build(scene(), {540, 960})) << "the kept structure draws what the scene shows";
    return kept_.table().builds() - before;
  }

 private:
  Harness h_;
  DrawListBuilder kept_;
};

struct Case {
  const char* name;
  std::function<void(InterfaceTableTest&, Scene&)> change;
};

TEST_F(InterfaceTableTest, EachChangeOfStructureRebuildsTheTable) {
  const Case cases[] = {
      {"object created at the top", [](InterfaceTableTest&, Scene& s) { MakeWidget(s, "New", {100, 100}, {50, 50}); }},
      {"object created under another",
       [](InterfaceTableTest& t, Scene& s) { MakeWidget(s, "New", {10, 10}, {50, 50}, t.Named("Tile")); }},
      {"prefab instantiated", [](InterfaceTableTest& t, Scene& s) {
         // Creates an object and adds two components under Footer before the next build. That is
         // several changes of structure, yet one rebuild is expected for them together.
         s.Instantiate({[](Scene& in, Transform* parent) {
                          GameObject* made = in.CreateObject("Made", parent);
                          made->AddComponent<RectTransform>()->size = {60, 60};
                          made->AddComponent<Image>();
                          return made;
                        }},
                       &t.Named("Footer")->transform());
       }},
      {"component added", [](InterfaceTableTest& t, Scene&) { t.Named("Tile")->AddComponent<Text>()->text = "Now"; }},
      {"component destroyed",
       [](InterfaceTableTest& t, Scene& s) {
         // Destroy only marks the component, and the step that follows takes it out. Without the
         // step the structure would be unchanged and no rebuild would be counted, as the marked
         // cases of the next test expect.
         s.Destroy(t.Named("Label")->GetComponent<Text>());
         t.Step();
       }},
      {"object destroyed",
       [](InterfaceTableTest& t, Scene& s) {
         s.Destroy(t.Named("Label"));
         t.Step();
       }},
      {"reparented", [](InterfaceTableTest& t, Scene&) { t.Named("Footer")->transform().SetParent(&t.Named("Tile")->transform()); }},
      {"moved to the top level", [](InterfaceTableTest& t, Scene&) { t.Named("Label")->transform().SetParent(nullptr); }},
      {"brought to the front", [](InterfaceTableTest& t, Scene&) { t.Named("Tile")->transform().SetAsLastSibling(); }},
      {"sent to the back", [](InterfaceTableTest& t, Scene&) { t.Named("Footer")->transform().SetAsFirstSibling(); }},
      {"sibling index set", [](InterfaceTableTest& t, Scene&) { t.Named("Label")->transform().SetSiblingIndex(0); }},
      {"scene loaded again", [](InterfaceTableTest&, Scene& s) { s.engine().scenes().LoadNow(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the same freshly filled scene, so that one case's moves and removals
    // cannot affect the next.
    scene().engine().scenes().LoadNow(0);
    // Exactly one: 0 would mean that the change went unnoticed, and 2 or more that the table was
    // built more often than the single build after the change needs.
    EXPECT_EQ(BuildsAfter([&] { c.change(*this, scene()); }), 1);
  }
}

TEST_F(InterfaceTableTest, WhatChangesFromFrameToFrameIsReadLiveWithoutARebuild) {
  // Most of these alter what is drawn, and BuildsAfter still compares with a fresh walk, so the
  // kept table has to pick up new values without being rebuilt. Objects and components marked for
  // destruction are still in the structure here because no step follows.
  const Case cases[] = {
      {"nothing", [](InterfaceTableTest&, Scene&) {}},
      {"a frame stepped", [](InterfaceTableTest& t, Scene&) { t.Step(); }},
      {"object switched off", [](InterfaceTableTest& t, Scene&) { t.Named("Label")->SetActive(false); }},
      {"image disabled", [](InterfaceTableTest& t, Scene&) { t.Named("Tile")->GetComponent<Image>()->SetEnabled(false); }},
      {"group faded", [](InterfaceTableTest& t, Scene&) { t.Named("Panel")->GetComponent<CanvasGroup>()->alpha = 0.1f; }},
      {"moved", [](InterfaceTableTest& t, Scene&) { t.Named("Panel")->transform().localPosition.x += 30; }},
      {"recoloured", [](InterfaceTableTest& t, Scene&) { t.Named("Badge")->GetComponent<Image>()->color = {0, 1, 0, 1}; }},
      {"text changed", [](InterfaceTableTest& t, Scene&) { t.Named("Label")->GetComponent<Text>()->text = "Bye"; }},
      {"component marked for destruction",
       [](InterfaceTableTest& t, Scene& s) { s.Destroy(t.Named("Tile")->GetComponent<Image>()); }},
      {"object marked for destruction", [](InterfaceTableTest& t, Scene& s) { s.Destroy(t.Named("Badge")); }},
      {"same parent again", [](InterfaceTableTest& t, Scene&) { t.Named("Tile")->transform().SetParent(&t.Named("Panel")->transform()); }},
      {"sibling index it has", [](InterfaceTableTest& t, Scene&) { t.Named("Footer")->transform().SetAsLastSibling(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene().engine().scenes().LoadNow(0);
    // Calls that set what is already so, such as Tile's present parent or Footer's present index,
    // must also count as no change of structure.
    EXPECT_EQ(BuildsAfter([&] { c.change(*this, scene()); }), 0);
  }
}

}  // namespace
