/*
 * Pins down when component hooks run as objects are made, shown, hidden and destroyed, both
 * between frames and in the middle of one. Tracer writes each hook as "id.Hook" through gTrace
 * into the fixture's trace, and Take hands that list over and empties it. A test therefore calls
 * Take to discard setup noise, acts, and compares what was added since. Callbacks placed in
 * onUpdate make changes from inside the update pass, where order matters most. The later tests
 * cover lookups by type, a single-instance component, throwing hooks and state kept by the world.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"

using namespace engine;

namespace {

// Null means hooks are not recorded, so a component may outlive the trace it wrote to.
std::vector<std::string>* gTrace = nullptr;

class Tracer : public Component {
  ENGINE_COMPONENT(Tracer)
 public:
  // AddComponent on a visible object runs Awake and OnEnable before it returns, so those two hooks
  // are traced under this default, and a test's own id appears from the next hook on.
  std::string id = "t";
  std::function<void(Tracer&)> onUpdate;
  std::function<void(Tracer&)> onStart;
  void Log(const char* hook) {
    if (gTrace) gTrace->push_back(id + "." + hook);
  }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override {
    Log("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    // Logged before the callback, so whatever the callback triggers on other objects is traced
    // after this entry.
    Log("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

class LifecycleTest : public testing_support::WorldTest {
 protected:
  LifecycleTest() { gTrace = &trace; }
  // Must be cleared here: trace is destroyed next, and the base destructor then ends the world,
  // whose remaining components still run their closing hooks.
  ~LifecycleTest() override { gTrace = nullptr; }
  std::vector<std::string> trace;
  std::vector<std::string> Take() {
    auto t = trace;
    trace.clear();
    return t;
  }
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
  auto* o = CreateObject("A");
  auto* t = o->AddComponent<Tracer>();
  t->id = "a";
  EXPECT_EQ(Take(), (V{"t.Awake", "t.OnEnable"}));  // id set after Awake
  Frame();
  EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
  Frame();
  EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));
  o->SetActive(false);
  EXPECT_EQ(Take(), (V{"a.OnDisable"}));
  Frame();
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  EXPECT_EQ(Take(), (V{"a.OnEnable"}));
  Destroy(o);
  EXPECT_TRUE(Take().empty());  // takes effect at the end of the frame
  Frame();
  // An object waiting to be destroyed still gets its full last frame, and OnDisable comes before
  // OnDestroy.
  EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectCreatedHiddenAwakesOnFirstShow) {
  auto* o = CreateObject("Hidden");
  o->SetActive(false);
  // No hook runs while the object is hidden, so the id is in place before Awake, which is then
  // traced as "h.Awake" and not "t.Awake".
  auto* t = o->AddComponent<Tracer>();
  t->id = "h";
  Frame();
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  EXPECT_EQ(Take(), (V{"h.Awake", "h.OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (V{"h.Start", "h.Update", "h.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  auto* spawner = CreateObject("Spawner")->AddComponent<Tracer>();
  spawner->id = "s";
  Frame();
  Take();
  spawner->onUpdate = [](Tracer& self) {
    auto* c = CreateObject("Child")->AddComponent<Tracer>();
    c->id = "c";
    // Clearing the callback limits this to one child; otherwise the next frame would spawn
    // another.
    self.onUpdate = nullptr;
  };
  Frame();
  // The new component awakes at once, gets no calls this frame and is started next frame.
  EXPECT_EQ(Take(), (V{"s.Update", "t.Awake", "t.OnEnable", "s.LateUpdate"}));
  Frame();
  auto t = Take();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.front(), "c.Start");
}

TEST_F(LifecycleTest, HidingAnotherObjectMidFrameStopsItsCallsAtOnce) {
  auto* a = CreateObject("A")->AddComponent<Tracer>();
  auto* bObj = CreateObject("B");
  auto* b = bObj->AddComponent<Tracer>();
  a->id = "a";
  b->id = "b";
  Frame();
  Take();
  // A was made first and updates first, so B is hidden before its turn: it gets OnDisable in the
  // middle of the pass, and neither Update nor LateUpdate.
  a->onUpdate = [bObj](Tracer&) { bObj->SetActive(false); };
  Frame();
  EXPECT_EQ(Take(), (V{"a.Update", "b.OnDisable", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ChildrenFollowTheirParentsActiveFlag) {
  auto* parent = CreateObject("P");
  auto* child = CreateObject("C", parent);
  child->AddComponent<Tracer>()->id = "c";
  Take();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Take(), (V{"c.OnDisable"}));
  // The child is already inactive through its parent, so turning off its own flag brings no second
  // OnDisable. The empty trace below covers both calls.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(Take().empty());  // still hidden by its own flag
}

TEST_F(LifecycleTest, ReferencesReadAbsentAfterDestruction) {
  auto* o = CreateObject("A");
  auto* t = o->AddComponent<Tracer>();
  Ref<GameObject> ro = o;
  Ref<Tracer> rt = t;
  // A reference converted to the base type still follows the same target and becomes absent with
  // it.
  Ref<Component> rc = rt;
  Destroy(o);
  EXPECT_TRUE(ro);  // still answers until the end of the frame
  Frame();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rt);
  EXPECT_FALSE(rc);
  EXPECT_EQ(ro.get(), nullptr);

  auto* o2 = CreateObject("B");
  Ref<GameObject> r2 = o2;
  auto* kid = CreateObject("Kid", o2);
  Ref<GameObject> rk = kid;
  // Takes the children along and needs no frame: both references are absent on the next line.
  DestroyImmediate(o2);
  EXPECT_FALSE(r2);
  EXPECT_FALSE(rk);
  EXPECT_EQ(world->FindObjectByName("B"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateIsSafe) {
  auto* a = CreateObject("A")->AddComponent<Tracer>();
  auto* bObj = CreateObject("B");
  bObj->AddComponent<Tracer>()->id = "b";
  a->id = "a";
  Frame();
  Take();
  // B would be the next to update, so the running pass has to cope with an entry vanishing ahead
  // of it. B's closing hooks run inside A's Update.
  a->onUpdate = [bObj](Tracer& self) {
    DestroyImmediate(bObj);
    self.onUpdate = nullptr;
  };
  Frame();
  EXPECT_EQ(Take(), (V{"a.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, FindQueriesSkipHiddenObjectsUnlessAsked) {
  auto* a = CreateObject("A");
  a->SetTag("Player");
  a->AddComponent<Tracer>();
  a->SetActive(false);
  EXPECT_EQ(FindWithTag("Player"), nullptr);
  EXPECT_EQ(FindObjectOfType<Tracer>(), nullptr);
  EXPECT_NE(FindObjectOfType<Tracer>(true), nullptr);
  a->SetActive(true);
  EXPECT_EQ(FindWithTag("Player"), a);
  EXPECT_EQ(FindObjectsOfType<Tracer>().size(), 1u);
}

TEST_F(LifecycleTest, ObjectCreatedAndHiddenInOneFrameStartsOnlyWhenShown) {
  auto* spawner = CreateObject("Spawner")->AddComponent<Tracer>();
  spawner->id = "s";
  Frame();
  Take();
  GameObject* made = nullptr;
  spawner->onUpdate = [&made](Tracer& self) {
    made = CreateObject("Made");
    made->AddComponent<Tracer>()->id = "m";
    made->SetActive(false);
    self.onUpdate = nullptr;
  };
  Frame();
  // The id is set after AddComponent returns, which is why one component shows up first as "t" and
  // then as "m".
  EXPECT_EQ(Take(), (V{"s.Update", "t.Awake", "t.OnEnable", "m.OnDisable", "s.LateUpdate"}));
  Frame();
  EXPECT_EQ(Take(), (V{"s.Update", "s.LateUpdate"}));  // hidden: no Start, no calls
  made->SetActive(true);
  EXPECT_EQ(Take(), (V{"m.OnEnable"}));  // awake already; enable again
  Frame();
  // Start was still owed from the frame the object was made in. The passes run over all objects in
  // turn: starts first, then updates, then late updates.
  EXPECT_EQ(Take(), (V{"m.Start", "s.Update", "m.Update", "s.LateUpdate", "m.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectDestroyedInTheFrameItWasMadeNeverStarts) {
  auto* spawner = CreateObject("Spawner")->AddComponent<Tracer>();
  spawner->id = "s";
  Frame();
  Take();
  spawner->onUpdate = [](Tracer& self) {
    auto* o = CreateObject("Brief");
    o->AddComponent<Tracer>()->id = "b";
    Destroy(o);
    self.onUpdate = nullptr;
  };
  Frame();
  // Destruction waits until after LateUpdate. The component was awake and enabled, so it gets
  // OnDisable and OnDestroy although it never had Start.
  EXPECT_EQ(Take(), (V{"s.Update", "t.Awake", "t.OnEnable", "s.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
  Frame();
  EXPECT_EQ(Take(), (V{"s.Update", "s.LateUpdate"}));
  EXPECT_EQ(world->FindObjectByName("Brief"), nullptr);
}

class TracerChild : public Tracer {
  ENGINE_COMPONENT(TracerChild)
};

TEST_F(LifecycleTest, FindByTypeSeesDerivedTypesInHierarchyOrderAcrossScenes) {
  auto* root = CreateObject("Root");
  auto* kid = CreateObject("Kid", root);
  auto* derived = kid->AddComponent<TracerChild>();
  auto* later = CreateObject("Later")->AddComponent<Tracer>();
  auto* kept = CreateObject("Kept");
  kept->SetTag("Player");
  auto* keptTracer = kept->AddComponent<Tracer>();
  DontDestroyOnLoad(kept);
  EXPECT_EQ(FindObjectOfType<Tracer>(), derived);  // a TracerChild is a Tracer
  EXPECT_EQ(FindObjectOfType<TracerChild>(), derived);
  // Kid is listed with its parent Root, ahead of Later, which is a root object made after it.
  EXPECT_EQ(FindObjectsOfType<Tracer>(), (std::vector<Tracer*>{derived, later, keptTracer}));
  EXPECT_EQ(FindObjectsOfType<TracerChild>().size(), 1u);
  EXPECT_EQ(FindWithTag("Player"), kept);
  // The search upwards begins at the object itself: derived sits on kid, not on root.
  EXPECT_EQ(kid->GetComponentInParent<TracerChild>(), derived);
  EXPECT_EQ(root->GetComponentInChildren<Tracer>(), derived);
  Destroy(derived);
  EXPECT_EQ(FindObjectOfType<TracerChild>(), derived);  // until the end of the frame
  Frame();
  EXPECT_EQ(FindObjectOfType<TracerChild>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Tracer>(), later);
}

// The long-lived single instance: a second copy removes itself before any other hook.
class Single : public Component {
  ENGINE_COMPONENT(Single)
 public:
  static inline Single* instance = nullptr;
  void Awake() override {
    if (instance && instance != this) {
      // Destroy would wait for the end of the frame and let the object's other components run
      // their hooks first.
      DestroyImmediate(&gameObject());
      // Without this return the copy being removed would register itself as the instance.
      return;
    }
    instance = this;
  }
  void OnDestroy() override {
    // A copy that is not the registered one must leave the pointer to the first alone.
    if (instance == this) instance = nullptr;
  }
};

TEST_F(LifecycleTest, SecondSingleInstanceIsGoneBeforeItsOtherHooks) {
  Single::instance = nullptr;
  auto* first = CreateObject("First");
  first->AddComponent<Single>();
  auto* secondObj = CreateObject("Second");
  // Hidden while it is put together, so both components wait for their Awake. On a visible object,
  // Single would remove the object inside its own AddComponent, before the Tracer could be added.
  secondObj->SetActive(false);
  secondObj->AddComponent<Single>();
  secondObj->AddComponent<Tracer>()->id = "later";
  Ref<GameObject> second = secondObj;
  Take();
  secondObj->SetActive(true);  // Single awakes first and removes its object at once
  EXPECT_FALSE(second);
  EXPECT_TRUE(Take().empty());  // the later component saw no hook at all
  Frame();
  EXPECT_EQ(Single::instance, first->GetComponent<Single>());
  EXPECT_EQ(world->FindObjectsOfType<Single>().size(), 1u);
  Single::instance = nullptr;
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndTheFrameGoesOn) {
  auto* bad = CreateObject("Bad")->AddComponent<Tracer>();
  bad->id = "bad";
  auto* good = CreateObject("Good")->AddComponent<Tracer>();
  good->id = "good";
  // Tracer logs before calling this, so "bad.Update" is still traced. The exception costs neither
  // the other object its Update nor this one its LateUpdate.
  bad->onUpdate = [](Tracer&) { throw std::runtime_error("boom"); };
  Take();
  Frame();
  EXPECT_EQ(Take(), (V{"bad.Start", "good.Start", "bad.Update", "good.Update", "bad.LateUpdate", "good.LateUpdate"}));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Update of Tracer on 'Bad' failed: boom"));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoCallsAndStartsWhenEnabled) {
  auto* o = CreateObject("A");
  auto* t = o->AddComponent<Tracer>();
  t->id = "a";
  t->SetEnabled(false);
  // OnEnable had already run inside AddComponent, so disabling answers with OnDisable at once,
  // before any frame.
  EXPECT_EQ(Take(), (V{"t.Awake", "t.OnEnable", "a.OnDisable"}));
  Frame();
  EXPECT_TRUE(Take().empty());
  t->SetEnabled(true);
  Frame();
  // SetEnabled brings the OnEnable and the frame brings the rest. Awake is not repeated, and the
  // Start held back earlier comes now.
  EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  auto* o = CreateObject("A");
  auto* t = o->AddComponent<Tracer>();
  t->id = "a";
  Ref<Tracer> rt = t;
  Frame();
  Take();
  Destroy(t);
  EXPECT_EQ(o->GetComponent<Tracer>(), t);  // until the end of the frame
  Frame();
  EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(rt);
  EXPECT_EQ(o->GetComponent<Tracer>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(o));
}

// ---- world state ---------------------------------------------------------------------

struct Tally {
  int count = 0;
};
// Reads the world's tally as its object goes, the world's end included.
class TallyReader : public Component {
  ENGINE_COMPONENT(TallyReader)
 public:
  static inline int seenAtEnd = -1;
  // State makes a fresh value when none exists, so had the tally gone before the objects, this
  // would read 0 instead of 3. It also needs the world to be current still while its objects are
  // destroyed.
  void OnDestroy() override { seenAtEnd = World::Get().State<Tally>().count; }
};

TEST_F(LifecycleTest, WorldStateIsOneValuePerTypeAndOutlivesTheObjects) {
  EXPECT_EQ(world->FindState<Tally>(), nullptr);  // made on first request only
  world->State<Tally>().count = 3;
  EXPECT_EQ(&world->State<Tally>(), world->FindState<Tally>());
  EXPECT_EQ(world->State<int>(), 0);  // another type, another value
  CreateObject("Reader")->AddComponent<TallyReader>();
  // No tally in this test is negative, so a -1 left at the end would mean OnDestroy did not run.
  TallyReader::seenAtEnd = -1;
  world.reset();
  EXPECT_EQ(TallyReader::seenAtEnd, 3);  // the objects went first
  MakeWorld();
  EXPECT_EQ(world->FindState<Tally>(), nullptr);
}

}  // namespace
