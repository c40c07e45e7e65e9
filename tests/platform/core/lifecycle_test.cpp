/*
 * Pins down when the engine calls a component's hooks and when changes to a scene take effect, by
 * running small scenes frame by frame in a Harness. In the tests about order, Recorder components
 * append to a shared Trace, h.Step() drives the frames, and the whole trace is compared, so an
 * extra or misplaced call fails as surely as a missing one. The Trace is declared before the
 * Harness because locals are destroyed in reverse order and recorders still write while the scene
 * goes down. Other tests look at refs, lookup, scene loading and reparenting through the objects
 * themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "platform/core/single_instance.h"

namespace {

using Trace = std::vector<std::string>;

// Records every hook it receives as "<object>.<hook>".
struct Recorder : Component {
  // Not owned. While it is null the hooks go unrecorded, so it has to be set before the first hook
  // a test wants to see.
  Trace* trace = nullptr;
  // Runs after "Update" has been noted, so whatever it sets off follows that entry in the trace.
  std::function<void(Recorder&)> onUpdate;
  void Note(const char* hook) {
    if (trace) trace->push_back(gameObject().name + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (auto call = onUpdate) call(*this);  // a copy: the call may replace onUpdate
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// A Recorder that also takes the fixed step.
struct FixedRecorder : Recorder {
  // Copied before the call like onUpdate, because the handlers below clear it while they are
  // running.
  std::function<void(FixedRecorder&)> onFixedUpdate;
  void FixedUpdate() override {
    Note("FixedUpdate");
    if (auto call = onFixedUpdate) call(*this);
  }
};

// Makes an object whose recorder reports from its very first hook. Under an active parent, or
// none, the final SetActive(true) runs Awake and OnEnable before this returns, so both are already
// in the trace when the caller goes on; under an inactive parent they wait for the parent. Start
// comes with a later Step. R must be Recorder or derive from it.
template <class R = Recorder>
R* MakeRecorder(Scene& scene, const std::string& name, Trace& trace, Transform* parent = nullptr) {
  GameObject* go = scene.CreateObject(name, parent);
  go->SetActive(false);  // so the trace is set before Awake
  R* r = go->AddComponent<R>();
  r->trace = &trace;
  go->SetActive(true);
  return r;
}

// While a BuildScope is open, adding a component does not wake it. Afterwards objects wake in
// creation order, each with Awake directly followed by OnEnable. The frame then goes through both
// objects for Start, then for Update, then for LateUpdate, rather than taking one object through
// all three.
TEST(LifecycleTest, AllObjectsOfABuildWakeBeforeAnyStarts) {
  Trace trace;  // outlives the scene, whose teardown still reports
  Harness h;
  {
    // The inner block closes the scope, and with it the build, before the first Step.
    Scene::BuildScope build(h.scene());
    for (const char* name : {"A", "B"}) {
      // The trace can be set after AddComponent here, without the detour MakeRecorder takes,
      // because the open build holds Awake back.
      Recorder* r = h.scene().CreateObject(name)->AddComponent<Recorder>();
      r->trace = &trace;
    }
    EXPECT_TRUE(trace.empty()) << "woken before the build finished";
  }
  h.Step();
  EXPECT_EQ(trace, (Trace{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start", "A.Update",
                          "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

// Awake and OnEnable run inside the call that makes the object, so they land between Maker's
// Update and its LateUpdate. Made gets neither Update nor LateUpdate in that frame, since both
// wait until Start has run at the beginning of the next one.
TEST(LifecycleTest, ObjectMadeDuringUpdateWakesAtOnceAndStartsNextFrame) {
  Trace trace;  // outlives the scene, whose teardown still reports
  Harness h;
  Recorder* maker = MakeRecorder(h.scene(), "Maker", trace);
  h.Step();
  maker->onUpdate = [&](Recorder& self) {
    // Without this the second Step would make another object. Clearing it is sound in mid-call
    // because Recorder::Update is running its own copy.
    self.onUpdate = nullptr;
    MakeRecorder(self.scene(), "Made", trace);
  };
  // Drops the hooks of Maker's own waking and first frame.
  trace.clear();
  h.Step();  // Maker creates Made in this Update
  EXPECT_EQ(trace, (Trace{"Maker.Update", "Made.Awake", "Made.OnEnable", "Maker.LateUpdate"}));
  trace.clear();
  h.Step();
  EXPECT_EQ(trace, (Trace{"Made.Start", "Maker.Update", "Made.Update", "Maker.LateUpdate", "Made.LateUpdate"}));
}

// However the child is switched off, it gets one OnDisable at once and then nothing for three
// frames, neither Update nor LateUpdate.
TEST(LifecycleTest, UpdateSkipsDisabledComponentsAndInactiveObjects) {
  struct Case {
    const char* what;
    std::function<void(Recorder& child, GameObject& parent)> switchOff;
  };
  const Case cases[] = {
      {"component disabled", [](Recorder& c, GameObject&) { c.SetEnabled(false); }},
      {"object inactive", [](Recorder& c, GameObject&) { c.gameObject().SetActive(false); }},
      {"parent inactive", [](Recorder&, GameObject& p) { p.SetActive(false); }},
  };
  for (const Case& c : cases) {
    Trace trace;
    Harness h;
    GameObject* parent = h.scene().CreateObject("Parent");
    // The child hangs below Parent so that the third case can silence it without touching the
    // child itself.
    Recorder* child = MakeRecorder(h.scene(), "Child", trace, &parent->transform());
    h.Step();
    trace.clear();
    c.switchOff(*child, *parent);
    h.Step(3);
    EXPECT_EQ(trace, (Trace{"Child.OnDisable"})) << c.what;
  }
}

// A, B and C are made in that order and have all started; B changes A and C from inside a
// walk. The one after B is visited in that walk when it is switched on, the one before it
// is not; neither is visited again once switched off.
TEST(LifecycleTest, ChangesDuringAWalkFollowCreationOrder) {
  using Switch = std::function<void(Recorder&)>;
  const Switch disable = [](Recorder& r) { r.SetEnabled(false); };
  const Switch enable = [](Recorder& r) { r.SetEnabled(true); };
  const Switch deactivate = [](Recorder& r) { r.gameObject().SetActive(false); };
  const Switch activate = [](Recorder& r) { r.gameObject().SetActive(true); };
  // Fires OnDisable and OnEnable back to back. A component still ahead in the walk keeps its
  // Update for this frame, and one already visited does not get a second.
  const Switch flicker = [](Recorder& r) {
    r.SetEnabled(false);
    r.SetEnabled(true);
  };
  // Hook calls stop at once, but OnDisable and OnDestroy are held until the frame ends, which is
  // why they come after B.LateUpdate in the expected trace.
  const Switch destroy = [](Recorder& r) { r.Destroy(&r.gameObject()); };
  const Switch none = [](Recorder&) {};
  // Changes go to A first and then to C, so in the expected traces A's hooks come before C's.
  struct Case {
    const char* what;
    Switch before;     // applied to A and C before the frame
    Switch inFixed;    // applied to A and C by B's FixedUpdate
    Switch inUpdate;   // applied to A and C by B's Update
    Trace expected;
  };
  // Take "enabled during Update": A and C begin disabled, so only B gets FixedUpdate and Update. B
  // then enables both. The walk has passed A, which misses this Update, while C is still ahead and
  // gets it. LateUpdate is a separate walk that begins afterwards, so it reaches all three. In
  // "disabled during Update" A has already had its Update, C loses its own, and only B is left for
  // LateUpdate.
  const Case cases[] = {
      {"enabled during Update", disable, none, enable,
       {"B.FixedUpdate", "B.Update", "A.OnEnable", "C.OnEnable", "C.Update", "A.LateUpdate", "B.LateUpdate",
        "C.LateUpdate"}},
      {"activated during Update", deactivate, none, activate,
       {"B.FixedUpdate", "B.Update", "A.OnEnable", "C.OnEnable", "C.Update", "A.LateUpdate", "B.LateUpdate",
        "C.LateUpdate"}},
      {"enabled during FixedUpdate", disable, enable, none,
       {"B.FixedUpdate", "A.OnEnable", "C.OnEnable", "C.FixedUpdate", "A.Update", "B.Update", "C.Update",
        "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},
      {"disabled during Update", none, none, disable,
       {"A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update", "B.Update", "A.OnDisable", "C.OnDisable",
        "B.LateUpdate"}},
      {"deactivated during Update", none, none, deactivate,
       {"A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update", "B.Update", "A.OnDisable", "C.OnDisable",
        "B.LateUpdate"}},
      {"disabled and enabled again during Update", none, none, flicker,
       {"A.FixedUpdate", "B.FixedUpdate", "C.FixedUpdate", "A.Update", "B.Update", "A.OnDisable", "A.OnEnable",
        "C.OnDisable", "C.OnEnable", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},
      {"destroyed during FixedUpdate", none, destroy, none,
       {"A.FixedUpdate", "B.FixedUpdate", "B.Update", "B.LateUpdate", "A.OnDisable", "A.OnDestroy", "C.OnDisable",
        "C.OnDestroy"}},
  };
  // A frame of this length contains one fixed step, so an enabled recorder gets one FixedUpdate
  // per frame.
  constexpr double kOneFixedStep = 0.02;
  for (const Case& test : cases) {
    Trace trace;  // outlives the scene, whose teardown still reports
    Harness h;
    FixedRecorder* a = MakeRecorder<FixedRecorder>(h.scene(), "A", trace);
    FixedRecorder* b = MakeRecorder<FixedRecorder>(h.scene(), "B", trace);
    FixedRecorder* c = MakeRecorder<FixedRecorder>(h.scene(), "C", trace);
    // Gets Start out of the way. A component that has not started would sit out the frame under
    // test, whatever its place in the walk.
    h.Step(1, kOneFixedStep);
    // Any OnDisable this causes is dropped by the clear below, so the expected traces begin with
    // the frame itself.
    test.before(*a);
    test.before(*c);
    // The handlers hold test, a and c by reference, which works because they run inside the Step
    // of this same loop pass.
    b->onFixedUpdate = [&](FixedRecorder& self) {
      self.onFixedUpdate = nullptr;
      test.inFixed(*a);
      test.inFixed(*c);
    };
    b->onUpdate = [&](Recorder& self) {
      self.onUpdate = nullptr;
      test.inUpdate(*a);
      test.inUpdate(*c);
    };
    trace.clear();
    h.Step(1, kOneFixedStep);
    EXPECT_EQ(trace, test.expected) << test.what;
  }
}

// C wakes and is disabled again before any frame, so it has never started. Switching it on runs
// OnEnable at once, yet it gets no Update in that frame although it comes after B in the walk.
// That is the difference from the test above, where the components had started already.
TEST(LifecycleTest, AComponentFirstEnabledDuringUpdateStartsNextFrame) {
  Trace trace;  // outlives the scene, whose teardown still reports
  Harness h;
  Recorder* b = MakeRecorder(h.scene(), "B", trace);
  Recorder* c = MakeRecorder(h.scene(), "C", trace);
  c->SetEnabled(false);
  h.Step();
  b->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    c->SetEnabled(true);
  };
  trace.clear();
  h.Step();
  EXPECT_EQ(trace, (Trace{"B.Update", "C.OnEnable", "B.LateUpdate"}));
  trace.clear();
  h.Step();
  EXPECT_EQ(trace, (Trace{"C.Start", "B.Update", "C.Update", "B.LateUpdate", "C.LateUpdate"}));
}

// FrameHooksOf tells at compile time which frame hooks a class overrides, and the walks call a
// component for those. The static_asserts check the detection, and the two counters check that one
// call per frame really arrives.
TEST(LifecycleTest, EachClassIsWalkedForTheHooksItOverrides) {
  struct Plain : Component {};
  struct LateOnly : Component {
    int calls = 0;
    void LateUpdate() override { ++calls; }
  };
  // Overrides nothing itself, so the hook has to be found through its base class.
  struct InheritsLate : LateOnly {};
  class HiddenUpdate : public Component {
   public:
    int calls = 0;

   private:
    // A private override must count too, so the detection cannot depend on being able to name the
    // member from outside.
    void Update() override { ++calls; }
  };
  static_assert(!FrameHooksOf<Plain>().Any());
  static_assert(FrameHooksOf<LateOnly>().lateUpdate && !FrameHooksOf<LateOnly>().update);
  static_assert(FrameHooksOf<InheritsLate>().lateUpdate && !FrameHooksOf<InheritsLate>().start);
  static_assert(FrameHooksOf<HiddenUpdate>().update);

  Harness h;
  GameObject* go = h.scene().CreateObject("Hooks");
  // The type given to AddComponent is the derived one; the LateOnly pointer serves only to read
  // the counter.
  LateOnly* late = go->AddComponent<InheritsLate>();
  HiddenUpdate* hidden = go->AddComponent<HiddenUpdate>();
  h.Step(2);
  EXPECT_EQ(late->calls, 2);
  EXPECT_EQ(hidden->calls, 2);
}

// Destroying Parent runs Spawner::OnDestroy at the end of the frame, which hangs a new child on
// the very tree being taken down. The child has to go in the same sweep, or it would outlive its
// parent and the object count would not come back to zero.
TEST(LifecycleTest, AChildMadeWhileItsParentIsDestroyedGoesWithIt) {
  struct Spawner : Component {
    void OnDestroy() override {
      scene().CreateObject("Late", &transform())->AddComponent<LateUpdater>();
    }
    struct LateUpdater : Component {
      // Does nothing, but overriding it is what enters the component in the Update walk.
      void Update() override {}
    };
  };
  Harness h;
  GameObject* parent = h.scene().CreateObject("Parent");
  parent->AddComponent<Spawner>();
  h.Step();
  h.scene().Destroy(parent);
  h.Step(2);  // a component left behind in the walks would be read after it is freed
  EXPECT_EQ(h.scene().ObjectCount(), 0);
}

// Awake needs only an active hierarchy, whereas OnEnable needs the component's own flag as well.
// Awake and Start happen once in a component's life, while OnEnable and OnDisable follow each
// change of the combined state.
TEST(LifecycleTest, EnableFollowsFlagAndHierarchyAndAwakeRunsOnce) {
  Trace trace;  // outlives the scene, whose teardown still reports
  Harness h;
  GameObject* parent = h.scene().CreateObject("Parent");
  parent->SetActive(false);
  GameObject* go = h.scene().CreateObject("Item", &parent->transform());
  Recorder* r = go->AddComponent<Recorder>();
  r->trace = &trace;
  EXPECT_TRUE(trace.empty()) << "an inactive object must not wake";
  // Disabled before it ever wakes, so activating the parent gives Awake without OnEnable.
  r->SetEnabled(false);
  parent->SetActive(true);
  EXPECT_EQ(trace, (Trace{"Item.Awake"}));
  r->SetEnabled(true);
  // The item's own flag stays set throughout; switching an ancestor is enough to send OnDisable
  // and OnEnable.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(trace, (Trace{"Item.Awake", "Item.OnEnable", "Item.OnDisable", "Item.OnEnable"}));
  h.Step();
  // Goes off and on after Start has run, to show that enabling again does not start the component
  // a second time.
  go->SetActive(false);
  go->SetActive(true);
  h.Step();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "Item.Start"), 1);
}

// Destroy is called from Parent's Update. Child comes later in the same walk and already misses
// its Update, and neither gets LateUpdate. At the end of the frame the whole tree is disabled
// first and destroyed second, parent before child in both passes, so no OnDestroy sees a relative
// that is still enabled.
TEST(LifecycleTest, DestroyTakesEffectAtFrameEndAndTakesChildren) {
  Trace trace;  // outlives the scene, whose teardown still reports
  Harness h;
  Recorder* parent = MakeRecorder(h.scene(), "Parent", trace);
  Recorder* child = MakeRecorder(h.scene(), "Child", trace, &parent->transform());
  // Refs notice the destruction; the raw pointers parent and child must not be used after the next
  // Step.
  Ref<Recorder> parentRef = parent, childRef = child;
  h.Step();
  trace.clear();
  // Need not clear itself as other handlers do, since its owner is gone after this frame.
  parent->onUpdate = [](Recorder& self) { self.Destroy(&self.gameObject()); };
  h.Step();
  EXPECT_TRUE(parentRef.IsNull());
  EXPECT_TRUE(childRef.IsNull());
  EXPECT_EQ(trace, (Trace{"Parent.Update", "Parent.OnDisable", "Child.OnDisable", "Parent.OnDestroy",
                          "Child.OnDestroy"}));
  EXPECT_EQ(h.scene().ObjectCount(), 0);
}

// Destroy only marks the object, even when called between frames. The ref goes null with the Step
// that carries it out.
TEST(LifecycleTest, RefStaysValidUntilTheFrameEnds) {
  Harness h;
  GameObject* go = h.scene().CreateObject("Short");
  Ref<GameObject> ref = go;
  h.scene().Destroy(go);
  EXPECT_FALSE(ref.IsNull());
  h.Step();
  EXPECT_TRUE(ref.IsNull());
}

// The prefab's function sets value after AddComponent, yet Awake sees 42, so Instantiate must hold
// waking back until the function has returned.
TEST(LifecycleTest, InstantiateWakesTheFinishedTree) {
  Harness h;
  struct Reader : Component {
    int value = 0;
    // Separates the two ways to fail: -1 means Awake did not run, 0 means it ran before value was
    // set.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  Prefab prefab{[](Scene& scene, Transform* parent) {
    GameObject* go = scene.CreateObject("Copy", parent);
    go->AddComponent<Reader>()->value = 42;
    return go;
  }};
  GameObject* holder = h.scene().CreateObject("Holder");
  GameObject* copy = h.scene().Instantiate(prefab, &holder->transform());
  EXPECT_EQ(copy->GetComponent<Reader>()->seenInAwake, 42);
  EXPECT_EQ(copy->transform().parent(), &holder->transform());
}

// Load only asks for the change. The old scene completes its frame, LateUpdate included, and is
// then disabled and destroyed before the new scene's objects wake. Two.Start is absent because it
// belongs to the next frame.
TEST(LifecycleTest, SceneLoadReplacesTheObjectsAtFrameEnd) {
  Trace trace;  // outlives the scene, whose teardown still reports
  Harness h;
  // The indices are 0 and 2, so scenes are looked up by the registered number and not by position.
  // The builders keep a reference to trace, and it outlives the harness that holds them.
  h.engine.scenes().Register(0, "First", [&](Scene& s) { MakeRecorder(s, "One", trace); });
  h.engine.scenes().Register(2, "Second", [&](Scene& s) { MakeRecorder(s, "Two", trace); });
  ASSERT_TRUE(h.engine.scenes().LoadNow(0));
  h.Step();
  trace.clear();
  h.engine.scenes().Load("Second");
  // Still the old scene, as no frame has ended since the request.
  EXPECT_EQ(h.scene().name(), "First");
  h.Step();
  EXPECT_EQ(h.scene().buildIndex(), 2);
  EXPECT_EQ(trace, (Trace{"One.Update", "One.LateUpdate", "One.OnDisable", "One.OnDestroy", "Two.Awake",
                          "Two.OnEnable"}));
  // Has to exist before the call whose warning it is to catch.
  LogCapture log;
  h.engine.scenes().Load(7);
  EXPECT_TRUE(log.HasWarning("Scene 7 is not in the build"));
}

// Find passes over inactive objects: the first Card is older but hidden, so the second is
// returned. A slash steps down to a child, and a path whose last part is missing or inactive gives
// null, not the part that did match.
TEST(LifecycleTest, FindResolvesNamesAndChildPathsAmongActiveObjects) {
  Harness h;
  GameObject* hidden = h.scene().CreateObject("Card");
  hidden->SetActive(false);
  GameObject* card = h.scene().CreateObject("Card");
  GameObject* button = h.scene().CreateObject("Complete", &card->transform());
  EXPECT_EQ(h.scene().Find("Card"), card);
  EXPECT_EQ(h.scene().Find("Card/Complete"), button);
  EXPECT_EQ(h.scene().Find("Card/Missing"), nullptr);
  button->SetActive(false);
  EXPECT_EQ(h.scene().Find("Card/Complete"), nullptr);
}

// A refused claim leaves the holder in place. Destroying the holder empties the slot without any
// release call, after which the component refused before may claim it.
TEST(LifecycleTest, SingleInstanceRefusesASecondAndFreesWithTheFirst) {
  Harness h;
  struct Board : Component {};
  SingleInstance<Board> slot;
  Board* first = h.scene().CreateObject("Board")->AddComponent<Board>();
  Board* second = h.scene().CreateObject("Board")->AddComponent<Board>();
  EXPECT_TRUE(slot.Claim(first));
  EXPECT_FALSE(slot.Claim(second));
  EXPECT_EQ(slot.Get(), first);
  h.scene().Destroy(&first->gameObject());
  h.Step();
  EXPECT_EQ(slot.Get(), nullptr);
  EXPECT_TRUE(slot.Claim(second));
}

// SetParent without further arguments keeps the world position and works out a new local one. With
// the parent at 10 and scaled by 2, x becomes (14 - 10) / 2 = 2 and y becomes (4 - 0) / 2 = 2.
// Detaching gives the world position back.
TEST(TransformTest, ReparentingKeepsTheWorldPositionWhenAsked) {
  Harness h;
  GameObject* a = h.scene().CreateObject("A");
  a->transform().localPosition = {10, 0, 0};
  a->transform().localScale = {2, 2, 2};
  GameObject* b = h.scene().CreateObject("B");
  b->transform().localPosition = {14, 4, 0};
  b->transform().SetParent(&a->transform());
  EXPECT_EQ(b->transform().position(), (Vec3{14, 4, 0}));
  EXPECT_EQ(b->transform().localPosition, (Vec3{2, 2, 0}));
  b->transform().SetParent(nullptr);
  EXPECT_EQ(b->transform().position(), (Vec3{14, 4, 0}));
  // A detached object joins the end of the root list.
  EXPECT_EQ(h.scene().roots().back(), &b->transform());
}

}  // namespace
