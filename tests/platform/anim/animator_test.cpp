/*
 * Steps a simulated game and checks how an animator moves between states, advances clips and
 * raises events. The fixture gives one object a two-layer graph and subscribes a recorder to its
 * events, so that each arrival lands in one shared list with the game time of its frame. Tests set
 * parameters, step the harness, and only then read states, clip times and that list, because a
 * parameter takes effect when the animator next advances. Warnings are checked through a log
 * capture that must exist before the steps that log them.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "platform/anim/animator_graph_reader.h"

namespace {

// A body layer (idle, run, a death that ends with an event) and an attack layer whose
// swing loops at "speedMultiplier" and marks four moments, like the character's.
constexpr const char* kKnight = R"({
  "parameters": [
    {"name": "Run", "type": "bool"}, {"name": "Death", "type": "trigger"},
    {"name": "Swing", "type": "bool"}, {"name": "Hit", "type": "trigger"},
    {"name": "speedMultiplier", "type": "float", "default": 1}],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "length": 1, "loop": true,
        "transitions": [{"to": "Run", "conditions": [{"parameter": "Run", "value": true}]}]},
       {"name": "Run", "length": 0.6, "loop": true, "events": [{"name": "Step", "time": 0}],
        "transitions": [{"to": "Idle", "conditions": [{"parameter": "Run", "value": false}]}]},
       {"name": "Flinch", "length": 0.25, "transitions": [{"to": "Idle", "exitTime": 1}]},
       {"name": "Death", "length": 1.2, "events": [{"name": "Died", "time": 1.2}]}],
     "anyState": [{"to": "Death", "conditions": [{"parameter": "Death"}]},
                  {"to": "Flinch", "conditions": [{"parameter": "Hit"}]}]},
    {"name": "Attack", "defaultState": "None",
     "states": [
       {"name": "None", "length": 1, "loop": true,
        "transitions": [{"to": "Swing", "conditions": [{"parameter": "Swing", "value": true}]}]},
       {"name": "Swing", "length": 0.7, "loop": true, "speedParameter": "speedMultiplier",
        "events": [{"name": "SwingStartEvent", "time": 0.05}, {"name": "SwingHitEvent", "time": 0.3},
                   {"name": "SwingLastPointEvent", "time": 0.45}, {"name": "SwingEndEvent", "time": 0.65}],
        "transitions": [{"to": "None", "conditions": [{"parameter": "Swing", "value": false}]}]}]}]})";

// These index the graph's "layers" array, so they must follow its order in the JSON above.
constexpr int kBase = 0, kAttack = 1;

// Parse and graph errors land in the same list and are reported after both stages. ADD_FAILURE
// does not stop the test, so a text that fails to parse marks the test failed and still returns
// null.
std::shared_ptr<const AnimatorGraph> Graph(const char* text) {
  std::vector<ContentError> errors;
  JsonReader reader("test.json", errors);
  std::optional<JsonReader::Json> json = reader.Parse(text);
  std::shared_ptr<const AnimatorGraph> graph =
      json ? AnimatorGraphReader(reader).ReadGraph("knight", *json, "/") : nullptr;
  for (const ContentError& error : errors) ADD_FAILURE() << FormatContentError(error);
  return graph;
}

struct Raised {
  std::string name;
  // The time of the frame that raised the event, not the exact moment of its mark, so it can lie
  // up to a frame later.
  double gameTime;
};

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    knight = h.scene().CreateObject("Knight");
    animator = knight->AddComponent<Animator>();
    animator->SetGraph(Graph(kKnight));
    // The handlers belong to the animator rather than to the graph: tests that call SetGraph again
    // still get their events recorded. Each handler keeps only the pointer to its name, which
    // stays valid because the names are string literals.
    for (const char* name :
         {"Step", "Died", "SwingStartEvent", "SwingHitEvent", "SwingLastPointEvent", "SwingEndEvent"})
      animator->On(name).Subscribe([this, name] { raised.push_back({name, h.engine.time().time}); });
  }
  // Needs a graph, since CurrentState gives null without one and the result is dereferenced
  // unchecked.
  std::string State(int layer) const { return animator->CurrentState(layer)->name; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Raised& r : raised) names.push_back(r.name);
    return names;
  }

  Harness h;
  GameObject* knight;
  Animator* animator;
  std::vector<Raised> raised;
};

// A mark at clip time t in play k is due (k * 0.7 + t) / multiplier seconds after the start. At
// multiplier 2 the second play's hit is due at (0.7 + 0.3) / 2 = 0.5 s.
TEST_F(AnimatorTest, SwingEventsComeAtTheirClipTimesScaledByTheSpeedMultiplier) {
  const double frame = Harness::kFrame;
  for (float multiplier : {1.0f, 2.0f, 0.5f, 1.4f}) {
    SCOPED_TRACE(multiplier);
    animator->SetGraph(Graph(kKnight));
    animator->SetFloat("speedMultiplier", multiplier);
    raised.clear();
    const double start = h.engine.time().time;
    animator->SetBool("Swing", true);  // the swing starts with the next frame
    h.StepSeconds(3);

    // Every mark of every play, in order, each in the frame whose game time reaches it.
    std::vector<std::pair<std::string, double>> due;
    // Clip seconds covered by the three game seconds. At multiplier 0.5 that is 1.5: two full
    // plays give eight events, and the third, begun at 1.4, adds only its start mark at 1.45,
    // which makes nine.
    const double played = 3.0 * multiplier;
    for (int k = 0; k * 0.7 < played; ++k)
      for (const auto& [name, at] : {std::pair{"SwingStartEvent", 0.05}, std::pair{"SwingHitEvent", 0.3},
                                     std::pair{"SwingLastPointEvent", 0.45}, std::pair{"SwingEndEvent", 0.65}})
        if (k * 0.7 + at <= played - 1e-6) due.emplace_back(name, (k * 0.7 + at) / multiplier);
    // Fatal on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(raised.size(), due.size());
    for (size_t i = 0; i < due.size(); ++i) {
      EXPECT_EQ(raised[i].name, due[i].first) << i;
      const double elapsed = raised[i].gameTime - start;
      // Together the two bounds pin the event to one frame: this frame has reached the due time
      // and the frame before it had not. The 1e-4 absorbs rounding.
      EXPECT_GE(elapsed, due[i].second - 1e-4) << raised[i].name << " " << i;
      EXPECT_LT(elapsed - frame, due[i].second + 1e-4) << raised[i].name << " " << i;
    }
    animator->SetBool("Swing", false);
    h.Step();
  }
}

TEST_F(AnimatorTest, NothingPlaysOrChangesWhilePaused) {
  animator->SetBool("Swing", true);
  h.StepSeconds(0.2);  // past the start, before the hit
  ASSERT_EQ(Names(), (std::vector<std::string>{"SwingStartEvent"}));
  const float clipTime = animator->ClipTime(kAttack);

  // Frames still run at scale zero, but game time stands still. The trigger and the bool set now
  // must be kept, not dropped, and act once time moves again.
  h.engine.SetTimeScale(0);
  animator->SetTrigger("Death");
  animator->SetBool("Run", true);
  h.StepSeconds(2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"SwingStartEvent"}));
  EXPECT_EQ(animator->ClipTime(kAttack), clipTime);
  EXPECT_EQ(State(kBase), "Idle");

  h.engine.SetTimeScale(1);
  h.StepSeconds(0.2);
  // The swing goes on from about 0.2 s to about 0.4 s, which passes the hit at 0.3 but not the
  // last point at 0.45.
  EXPECT_EQ(Names(), (std::vector<std::string>{"SwingStartEvent", "SwingHitEvent"}));
  EXPECT_EQ(State(kBase), "Death");
}

TEST_F(AnimatorTest, ASpeedOfZeroOrLessStandsStill) {
  // NaN is listed because it fails every ordered comparison, so a check written as "speed <= 0"
  // would let it through and spoil the clip time.
  for (float multiplier : {0.0f, -1.0f, NAN}) {
    animator->SetGraph(Graph(kKnight));
    animator->SetFloat("speedMultiplier", multiplier);
    animator->SetBool("Swing", true);
    raised.clear();
    h.StepSeconds(1);
    // The speed holds back only the clip, not the transition: the state is entered and then rests
    // at 0, short of its first mark at 0.05.
    EXPECT_EQ(State(kAttack), "Swing");
    EXPECT_EQ(animator->ClipTime(kAttack), 0) << multiplier;
    EXPECT_TRUE(raised.empty()) << multiplier;
  }
}

TEST_F(AnimatorTest, BoolsMoveBetweenStatesAndLayersPlayTogether) {
  animator->SetBool("Run", true);
  animator->SetBool("Swing", true);
  h.Step();
  EXPECT_EQ(State(kBase), "Run");
  EXPECT_EQ(State(kAttack), "Swing");
  EXPECT_TRUE(animator->GetBool("Run"));
  animator->SetBool("Run", false);
  h.Step();
  EXPECT_EQ(State(kBase), "Idle");
  EXPECT_EQ(State(kAttack), "Swing");
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItFires) {
  animator->SetTrigger("Hit");
  h.Step();
  EXPECT_EQ(State(kBase), "Flinch");
  // Set again while flinching: the any-state transition does not restart the state it
  // leads to, so the trigger waits.
  animator->SetTrigger("Hit");
  // Flinch lasts 0.25 s and leaves at exit time 1, its end. 0.2 s is still inside it, the next 0.1
  // s crosses the end, and the 0.3 s after that outlasts the second flinch.
  h.StepSeconds(0.2);
  EXPECT_EQ(State(kBase), "Flinch");
  h.StepSeconds(0.1);  // the flinch played out: back to idle, and the waiting trigger flinches again
  EXPECT_EQ(State(kBase), "Flinch");
  h.StepSeconds(0.3);
  EXPECT_EQ(State(kBase), "Idle") << "the trigger was used up";

  animator->SetTrigger("Hit");
  animator->ResetTrigger("Hit");
  h.Step();
  EXPECT_EQ(State(kBase), "Idle");
}

// All three parameters could move the layer out of Idle. The any-state list is tried before Idle's
// own transition to Run, and Death stands before Hit in that list. The step takes one transition
// and uses up only that one's trigger.
TEST_F(AnimatorTest, AnyStateTransitionsComeFirstInTheirOrder) {
  animator->SetBool("Run", true);
  animator->SetTrigger("Hit");
  animator->SetTrigger("Death");
  h.Step();
  EXPECT_EQ(State(kBase), "Death");
  // The hit waited, and any state includes death.
  h.Step();
  EXPECT_EQ(State(kBase), "Flinch");
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopStopsAtItsEndAndRaisesItsLastEventOnce) {
  animator->SetTrigger("Death");
  h.StepSeconds(1.1);
  EXPECT_TRUE(raised.empty());
  h.StepSeconds(0.2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Died"}));
  h.StepSeconds(3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Died"}));
  // A clip that does not loop is held at its length, so its normalized time stays at 1 instead of
  // counting on as a looping clip's does.
  EXPECT_FLOAT_EQ(animator->ClipTime(kBase), 1.2f);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(kBase), 1);
}

TEST_F(AnimatorTest, AnEventAtTimeZeroComesOnEntryAndAtEveryLoop) {
  animator->SetBool("Run", true);
  h.Step();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Step"}));
  h.StepSeconds(1.3);  // two more loops of 0.6 s begin
  // Marks fall at 0, 0.6 and 1.2 s of play. The entering step already plays one frame, hence the
  // added kFrame below. Normalized time keeps counting whole loops, about 2.2 here, while clip
  // time wraps to about 0.1.
  EXPECT_EQ(raised.size(), 3u);
  EXPECT_NEAR(animator->NormalizedTime(kBase), (1.3 + Harness::kFrame) / 0.6, 1e-3);
  EXPECT_NEAR(animator->ClipTime(kBase), std::fmod(1.3 + Harness::kFrame, 0.6), 1e-3);
}

TEST_F(AnimatorTest, HandlersOfADestroyedObjectAreSkippedAndAnEventWithoutReceiverIsLoggedOnce) {
  GameObject* saber = h.scene().CreateObject("Saber");
  struct Receiver : Component {
    int* hits = nullptr;
    void OnHit() { ++*hits; }
  };
  int hits = 0;
  Receiver* receiver = saber->AddComponent<Receiver>();
  receiver->hits = &hits;
  // A second animator, without the fixture's recorders, so that its other three swing events
  // really have no receiver.
  Animator* other = h.scene().CreateObject("Other")->AddComponent<Animator>();
  other->SetGraph(Graph(kKnight));
  other->On("SwingHitEvent").Add(receiver, &Receiver::OnHit);
  other->SetBool("Swing", true);
  LogCapture log;
  h.StepSeconds(0.5);
  EXPECT_EQ(hits, 1);

  h.scene().Destroy(saber);
  // Play runs on to 1.9 s, past the hits due at 1.0 and 1.7, and neither may reach the destroyed
  // receiver. The counter lives in the test, so it can still be read.
  h.StepSeconds(1.4);  // two more plays
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(log.CountWarning("Animation event \"SwingStartEvent\" of state \"Swing\" on Other has no receiver"), 1);
  EXPECT_EQ(log.Warnings().size(), 3u) << "start, last point and end; the hit has a subscriber, though gone";
}

TEST_F(AnimatorTest, AHandlerThatStopsTheAnimatorEndsTheFrameSafely) {
  animator->SetFloat("speedMultiplier", 10);  // the whole swing falls within two frames
  // Subscribed after the fixture's recorder, which still notes this event. The graph disappears
  // while the animator is raising events from it, so no later mark of that swing may follow.
  animator->On("SwingStartEvent").Subscribe([this] { animator->SetGraph(nullptr); });
  animator->SetBool("Swing", true);
  h.Step(3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"SwingStartEvent"}));
  EXPECT_EQ(animator->CurrentState(kBase), nullptr);

  animator->SetGraph(Graph(kKnight));
  // Clear also removes the fixture's recorder for this event, while those for the later marks
  // stay. The empty list below therefore shows that disabling the animator held the later marks
  // back.
  animator->On("SwingStartEvent").Clear();
  animator->On("SwingStartEvent").Subscribe([this] { animator->SetEnabled(false); });
  animator->SetFloat("speedMultiplier", 10);
  animator->SetBool("Swing", true);
  raised.clear();
  h.Step(3);
  EXPECT_TRUE(raised.empty());
  EXPECT_FALSE(animator->enabled());
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedOnceAndIgnored) {
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    animator->SetBool("Jump", true);
    animator->SetFloat("Run", 2);
  }
  // Failed reads give false or 0. They come before the log is compared, so they must not add a
  // second warning for a name already reported.
  EXPECT_FALSE(animator->GetBool("Jump"));
  EXPECT_EQ(animator->GetFloat("Run"), 0);
  EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                "Animator on Knight: graph \"knight\" has no parameter \"Jump\"",
                                "Animator on Knight: parameter \"Run\" is a bool, not a float",
                            }));

  Animator* bare = h.scene().CreateObject("Bare")->AddComponent<Animator>();
  bare->SetTrigger("attack");
  EXPECT_TRUE(log.HasWarning("Animator on Bare has no graph; parameter \"attack\" ignored"));
  EXPECT_EQ(bare->CurrentState(), nullptr);
  h.Step();  // an animator without a graph does nothing
}

}  // namespace
