/*
 * Writes JSON scenes and templates to disk, loads them through the world, and checks the resulting
 * objects, component fields, references and log lines. The test components make the engine's work
 * visible: one holds fields of several kinds, one records its lifecycle hooks, and one waits for a
 * load in a coroutine. The fixture points a global trace at its own vector, so hooks and test
 * callbacks land in one ordered list. A plain load takes effect only on the next frame, so tests
 * request it, run a frame and then look. The depth-limited JSON parser is tested without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/GameObject.h"
#include "engine/JsonDepth.h"
#include "engine/Registry.h"
#include "engine/SceneFile.h"

using namespace engine;

namespace scenetest {

// Doesn't own the vector. Null whenever no SceneTest is alive, and Trace then drops the line.
std::vector<std::string>* gTrace = nullptr;
void Trace(const std::string& s) {
  if (gTrace) gTrace->push_back(s);
}

// Carries one field of each kind the loader has to fill: number, integer, string, object
// reference, component reference and a list of bound actions.
class EngTestDoor : public Component {
  ENGINE_COMPONENT(EngTestDoor)
 public:
  float Speed = 1;
  int Opened = 0;
  std::string Label = "door";
  Ref<GameObject> Target;
  Ref<EngTestDoor> Partner;
  ActionList OnTap;
  // Not listed in VisitFields, so no file or copy can set it. It stays -1 until Awake runs, then
  // shows which Speed was in place at that moment.
  float speedAtAwake = -1;
  void Awake() override { speedAtAwake = Speed; }
  void Open() { ++Opened; }
  void Move(float by) { Speed += by; }
  template <class V>
  void VisitFields(V& v) {
    // These strings are the keys used in scene files, and their order is the order in which the
    // keys are written back. Renaming or reordering them breaks the scene texts below or the test
    // of the written format.
    v("Speed", Speed);
    v("Opened", Opened);
    v("Label", Label);
    v("Target", Target);
    v("Partner", Partner);
    v("OnTap", OnTap);
  }
  // Only names listed here can be bound from a file: "Move" and "Open" work, while "Fly" is
  // reported as an unknown operation.
  static void VisitMethods(MethodTable<EngTestDoor>& m) {
    m("Open", &EngTestDoor::Open);
    m("Move", &EngTestDoor::Move);
  }
};
// Makes the type known under the name that a file gives as "type". A name without a registration,
// such as "Nope", is logged as an unknown component type.
REGISTER_COMPONENT(EngTestDoor);

class EngTestTrace : public Component {
  ENGINE_COMPONENT(EngTestTrace)
 public:
  // A visited field, so each object in a scene can label its own trace lines, as in "a1.Awake".
  std::string id = "?";
  template <class V>
  void VisitFields(V& v) {
    v("id", id);
  }
  void Awake() override { Trace(id + ".Awake"); }
  void OnEnable() override { Trace(id + ".OnEnable"); }
  void Start() override { Trace(id + ".Start"); }
  void Update() override { Trace(id + ".Update"); }
  void OnDisable() override { Trace(id + ".OnDisable"); }
  void OnDestroy() override { Trace(id + ".OnDestroy"); }
};
REGISTER_COMPONENT(EngTestTrace);

// A persistent listener for the background-load tests.
class EngTestWaiter : public Component {
  ENGINE_COMPONENT(EngTestWaiter)
 public:
  // Shared with the test, which must set it before starting the routine, since the routine awaits
  // whatever is stored here.
  std::shared_ptr<AsyncOperation> op;
  std::string sceneWhenDone;
  // -1 means that the routine has not got past its wait.
  int frameWhenDone = -1;
  Routine WaitForLoad() {
    // The lines after this run only once the operation is done, so they record the scene and the
    // frame seen at the moment of resumption.
    co_await WaitForAsync(op);
    sceneWhenDone = World::Get().activeScene().name();
    frameWhenDone = World::Get().frameCount();
  }
};

// Door refers to Panel/Button and Other, which come later in the file, so references can only be
// resolved once all objects exist. The inactive Panel and the disabled component on Other cover
// the two ways of being switched off.
const char* kRoom = R"({ "objects": [
  { "name": "Door", "tag": "Finish", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [ { "type": "EngTestDoor", "Speed": 2.5, "Target": "Panel/Button", "Partner": "Other",
                      "OnTap": [ { "target": "Door", "component": "EngTestDoor", "method": "Move", "arg": 0.5 },
                                 { "target": "Other", "component": "EngTestDoor", "method": "Open" } ] } ] },
  { "name": "Panel", "active": false, "children": [ { "name": "Button" } ] },
  { "name": "Other", "components": [ { "type": "EngTestDoor", "enabled": false } ] }
] })";

class SceneTest : public testing_support::WorldTest {
 protected:
  SceneTest() {
    gTrace = &trace;
    WriteScene("Room", kRoom);
  }
  // The world belongs to the base class and is destroyed after the trace member. Clearing the
  // pointer first keeps hooks that run during the world's teardown from writing to a dead vector.
  ~SceneTest() override { gTrace = nullptr; }
  // LoadScene only makes the request. The frame carries it out and also runs Start and Update on
  // the new objects, so their effects are visible on return.
  void Load(const std::string& name) {
    world->LoadScene(name);
    Frame();
  }
  // Null when either the object or its component is missing, so one check by the caller covers
  // both.
  EngTestDoor* DoorOf(const std::string& path) {
    GameObject* o = world->activeScene().Find(path);
    return o ? o->GetComponent<EngTestDoor>() : nullptr;
  }
  std::vector<std::string> trace;
};

TEST_F(SceneTest, FileBuildsObjectsFieldsReferencesAndTapBindings) {
  Load("Room");
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  EXPECT_EQ(world->activeScene().name(), "Room");
  // Button is a child of Panel and doesn't count as a root.
  ASSERT_EQ(world->activeScene().roots().size(), 3u);
  GameObject* doorObj = world->activeScene().Find("Door");
  EngTestDoor* door = DoorOf("Door");
  EngTestDoor* other = DoorOf("Other");
  ASSERT_TRUE(door && other);
  EXPECT_EQ(doorObj->tag(), "Finish");
  EXPECT_EQ(doorObj->localPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(doorObj->eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(doorObj->localScale(), Vec3(2, 2, 2));
  EXPECT_EQ(door->Speed, 2.5f);
  EXPECT_EQ(door->speedAtAwake, 2.5f);  // designer values are in place before Awake
  EXPECT_EQ(door->Label, "door");       // not in the file: the default
  EXPECT_EQ(door->Target.get(), world->activeScene().Find("Panel/Button"));
  EXPECT_EQ(door->Partner.get(), other);
  EXPECT_FALSE(other->enabled());
  GameObject* panel = world->activeScene().Find("Panel");
  EXPECT_FALSE(panel->activeSelf());
  // Button has no "active" entry of its own; it is inactive because its parent is.
  EXPECT_FALSE(panel->child(0)->activeInHierarchy());
  // Runs both bindings in the file: Move with 0.5 takes Speed from 2.5 to 3.0, and Open raises
  // Opened on Other from 0 to 1, although that component is disabled.
  door->OnTap.Invoke();
  EXPECT_EQ(door->Speed, 3.0f);
  EXPECT_EQ(other->Opened, 1);
}

TEST_F(SceneTest, BrokenFilesAreLoggedNamingTheFileAndWhatIsWrong) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file at all
    const char* expected;
  };
  // A healthy object placed after the faulty one in each scene. Finding it with Speed 4 shows that
  // building went on past the fault.
  const char* keep = R"({ "name": "Keep", "components": [ { "type": "EngTestDoor", "Speed": 4 } ] })";
  auto scene = [&](const std::string& first) { return "{ \"objects\": [ " + first + ", " + keep + " ] }"; };
  // The scene texts are held in named strings because the case table stores only their c_str()
  // pointers, which have to stay valid through the loop.
  const std::string unknownType = scene(R"({ "name": "A", "components": [ { "type": "Nope" } ] })");
  const std::string unknownField = scene(R"({ "name": "A", "components": [ { "type": "EngTestDoor", "Sped": 1 } ] })");
  const std::string unknownRef =
      scene(R"({ "name": "A", "components": [ { "type": "EngTestDoor", "Target": "Missing/Path" } ] })");
  const std::string wrongType =
      scene(R"({ "name": "A", "components": [ { "type": "EngTestDoor", "Speed": "fast" } ] })");
  const std::string unknownMember = scene(R"({ "name": "A", "colour": "red" })");
  const std::string badBinding = scene(
      R"({ "name": "A", "components": [ { "type": "EngTestDoor", "OnTap": [ { "target": "A", "component": "EngTestDoor", "method": "Fly" } ] } ] })");
  const Case cases[] = {
      {"Nowhere", nullptr, "Scene 'Nowhere' couldn't be loaded: no scene file scenes/Nowhere.json"},
      {"Broken", "{ \"objects\": [ oops", "Broken.json is not JSON"},
      {"UnknownType", unknownType.c_str(), "unknown component type 'Nope'"},
      {"UnknownField", unknownField.c_str(), "unknown field 'Sped'"},
      {"UnknownRef", unknownRef.c_str(), "unknown reference 'Missing/Path'"},
      {"WrongType", wrongType.c_str(), "Speed: expected a number"},
      {"UnknownMember", unknownMember.c_str(), "unknown member 'colour'"},
      {"BadBinding", badBinding.c_str(), "unknown operation EngTestDoor.Fly"},
  };
  for (const Case& c : cases) {
    if (c.text) WriteScene(c.name, c.text);
    // Each case must count its own errors only, as exactly one is expected.
    Log::ClearCaptured();
    Load(c.name);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(std::string(c.name) + ".json"), std::string::npos) << errors[0];
    // The scene takes the requested name even when its file is missing or unreadable.
    EXPECT_EQ(world->activeScene().name(), c.name);
    // What could be read is kept; a file that could not be read gives an empty scene.
    EngTestDoor* kept = DoorOf("Keep");
    if (c.text && std::string(c.name) != "Broken") {
      ASSERT_TRUE(kept) << c.name;
      EXPECT_EQ(kept->Speed, 4.0f);
      // The faulty object itself is built too; only the entry that couldn't be understood is
      // skipped.
      EXPECT_TRUE(world->activeScene().Find("A")) << c.name;
    } else {
      EXPECT_TRUE(world->activeScene().roots().empty()) << c.name;
    }
    Frames(2);  // the loop goes on
  }
}

TEST_F(SceneTest, LoadReplacesTheSceneAtTheNextFrameInHookOrder) {
  WriteScene("A", R"({ "objects": [ { "name": "a1", "components": [ { "type": "EngTestTrace", "id": "a1" } ] },
                                    { "name": "a2", "components": [ { "type": "EngTestTrace", "id": "a2" } ] } ] })");
  WriteScene("B", R"({ "objects": [ { "name": "b1", "components": [ { "type": "EngTestTrace", "id": "b1" } ] } ] })");
  std::vector<std::pair<SceneInfo, SceneInfo>> changes;
  // Writes to the same trace as the hooks, so the position of the event among them can be checked.
  world->activeSceneChanged.Add(HandlerKey::Named(this, "changed"), [&](SceneInfo prev, SceneInfo next) {
    changes.emplace_back(prev, next);
    Trace("changed " + prev.name + "->" + next.name);
  });
  Load("A");
  Ref<GameObject> a1 = world->activeScene().Find("a1");
  // Drops the hooks and the change event from loading A, leaving only what the switch to B
  // produces.
  trace.clear();
  world->LoadScene("B");
  EXPECT_TRUE(a1);  // the current scene stays until the next frame
  EXPECT_TRUE(trace.empty());
  Frame();
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  EXPECT_FALSE(a1);
  // The old scene is taken down object by object, each with OnDisable before OnDestroy. The new
  // objects are then awake and enabled before the change is announced, and their Start and Update
  // follow in the same frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"a1.OnDisable", "a1.OnDestroy", "a2.OnDisable", "a2.OnDestroy", "b1.Awake",
                                             "b1.OnEnable", "changed A->B", "b1.Start", "b1.Update"}));
  // One change for Untitled to A and one for A to B.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].first.name, "Untitled");
  EXPECT_EQ(changes[1].first.name, "A");
  EXPECT_EQ(changes[1].second.name, "B");
  // The handle identifies one loaded scene: what was "next" in the first change is "previous" in
  // the second, and B gets a different one.
  EXPECT_EQ(changes[1].first.handle, changes[0].second.handle);
  EXPECT_NE(changes[1].first.handle, changes[1].second.handle);
  EXPECT_EQ(world->activeScene().handle(), changes[1].second.handle);
}

TEST_F(SceneTest, ReloadedSceneStartsFromItsInitialValues) {
  Load("Room");
  EngTestDoor* first = DoorOf("Door");
  Ref<EngTestDoor> firstRef = first;
  // Both objects are moved away from their file values: the invoke takes Speed from 99 to 99.5 and
  // raises Opened on Other to 1. The reload must bring back 2.5 and 0.
  first->Speed = 99;
  first->OnTap.Invoke();
  Load("Room");
  EngTestDoor* again = DoorOf("Door");
  EXPECT_FALSE(firstRef);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Speed, 2.5f);
  EXPECT_EQ(DoorOf("Other")->Opened, 0);
}

TEST_F(SceneTest, PersistentRootsSurviveLoadsWithTheirChildren) {
  GameObject* keeper = CreateObject("Keeper");
  keeper->SetTag("Respawn");
  GameObject* child = CreateObject("Child", keeper);
  child->AddComponent<EngTestTrace>()->id = "child";
  GameObject* other = CreateObject("Other");
  GameObject* nested = CreateObject("Nested", other);
  DontDestroyOnLoad(keeper);
  // Only a root can be made persistent, so Nested is destroyed together with Other at the first
  // load.
  DontDestroyOnLoad(nested);  // not a root: stays in its scene, with a warning
  EXPECT_FALSE(Lines(LogLevel::Warning).empty());
  // Taken before the loads because two of these objects won't survive them, and only a Ref can be
  // asked about that afterwards.
  Ref<GameObject> keeperRef = keeper, childRef = child, otherRef = other, nestedRef = nested;
  trace.clear();
  Load("Room");
  Load("Room");
  EXPECT_TRUE(keeperRef && childRef);
  EXPECT_FALSE(otherRef);
  EXPECT_FALSE(nestedRef);
  EXPECT_EQ(keeper->scene(), &world->persistentScene());
  EXPECT_EQ(child->scene(), &world->persistentScene());
  // A lookup by tag also finds objects in the persistent scene, not just those in the active one.
  EXPECT_EQ(FindWithTag("Respawn"), keeper);
  // Two loads took two frames: Start ran once and Update twice. No OnDisable or second Awake
  // appears, so the child was never taken down and rebuilt.
  EXPECT_EQ(trace, (std::vector<std::string>{"child.Start", "child.Update", "child.Update"}));
}

TEST_F(SceneTest, BackgroundLoadIsHeldAtNineTenthsUntilActivationIsAllowed) {
  GameObject* holder = CreateObject("Holder");
  // The routine runs on this object, which has to outlive the scene switch for the routine to
  // resume afterwards.
  DontDestroyOnLoad(holder);
  auto* waiter = holder->AddComponent<EngTestWaiter>();
  Frame();
  auto op = world->LoadSceneAsync("Room");
  // Set before any frame runs, so the load has no chance to activate by itself.
  op->allowSceneActivation = false;
  waiter->op = op;
  waiter->StartCoroutine(waiter->WaitForLoad());
  float last = op->progress();
  EXPECT_EQ(last, 0.0f);
  // Thirty frames leave ample time to reach the hold. Progress may stand still but must never go
  // back.
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(world->activeScene().name(), "Untitled");
  // Still -1: reaching 0.9 does not wake the routine.
  EXPECT_EQ(waiter->frameWhenDone, -1);
  // The data is ready by now, so a single frame is enough to activate the scene, finish the
  // operation and resume the routine.
  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world->activeScene().name(), "Room");
  EXPECT_EQ(waiter->sceneWhenDone, "Room");  // the waiting routine resumed in that frame
  // No frame has run since the routine resumed, so the recorded number must equal the current one.
  EXPECT_EQ(waiter->frameWhenDone, Time::frameCount());
}

TEST_F(SceneTest, BackgroundLoadsCompleteOneAfterTheOther) {
  WriteScene("Second", R"({ "objects": [ { "name": "S" } ] })");
  auto first = world->LoadSceneAsync("Room");
  auto second = world->LoadSceneAsync("Second");
  int frames = 0;
  // The frame limit turns a load that never finishes into a failed check instead of a hang. The
  // second load must still be at 0 even after the frame that completes the first.
  while (!first->isDone() && frames < 20) {
    Frame();
    ++frames;
    EXPECT_EQ(second->progress(), 0.0f);
  }
  EXPECT_EQ(world->activeScene().name(), "Room");
  // The counter carries on from the first loop, so this loop has at least 20 frames left.
  while (!second->isDone() && frames < 40) {
    Frame();
    ++frames;
  }
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(world->activeScene().name(), "Second");
}

// Objects nested `levels` deep, each the only child of the one above.
std::string NestedObjects(int levels) {
  std::string text;
  // Each round opens one object and one list, which makes two JSON levels. With levels = 1 the
  // result is one "n" whose only child is "leaf".
  for (int i = 0; i < levels; ++i) text += R"({ "name": "n", "children": [ )";
  text += R"({ "name": "leaf" })";
  for (int i = 0; i < levels; ++i) text += " ] }";
  return text;
}

TEST_F(SceneTest, FilesNestedTooDeeplyAreRefusedWithTheirName) {
  // The builder recurses per level: a hundred thousand levels would overflow the stack.
  WriteScene("Abyss", "{ \"objects\": [ " + NestedObjects(100000) + " ] }");
  Load("Abyss");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("scenes/Abyss.json nests objects and lists more than 256 levels deep"),
            std::string::npos)
      << Errors()[0];
  EXPECT_TRUE(world->activeScene().roots().empty());
  Frames(2);  // the loop goes on

  // The same nesting read as a template: the bound holds on this path as well, and the caller gets
  // null instead of a partly built object.
  WriteResource("EngTest/Abyss", "{ \"objects\": [ " + NestedObjects(100000) + " ] }");
  Log::ClearCaptured();
  EXPECT_EQ(Instantiate(TemplateRef{"EngTest/Abyss"}), nullptr);
  ASSERT_FALSE(Errors().empty());
  EXPECT_NE(Errors()[0].find("Resources/EngTest/Abyss.json nests objects and lists more than 256 levels deep"),
            std::string::npos)
      << Errors()[0];

  // Deep, but within the bound (two levels a object, two for the file): built whole.
  WriteScene("Deep", "{ \"objects\": [ " + NestedObjects(126) + " ] }");
  Log::ClearCaptured();
  // Two levels for the file, 126 * 2 for the nested objects and one for the leaf make 255, just
  // inside the bound of 256. One more nested object would make 257.
  Load("Deep");
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  GameObject* o = world->activeScene().Find("n");
  // The search gives the outermost "n". From there 125 steps reach the innermost "n" and the last
  // one reaches the leaf.
  for (int i = 0; i < 126 && o; ++i) o = o->children().front().get();
  ASSERT_TRUE(o);
  EXPECT_EQ(o->name(), "leaf");
}

TEST(JsonDepthTest, TheParseCountsLevelsOutsideStringsAndTellsTooDeepFromBroken) {
  struct Case {
    const char* text;
    int maxDepth;
    enum { kParsed, kTooDeep, kBroken } result;
  };
  // Depth is the number of brackets open at once, so a bare 42 needs 0 and siblings don't add up:
  // [[], {}, [1]] needs 2. Several texts appear with a bound that just fits and one that is a
  // level too small.
  const Case cases[] = {
      {"42", 0, Case::kParsed},
      {"[]", 0, Case::kTooDeep},
      {"[]", 1, Case::kParsed},
      {"[[], {}, [1]]", 2, Case::kParsed},
      {"[[[]]]", 2, Case::kTooDeep},
      {"{\"a\": {\"b\": [1]}}", 3, Case::kParsed},
      {"{\"a\": {\"b\": [1]}}", 2, Case::kTooDeep},
      {"[\"[[[[{{{{\"]", 1, Case::kParsed},         // brackets in a string
      {"[\"\\\"[[[[\"]", 1, Case::kParsed},      // an escaped quote does not end the string
      {"[\"\\\\\", [[]]]", 2, Case::kTooDeep},  // an escaped backslash does
      {"", 4, Case::kBroken},
      {"]]]][[", 4, Case::kBroken},
      {"{\"a\": [1, 2}", 4, Case::kBroken},
      {"[[[[[1, }", 3, Case::kTooDeep},  // the bound is met before the fault
      {"[1] [2]", 4, Case::kBroken},     // text after the document
  };
  for (const auto& c : cases) {
    // Starts out non-null, so the null check after a refused parse shows that the parser cleared
    // the value and didn't merely leave it alone.
    Json j = Json::array({1});
    JsonFault fault;
    const bool parsed = ParseJsonWithin(c.text, j, &fault, c.maxDepth);
    EXPECT_EQ(parsed, c.result == Case::kParsed) << c.text;
    if (parsed) {
      // Within the bound, the result must equal what the library's own parser gives.
      EXPECT_EQ(j, Json::parse(c.text)) << c.text;
      continue;
    }
    EXPECT_TRUE(j.is_null()) << c.text;
    // The two kinds of failure must not be mixed up: broken text leaves tooDeep false and carries
    // the library's parse error instead.
    EXPECT_EQ(fault.tooDeep, c.result == Case::kTooDeep) << c.text;
    if (c.result == Case::kBroken) {
      EXPECT_NE(fault.message.find("parse error"), std::string::npos) << fault.message;
    }
  }
  // A hundred thousand levels are refused without a deep stack; the message names the bound.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  std::string error;
  // No bound is passed here, so the default of 256 applies.
  EXPECT_FALSE(ParseJson(deep, &error));
  EXPECT_EQ(error, "nested more than 256 levels deep");
  // The ordered kind keeps the text's order.
  nlohmann::ordered_json ordered;
  ASSERT_TRUE(ParseJsonWithin(R"({"b": 1, "a": [2]})", ordered));
  // The library's default object type sorts its keys and would give "a" first.
  EXPECT_EQ(ordered.begin().key(), "b");
}

// ---- templates and copies -----------------------------------------------------------

const char* kCrate = R"({ "objects": [ { "name": "Crate",
  "components": [ { "type": "EngTestDoor", "Speed": 7, "Target": "Crate/Lid", "Label": "crate" } ],
  "children": [ { "name": "Lid" } ] } ] })";

// The crate's Target is written as "Crate/Lid", a path that begins with the template's own root
// name.
TEST_F(SceneTest, TemplatesInstantiateAsSeparateCopies) {
  WriteResource("EngTest/Crate", kCrate);
  GameObject* a = Instantiate(TemplateRef{"EngTest/Crate"});
  GameObject* b = Instantiate(TemplateRef{"EngTest/Crate"}, Vec3(5, 0, 0), kIdentityQuat);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->position(), Vec3(5, 0, 0));
  auto* da = a->GetComponent<EngTestDoor>();
  auto* db = b->GetComponent<EngTestDoor>();
  EXPECT_EQ(da->Speed, 7.0f);
  // Both copies have the same names inside, so a search of the whole scene by path could not tell
  // the two lids apart. Each copy has to resolve the path within itself.
  EXPECT_EQ(da->Target.get(), a->Find("Lid"));  // references stay inside each copy
  EXPECT_EQ(db->Target.get(), b->Find("Lid"));
  EXPECT_TRUE(Errors().empty());

  // Asking for a template that doesn't exist gives null and one logged error that names the file
  // it looked for.
  EXPECT_EQ(Instantiate(TemplateRef{"EngTest/None"}), nullptr);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("Resources/EngTest/None.json"), std::string::npos) << Errors()[0];
  EXPECT_NE(Errors()[0].find("not found"), std::string::npos) << Errors()[0];
}

TEST_F(SceneTest, SceneEntriesCanPlaceAndOverrideATemplate) {
  WriteResource("EngTest/Crate", kCrate);
  WriteScene("Yard", R"({ "objects": [
    { "template": "EngTest/Crate", "name": "Big", "position": [0, 3, 0],
      "components": [ { "type": "EngTestDoor", "Speed": 9, "Partner": "Small" } ] },
    { "template": "EngTest/Crate", "name": "Small" } ] })");
  Load("Yard");
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  GameObject* big = world->activeScene().Find("Big");
  ASSERT_TRUE(big);
  auto* door = big->GetComponent<EngTestDoor>();
  // The entry names a component type the template already has, so its fields are laid over that
  // component: Speed goes from 7 to 9, while Label, which the entry doesn't mention, stays
  // "crate".
  EXPECT_EQ(big->GetComponents<EngTestDoor>().size(), 1u);  // merged, not added
  EXPECT_EQ(door->Speed, 9.0f);
  EXPECT_EQ(door->Label, "crate");
  // The template's "Crate/Lid" still resolves although this copy is now called Big.
  EXPECT_EQ(door->Target.get(), big->Find("Lid"));
  // Partner comes from the scene entry, so its path is looked up in the scene, where Small appears
  // only after Big.
  EXPECT_EQ(door->Partner.get(), DoorOf("Small"));
  EXPECT_EQ(big->localPosition(), Vec3(0, 3, 0));
}

TEST_F(SceneTest, CopyOfALiveObjectKeepsItsValuesAndItsInnerReferences) {
  Load("Room");
  GameObject* outside = world->activeScene().Find("Other");
  GameObject* original = CreateObject("Original");
  GameObject* lid = CreateObject("Lid", original);
  auto* door = original->AddComponent<EngTestDoor>();
  door->Speed = 6;
  // Target points inside the tree about to be copied and Partner outside it. The first must be
  // redirected to the copy's own child, the second must go on pointing at the same component.
  door->Target = lid;
  door->Partner = outside->GetComponent<EngTestDoor>();
  original->SetLocalPosition({1, 1, 1});
  GameObject* copy = Instantiate(original);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  auto* copied = copy->GetComponent<EngTestDoor>();
  EXPECT_NE(copied, door);
  EXPECT_EQ(copied->Speed, 6.0f);
  EXPECT_EQ(copied->Target.get(), copy->Find("Lid"));
  EXPECT_NE(copied->Target.get(), lid);
  EXPECT_EQ(copied->Partner.get(), outside->GetComponent<EngTestDoor>());
  EXPECT_EQ(copy->localPosition(), Vec3(1, 1, 1));
  // The values were copied before Awake ran; otherwise this would be the default of 1.
  EXPECT_EQ(copied->speedAtAwake, 6.0f);
}

TEST_F(SceneTest, WrittenObjectIsTheSceneFormat) {
  Load("Room");
  // The result keeps keys in the order they were written, which the comparison of key order below
  // relies on.
  OrderedJson written = WriteObject(*world->activeScene().Find("Door"));
  EXPECT_EQ(written["name"], "Door");
  EXPECT_EQ(written["tag"], "Finish");
  const auto& comp = written["components"][0];
  std::vector<std::string> keys;
  for (auto it = comp.begin(); it != comp.end(); ++it) keys.push_back(it.key());
  // The type comes first, then the fields in visiting order. Opened and Label are written although
  // the file never set them, and speedAtAwake is absent because it isn't visited.
  EXPECT_EQ(keys, (std::vector<std::string>{"type", "Speed", "Opened", "Label", "Target", "Partner", "OnTap"}));
  // Written as a path from the scene root with a leading slash, where the file had "Panel/Button".
  EXPECT_EQ(comp["Target"], "/Panel/Button");
  EXPECT_EQ(comp["OnTap"][0]["method"], "Move");
}

// A scene that holds copies of which a load needs few: the filter leaves the rest out.
TEST_F(SceneTest, CopiesTheFilterLeavesOutAreEmptyStandInsAndReferencesIntoThemAreEmpty) {
  // Used inside the Wing template, to show that the filter isn't asked about copies nested in
  // another template.
  WriteResource("Rooms/Knob", R"({"name": "Knob"})");
  WriteResource("Rooms/Wing", R"({"name": "Wing", "tag": "wing", "scale": [2, 2, 2],
    "components": [{"type": "EngTestDoor", "Label": "wing"}],
    "children": [{"name": "Button", "components": [{"type": "EngTestDoor"}]}, {"template": "Rooms/Knob"}]})");
  WriteScene("Wings", R"({"objects": [
    {"template": "Rooms/Wing", "name": "WingA", "position": [1, 0, 0]},
    {"template": "Rooms/Wing", "name": "WingB", "position": [5, 0, 0], "active": false},
    {"template": "Rooms/Wing"},
    {"name": "East", "children": [{"template": "Rooms/Wing", "name": "WingC"}]},
    {"name": "Hall", "components": [{"type": "EngTestDoor", "Target": "WingB/Button", "Partner": "WingB"}]},
    {"name": "Porch", "components": [{"type": "EngTestDoor", "Target": "WingA/Button", "Partner": "WingA/Button"}]},
    {"name": "Gate", "components": [{"type": "EngTestDoor", "Target": "East/WingC/Button"}]}]})");
  std::vector<std::string> asked;
  // The filter is global and captures the local list by reference. Being declared after that list,
  // this guard is destroyed first and puts the old filter back before the list goes away, also
  // when an ASSERT leaves the test early.
  struct Restore {
    engine::SceneCopyFilter before;
    ~Restore() { engine::SetSceneCopyFilter(std::move(before)); }
  } restore{engine::SetSceneCopyFilter([&](const std::string& name, const std::string& path) {
    // A copy without a name in the file gives an empty name, hence the entry that starts with a
    // space.
    asked.push_back(name + " " + path);
    return name != "WingB" && name != "WingC";
  })};
  Load("Wings");
  // Hall and Gate refer into copies that were left out, yet nothing is logged: such references
  // count as empty, not as mistakes.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  // Asked once per copy the file makes, at any depth, with the copy's name as the file
  // gives it; not for the copies inside a template.
  EXPECT_EQ(asked, (std::vector<std::string>{"WingA Rooms/Wing", "WingB Rooms/Wing", " Rooms/Wing", "WingC Rooms/Wing"}));

  GameObject* kept = world->activeScene().Find("WingA");
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(kept->Find("Button"), nullptr);
  EXPECT_EQ(DoorOf("WingA")->Label, "wing");
  EXPECT_NE(world->activeScene().Find("Wing"), nullptr);  // the unnamed copy, kept

  GameObject* stand = world->activeScene().Find("WingB");
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(stand->childCount(), 0u);
  EXPECT_TRUE(stand->components().empty());
  EXPECT_FALSE(stand->activeSelf());
  EXPECT_EQ(stand->tag(), "wing");
  EXPECT_EQ(stand->localPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(stand->localScale(), Vec3(2, 2, 2));

  // References into the stand-in, or to a component it would have held, are empty.
  EXPECT_EQ(DoorOf("Hall")->Target.get(), nullptr);
  EXPECT_EQ(DoorOf("Hall")->Partner.get(), nullptr);
  // Porch has the same kind of references as Hall, but into a copy that was kept, so both are
  // filled. Partner takes the component found on the object its path names.
  EXPECT_EQ(DoorOf("Porch")->Target.get(), kept->Find("Button"));
  EXPECT_EQ(DoorOf("Porch")->Partner.get(), kept->Find("Button")->GetComponent<EngTestDoor>());
  ASSERT_NE(world->activeScene().Find("East/WingC"), nullptr);
  EXPECT_EQ(world->activeScene().Find("East/WingC")->childCount(), 0u);
  EXPECT_EQ(DoorOf("Gate")->Target.get(), nullptr);

  // A copy made while the game runs is always whole.
  GameObject* copy = Instantiate(TemplateRef{"Rooms/Wing"});
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->Find("Button"), nullptr);
}

// A reference to a path that is neither built nor left out is still an error.
TEST_F(SceneTest, AReferenceBesideALeftOutCopyIsStillChecked) {
  WriteResource("Rooms/Wing", R"({"name": "Wing", "children": [{"name": "Button"}]})");
  // WingBee begins with the name of the left-out WingB. Matching by leading characters alone would
  // take the bad path for one inside WingB and hide the error.
  WriteScene("Wings", R"({"objects": [
    {"template": "Rooms/Wing", "name": "WingB"},
    {"name": "Hall", "components": [{"type": "EngTestDoor", "Target": "WingBee/Button"}]}]})");
  struct Restore {
    engine::SceneCopyFilter before;
    ~Restore() { engine::SetSceneCopyFilter(std::move(before)); }
  } restore{engine::SetSceneCopyFilter([](const std::string&, const std::string&) { return false; })};
  Load("Wings");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors().front().find("unknown reference 'WingBee/Button'"), std::string::npos) << Errors().front();
}

}  // namespace scenetest
