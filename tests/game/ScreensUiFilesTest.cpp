// The real interface files: they load, every object the hub names is in them, every control
// calls a method the hub has (or one a later screen brings), and every control of each screen
// lies on the screen in every screen shape. With QUILLMERE_SCREENSHOT_DIR set, the screens
// are also saved there as PNGs for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Engine.h"
#include "engine/core/JsonDocument.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventTrigger.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"
#include "game/screens/ScreenNames.h"
#include "game/screens/ScreensSetup.h"

namespace {

using game::PlayerController;
namespace gs = game::guiStates;

// Controls whose methods arrive with screens and subsystems still to come.
const std::set<std::string> kLaterMethods;

struct Game {
  qe::Engine engine;
  PlayerController* hub = nullptr;
  qe::ObjectRef canvas;
  std::string error;

  Game(int width, int height, bool open) : engine(Config(width, height)) {
    if (open && !engine.Open(&error)) return;
    qe::ObjectRef player = engine.scene().CreateObject("Player");
    player->SetActive(false);  // the hub's own start-up stays out of these tests
    hub = &player->AddComponent<PlayerController>();
    if (!game::LoadScreens(engine, hub, &error)) return;
    canvas = engine.scene().Find("UI Canvas");
  }
  static qe::EngineConfig Config(int w, int h) {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 1;
    c.width = w;
    c.height = h;
    return c;
  }
};

void ForSubtree(qe::GameObject& g, const std::function<void(qe::GameObject&)>& fn) {
  fn(g);
  for (const qe::ObjectRef& c : g.children())
    if (qe::GameObject* child = c.get()) ForSubtree(*child, fn);
}

TEST(ScreensUiFiles, LoadAndBindEveryHubReference) {
  Game g(1280, 720, false);
  ASSERT_TRUE(g.canvas) << g.error;

  // Every reference named in the binding files is now set on the hub and lives in the canvas.
  const qe::TypeInfo& type = game::PlayerControllerType();
  for (const char* file : game::kHubReferenceFiles) {
    qe::JsonDocument doc = qe::JsonDocument::Load(g.engine.AssetPath(file));
    for (auto& [field, name] : doc.root()["references"].items()) {
      const qe::FieldInfo* f = type.FindField(field);
      ASSERT_TRUE(f) << field;
      qe::ObjectRef bound = std::get<qe::ObjectRef>(f->get(*g.hub));
      ASSERT_TRUE(bound) << field;
      EXPECT_EQ(bound->name(), name.get<std::string>());
      EXPECT_TRUE(bound->GetComponentInParent<qe::Canvas>()) << field;
    }
  }
  // The fourteen panels start hidden; the title sets up the first screen.
  for (qe::ObjectRef r :
       {g.hub->TitleReference, g.hub->SelectMapReference, g.hub->TackleBarReference,
        g.hub->JoyStickReference, g.hub->WeatherIconReference, g.hub->CaughtFishReference})
    EXPECT_FALSE(r->activeSelf()) << r->name();
  EXPECT_EQ(g.hub->titleScreenBGSprites.size(), 6u);
  // A framed button shows its pressed frame while held.
  qe::GameObject* accept = g.engine.scene().Find("Accept Button").get();
  ASSERT_TRUE(accept);
  const qe::SpritePtr& pressed = accept->GetComponent<qe::UIButton>()->pressedSprite;
  ASSERT_TRUE(pressed);
  EXPECT_EQ(pressed->ref, "art/ui/frames.pxl#button_green_pressed");
  // The two links open the game's own pages named in the settings file.
  g.engine.platform().SetOpenUrlEnabled(false);
  g.hub->OpenPrivacyPolicyLink();
  EXPECT_NE(g.engine.platform().lastOpenedUrl().find("/legal/privacy.html"), std::string::npos);
  g.hub->OpenTermsOfServiceLink();
  EXPECT_NE(g.engine.platform().lastOpenedUrl().find("/legal/terms.html"), std::string::npos);

  // The canvas scaler start-up adjusts is the one on the canvas.
  EXPECT_TRUE(g.hub->referenceToCanvasScaler->GetComponent<qe::CanvasScaler>());
  // The joystick's knob was found.
  EXPECT_TRUE(g.hub->referenceToJoystick->GetComponent<qe::VirtualJoystick>()->knob);
}

TEST(ScreensUiFiles, AMissingFileOrNameIsReportedWithItsFile) {
  namespace fsys = std::filesystem;
  const fsys::path root =
      fsys::temp_directory_path() / ("quillmere-screens-" + std::to_string(::getpid()));
  struct Case {
    const char* what;
    std::function<void(const fsys::path&)> spoil;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"missing panel file",
       [](const fsys::path& r) { fsys::remove(r / "ui/menus.json"); },
       {"ui/menus.json"}},
      {"wrong object name",
       [](const fsys::path& r) {
         std::string text = *qe::Platform::ReadFile((r / "ui/hub_references.json").string());
         text.replace(text.find("\"Title Panel\""), 13, "\"Title Pannel\"");
         std::string err;
         qe::Platform::WriteFile((r / "ui/hub_references.json").string(), text, &err);
       },
       {"hub_references.json:", "Title Pannel"}},
  };
  for (const Case& c : cases) {
    fsys::remove_all(root);
    fsys::copy(Game(1280, 720, false).engine.AssetPath(""), root, fsys::copy_options::recursive);
    c.spoil(root);
    qe::EngineConfig cfg = Game::Config(1280, 720);
    cfg.assetRoot = root.string();
    qe::Engine engine(cfg);
    qe::ObjectRef player = engine.scene().CreateObject("Player");
    player->SetActive(false);
    auto& hub = player->AddComponent<PlayerController>();
    std::string error;
    EXPECT_FALSE(game::LoadScreens(engine, &hub, &error)) << c.what;
    for (const std::string& m : c.mentions)
      EXPECT_NE(error.find(m), std::string::npos) << c.what << ": " << error;
  }
  fsys::remove_all(root);
}

TEST(ScreensUiFiles, EveryControlCallsAMethodTheHubHas) {
  Game g(1280, 720, false);
  ASSERT_TRUE(g.canvas) << g.error;
  const qe::TypeInfo& type = game::PlayerControllerType();
  int controls = 0;
  auto check = [&](const qe::GameObject& o, const qe::UIBinding& b) {
    if (kLaterMethods.count(b.method)) return;
    bool fits = false;
    for (const qe::MethodInfo* m : type.FindMethods(b.method))
      fits |= m->params.size() == b.args.size();
    EXPECT_TRUE(fits) << o.name() << " calls " << b.ToString();
  };
  ForSubtree(*g.canvas, [&](qe::GameObject& o) {
    if (auto* button = o.GetComponent<qe::UIButton>()) {
      EXPECT_FALSE(button->onClickBindings.empty()) << o.name() << " does nothing";
      for (const qe::UIBinding& b : button->onClickBindings) check(o, b);
      ++controls;
      // Aiming must ignore a pointer over any control.
      auto* hover = o.GetComponent<qe::UIEventTrigger>();
      ASSERT_TRUE(hover) << o.name();
      ASSERT_EQ(hover->onPointerEnter.size(), 1u) << o.name();
      EXPECT_EQ(hover->onPointerEnter[0].method, "EnableHoveringGUI") << o.name();
      EXPECT_EQ(hover->onPointerExit[0].method, "DisableHoveringGUI") << o.name();
    }
  });
  EXPECT_GT(controls, 30);
}

// A screen and the screen shape it is drawn in.
struct Shape {
  const char* name;
  int width, height;
  int ratioNumber;
  qe::Vec2 reference;
};
const Shape kShapes[] = {
    {"16x9", 1280, 720, 0, {800, 600}}, {"16x10", 1280, 800, 1, {800, 660}},
    {"4x3", 1024, 768, 3, {800, 800}},  {"5x4", 1280, 1024, 2, {800, 850}},
    {"3x2", 1440, 960, 4, {800, 800}},  {"phone", 2340, 1080, 0, {800, 600}},
};

struct Screen {
  const char* name;
  int state;
};
const Screen kScreens[] = {
    {"title", gs::TitleScreen},
    {"map", gs::SelectMapScreen},
    {"hud", gs::Playing},
    {"tackle", gs::TackleBoxScreen},
    {"shop", gs::ShopScreen},
    {"trophy", gs::TrophyRoomScreen},
    {"credits", gs::CreditsScreen},
    {"hints", gs::HintsScreen},
    {"slides", gs::TutorialScreen},
    {"caught", gs::CaughtFishScreen},
    // Last: the fishing screen with every fishing control shown at once.
    {"fishing", gs::Fishing},
};

void Show(Game& g, const Shape& shape, int state, bool agreed) {
  PlayerController& h = *g.hub;
  h.ratioNumber = shape.ratioNumber;
  h.referenceToCanvasScaler->GetComponent<qe::CanvasScaler>()->SetReferenceResolution(
      shape.reference.x, shape.reference.y);
  h.agreedToPrivacyPolicyAndTermsOfService = true;
  h.completedTutorial = true;
  h.clickDelay = 100;
  h.ChangeGUIState(state);
  h.agreedToPrivacyPolicyAndTermsOfService = agreed;
  h.referenceToAgreementPopup->SetActive(!agreed);
  if (state == gs::TitleScreen) h.referenceToTitleButtons->SetActive(agreed);
  bool phone = std::string(shape.name) == "phone";
  h.referenceToJoystick->SetActive(phone);
  h.referenceToJoystickIcon->SetActive(phone);
  h.referenceToPCJoystickIcon->SetActive(!phone);
  h.referenceQuitTutorialButton->SetActive(state == gs::TutorialScreen);
  h.PlayerInRangeOfWater = true;
  const bool fishing = state == gs::Fishing;
  for (qe::ObjectRef r :
       {h.fishingRodButtonReference, h.referenceToRodGUI, h.referenceToUpMidDownRod,
        h.AngleConfirmationIconsReference, h.referenceCancelAiming,
        h.AngleConfirmationCancel2IconReference, h.tensionBarReference, h.castPowerMeterReference})
    r->SetActive(fishing || (r == h.fishingRodButtonReference && state == gs::Playing));
}

TEST(ScreensUiFiles, EveryControlIsOnScreenInEveryShape) {
  for (const Shape& shape : kShapes) {
    Game g(shape.width, shape.height, false);
    ASSERT_TRUE(g.canvas) << g.error;
    g.engine.platform().SetScreenSize(shape.width, shape.height);
    for (const Screen& screen : kScreens) {
      Show(g, shape, screen.state, true);
      qe::Vec2 size = g.canvas->GetComponent<qe::Canvas>()->size();
      ForSubtree(*g.canvas, [&](qe::GameObject& o) {
        if (!o.activeInHierarchy() ||
            !(o.GetComponent<qe::UIButton>() || o.GetComponent<qe::UIText>()))
          return;
        qe::Rect r = o.GetComponent<qe::RectTransform>()->CanvasRect();
        bool inside = r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= size.x + 0.5f &&
                      r.y + r.h <= size.y + 0.5f;
        EXPECT_TRUE(inside) << shape.name << " " << screen.name << ": " << o.name() << " at ("
                            << r.x << ", " << r.y << ") " << r.w << " x " << r.h
                            << " on a canvas of " << size.x << " x " << size.y;
      });
      // Walking and fishing, the middle of the screen from the bottom edge to a little above
      // the centre stays clear: the camera keeps the angler there, near a map's edge too.
      if (screen.state != gs::Playing && screen.state != gs::Fishing) continue;
      const qe::Rect angler{size.x / 2 - 60, 0, 120, size.y / 2 + 60};
      ForSubtree(*g.canvas, [&](qe::GameObject& o) {
        if (!o.activeInHierarchy() || !o.GetComponent<qe::RectTransform>() ||
            !(o.GetComponent<qe::UIImage>() || o.GetComponent<qe::UIText>()))
          return;
        qe::Rect r = o.GetComponent<qe::RectTransform>()->CanvasRect();
        bool clear = r.x + r.w <= angler.x || r.x >= angler.x + angler.w || r.y + r.h <= angler.y ||
                     r.y >= angler.y + angler.h;
        EXPECT_TRUE(clear) << shape.name << " " << screen.name << ": " << o.name()
                           << " covers the angler";
      });
    }
  }
}

TEST(ScreensUiFiles, Screenshots) {
  const char* dir = std::getenv("QUILLMERE_SCREENSHOT_DIR");
  if (!dir) GTEST_SKIP() << "set QUILLMERE_SCREENSHOT_DIR to save the screens as PNGs";
  std::filesystem::create_directories(dir);
  for (const Shape& shape : kShapes) {
    Game g(shape.width, shape.height, true);
    ASSERT_TRUE(g.canvas) << g.error;
    for (const Screen& screen : kScreens) {
      Show(g, shape, screen.state, true);
      std::string path = std::string(dir) + "/" + shape.name + "-" + screen.name + ".png";
      std::string err;
      EXPECT_TRUE(g.engine.SaveScreenshot(path, &err)) << err;
    }
    Show(g, shape, gs::TitleScreen, false);
    std::string err;
    EXPECT_TRUE(
        g.engine.SaveScreenshot(std::string(dir) + "/" + shape.name + "-agreement.png", &err))
        << err;
  }

  // The whole game: the title after start-up, then the HUD over Forest Pond.
  qe::Engine e(Game::Config(1280, 720));
  std::string err;
  ASSERT_TRUE(e.Open(&err)) << err;
  ASSERT_TRUE(game::BuildGame(e, &err)) << err;
  e.StepOnce();
  EXPECT_TRUE(e.SaveScreenshot(std::string(dir) + "/game-title.png", &err)) << err;
  PlayerController* hub = game::FindHubComponent(e);
  hub->AcceptPrivacyPolicyAndTermsOfService();
  for (int i = 0; i < 100; ++i) e.StepOnce();
  EXPECT_TRUE(e.SaveScreenshot(std::string(dir) + "/game-title-buttons.png", &err)) << err;
  hub->SwitchToLevel("Forest Pond");
  for (int i = 0; i < 30; ++i) e.StepOnce();
  EXPECT_TRUE(e.SaveScreenshot(std::string(dir) + "/game-forest-pond.png", &err)) << err;
}

}  // namespace

namespace {

// The world map's fish legend names the species as the catch panel and the trophy wall do
// (trout is 鳟, never its homophone).
TEST(ScreensUiFiles, TheFishLegendNamesTheSpeciesAsTheTrophyWallDoes) {
  Game g(1280, 720, false);
  ASSERT_TRUE(g.canvas) << g.error;
  const char* names[] = {"虹鳟鱼", "切喉鳟",   "褐鳟鱼", "河鳟鱼", "金鳟鱼",
                         "灰鳟鱼", "白亚口鱼", "白鳟鱼", "湖鳟鱼"};
  for (int i = 0; i < 9; ++i) {
    qe::ObjectRef label = g.engine.scene().Find("Fish Legend Name " + std::to_string(i));
    ASSERT_TRUE(label) << i;
    EXPECT_EQ(label->GetComponent<qe::UIText>()->text, names[i]) << i;
  }
}

}  // namespace
