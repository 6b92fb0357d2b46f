// Every way onto a map puts the whole angler on the screen: each map's entry from the map
// screen, each cave's way in and out, and the tutorial's start, on the desktop and on a phone
// held sideways and upright, and in windows whose whole-number pixel scale shows less of the
// map than the camera asks for.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/console/Console.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"
#include "game/presentation/HudGivesWay.h"

namespace {

struct Screen {
  qe::PlatformKind platform;
  int width, height;
};

// The level names SwitchToLevel takes: the seven maps of the map screen, the caves' ways in
// and out, and the tutorial.
constexpr const char* kEntries[] = {
    "Beaver Pond",        "Alpine Lake",       "Redrock Canyon",
    "Falls Creek",        "Pine Creek",        "Forest Pond",
    "Rocky Canyon",       "Cave Rocky Canyon", "Rocky Canyon Cave Exit",
    "Enter Redrock Cave", "Exit Redrock Cave", "Enter Alpine Cave",
    "Exit Alpine Cave",   "Tutorial"};

TEST(WorldEntryView, EveryEntryShowsTheWholeAngler) {
  const Screen screens[] = {{qe::PlatformKind::Desktop, 1280, 720},
                            {qe::PlatformKind::Phone, 844, 390},
                            {qe::PlatformKind::Phone, 390, 844},
                            // Windows whose pixel scale leaves less of the map in view.
                            {qe::PlatformKind::Desktop, 800, 600},
                            {qe::PlatformKind::Desktop, 1366, 768},
                            {qe::PlatformKind::Desktop, 400, 150}};
  for (const Screen& sc : screens) {
    SCOPED_TRACE(std::to_string(sc.width) + "x" + std::to_string(sc.height));
    // Opened as the game opens its window, so an upright phone's screen is turned.
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 7;
    c.platform = sc.platform;
    c.width = sc.width;
    c.height = sc.height;
    c.assetRoot = QUILLMERE_TEST_DATA "/../../assets";
    qe::Engine engine(c);
    std::string error;
    ASSERT_TRUE(engine.Open(&error)) << error;
    ASSERT_TRUE(game::BuildGame(engine, &error)) << error;
    game::PlayerController* hub = game::FindHubComponent(engine);
    ASSERT_NE(hub, nullptr);
    hub->agreedToPrivacyPolicyAndTermsOfService = true;
    std::ostringstream out, err;
    qe::Console console(engine, out, err);
    int line = 0;
    auto run = [&](const std::string& l) {
      ASSERT_TRUE(console.RunLine(l, ++line)) << l << "\n" << err.str();
    };
    run("set exp 1000");
    run("set owned_WinterCoat true");
    auto* angler = hub->gameObject().GetComponent<qe::SpriteRenderer>();
    ASSERT_NE(angler, nullptr);

    for (const char* entry : kEntries) {
      SCOPED_TRACE(entry);
      // Each arrives as a player does: from the map screen, or walking through a cave's warp
      // (which the switch stands for).
      run("set completedTutorial true");
      run("call ChangeGUIState 20");
      run("set clickDelay 100");
      run(std::string("call SwitchToLevel \"") + entry + "\"");
      run("step 3");
      ASSERT_EQ(hub->guiState, game::guiStates::Playing);

      // The game's screen (an upright phone's turned) and the drawn sprite's corners on it.
      const int w = engine.screenWidth(), h = engine.screenHeight();
      EXPECT_EQ(std::max(w, h), std::max(sc.width, sc.height));
      EXPECT_GT(w, h) << "the game is laid out sideways";
      qe::Camera* cam = qe::Camera::main(engine);
      ASSERT_NE(cam, nullptr);
      const qe::Rect b = angler->bounds();
      ASSERT_GT(b.w, 0.1f);
      const qe::Vec3 lo = cam->WorldToScreenPoint({b.x, b.y, 0});
      const qe::Vec3 hi = cam->WorldToScreenPoint({b.x + b.w, b.y + b.h, 0});
      std::ostringstream drawn;
      drawn << "the angler is drawn at [" << lo.x << ", " << lo.y << "] to [" << hi.x << ", "
            << hi.y << "] on a " << w << "x" << h << " screen";
      EXPECT_GE(lo.x, 0) << drawn.str();
      EXPECT_GE(lo.y, 0) << drawn.str();
      EXPECT_LE(hi.x, w) << drawn.str();
      EXPECT_LE(hi.y, h) << drawn.str();
      // Where a corner of the HUD lies over him it thins, so he is not hidden under it.
      run("step 20");
      const qe::Rect onScreen{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
      engine.scene().ForEachObject([&](qe::GameObject& g) {
        auto* hud = g.GetComponent<game::HudGivesWay>();
        if (!hud || !g.activeInHierarchy()) return;
        const qe::Rect a = hud->ScreenArea();
        const bool over = a.x < onScreen.x + onScreen.w && onScreen.x < a.x + a.w &&
                          a.y < onScreen.y + onScreen.h && onScreen.y < a.y + a.h;
        if (over) {
          EXPECT_TRUE(hud->givingWay) << "\"" << g.name() << "\" hides " << drawn.str();
        }
      });
      // And the view itself stays on the map outdoors: nothing past its edges is shown.
      if (hub->currentLevelNumber <= 9) {
        const qe::Rect seen = cam->visibleWorld();
        EXPECT_GE(seen.x, -0.005f);
        EXPECT_GE(seen.y, -0.005f);
        EXPECT_LE(seen.x + seen.w, 6.405f);
        EXPECT_LE(seen.y + seen.h, 4.805f);
      }
    }
  }
}

}  // namespace
