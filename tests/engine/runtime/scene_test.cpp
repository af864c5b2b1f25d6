// Scenes and templates from JSON: loading by index and name, survivors, references,
// templates with overrides, and refusal of bad scene data as a whole.
#include <gtest/gtest.h>

#include "engine/runtime/template.h"
#include "runtime_fixture.h"

namespace {

using engine::Engine;
using engine::GameObject;
using rt::Heard;
using rt::Recorder;
using Log = std::vector<std::string>;

const float kDt = 1.f / 60;

class Scenes : public rt::TempDirTest {
 protected:
  // The base call comes first because Write puts its files in the folder the base makes. No engine
  // is built here, so a test can replace these files, as the deferred load test does with
  // second.json, before its engine reads them.
  void SetUp() override {
    TempDirTest::SetUp();
    // Position in the list is the build index: first is 0, second is 1. The file name without
    // folder and extension is the scene's name.
    Write("assets/build.json", R"({"scenes": ["scenes/first.json", "scenes/second.json"]})");
    // A1 points forward to @k, which stands later in the file, and to its own child, so references
    // can be resolved only once the whole scene has been read. Child has no Recorder and therefore
    // adds nothing to the hook log.
    Write("assets/scenes/first.json", R"({"objects": [
      {"id": "a", "name": "A1", "components": [{"type": "Recorder", "settings": {"peer": "@k", "other": "@child"}}],
       "children": [{"id": "child", "name": "Child", "tag": "Hand", "position": [0, 1, 0]}]},
      {"id": "k", "name": "Keeper", "surviveLoads": true, "components": [{"type": "Recorder"}]}
    ]})");
    Write("assets/scenes/second.json", R"({"objects": [{"name": "B1", "components": [{"type": "Recorder"}]}]})");
  }
};

TEST_F(Scenes, LoadReplacesSceneAtEndOfFrameAndKeepsSurvivors) {
  Engine e(Config());
  std::string err;
  ASSERT_TRUE(e.LoadBuildList(err)) << err;
  EXPECT_EQ(e.sceneCountInBuild(), 2);
  ASSERT_TRUE(e.LoadSceneNow(0, err)) << err;
  // Every object of the scene is findable before the first creation hook.
  EXPECT_EQ(Heard(), (Log{"A1:create", "A1:enable", "Keeper:create", "Keeper:enable"}));
  auto* a1 = e.Find("A1")->GetComponent<Recorder>();
  EXPECT_EQ(a1->peer.get(), e.Find("Keeper")->GetComponent<Recorder>());
  EXPECT_EQ(a1->other.get(), e.FindWithTag("Hand"));
  engine::Ref<Recorder> old(a1);
  GameObject* code = e.CreateObject("FromCode");
  e.KeepAcrossSceneLoads(code);

  // Subscribed after the first load, so the one event expected further down is the one for second.
  std::vector<nlohmann::json> scenes;
  e.trace().AddListener([&](const nlohmann::json& j) {
    if (j["type"] == "scene") scenes.push_back(j);
  });
  // Lets the pending first-frame hooks run now, so that the log cleared below holds what the load
  // itself causes.
  e.Frame(kDt);
  Heard().clear();
  ASSERT_TRUE(e.LoadScene("second"));
  EXPECT_TRUE(e.Find("A1"));  // nothing changes before the end of the frame
  e.Frame(kDt);
  // Keeper survives and so hears no disable or destroyed. B1 has no first yet, since it was
  // created at the end of this frame.
  EXPECT_EQ(Heard(), (Log{"A1:disable", "A1:destroyed", "B1:create", "B1:enable"}));
  EXPECT_FALSE(old);
  EXPECT_FALSE(e.Find("A1"));
  EXPECT_FALSE(e.Find("Child"));
  EXPECT_TRUE(e.Find("Keeper"));
  EXPECT_TRUE(e.Find("FromCode"));
  EXPECT_EQ(e.activeScene().name, "second");
  EXPECT_EQ(e.activeScene().buildIndex, 1);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["index"], 1);
  EXPECT_EQ(scenes[0]["name"], "second");

  engine::Log::SetStderr(false);
  rt::ErrorLog errors(e);
  EXPECT_FALSE(e.LoadScene(7));
  EXPECT_FALSE(e.LoadScene("nowhere"));
  EXPECT_EQ(errors.lines(), (Log{"scene index 7 is not in the build (2 scenes)", "scene 'nowhere' is not in the build"}));

  // An unknown name yields an operation already marked failed, not a null one, so the result can
  // be read straight away.
  EXPECT_TRUE(e.LoadSceneAsync("nowhere")->failed);
  auto op = e.LoadSceneAsync("first");
  EXPECT_FALSE(op->isDone);
  e.Frame(kDt);
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_TRUE(e.Find("A1"));
  // A scene object marked to survive is placed again with its scene: the old one stays.
  EXPECT_EQ(e.FindObjectsOfType<Recorder>().size(), 3u);
}

TEST_F(Scenes, TemplatesPlacedWithOverridesAndInstantiated) {
  // Inside the template @tip means the template's own child, so the link must be remade for each
  // copy.
  Write("assets/prefabs/rig.json", R"({"id": "root", "name": "Rig",
    "components": [{"type": "Recorder", "settings": {"count": 1, "other": "@tip"}}],
    "children": [{"id": "tip", "name": "Tip", "position": [0, 0, 1], "components": [{"type": "Recorder"}]}]})");
  // The first override entry reaches the template's root, the second the child named Tip. From
  // outside, a part of the placement is reached as placement id, slash, inner id, hence @rig/tip.
  Write("assets/scenes/rigs.json", R"({"objects": [
    {"template": "prefabs/rig.json", "id": "rig", "name": "RigA", "position": [5, 0, 0],
     "overrides": {"": {"settings": {"Recorder": {"count": 7}}}, "Tip": {"active": false}}},
    {"name": "User", "components": [{"type": "Recorder", "settings": {"other": "@rig/tip"}}]}]})");
  Engine e(Config());
  std::string err;
  ASSERT_TRUE(e.LoadSceneFileNow("scenes/rigs.json", err)) << err;
  GameObject* rig = e.Find("RigA");
  ASSERT_TRUE(rig);
  auto* r = rig->GetComponent<Recorder>();
  EXPECT_EQ(r->count, 7);
  GameObject* tip = e.FindIncludingInactive("Tip");
  EXPECT_EQ(r->other.get(), tip);
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_EQ(e.Find("User")->GetComponent<Recorder>()->other.get(), tip);
  // Root at (5, 0, 0) plus the tip's local (0, 0, 1), with no rotation or scale, gives (5, 0, 1).
  EXPECT_EQ(tip->transform().position(), (engine::Vec3{5, 0, 1}));

  auto t = engine::Template::LoadAsset("prefabs/rig.json", err);
  ASSERT_TRUE(t) << err;
  // Facing +x: the tip, one unit forward, lands one unit along x.
  GameObject* copy = e.Instantiate(*t, {1, 2, 3}, engine::Quat::LookRotation({1, 0, 0}));
  ASSERT_TRUE(copy);
  GameObject* copyTip = &copy->transform().Find("Tip")->gameObject();
  // Start (1, 2, 3) plus the turned offset (1, 0, 0) is (2, 2, 3); the tolerance allows for
  // rounding in the rotation.
  engine::Vec3 p = copyTip->transform().position();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  EXPECT_EQ(copy->GetComponent<Recorder>()->count, 1);
  EXPECT_EQ(copy->GetComponent<Recorder>()->other.get(), copyTip);  // its own tip, not the scene's
}

// A template whose root places another template: the outer placement names the instance, the
// root's own "id" names nothing, and each copy's references stay within it.
TEST_F(Scenes, ATemplateRootThatPlacesATemplateIsNamedByItsPlacementOnly) {
  Write("assets/prefabs/rig.json", R"({"id": "root", "name": "Rig",
    "components": [{"type": "Recorder", "settings": {"other": "@tip"}}],
    "children": [{"id": "tip", "name": "Tip", "components": [{"type": "Recorder"}]}]})");
  // The template's root is itself a placement, so one object carries three layers: rig's
  // components, this override and, in the scene, the name given by the outer placement.
  Write("assets/prefabs/big_rig.json", R"({"template": "prefabs/rig.json", "id": "inner",
    "overrides": {"": {"settings": {"Recorder": {"count": 4}}}}})");
  auto scene = [&](const std::string& ref) {
    Write("assets/scenes/big.json", R"({"objects": [
      {"template": "prefabs/big_rig.json", "id": "a", "name": "A"},
      {"template": "prefabs/big_rig.json", "id": "b", "name": "B"},
      {"name": "User", "components": [{"type": "Recorder", "settings": {"other": ")" + ref + R"("}}]}]})");
  };
  Engine e(Config());
  std::string err;
  scene("@a");
  ASSERT_TRUE(e.LoadSceneFileNow("scenes/big.json", err)) << err;
  // Count 4 shows that the override inside big_rig holds through the outer placement. The Tip
  // under A and the Tip under B are different objects, so comparing addresses proves that each
  // link stays in its copy.
  for (const char* name : {"A", "B"}) {
    GameObject* o = e.Find(name);
    ASSERT_TRUE(o) << name;
    auto* r = o->GetComponent<Recorder>();
    EXPECT_EQ(r->count, 4) << name;
    EXPECT_EQ(r->other.get(), &o->transform().Find("Tip")->gameObject()) << name;
  }
  EXPECT_EQ(e.Find("User")->GetComponent<Recorder>()->other.get(), e.Find("A"));
  // The id inner is no step in a reference path: neither the id itself nor a path through it
  // resolves. The same engine picks up the rewritten scene file, so scenes, unlike templates, are
  // read again on these loads.
  for (const char* ref : {"@a/inner", "@a/inner/tip"}) {
    scene(ref);
    EXPECT_FALSE(e.LoadSceneFileNow("scenes/big.json", err)) << ref;
    EXPECT_EQ(err, std::string("scenes/big.json: object 'User': component 'Recorder': setting 'other': reference to "
                               "missing object '") + ref + "'");
  }
  // Placed from code, twice: each copy's references stay inside that copy.
  auto t = engine::Template::LoadAsset("prefabs/big_rig.json", err);
  ASSERT_TRUE(t) << err;
  for (int i = 0; i < 2; ++i) {
    GameObject* copy = e.Instantiate(*t, {}, {});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<Recorder>()->other.get(), &copy->transform().Find("Tip")->gameObject());
  }
}

// A template is read once per engine, however many loads place it; once asset paths are
// forgotten (the file changed) the next load reads it again, and so does another engine.
TEST_F(Scenes, TemplateFilesReadOncePerEngineUntilPathsAreForgotten) {
  // The count acts as a version mark: the number a loaded Rig shows tells which writing of the
  // file it was built from.
  auto rig = [&](int count) {
    Write("assets/prefabs/rig.json", R"({"name": "Rig", "components": [{"type": "Recorder", "settings": {"count": )" +
                                         std::to_string(count) + "}}]}");
  };
  Write("assets/scenes/rigs.json", R"({"objects": [{"template": "prefabs/rig.json", "id": "rig"}]})");
  // The placement gives an id but no name, so the object is found under the template's own name. A
  // missing Rig gives -1, which matches none of the counts written, instead of a null dereference.
  auto countAfterLoad = [](Engine& e) {
    std::string err;
    EXPECT_TRUE(e.LoadSceneFileNow("scenes/rigs.json", err)) << err;
    GameObject* o = e.Find("Rig");
    return o ? o->GetComponent<Recorder>()->count : -1;
  };
  rig(1);
  {
    // The block ends the first engine before the second is built. Count 3 is written inside it
    // with no ForgetAssetPaths afterwards, so reading 3 later shows that the kept template
    // belonged to the engine.
    Engine e(Config());
    EXPECT_EQ(countAfterLoad(e), 1);
    rig(2);
    EXPECT_EQ(countAfterLoad(e), 1);
    engine::ForgetAssetPaths();
    EXPECT_EQ(countAfterLoad(e), 2);
    rig(3);
  }
  Engine other(Config());
  EXPECT_EQ(countAfterLoad(other), 3);
}

// The template gets into memory by another road first, a shared load. Placing it in a scene must
// make the engine keep it, even though it was already loaded by then.
TEST_F(Scenes, TemplateFirstLoadedForAFieldIsKeptOncePlaced) {
  auto rig = [&](int count) {
    Write("assets/prefabs/rig.json", R"({"name": "Rig", "components": [{"type": "Recorder", "settings": {"count": )" +
                                         std::to_string(count) + "}}]}");
  };
  Write("assets/scenes/rigs.json", R"({"objects": [{"template": "prefabs/rig.json", "id": "rig"}]})");
  rig(1);
  Engine e(Config());
  std::string err;
  // The way a component's template field gets it: shared while in use, not kept.
  auto held = engine::detail::CachedAsset<engine::Template>("prefabs/rig.json", err);
  ASSERT_TRUE(held) << err;
  ASSERT_TRUE(e.LoadSceneFileNow("scenes/rigs.json", err)) << err;
  // Gives up the test's hold. Were the engine not keeping the template, the next load would read
  // the file again and show 2.
  held.reset();
  rig(2);
  ASSERT_TRUE(e.LoadSceneFileNow("scenes/rigs.json", err)) << err;
  EXPECT_EQ(e.Find("Rig")->GetComponent<Recorder>()->count, 1) << "read again once the field let go";
}

// A component that destroys things from its own hooks, the way game code does.
class Destroyer : public engine::Component {
 public:
  engine::Ref<GameObject> victim;
  void OnDestroyed() override {
    if (victim) engine::Destroy(victim.get());
    // Adds a component to an object that is being torn down; the new Recorder has to go along with
    // it.
    gameObject().AddComponent<Recorder>();
  }
};

TEST_F(Scenes, DestroysAskedWhileASceneUnloadsNeverReachFreedObjects) {
  // Under the address sanitizer a stale pointer here is a failure, not luck.
  Engine e(Config());
  std::string err;
  ASSERT_TRUE(e.LoadBuildList(err)) << err;
  GameObject* a = e.CreateObject("A");
  GameObject* b = e.CreateObject("B");
  a->AddComponent<Destroyer>()->victim = b;
  engine::Ref<GameObject> ra(a), rb(b);
  e.LoadScene(1);
  e.Frame(kDt);  // the unload frees A and B; A asked for B's destroy on the way
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  // A destroy request left over from the unload could be handled in this extra frame, after A and
  // B are gone; B1 must come through untouched.
  e.Frame(kDt);
  EXPECT_TRUE(e.Find("B1"));
}

// Adds to an object that is already destroyed (but not yet freed) from its own destroy hook.
class LateAdder : public engine::Component {
 public:
  engine::Ref<GameObject> target;
  void OnDestroyed() override {
    if (!target) return;
    target->AddComponent<Recorder>();
    Engine::Current().CreateObject("Orphan", target.get())->AddComponent<Recorder>();
  }
};

TEST(DestroyedObjects, ComponentsAndChildrenAddedAfterTheDestroyGoWithIt) {
  Engine e;
  GameObject* a = e.CreateObject("A");
  GameObject* b = e.CreateObject("B");
  b->AddComponent<LateAdder>()->target = a;
  // The order matters: A has to be destroyed already when B's hook adds to it.
  e.Destroy(a);
  e.Destroy(b);
  e.RunFrames(3, kDt);  // stale pointers in the loop would show under the address sanitizer
  EXPECT_EQ(e.FindIncludingInactive("Orphan"), nullptr);
  EXPECT_TRUE(e.objects().empty());
}

struct BadScene {
  // Becomes the test's suffix, so it must be unique in the table and made of letters and digits.
  const char* name;
  const char* text;
  // Compared whole, so rewording a message in the engine means changing it here.
  const char* error;
};

// The fixture already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class BadScenes : public rt::TempDirTest, public ::testing::WithParamInterface<BadScene> {};

// Loads a good scene first, so that there is something to lose: the refused load must leave its
// objects and its name as they were and cause no hooks.
TEST_P(BadScenes, RefusedWholeWithOneErrorNamingFileObjectAndSetting) {
  Write("assets/scenes/good.json", R"({"objects": [{"name": "Good", "components": [{"type": "Recorder"}]}]})");
  Write("assets/scenes/bad.json", GetParam().text);
  Engine e(Config());
  std::string err;
  ASSERT_TRUE(e.LoadSceneFileNow("scenes/good.json", err)) << err;
  size_t objects = e.objects().size();
  Heard().clear();
  EXPECT_FALSE(e.LoadSceneFileNow("scenes/bad.json", err));
  EXPECT_EQ(err, GetParam().error);
  // Nothing of the bad scene was created, and the loaded one is untouched.
  EXPECT_TRUE(Heard().empty()) << Heard().front();
  EXPECT_EQ(e.objects().size(), objects);
  EXPECT_TRUE(e.Find("Good"));
  EXPECT_EQ(e.activeScene().name, "good");
}

// In MalformedJson the second line is two spaces and then the object, which puts the stray brace
// at column 16. 18446744073709551615 is 2 to the 64th minus 1: it fits an unsigned 64-bit value
// but not an int. 1e300 fits a double but not a float (about 3.4e38), so the position check
// refuses it; 1e400 exceeds a double too and stops in the parser, before an object can be named.
// UnknownType puts a valid object first, so creating objects while reading would show in the hook
// log.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScenes,
    ::testing::Values(
        BadScene{"MalformedJson", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
                 "scenes/bad.json: malformed JSON at line 2, column 16: syntax error while parsing object key - "
                 "unexpected '}'; expected string literal"},
        BadScene{"UnknownType",
                 R"({"objects": [{"name": "Ok", "components": [{"type": "Recorder"}]},
                                {"name": "A", "components": [{"type": "Nope"}]}]})",
                 "scenes/bad.json: object 'A': unknown component type 'Nope'"},
        BadScene{"UnknownSetting", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "settings": {"speed": 1}}]}]})",
                 "scenes/bad.json: object 'A': component 'Recorder': unknown setting 'speed'"},
        BadScene{"WrongValueType",
                 R"({"objects": [{"name": "P", "children": [{"name": "C",
                     "components": [{"type": "Recorder", "settings": {"count": "three"}}]}]}]})",
                 "scenes/bad.json: object 'P/C': component 'Recorder': setting 'count': expected an integer, got a string"},
        BadScene{"IntegerOutOfRange",
                 R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "settings": {"count": 18446744073709551615}}]}]})",
                 "scenes/bad.json: object 'A': component 'Recorder': setting 'count': integer out of range"},
        BadScene{"MissingReference",
                 R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "settings": {"peer": "@ghost"}}]}]})",
                 "scenes/bad.json: object 'A': component 'Recorder': setting 'peer': reference to missing object '@ghost'"},
        BadScene{"ReferenceWithoutThatComponent",
                 R"({"objects": [{"id": "x", "name": "X"},
                     {"name": "A", "components": [{"type": "Recorder", "settings": {"peer": "@x"}}]}]})",
                 "scenes/bad.json: object 'A': component 'Recorder': setting 'peer': object '@x' has no component of the "
                 "referenced type"},
        BadScene{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": "red"}]})",
                 "scenes/bad.json: object 'A': unknown key 'colour'"},
        BadScene{"NotAScene", R"([1, 2])", "scenes/bad.json: a scene is {\"objects\": [...]}"},
        BadScene{"PositionBeyondAFloat", R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
                 "scenes/bad.json: object 'A': 'position': item 0: number 1e+300 out of range"},
        BadScene{"ZeroScale", R"({"objects": [{"name": "A", "scale": [1, 0, 1]}]})",
                 "scenes/bad.json: object 'A': 'scale': no axis may be zero"},
        BadScene{"ZeroQuaternion", R"({"objects": [{"name": "A", "rotation": [0, 0, 0, 0]}]})",
                 "scenes/bad.json: object 'A': 'rotation': a zero quaternion is no rotation"},
        BadScene{"NumberBeyondADouble", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
                 "scenes/bad.json: number overflow parsing '1e400'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scenes, AnErrorInsideAPlacedTemplateNamesTheTemplateAndTheSceneThatPlacedIt) {
  Write("assets/prefabs/t.json", R"({"name": "T", "components": [{"type": "Nope"}]})");
  Write("assets/scenes/bad.json", R"({"objects": [{"template": "prefabs/t.json", "id": "t"}]})");
  Engine e(Config());
  std::string err;
  EXPECT_FALSE(e.LoadSceneFileNow("scenes/bad.json", err));
  EXPECT_EQ(err, "scenes/bad.json: template placement \"prefabs/t.json\": prefabs/t.json: object 'T': unknown component "
                 "type 'Nope'");
}

TEST_F(Scenes, DeferredLoadOfBadSceneKeepsTheLoadedOne) {
  // Takes the place of the valid second.json from SetUp; the index stays in the build, so the
  // failure can come from the file's content alone.
  Write("assets/scenes/second.json", R"({"objects": [{"name": "B1", "components": [{"type": "Nope"}]}]})");
  Engine e(Config());
  std::string err;
  ASSERT_TRUE(e.LoadBuildList(err) && e.LoadSceneNow(0, err)) << err;
  engine::Log::SetStderr(false);
  rt::ErrorLog errors(e);
  auto op = e.LoadSceneAsync(1);
  e.Frame(kDt);
  // isDone means finished, not successful: a failed load sets both flags, so callers have to look
  // at failed as well.
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_TRUE(e.Find("A1"));
  EXPECT_EQ(errors.lines(), Log{"scenes/second.json: object 'B1': unknown component type 'Nope'"});
}

TEST_F(Scenes, EventBindingsCallOperationsInOrderWithTypedArguments) {
  Write("assets/scenes/events.json", R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "Recorder", "settings": {"onPing": [
      {"target": "@b", "op": "Ping"},
      {"target": "@a", "op": "Add", "args": [5]},
      {"target": "@b", "op": "Say", "args": ["hi"]},
      {"target": "@gone", "op": "Ping"}]}}]},
    {"id": "b", "name": "B", "components": [{"type": "Recorder"}]},
    {"id": "gone", "name": "Gone", "components": [{"type": "Recorder"}]}]})");
  Engine e(Config());
  std::string err;
  ASSERT_TRUE(e.LoadSceneFileNow("scenes/events.json", err)) << err;
  auto* a = e.Find("A")->GetComponent<Recorder>();
  auto* b = e.Find("B")->GetComponent<Recorder>();
  e.Destroy(e.Find("Gone"));
  e.Frame(kDt);
  Heard().clear();
  // -1 stands for not called. One call after the bindings gives 1 + 5 = 6; before them, count
  // would still be 0 and the result 1.
  int order = 0, listenerSaw = -1;
  a->onPing.AddListener([&] { listenerSaw = ++order + a->count; });
  a->onPing.Invoke();
  EXPECT_EQ(Heard(), Log{"B:ping"});  // the destroyed target is skipped
  EXPECT_EQ(a->count, 5);
  EXPECT_EQ(b->got, std::vector<std::string>{"hi"});
  EXPECT_EQ(listenerSaw, 6);  // code listeners run after the scene's bindings
  engine::SceneEvent none;
  EXPECT_TRUE(none.empty());
  none.Invoke();  // raising one without handlers does nothing
}

// Root, Mid and Leaf form a chain with recorders at both ends; switching Mid off then shows which
// queries go by the object's own flag and which by the whole chain above it.
TEST(Objects, FindAndHierarchyQueries) {
  Engine e;
  GameObject* root = e.CreateObject("Root");
  GameObject* mid = e.CreateObject("Mid", root);
  GameObject* leaf = e.CreateObject("Leaf", mid);
  leaf->SetTag("Enemy");
  auto* onRoot = root->AddComponent<Recorder>();
  auto* onLeaf = leaf->AddComponent<Recorder>();
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onLeaf);
  EXPECT_EQ(mid->GetComponentInParent<Recorder>(), onRoot);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{onRoot, onLeaf}));
  mid->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_EQ(e.Find("Leaf"), nullptr);
  EXPECT_EQ(e.FindIncludingInactive("Leaf"), leaf);
  EXPECT_EQ(e.FindWithTag("Enemy"), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), std::vector<Recorder*>{onRoot});
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{onRoot, onLeaf}));
  // The defaults differ: GetComponentInParent includes inactive objects unless told false, while
  // GetComponentsInChildren and FindObjectsOfType leave them out unless told true.
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(false), onRoot);  // the inactive ones are passed over
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onLeaf);
  EXPECT_EQ(e.FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(e.FindObjectsOfType<Recorder>(true).size(), 2u);
  // Several tags in one pass: active objects once each, with the first of their tag in the list.
  GameObject* boss = e.CreateObject("Boss");
  boss->SetTag("Enemy");
  root->SetTag("Player");
  using Tagged = std::vector<std::pair<GameObject*, size_t>>;
  // The number is the tag's place in the list. Player stands at 0 and 2, and Root is reported
  // once, with 0. Leaf is an Enemy too but is inactive through Mid.
  EXPECT_EQ(e.FindAllWithTags({"Player", "Enemy", "Player"}), (Tagged{{root, 0}, {boss, 1}}));
  mid->SetActive(true);
  EXPECT_EQ(e.FindAllWithTags({"Enemy", "Goal"}), (Tagged{{leaf, 0}, {boss, 0}}));
  EXPECT_TRUE(e.FindAllWithTags({}).empty());
}

TEST(Objects, TransformLocalAndWorld) {
  Engine e;
  GameObject* p = e.CreateObject("P");
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetRotation(engine::Quat::AngleAxis(90, {0, 1, 0}));  // forward becomes +x
  p->transform().SetLocalScale({2, 2, 2});
  GameObject* c = e.CreateObject("C", p);
  // Scale comes first, then rotation, then translation: (0, 0, 1) scaled by 2 is (0, 0, 2), turned
  // 90 degrees about y is (2, 0, 0), moved by 10 along x is (12, 0, 0).
  c->transform().SetLocalPosition({0, 0, 1});
  auto near = [](engine::Vec3 a, engine::Vec3 b) { return engine::Distance(a, b) < 1e-4f; };
  EXPECT_TRUE(near(c->transform().position(), {12, 0, 0}));
  EXPECT_TRUE(near(c->transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(near(p->transform().InverseTransformPoint(c->transform().position()), {0, 0, 1}));
  // Re-parenting keeps the world pose, scale included.
  c->transform().SetParent(nullptr);
  EXPECT_TRUE(near(c->transform().position(), {12, 0, 0}));
  EXPECT_TRUE(near(c->transform().worldScale(), {2, 2, 2}));
  // Look rotation: forward along the direction, up as close to world up as it can be.
  engine::Quat q = engine::Quat::LookRotation({1, 1, 0});
  EXPECT_TRUE(near(q * engine::Vec3::Forward(), engine::Vec3{1, 1, 0}.Normalized()));
  // Right stays level, so the rotation has no roll; the check after it rules out the upside-down
  // answer, which is level as well.
  EXPECT_NEAR(engine::Dot(q * engine::Vec3::Right(), engine::Vec3::Up()), 0, 1e-5);
  EXPECT_GT((q * engine::Vec3::Up()).y, 0);
  // Half of 90 degrees is 45, which takes forward from (0, 0, 1) to (1, 0, 1) normalised.
  engine::Quat half = engine::Quat::Slerp(engine::Quat::Identity(), engine::Quat::AngleAxis(90, {0, 1, 0}), 0.5f);
  EXPECT_TRUE(near(half * engine::Vec3::Forward(), engine::Vec3{1, 0, 1}.Normalized()));
}

}  // namespace

namespace {

TEST_F(Scenes, NamedScenesLoadByNameOutsideTheBuildOrder) {
  Write("assets/build.json",
        R"({"scenes": ["scenes/first.json", "scenes/second.json"], "namedScenes": ["scenes/tools/panel.json"]})");
  Write("assets/scenes/tools/panel.json", R"({"objects": [{"name": "Panel"}]})");
  Engine e(Config());
  std::string err;
  ASSERT_TRUE(e.LoadBuildList(err)) << err;
  EXPECT_EQ(e.sceneCountInBuild(), 2);  // the level count stays the build list
  // The name is the file's own, without folder or extension. It loads like a build scene but has
  // no index, hence the -1 below.
  ASSERT_TRUE(e.LoadSceneNow("panel", err)) << err;
  EXPECT_TRUE(e.Find("Panel"));
  EXPECT_EQ(e.activeScene().buildIndex, -1);
  ASSERT_TRUE(e.LoadScene("second"));
  e.Frame(kDt);
  EXPECT_TRUE(e.Find("B1"));
  auto op = e.LoadSceneAsync("scenes/tools/panel.json");
  e.Frame(kDt);
  EXPECT_TRUE(op->isDone && !op->failed);
  EXPECT_EQ(e.activeScene().name, "panel");
  EXPECT_FALSE(e.LoadScene(2));  // and no index reaches it

  // The first case clashes on the short name although the folders differ: names have to be unique
  // across both lists, or a load by name would be ambiguous.
  struct Case {
    const char* build;
    const char* error;
  } cases[] = {
      {R"({"scenes": ["scenes/first.json"], "namedScenes": ["other/first.json"]})",
       "build.json: two scenes are named 'first'"},
      {R"({"scenes": [], "namedScenes": "scenes/x.json"})", "build.json: \"namedScenes\" must be a list of scene paths"},
      {R"({"scenes": [], "levels": []})", "build.json: unknown key 'levels'"},
  };
  for (const Case& c : cases) {
    Write("assets/build.json", c.build);
    EXPECT_FALSE(e.LoadBuildList(err));
    EXPECT_EQ(err, c.error);
  }
}

}  // namespace
