// The world's content files: world.json loads with every overlay bound to the hub, the
// picture lists filled, and mistakes reported with their file and line.
#include <gtest/gtest.h>

#include "engine/ComponentLoaders.h"
#include "engine/Engine.h"
#include "engine/core/SceneLoader.h"
#include "game/core/PlayerController.h"
#include "game/world/InfoPopup.h"
#include "game/world/SpeechBubble.h"
#include "game/world/SunnyEffect.h"
#include "game/world/WorldComponents.h"
#include "game/world/WorldSetup.h"

namespace {

using game::PlayerController;

// An engine with a bare hub and the component loaders registered, but no world content.
// Registration has to come before a load, since the loaders are what the component types in the
// JSON are matched to.
struct WorldFiles {
  qe::Engine engine{Config()};
  // Points at a component held by the engine's scene, so it is valid only as long as the engine.
  PlayerController* hub;
  WorldFiles() {
    qe::RegisterEngineComponentLoaders();
    game::RegisterWorldComponents();
    hub = &engine.scene().CreateObject("Player")->AddComponent<PlayerController>();
  }
  // Static because it is called while the engine member is being built. The fixed seed keeps
  // random draws the same from run to run.
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 2;
    return c;
  }
  // Gives the error message, or an empty string when the load succeeds. Objects from earlier calls
  // stay in the same scene.
  std::string LoadText(const std::string& json) {
    try {
      qe::SceneLoader::Load(engine, qe::JsonDocument::Parse(json, "zone.json"));
    } catch (const qe::AssetError& e) {
      return e.what();
    }
    return "";
  }
};

TEST(WorldSetupTest, WorldFileBindsTheOverlaysBubbleAndPictures) {
  WorldFiles s;
  std::string err;
  ASSERT_TRUE(game::LoadWorld(s.engine, *s.hub, &err)) << err;
  PlayerController& h = *s.hub;
  // Pairs each hub reference with the name of the object it must point to, so two swapped bindings
  // fail even though both are set.
  const std::pair<qe::ObjectRef*, const char*> bound[] = {
      {&h.sunnyEffectReference, "Sunny Effect"},
      {&h.cloudEffectReference, "Cloud Effect"},
      {&h.rainEffectReference, "Rain Effect"},
      {&h.snowEffectReference, "Snow Effect"},
      {&h.downpourEffectReference, "Downpour Effect"},
      {&h.blizzardEffectReference, "Blizzard Effect"},
      {&h.ReferenceToFlashLightOverlay, "Flashlight Overlay"},
      {&h.TextPhrasesReference, "Text Phrases"},
      {&h.bigFootPrefab, "Bigfoot Template"}};
  for (auto [ref, name] : bound) {
    // An assertion, because the next line goes through the reference.
    ASSERT_TRUE(*ref) << name;
    EXPECT_EQ((*ref)->name(), name);
  }
  // Overlays and templates must load switched off; the sunshine appears only once the weather asks
  // for it.
  EXPECT_FALSE(h.sunnyEffectReference->activeSelf());
  EXPECT_FALSE(h.bigFootPrefab->activeSelf());
  EXPECT_EQ(h.weatherSpriteIcons.size(), 3u);
  EXPECT_EQ(h.mayflySpriteIcons.size(), 2u);
  // The map number is used directly as the index, so maps up to 16 need 17 entries, counting index
  // 0.
  EXPECT_EQ(h.sunnyEffectSprites.size(), 17u) << "a picture for every map number up to 16";
  auto* bubble = h.TextPhrasesReference->GetComponent<game::SpeechBubble>();
  ASSERT_TRUE(bubble && bubble->phrases);
  EXPECT_TRUE(bubble->phrases->Find(1803));

  // Sunshine on the alpine lake takes its own picture.
  h.weatherState = 0;
  h.currentLevelNumber = 1;
  h.SetWeather();
  EXPECT_EQ(h.sunnyEffectReference->GetComponent<game::SunnyEffect>()->picture,
            h.sunnyEffectSprites[1]);
}

TEST(WorldSetupTest, ZoneDefinitionsAndTheirMistakes) {
  WorldFiles s;
  EXPECT_EQ(s.LoadText(R"({"objects": [{"name": "Mine", "components": [
      {"type": "InfoPopup", "phrase": 200},
      {"type": "WarpTo", "changeToLevel": "Enter Redrock Cave"}]}]})"),
            "");
  qe::GameObject& mine = *s.engine.scene().Find("Mine");
  // The file's "phrase" setting ends up in the component's type field.
  EXPECT_EQ(mine.GetComponent<game::InfoPopup>()->type, 200);

  EXPECT_NE(s.LoadText("{\"objects\": [{\"name\": \"Z\", \"components\": [\n"
                       "{\"type\": \"InfoPopup\", \"code\": 20}]}]}")
                .find("zone.json:2"),
            std::string::npos);
  EXPECT_NE(s.LoadText("{\"objects\": [{\"name\": \"Z\", \"components\": [\n\n"
                       "{\"type\": \"WarpToNormal\", \"changeToLevel\": 3}]}]}")
                .find("zone.json:3"),
            std::string::npos);
  // A missing phrase file has to be reported by its own name, not only by that of the scene that
  // asked for it.
  std::string missing = s.LoadText(R"({"objects": [{"name": "B", "components": [
      {"type": "SpeechBubble", "phrases": "world/no_such_phrases.json"}]}]})");
  EXPECT_NE(missing.find("no_such_phrases.json"), std::string::npos) << missing;
}

}  // namespace
