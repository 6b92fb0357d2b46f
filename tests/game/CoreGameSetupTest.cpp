// The whole game built from its content files: start-up values, the angler's scene, the
// collision layers, and a walk on a real map driven through the console.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/console/Console.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "game/core/CoreComponents.h"
#include "game/core/GameSetup.h"
#include "game/core/Layers.h"
#include "game/core/PlayerController.h"

namespace {

namespace L = game::layers;

// Builds the game inside the test process and checks the objects, collision layers and starting
// values that result, then plays a short walk. A test makes an engine from Config, fills it with
// BuildGame or a small scene text, and may pass a script to RunConsole. The console works on that
// same engine, so a script's effects can afterwards be read from the objects directly. Loading
// problems are tested too: BuildGame and the hub's late binding return false with a message, while
// the scene loader throws an AssetError.
qe::EngineConfig Config(const std::string& assetRoot = QUILLMERE_TEST_DATA "/../../assets") {
  qe::EngineConfig c;
  c.headless = true;
  c.seed = 11;
  c.assetRoot = assetRoot;
  return c;
}

// Feeds the script to a new console line by line, counting from 1, and stops at the first line the
// console rejects, so later commands do not run. The engine is the caller's and keeps every change
// the script made. The errors pointer is written on every call and must not be null.
std::string RunConsole(qe::Engine& engine, const std::string& script, std::string* errors) {
  std::ostringstream out, err;
  qe::Console c(engine, out, err);
  std::istringstream in(script);
  std::string line;
  int n = 0;
  while (std::getline(in, line))
    if (!c.RunLine(line, ++n)) break;
  *errors = err.str();
  return out.str();
}

TEST(CoreGameSetup, BuildsTheGameOnTheTitleScreen) {
  qe::Engine engine(Config());
  std::string error;
  ASSERT_TRUE(game::BuildGame(engine, &error)) << error;

  qe::GameObject* player = engine.scene().Find("Player").get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->layer(), L::Angler);
  // The angler carries two child detectors, each on a layer of its own, so what they touch is
  // decided apart from what the body touches.
  qe::GameObject* water = player->FindChild("Water Detector").get();
  qe::GameObject* zones = player->FindChild("Zone Detector").get();
  ASSERT_NE(water, nullptr);
  ASSERT_NE(zones, nullptr);
  EXPECT_EQ(water->layer(), L::WaterProbe);
  EXPECT_EQ(zones->layer(), L::AnglerZones);

  qe::GameObject* cam = engine.scene().Find("Main Camera").get();
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(cam->GetComponent<qe::Camera>(), nullptr);
  // The size is half the height of the view, so the camera shows 1.3 world units from top to
  // bottom.
  EXPECT_FLOAT_EQ(cam->GetComponent<qe::Camera>()->orthographicSize, 0.65f);
  EXPECT_TRUE(engine.scene().Find("System"));
  // An ASSERT, because the next line uses the object. It also shows that Find reaches objects that
  // are switched off.
  ASSERT_TRUE(engine.scene().Find("DragLine"));
  EXPECT_FALSE(engine.scene().Find("DragLine")->activeSelf());

  // Only the pairs of the layer table meet.
  qe::PhysicsWorld& p = engine.physics();
  EXPECT_TRUE(p.LayersCollide(L::Angler, L::Land));
  EXPECT_TRUE(p.LayersCollide(L::Water, L::WaterProbe));
  EXPECT_TRUE(p.LayersCollide(L::Zones, L::AnglerZones));
  EXPECT_TRUE(p.LayersCollide(L::Default, L::Default));
  // The angler's body is stopped by land but does not meet water or zones. Those contacts come
  // through the two detectors, so adding the body to one of these pairs would change what it
  // collides with.
  EXPECT_FALSE(p.LayersCollide(L::Angler, L::Water));
  EXPECT_FALSE(p.LayersCollide(L::Angler, L::Zones));
  EXPECT_FALSE(p.LayersCollide(L::WaterProbe, L::Land));
  EXPECT_FALSE(p.LayersCollide(L::AnglerZones, L::Water));
  EXPECT_FALSE(p.LayersCollide(L::Default, L::Angler));

  std::string errors;
  const std::string out = RunConsole(engine,
                                     "expect guiState == 10\n"
                                     "expect currentLevelNumber == 100\n"
                                     "expect fishingState == 0\n"
                                     "expect tension == 50\n"
                                     "expect isMobile == false\n"
                                     "expect owned_DryFly == true\n"
                                     "expect owned_FlyRodLight == true\n"
                                     "expect gold == 0\n"
                                     "expect exp == 0\n"
                                     "expect RainbowTrout_BiggestRecordedFishLb == 0\n"
                                     "expect LakeTrout_BiggestRecordedFishOz == 0\n",
                                     &errors);
  // Two checks are needed after a script: the error text shows commands that could not be run, and
  // the word FAILED in the output shows an expect that did not hold.
  EXPECT_EQ(errors, "");
  EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
}

TEST(CoreGameSetup, WalksOnFallsCreekAndProbesItsWater) {
  qe::Engine engine(Config());
  std::string error;
  ASSERT_TRUE(game::BuildGame(engine, &error)) << error;
  std::string errors;
  // The tutorial and agreement flags are set before the first step, so the switch of level goes to
  // the map directly. The walk then checks that the angler faces up while W is held, turns left
  // with A, and keeps facing left after the key is released. The two moves at the end place the
  // angler beside water and away from it, each followed by two steps before the flag is read.
  const std::string out = RunConsole(engine,
                                     "set agreedToPrivacyPolicyAndTermsOfService true\n"
                                     "set completedTutorial true\n"
                                     "set exp 10\n"
                                     "step 11\n"
                                     "call SwitchToLevel \"Falls Creek\"\n"
                                     "expect guiState == 100\n"
                                     "expect currentLevelNumber == 3\n"
                                     "call CheckIfPositionV2HasWater (3.26, 3.946) 0.05\n"
                                     "call CheckIfPositionV2HasWater (4.12, 3.9) 0.05\n"
                                     "key down W\n"
                                     "step 30\n"
                                     "expect moving == true\n"
                                     "expect facingDirection == 0\n"
                                     "key up W\n"
                                     "key down A\n"
                                     "step 5\n"
                                     "expect facingDirection == 2\n"
                                     "key up A\n"
                                     "step 2\n"
                                     "expect moving == false\n"
                                     "expect facingDirection == 2\n"
                                     "move Player 4.12 3.9\n"
                                     "step 2\n"
                                     "expect PlayerInRangeOfWater == true\n"
                                     "move Player 6.2 4.3\n"
                                     "step 2\n"
                                     "expect PlayerInRangeOfWater == false\n",
                                     &errors);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(out.find("FAILED"), std::string::npos) << out;
  // The script probes two points, so finding both answers in the output means that one point has
  // water and the other has none. Which is which is not fixed here.
  EXPECT_NE(out.find("CheckIfPositionV2HasWater=true\n"), std::string::npos) << out;
  EXPECT_NE(out.find("CheckIfPositionV2HasWater=false\n"), std::string::npos) << out;

  // The angler walked up from the entry point, and the camera stays inside the map.
  qe::GameObject* player = engine.scene().Find("Player").get();
  EXPECT_GT(player->transform().position().y, 0.516f + 0.2f);
  game::PlayerController* hub = game::FindHubComponent(engine);
  ASSERT_NE(hub, nullptr);
  const qe::Vec3 cam = engine.scene().Find("Main Camera")->transform().position();
  // The last move leaves the angler at (6.2, 4.3), near the far corner of the map, so the upper
  // bounds are the ones put to the test. On a 1280 by 720 screen they are about 5.244 and 4.15,
  // and a camera centred on the angler would lie beyond both.
  EXPECT_GE(cam.x, hub->sceneStartX - 1e-5f);
  EXPECT_LE(cam.x, hub->sceneEndX + 1e-5f);
  EXPECT_GE(cam.y, hub->sceneStartY - 1e-5f);
  EXPECT_LE(cam.y, hub->sceneEndY + 1e-5f);
  // The camera follows in x and y only and keeps its place at -10 in front of the flat scene.
  EXPECT_FLOAT_EQ(cam.z, -10);
}

// The folder exists but is empty, so the failure comes from the scene file and not from the asset
// root. BuildGame reports it by returning false with the path in the message.
TEST(CoreGameSetup, MissingSceneFileIsNamed) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "quillmere-core-missing-assets";
  std::filesystem::create_directories(dir);
  qe::Engine engine(Config(dir.string()));
  std::string error;
  EXPECT_FALSE(game::BuildGame(engine, &error));
  EXPECT_NE(error.find("scenes/game.json"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST(CoreGameSetup, HubReferencesAreBoundByNameAfterLoadingAndMistakesNamed) {
  qe::Engine engine(Config());
  // BuildGame is not used in this test, so the component types have to be registered by hand
  // before a scene text can name PlayerController.
  game::RegisterCoreComponents();
  // No object called "Main Camera" exists yet. Loading accepts this, because references to objects
  // are kept as names at first, while the sprite in the list is looked up at once.
  const char* scene = R"({"objects": [
    {"name": "Player", "components": [
      {"type": "PlayerController", "movementSpeed": 30, "cameraReference": "Main Camera",
       "weatherSpriteIcons": ["demo/ui.pxl#button"]}]}]})";
  qe::SceneLoader::Load(engine, qe::JsonDocument::Parse(scene, "hub.json"));
  game::PlayerController* hub = game::FindHubComponent(engine);
  ASSERT_NE(hub, nullptr);
  EXPECT_FLOAT_EQ(hub->movementSpeed, 30);
  ASSERT_EQ(hub->weatherSpriteIcons.size(), 1u);
  EXPECT_NE(hub->weatherSpriteIcons[0], nullptr);

  // The camera comes in a later file: the name is bound only when asked to.
  std::string error;
  EXPECT_FALSE(hub->ResolvePendingReferences(&error));
  // The message points to the place where the name was written: the component stands on the third
  // line of the scene text.
  EXPECT_NE(error.find("hub.json:3"), std::string::npos) << error;
  EXPECT_NE(error.find("Main Camera"), std::string::npos) << error;
  auto cam = engine.scene().CreateObject("Main Camera");
  // A failed attempt does not drop the name, so the same call works once the camera has been
  // created.
  EXPECT_TRUE(hub->ResolvePendingReferences(&error)) << error;
  EXPECT_EQ(hub->cameraReference.get(), cam.get());

  // Wrong keys and wrong types are reported with the file and line.
  const char* bad[] = {
      R"({"objects": [{"name": "P2", "components": [{"type": "PlayerController", "movementSpeeed": 3}]}]})",
      R"({"objects": [{"name": "P3", "components": [{"type": "PlayerController", "isMobile": 1}]}]})",
      R"({"objects": [{"name": "P4", "components": [{"type": "PlayerController", "weatherSpriteIcons": ["nope.pxl#x"]}]}]})",
  };
  for (const char* text : bad) {
    try {
      qe::SceneLoader::Load(engine, qe::JsonDocument::Parse(text, "bad.json"));
      // Reached only when the loader accepted the text. An exception of another type would not be
      // caught here and would fail the test too.
      ADD_FAILURE() << "accepted " << text;
    } catch (const qe::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.json:1"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
