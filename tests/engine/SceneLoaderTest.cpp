// Scene files: objects, hierarchy, field-table components and errors with file and line.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Loads scenes from JSON text into a headless engine and checks the resulting objects, or the
// exact start of the error. The small component here describes its members in a field table, which
// the fixture registers with the loader before a test body runs. Text is parsed under a made-up
// path, and that path with a line number must then lead each error message. The last test loads
// the engine's own components, which take their settings from definitions of their own.
struct Zone : qe::ComponentOf<Zone> {
  QE_COMPONENT(Zone)
  int code = 0;
  float radius = 1;
  std::string label;
  qe::Vec2 entry;
  qe::ObjectRef partner;
  // Records whether the reference was already set when Awake ran, since looking at partner
  // afterwards could not reveal the order.
  bool awokeWithPartner = false;
  void Awake() override { awokeWithPartner = static_cast<bool>(partner); }
  // The table is built once, on the first call, and lives until the program ends, so the returned
  // pointer stays valid for the loader. The strings are the JSON keys; a key not listed here is an
  // error in the scene file.
  static const qe::TypeInfo* Type() {
    static qe::TypeInfo t = [] {
      qe::TypeInfo i{"Zone", {}, {}};
      qe::TypeBuilder<Zone>(i)
          .field("code", &Zone::code)
          .field("radius", &Zone::radius)
          .field("label", &Zone::label)
          .field("entry", &Zone::entry)
          .field("partner", &Zone::partner);
      return i;
    }();
    return &t;
  }
};

struct SceneLoaderFixture : ::testing::Test {
  // The test framework builds a new fixture for each test, so this registration repeats within one
  // process. It must come before a scene that mentions Zone is loaded.
  SceneLoaderFixture() : engine(Config()) {
    qe::SceneLoader::RegisterFieldLoader<Zone>(Zone::Type());
  }
  // Static, so the initialiser list can call it before the engine member has been built.
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    return c;
  }
  // Covers parsing and loading alike, as both happen inside the try. Text that loads without error
  // gives "(loaded)", which matches no expected message and so fails the comparison.
  std::string LoadError(const std::string& text) {
    try {
      qe::SceneLoader::Load(engine, qe::JsonDocument::Parse(text, "maps/test.json"));
    } catch (const qe::AssetError& e) {
      return e.what();
    }
    return "(loaded)";
  }
  qe::Engine engine;
};

// Warp names Exit before Exit appears in the file, so names can only be resolved once the objects
// exist. The inactive parent keeps Zone asleep during the load, which leaves its Awake to be
// triggered by hand at the end.
TEST_F(SceneLoaderFixture, BuildsObjectsChildrenAndFields) {
  auto made = qe::SceneLoader::Load(engine, qe::JsonDocument::Parse(R"({"objects": [
    {"name": "Level 5", "active": false, "children": [
      {"name": "Warp", "tag": "warp", "layer": 2, "position": [1.5, 2],
       "components": [{"type": "Zone", "code": 200, "label": "洞口", "entry": [6.13, 0.25],
                       "partner": "Exit"}]},
      {"name": "Exit", "active": false}
    ]}
  ]})",
                                                                    "maps/test.json"));
  // Only top-level objects are returned; Warp and Exit were made too but have to be looked up by
  // name.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_FALSE(made[0]->activeSelf());
  auto warp = engine.scene().Find("Warp");
  ASSERT_TRUE(warp);
  EXPECT_EQ(warp->tag(), "warp");
  EXPECT_EQ(warp->layer(), 2);
  // A position of two numbers leaves z at 0.
  EXPECT_EQ(warp->transform().position(), (qe::Vec3{1.5f, 2, 0}));
  auto* z = warp->GetComponent<Zone>();
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->code, 200);
  EXPECT_EQ(z->radius, 1);  // defaults stay
  EXPECT_EQ(z->label, "洞口");
  EXPECT_EQ(z->entry, (qe::Vec2{6.13f, 0.25f}));
  EXPECT_EQ(z->partner, engine.scene().Find("Exit"));
  EXPECT_FALSE(engine.scene().Find("Exit")->activeSelf());
  // Warp is active itself, so switching on its parent is enough to wake its Zone.
  made[0]->SetActive(true);
  EXPECT_TRUE(z->awokeWithPartner) << "references must be set before components wake";
}

TEST_F(SceneLoaderFixture, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"{\"objects\": [\n {\"name\": \"A\",\n  \"components\": [{\"type\": \"Nope\"}]}]}",
       "maps/test.json:3: unknown component type \"Nope\""},
      {"{\"objects\": [\n {\"name\": \"A\",\n  \"components\": [\n {\"type\": \"Zone\",\n "
       "\"code\": \"x\"}]}]}",
       "maps/test.json:5: \"code\" must be int"},
      {"{\"objects\": [\n {\"name\": \"A\", \"components\": [{\"type\": \"Zone\",\n "
       "\"colour\": 1}]}]}",
       "maps/test.json:3: Zone has no field \"colour\""},
      {"{\"objects\": [\n {\"name\": \"A\", \"components\": [{\"type\": \"Zone\",\n "
       "\"partner\": \"Ghost\"}]}]}",
       "maps/test.json:3: no object named \"Ghost\""},
      {"{\"objects\": [\n {\"nam\": \"A\"}]}", "maps/test.json:2: unknown key \"nam\""},
      {"{\"objects\": [\n {\"name\": \"A\", \"layer\": 40}]}", "maps/test.json:2: layer must be"},
      {"{\"things\": []}", "maps/test.json:1: missing \"objects\""},
      {"{\"objects\": [\n {\"name\": \"A\", \"components\": [{\"type\": \"EdgeCollider2D\",\n "
       "\"points\": [[0, 0]]}]}]}",
       "maps/test.json:3: an edge needs two points or more"},
  };
  for (const Case& c : cases) {
    std::string e = LoadError(c.text);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // That lets an expectation such as "layer must be" leave the rest of the sentence open.
    EXPECT_EQ(e.rfind(c.message, 0), 0u) << c.text << "\n -> " << e;
  }
}

}  // namespace

namespace {

TEST_F(SceneLoaderFixture, EngineComponentsLoadFromTheirDefinitions) {
  std::string err;
  // A failed open ends the test here with the engine's own reason, before the sprite is asked for.
  ASSERT_TRUE(engine.Open(&err)) << err;
  qe::SceneLoader::Load(engine, qe::JsonDocument::Parse(R"json({"objects": [
    {"name": "Reeds", "position": [1, 1], "components": [
      {"type": "SpriteRenderer", "sprite": "demo/tiles.pxl#reeds", "sortingOrder": 4},
      {"type": "PolygonCollider2D", "isTrigger": true,
       "points": [[0, 0], [1, 0], [1, 1], [0.5, 0.2], [0, 1]]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "stretch": true}],
     "children": [
       {"name": "OK", "components": [
         {"type": "RectTransform", "anchor": [0.5, 0.5], "size": [120, 40]},
         {"type": "UIImage", "color": "#d8c49a"},
         {"type": "UIButton", "onClick": ["Nothing()"]}]}]}
  ]})json",
                                                        "scenes/test.json"));
  auto reeds = engine.scene().Find("Reeds");
  auto* sr = reeds->GetComponent<qe::SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  EXPECT_TRUE(sr->sprite && sr->sprite->valid());
  EXPECT_EQ(sr->sortingOrder, 4);
  auto* poly = reeds->GetComponent<qe::PolygonCollider2D>();
  ASSERT_NE(poly, nullptr);
  // The points are local and the object stands at (1, 1), so this tests local (0.2, 0.1), well
  // below the outline's upper edge, which is at 0.68 there.
  EXPECT_TRUE(poly->OverlapPoint({1.2f, 1.1f}));
  // Local (0.5, 0.8) lies above the notch's lowest point, (0.5, 0.2). A collider that used the
  // convex hull would wrongly contain it.
  EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.8f})) << "the notch of the concave outline";
  // The button is found by the name of its object.
  EXPECT_TRUE(engine.ui().ClickButton("OK"));

  EXPECT_EQ(LoadError("{\"objects\": [{\"name\": \"A\", \"components\": [\n"
                      "{\"type\": \"SpriteRenderer\", \"sortingOrdr\": 1}]}]}"),
            "maps/test.json:2: SpriteRenderer has no setting \"sortingOrdr\"");
  std::string missing = LoadError(
      "{\"objects\": [{\"name\": \"A\", \"components\": [\n"
      "{\"type\": \"SpriteRenderer\",\n \"sprite\": \"demo/nothing.pxl#x\"}]}]}");
  EXPECT_EQ(missing.rfind("maps/test.json:3: ", 0), 0u) << missing;
  EXPECT_NE(missing.find("nothing.pxl"), std::string::npos) << missing;
}

}  // namespace
