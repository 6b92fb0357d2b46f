// The weather overlays and the cave darkness as drawn: each one changes the picture over the
// world, the moving ones move, and the flashlight leaves the angler lit and the rest dark.
// With QUILLMERE_WORLD_SHOTS=<dir> the screenshots test also saves one picture per weather
// over Forest Pond for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "WorldFixture.h"
#include "engine/ComponentLoaders.h"
#include "engine/console/Console.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteSheet.h"
#include "game/core/CoreComponents.h"
#include "game/core/Layers.h"
#include "game/fish/FishComponents.h"
#include "game/world/WorldComponents.h"
#include "game/world/WorldSetup.h"

namespace {

using worldtest::World;

struct Pixel {
  uint8_t r, g, b, a;
  bool operator==(const Pixel&) const = default;
  int Brightness() const { return r + g + b; }
};

struct Shot {
  std::vector<Pixel> pixels;
  int w = 0, h = 0;
  Pixel At(int x, int y) const { return pixels[static_cast<size_t>(h - 1 - y) * w + x]; }
  int Differences(const Shot& o) const {
    int n = 0;
    for (size_t i = 0; i < pixels.size(); ++i) n += !(pixels[i] == o.pixels[i]);
    return n;
  }
};

Shot Capture(qe::Engine& e) {
  e.Render();
  Shot s;
  s.w = e.backend()->width();
  s.h = e.backend()->height();
  s.pixels.resize(static_cast<size_t>(s.w) * s.h);
  EXPECT_EQ(SDL_RenderReadPixels(e.backend()->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                 s.pixels.data(), s.w * 4),
            0);
  return s;
}

// A lit green field under the main camera, the angler in the middle.
struct Field {
  World world;
  std::shared_ptr<qe::SpriteSheet> sheet;
  Field() {
    qe::Engine& e = *world.engine;
    std::string err;
    EXPECT_TRUE(e.Open(&err)) << err;
    qe::ObjectRef cam = world.Make("Main Camera");
    cam->transform().setPosition(qe::Vec3{3.2f, 2.4f, -10});
    cam->AddComponent<qe::Camera>().orthographicSize = 0.65f;
    sheet = qe::MakePixelSheet(
        qe::ParsePixelArt("palette\ng #5f9e4a\nframe px pivot 0 0\ng\n", "field.pxl"), "field.pxl");
    qe::ObjectRef ground = world.Make("Ground");
    ground->transform().setLocalScale({640, 480});
    ground->AddComponent<qe::SpriteRenderer>().sprite = sheet->Find("px");
    world.hub->transform().setPosition(qe::Vec3{3.2f, 2.3f, 0});
    Frames(1);  // the hub starts up and shows its first weather; these tests pick their own
    world.hub->HideAllWeatherOverlays();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.engine->Frame(1.0f / 60);
  }
};

TEST(WorldEffectsTest, EveryOverlayDrawsOverTheWorldAndTheWeatherMoves) {
  Field f;
  qe::Engine& e = *f.world.engine;
  f.Frames(1);
  Shot plain = Capture(e);
  const int total = plain.w * plain.h;
  const std::pair<const char*, bool> overlays[] = {
      {"Sunny Effect", false}, {"Cloud Effect", true},    {"Rain Effect", true},
      {"Snow Effect", true},   {"Downpour Effect", true}, {"Blizzard Effect", true}};
  for (auto [name, moves] : overlays) {
    SCOPED_TRACE(name);
    f.world.objects[name]->SetActive(true);
    f.Frames(30);
    Shot a = Capture(e);
    EXPECT_GT(a.Differences(plain), total / 2) << "the overlay tints the whole view";
    if (moves) {
      f.Frames(12);
      Shot b = Capture(e);
      EXPECT_GT(b.Differences(a), total / 500) << "nothing moved";
    }
    f.world.objects[name]->SetActive(false);
  }
  f.Frames(1);
  EXPECT_EQ(Capture(e).Differences(plain), 0) << "a hidden overlay leaves nothing behind";
}

TEST(WorldEffectsTest, FlashlightLightsTheAnglerAndDarkensTheRest) {
  Field f;
  qe::Engine& e = *f.world.engine;
  f.Frames(1);
  Shot plain = Capture(e);
  f.world.objects["Flashlight Overlay"]->SetActive(true);
  f.Frames(1);
  Shot dark = Capture(e);
  auto* cam = qe::Camera::main(e);
  qe::Vec3 centre = cam->WorldToScreenPoint(qe::Vec3{3.2f, 2.42f, 0});
  int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
  EXPECT_EQ(dark.At(cx, cy), plain.At(cx, cy)) << "the angler stands in the light";
  for (auto [x, y] : {std::pair{2, 2}, {dark.w - 3, 2}, {2, dark.h - 3}, {dark.w - 3, dark.h - 3}})
    EXPECT_LT(dark.At(x, y).Brightness(), 60) << x << ", " << y;

  // The pool follows the angler.
  f.world.hub->transform().setPosition(qe::Vec3{2.6f, 2.0f, 0});
  f.Frames(1);
  Shot moved = Capture(e);
  qe::Vec3 old = cam->WorldToScreenPoint(qe::Vec3{3.2f, 2.42f, 0});
  EXPECT_LT(moved.At(static_cast<int>(old.x), static_cast<int>(old.y)).Brightness(),
            plain.At(cx, cy).Brightness() / 2);
}

// Forest Pond in every weather, for a person to look at. Skipped unless asked for.
TEST(WorldEffectsTest, ScreenshotsOfEveryWeather) {
  const char* dir = std::getenv("QUILLMERE_WORLD_SHOTS");
  if (!dir) GTEST_SKIP() << "set QUILLMERE_WORLD_SHOTS=<dir> to save the pictures";
  qe::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 9;
  cfg.width = 1280;
  cfg.height = 720;
  qe::Engine e(cfg);
  std::string err;
  ASSERT_TRUE(e.Open(&err)) << err;
  qe::RegisterEngineComponentLoaders();
  game::RegisterCoreComponents();
  game::RegisterFishComponents();
  game::RegisterWorldComponents();
  game::layers::ApplyCollisionMatrix(e.physics());
  qe::SceneLoader::LoadFile(e, e.AssetPath("scenes/game.json"));
  for (const char* m : {"maps/forest_pond.json", "maps/falls_creek.json"})
    qe::SceneLoader::LoadFile(e, e.AssetPath(m));
  auto* hub = e.scene().Find("Player")->GetComponent<game::PlayerController>();
  ASSERT_TRUE(game::LoadWorld(e, *hub, &err)) << err;
  e.scene().RunPendingStarts();
  hub->agreedToPrivacyPolicyAndTermsOfService = true;
  hub->completedTutorial = true;
  std::ostringstream out, errs;
  qe::Console console(e, out, errs);
  struct Weather {
    const char* file;
    int state;
    bool downpour;
    int level;
  };
  const Weather weathers[] = {{"sunny", 0, false, 5}, {"cloudy", 1, false, 5},
                              {"rain", 2, false, 5},  {"downpour", 2, true, 5},
                              {"snow", 2, false, 1},  {"blizzard", 2, true, 1}};
  int n = 0;
  for (const Weather& w : weathers) {
    hub->clickDelay = 100;
    hub->SwitchToLevel("Forest Pond");
    // By the pond, so the water (and the sun's glints on it) are in view.
    if (hub->rb) hub->rb->SetPosition({3.3f, 1.6f});
    hub->weatherState = w.state;
    hub->isDownPour = w.downpour;
    // Snow and the blizzard belong to the alpine lake; shown here over the pond for review.
    hub->currentLevelNumber = w.level;
    hub->SetWeather();
    hub->currentLevelNumber = 5;
    hub->SetTextPhrasesState(n++ % 2 ? 231 : 20);
    ASSERT_TRUE(console.RunLine("step 40", 1)) << errs.str();
    ASSERT_TRUE(
        console.RunLine(std::string("screenshot ") + dir + "/weather_" + w.file + ".png", 2))
        << errs.str();
  }
  // The bubble at the map's edge stays on screen.
  if (hub->rb) hub->rb->SetPosition({6.33f, 0.6f});
  hub->SetTextPhrasesState(21);
  ASSERT_TRUE(console.RunLine("step 5", 3)) << errs.str();
  ASSERT_TRUE(console.RunLine(std::string("screenshot ") + dir + "/bubble_edge.png", 4))
      << errs.str();

  hub->clickDelay = 100;
  hub->owned_Flashlight = true;
  hub->SwitchToLevel("Cave Rocky Canyon");
  e.scene().Find("Flashlight Overlay")->SetActive(true);
  ASSERT_TRUE(console.RunLine("step 5", 3)) << errs.str();
  ASSERT_TRUE(console.RunLine(std::string("screenshot ") + dir + "/flashlight.png", 4))
      << errs.str();
}

}  // namespace
