/*
 * Checks the animator graphs read from the animations file, both the shipped ones and broken ones
 * written to a temporary folder. The shipped graphs are inspected for the parameters and events
 * that code refers to by name, and the character's graph is also played on an Animator to time its
 * events. Broken input is tried at two levels: ReadAnimations called directly, with its collected
 * errors compared, and the whole game run as a process, judged by its exit status and error
 * output.
 */
#include "content/animations_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/game_run.h"
#include "content/shipped_content.h"
#include "harness.h"
#include "platform/anim/animator.h"

namespace {
namespace fs = std::filesystem;

const AnimatorGraphs& Shipped() { return ShippedContent().animations; }

TEST(AnimationsReaderTest, TheShippedGraphsHaveTheParametersTheGameSets) {
  struct Case {
    const char* kind;
    const char* parameter;
    AnimatorParameterType type;
  };
  using T = AnimatorParameterType;
  // These names are plain strings, so a renamed parameter or a changed type in the content would
  // not stop the build; this table catches it.
  for (const Case& c :
       {Case{"character", "Run", T::Bool}, Case{"character", "Death", T::Trigger}, Case{"character", "Swing", T::Bool},
        Case{"character", "RangeShot", T::Bool}, Case{"character", "speedMultiplier", T::Float},
        Case{"saber", "Closing", T::Bool}, Case{"meleeEnemy", "isMoving", T::Bool},
        Case{"meleeEnemy", "attack", T::Trigger}, Case{"meleeEnemy", "damageTaken", T::Trigger},
        Case{"rangedEnemy", "isMoving", T::Bool}, Case{"rangedEnemy", "isAttacking", T::Bool}}) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.parameter);
    // Asserted before at(), which throws for a missing kind; likewise the index is asserted before
    // it is dereferenced.
    ASSERT_EQ(Shipped().count(c.kind), 1u);
    const AnimatorGraph& graph = *Shipped().at(c.kind);
    std::optional<int> index = graph.ParameterIndex(c.parameter);
    ASSERT_TRUE(index);
    EXPECT_EQ(graph.parameters[*index].type, c.type);
  }
  EXPECT_EQ(
      Shipped().at("character")->parameters[*Shipped().at("character")->ParameterIndex("speedMultiplier")].defaultValue,
      1)
      << "an attack speed never set plays at the clip's own speed";
}

TEST(AnimationsReaderTest, TheCharacterRaisesEveryEventItsComponentsHandle) {
  std::set<std::string> events;
  // Gathers the event names over all layers and states into a set, so an event marked in several
  // states counts once. The comparison is exact: an event missing from the graph fails, and so
  // does an extra one.
  for (const AnimatorLayer& layer : Shipped().at("character")->layers)
    for (const AnimatorState& state : layer.states)
      for (const AnimationEventMark& mark : state.events) events.insert(mark.name);
  EXPECT_EQ(events, (std::set<std::string>{"SwingStartEvent", "SwingHitEvent", "SwingLastPointEvent", "SwingEndEvent",
                                           "BlasterFire", "CharDieEvent"}));
}

TEST(AnimationsReaderTest, TheCharacterDiesAtTheEndOfItsDeathAndSwingsFasterWithItsAttackSpeed) {
  Harness h;
  Animator* animator = h.scene().CreateObject("Character")->AddComponent<Animator>();
  animator->SetGraph(Shipped().at("character"));
  int died = 0, hits = 0;
  animator->On("CharDieEvent").Subscribe([&] { ++died; });
  animator->On("SwingHitEvent").Subscribe([&] { ++hits; });
  for (const char* name : {"SwingStartEvent", "SwingLastPointEvent", "SwingEndEvent"})
    animator->On(name).Subscribe([] {});

  animator->SetFloat("speedMultiplier", 2);
  animator->SetBool("Swing", true);
  // The multiplier of 2 is what makes four swings fit, with one hit each; at speed 1 the same 1.4
  // s would hold only two.
  h.StepSeconds(1.4);  // four swings of 0.35 s
  EXPECT_EQ(hits, 4);

  animator->SetBool("Swing", false);
  animator->SetTrigger("Death");
  // The two steps bracket the event: not yet raised 1.15 s after the trigger, raised once by 1.25
  // s. speedMultiplier is still 2 here.
  h.StepSeconds(1.15);
  EXPECT_EQ(died, 0);
  h.StepSeconds(0.1);
  EXPECT_EQ(died, 1);
}

TEST(AnimationsReaderTest, EveryKindIsRequiredAndNoOtherAndABrokenOneIsLeftOut) {
  TempDir dir;
  // One file covers each outcome: character is valid, saber has a state without a length,
  // "charcter" is a misspelt kind, and both enemy kinds are absent.
  std::ofstream(dir.path / kAnimationsFile) << R"({
    "character": {"layers": [{"name": "Base", "states": [{"name": "Idle", "length": 1}]}]},
    "saber": {"layers": [{"name": "Blade", "states": [{"name": "Open"}]}]},
    "charcter": {}})";
  std::vector<ContentError> errors;
  const AnimatorGraphs graphs = ReadAnimations(dir.path, errors);
  std::vector<std::string> formatted;
  for (const ContentError& error : errors) formatted.push_back(FormatContentError(error));
  // The order counts too: the unknown field comes first, then the problems of the expected kinds
  // in the order in which the first message lists them.
  EXPECT_EQ(formatted, (std::vector<std::string>{
                           "animations.json: /charcter: unknown field; expected one of character, saber, meleeEnemy, "
                           "rangedEnemy",
                           "animations.json: /saber/layers/0/states/0/length: missing required field",
                           "animations.json: /meleeEnemy: missing required field",
                           "animations.json: /rangedEnemy: missing required field",
                       }));
  // Errors elsewhere in the file do not cost the valid kind its graph; only character comes back,
  // and the broken saber is dropped whole.
  EXPECT_EQ(graphs.size(), 1u);
  EXPECT_EQ(graphs.count("character"), 1u);
}

TEST(AnimationsReaderTest, ABrokenAnimationFileStopsTheGameWithItsProblem) {
  TempDir dir;
  const fs::path content = dir.path / "content";
  // The whole content folder is copied, so the animations file is the only thing wrong in the run
  // and the source content stays untouched.
  fs::copy(MERGE_ARENA_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the game starts.
  std::ofstream(content / kAnimationsFile, std::ios::trunc)
      << R"({"character": {"layers": [{"name": "Base", "states": [{"name": "Idle", "length": -1}]}]}})";
  GameRunResult r = RunGame(
      "--headless --frames 5 --content-dir " + content.string() + " --data-dir " + (dir.path / "data").string(), dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.stderrText.find("merge-arena: animations.json: /character/layers/0/states/0/length: must be greater "
                              "than 0, found -1\n"),
            std::string::npos)
      << r.stderrText;

  // Second case, with the file gone altogether: the same exit status, and a message that still
  // names the file. Only that prefix is compared.
  fs::remove(content / kAnimationsFile);
  r = RunGame("--headless --frames 5 --content-dir " + content.string() + " --data-dir " + (dir.path / "data").string(),
              dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.stderrText.find("merge-arena: animations.json: "), std::string::npos) << r.stderrText;
}

}  // namespace
