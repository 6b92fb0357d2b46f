// Scene objects, handles, the component lifecycle and template copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/Engine.h"
#include "engine/render/Camera.h"

namespace {

// Records the lifecycle calls it receives, in order, into a shared log.
struct Probe : qe::ComponentOf<Probe> {
  QE_COMPONENT(Probe)
  std::vector<std::string>* log = nullptr;
  std::string id;
  int setting = 0;
  qe::ObjectRef target;  // may point into the same template
  void Note(const char* what) {
    if (log) log->push_back(id + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void RemapReferences(const qe::CloneMap& map) override { map.Remap(target); }
};

qe::EngineConfig Headless() {
  qe::EngineConfig c;
  c.headless = true;
  c.seed = 1;
  return c;
}

TEST(Scene, ActiveInHierarchyFollowsEveryAncestor) {
  qe::Engine e(Headless());
  auto& s = e.scene();
  auto root = s.CreateObject("root");
  auto mid = s.CreateObject("mid", root);
  auto leaf = s.CreateObject("leaf", mid);
  mid->SetActive(false);
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_EQ(s.FindActive("leaf"), nullptr);
  EXPECT_EQ(s.Find("leaf"), leaf);  // Find sees inactive objects too
  mid->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(root->GetChild(0), mid);
  EXPECT_EQ(root->GetChild(5), nullptr);
}

TEST(Scene, FindActiveWithTagSkipsInactive) {
  qe::Engine e(Headless());
  auto& s = e.scene();
  auto a = s.CreateObject("a");
  auto b = s.CreateObject("b");
  a->SetTag("浅水区");
  b->SetTag("浅水区");
  b->SetActive(false);
  auto found = s.FindActiveWithTag("浅水区");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], a);
  EXPECT_EQ(s.FindAllWithTag("浅水区").size(), 2u);
}

TEST(Scene, DestroyedHandlesReadNullAfterTheSafePoint) {
  std::vector<std::string> log;
  qe::Engine e(Headless());
  auto& s = e.scene();
  auto parent = s.CreateObject("parent");
  auto child = s.CreateObject("child", parent);
  auto& p = child->AddComponent<Probe>();
  p.log = &log;
  p.id = "c";
  qe::Ref<Probe> ref = qe::MakeRef(p);
  s.Destroy(parent);
  // Still there until the safe point, so callbacks running now do not lose it.
  EXPECT_TRUE(child);
  EXPECT_TRUE(child->pendingDestroy());
  e.FixedStep();
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_THROW(ref->setting = 1, std::logic_error);
  // A new object reusing the slot must not revive the old handle.
  auto fresh = s.CreateObject("fresh");
  EXPECT_FALSE(child);
  EXPECT_TRUE(fresh);
  EXPECT_EQ(std::count(log.begin(), log.end(), "c:OnDestroy"), 1);
  EXPECT_EQ(s.Find("child"), nullptr);
}

TEST(Scene, LifecycleOrderAndInactiveObjectsWaitToAwake) {
  std::vector<std::string> log;
  qe::Engine e(Headless());
  auto& s = e.scene();
  auto obj = s.CreateObject("o");
  obj->SetActive(false);
  auto& p = obj->AddComponent<Probe>();
  p.log = &log;
  p.id = "p";
  EXPECT_TRUE(log.empty()) << "an inactive object's component must not wake";
  obj->SetActive(true);
  e.StepOnce();
  obj->SetActive(false);
  e.StepOnce();  // no updates while inactive
  std::vector<std::string> want = {"p:Awake",  "p:OnEnable",   "p:Start",    "p:FixedUpdate",
                                   "p:Update", "p:LateUpdate", "p:OnDisable"};
  EXPECT_EQ(log, want);
}

TEST(Scene, DisabledComponentSkipsUpdatesButObjectStaysActive) {
  std::vector<std::string> log;
  qe::Engine e(Headless());
  auto obj = e.scene().CreateObject("o");
  auto& p = obj->AddComponent<Probe>();
  p.log = &log;
  p.id = "p";
  p.SetEnabled(false);
  e.StepOnce();
  EXPECT_EQ(std::count(log.begin(), log.end(), "p:Update"), 0);
  EXPECT_EQ(log.back(), "p:OnDisable");
  p.SetEnabled(true);
  e.StepOnce();
  EXPECT_EQ(std::count(log.begin(), log.end(), "p:Update"), 1);
}

TEST(Scene, TemplateCopiesKeepSettingsAndPointIntoTheCopy) {
  std::vector<std::string> log;
  qe::Engine e(Headless());
  auto& s = e.scene();
  auto templ = s.CreateObject("Fish Template");
  templ->SetTag("fish");
  templ->SetLayer(4);
  templ->transform().setLocalPosition({1, 2, 0});
  auto fin = s.CreateObject("fin", templ);
  auto& probe = templ->AddComponent<Probe>();
  probe.setting = 42;
  probe.id = "t";
  probe.log = &log;
  probe.target = fin;  // inside the template
  auto& finProbe = fin->AddComponent<Probe>();
  finProbe.target = s.CreateObject("outside");  // outside the template: kept as is
  templ->SetActive(false);
  log.clear();

  auto copy = s.Instantiate(templ, qe::Vec3{3, 4, 0});
  EXPECT_TRUE(log.empty()) << "an inactive copy must not wake";
  copy->SetActive(true);
  auto* cp = copy->GetComponent<Probe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_NE(cp, &probe);
  EXPECT_EQ(cp->setting, 42);
  EXPECT_EQ(copy->tag(), "fish");
  EXPECT_EQ(copy->layer(), 4);
  EXPECT_EQ(copy->transform().position(), (qe::Vec3{3, 4, 0}));
  ASSERT_EQ(copy->childCount(), 1);
  EXPECT_EQ(cp->target, copy->GetChild(0)) << "reference into the template must follow the copy";
  EXPECT_EQ(copy->GetChild(0)->GetComponent<Probe>()->target, s.Find("outside"));
  EXPECT_EQ(log.front(), "t:Awake");
  // Changing the copy leaves the template alone.
  cp->setting = 7;
  EXPECT_EQ(probe.setting, 42);
}

TEST(Scene, ComponentsAddedDuringUpdateStartBeforeTheirFirstUpdate) {
  std::vector<std::string> log;
  qe::Engine e(Headless());
  struct Spawner : qe::ComponentOf<Spawner> {
    QE_COMPONENT(Spawner)
    std::vector<std::string>* log;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      auto o = scene().CreateObject("spawned");
      o->SetActive(false);  // so the log is attached before it wakes
      auto& p = o->AddComponent<Probe>();
      p.log = log;
      p.id = "s";
      o->SetActive(true);
    }
  };
  auto obj = e.scene().CreateObject("spawner");
  obj->AddComponent<Spawner>().log = &log;
  e.StepOnce();
  e.StepOnce();
  auto first = [&](const std::string& what) {
    return std::find(log.begin(), log.end(), what) - log.begin();
  };
  EXPECT_LT(first("s:Awake"), first("s:Start"));
  EXPECT_LT(first("s:Start"), first("s:FixedUpdate"));
  EXPECT_LT(first("s:Start"), first("s:Update"));
}

// A component that changes the hierarchy and then looks up the main camera mid-pass makes the
// scene build a fresh component list; the pass under way goes on over its own list, so every
// component still gets its update once (under ASan the old list was read after being freed).
TEST(Scene, APassSurvivesAComponentThatRebuildsTheListMidWay) {
  qe::Engine e(Headless());
  struct Rebuilder : qe::ComponentOf<Rebuilder> {
    QE_COMPONENT(Rebuilder)
    int late = 0;
    void LateUpdate() override {
      ++late;
      scene().CreateObject("made mid-pass");
      (void)qe::Camera::FindMain(scene());
    }
  };
  struct Counter : qe::ComponentOf<Counter> {
    QE_COMPONENT(Counter)
    int late = 0;
    void LateUpdate() override { ++late; }
  };
  std::vector<Counter*> after;
  auto& first = e.scene().CreateObject("first")->AddComponent<Rebuilder>();
  for (int i = 0; i < 300; ++i)  // enough that the fresh list is a new allocation
    after.push_back(&e.scene().CreateObject("after")->AddComponent<Counter>());
  e.StepOnce();
  e.StepOnce();
  EXPECT_EQ(first.late, 2);
  for (Counter* c : after) ASSERT_EQ(c->late, 2);
}

TEST(Transform, ChildFollowsParentRotationAndScale) {
  qe::Engine e(Headless());
  auto parent = e.scene().CreateObject("p");
  auto child = e.scene().CreateObject("c", parent);
  parent->transform().setLocalPosition({1, 1, 0});
  parent->transform().setLocalRotation(90);
  parent->transform().setLocalScale({2, 2});
  child->transform().setLocalPosition({1, 0, 0});
  qe::Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 3, 1e-5);
  child->transform().setPosition(qe::Vec2{5, 1});
  EXPECT_NEAR(child->transform().position().x, 5, 1e-5);
  EXPECT_NEAR(child->transform().position().y, 1, 1e-5);
  // Re-parenting keeps the world position.
  child->SetParent({});
  EXPECT_NEAR(child->transform().position().x, 5, 1e-5);
  EXPECT_EQ(parent->childCount(), 0);
}

// World values are remembered between reads: every change above an object must still reach it.
TEST(Transform, RememberedWorldValuesFollowEveryChangeAbove) {
  qe::Engine e(Headless());
  auto& s = e.scene();
  auto top = s.CreateObject("top");
  auto mid = s.CreateObject("mid", top);
  auto leaf = s.CreateObject("leaf", mid);
  mid->transform().setLocalPosition({1, 0, 0});
  leaf->transform().setLocalPosition({1, 0, 2});
  auto at = [&] { return leaf->transform().position(); };
  EXPECT_NEAR(at().x, 2, 1e-5);  // read once, so the leaf holds a composed value
  const struct {
    const char* change;
    std::function<void()> apply;
    qe::Vec3 expected;
    float rotation;
  } cases[] = {
      {"the top moves",
       [&] {
         top->transform().setLocalPosition({0, 5, 1});
       },
       {2, 5, 3},
       0},
      {"the top turns", [&] { top->transform().setLocalRotation(90); }, {0, 7, 3}, 90},
      {"the middle grows",
       [&] {
         mid->transform().setLocalScale({3, 3});
       },
       {0, 9, 3},
       90},
      {"the middle leaves the top, keeping nothing",
       [&] { mid->SetParent({}, false); },
       {4, 0, 2},
       0},
      {"the leaf takes another's local values",
       [&] { leaf->transform().CopyLocalFrom(mid->transform()); },
       {4, 0, 0},
       0},
  };
  for (const auto& c : cases) {
    c.apply();
    qe::Vec3 p = at();
    EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.change;
    EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.change;
    EXPECT_NEAR(p.z, c.expected.z, 1e-4) << c.change;
    EXPECT_NEAR(leaf->transform().rotation(), c.rotation, 1e-4) << c.change;
  }
  EXPECT_NEAR(leaf->transform().lossyScale().x, 9, 1e-4);  // 3 from the middle, then its own 3
}

// Answers the scene keeps between changes (active in the hierarchy, the main camera, whether
// any Start is due) are asked again after each kind of change.
TEST(Scene, KeptAnswersFollowTheChangesTheyDependOn) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still reports
  qe::Engine e(Headless());
  auto& s = e.scene();
  auto a = s.CreateObject("a");
  auto b = s.CreateObject("b");
  auto child = s.CreateObject("child", a);
  EXPECT_TRUE(child->activeInHierarchy());
  b->SetActive(false);
  child->SetParent(b);
  EXPECT_FALSE(child->activeInHierarchy()) << "moved under an inactive parent";
  child->SetParent(a);
  EXPECT_TRUE(child->activeInHierarchy());

  auto& first = a->AddComponent<qe::Camera>();
  auto& second = child->AddComponent<qe::Camera>();
  EXPECT_EQ(qe::Camera::main(e), &first);
  first.SetEnabled(false);
  EXPECT_EQ(qe::Camera::main(e), &second) << "the first camera was switched off";
  first.SetEnabled(true);
  EXPECT_EQ(qe::Camera::main(e), &first);

  auto& late = a->AddComponent<Probe>();
  late.log = &log;
  late.id = "late";
  late.SetEnabled(false);
  for (int i = 0; i < 3; ++i) e.StepOnce();  // quiet steps: nothing due
  late.SetEnabled(true);
  e.StepOnce();
  EXPECT_EQ(std::count(log.begin(), log.end(), "late:Start"), 1)
      << "a component switched on after quiet steps still starts";
}

}  // namespace

namespace {

TEST(Scene, DestroyingOneComponentLeavesTheObject) {
  std::vector<std::string> log;
  qe::Engine e(Headless());
  auto obj = e.scene().CreateObject("o");
  auto& p = obj->AddComponent<Probe>();
  p.log = &log;
  p.id = "p";
  auto& other = obj->AddComponent<Probe>();
  auto ref = qe::MakeRef(p);
  e.scene().DestroyComponent(ref);
  e.scene().DestroyComponent(ref);  // twice is harmless
  e.FixedStep();
  EXPECT_FALSE(ref);
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->components().size(), 1u);
  EXPECT_EQ(obj->GetComponent<Probe>(), &other);
  EXPECT_EQ(std::count(log.begin(), log.end(), "p:OnDestroy"), 1);
}

}  // namespace
