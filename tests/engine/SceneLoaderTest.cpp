// Scene files: objects, hierarchy, field-table components and errors with file and line.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/SceneLoader.h"

namespace {

struct Zone : qe::ComponentOf<Zone> {
  QE_COMPONENT(Zone)
  int code = 0;
  float radius = 1;
  std::string label;
  qe::Vec2 entry;
  qe::ObjectRef partner;
  bool awokeWithPartner = false;
  void Awake() override { awokeWithPartner = static_cast<bool>(partner); }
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
  SceneLoaderFixture() : engine(Config()) {
    qe::SceneLoader::RegisterFieldLoader<Zone>(Zone::Type());
  }
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    return c;
  }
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
  ASSERT_EQ(made.size(), 1u);
  EXPECT_FALSE(made[0]->activeSelf());
  auto warp = engine.scene().Find("Warp");
  ASSERT_TRUE(warp);
  EXPECT_EQ(warp->tag(), "warp");
  EXPECT_EQ(warp->layer(), 2);
  EXPECT_EQ(warp->transform().position(), (qe::Vec3{1.5f, 2, 0}));
  auto* z = warp->GetComponent<Zone>();
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->code, 200);
  EXPECT_EQ(z->radius, 1);  // defaults stay
  EXPECT_EQ(z->label, "洞口");
  EXPECT_EQ(z->entry, (qe::Vec2{6.13f, 0.25f}));
  EXPECT_EQ(z->partner, engine.scene().Find("Exit"));
  EXPECT_FALSE(engine.scene().Find("Exit")->activeSelf());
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
      {"{\"objects\": [\n {\"nam\": \"A\"}]}", "maps/test.json:2: unknown object key \"nam\""},
      {"{\"objects\": [\n {\"name\": \"A\", \"layer\": 40}]}", "maps/test.json:2: layer must be"},
      {"{\"things\": []}", "maps/test.json:1: missing \"objects\""},
  };
  for (const Case& c : cases) {
    std::string e = LoadError(c.text);
    EXPECT_EQ(e.rfind(c.message, 0), 0u) << c.text << "\n -> " << e;
  }
}

}  // namespace
