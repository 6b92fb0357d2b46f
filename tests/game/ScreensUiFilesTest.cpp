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

#include "GameTestSupport.h"

namespace {

// Every window the desktop game can be given, from the smallest up and from portrait-ish to
// wide, and the phone's set-ups (the upright phone is shown turned).
struct Window {
  const char* name;
  int width, height;
  qe::PlatformKind platform;
};
constexpr qe::PlatformKind kDesk = qe::PlatformKind::Desktop, kPhone = qe::PlatformKind::Phone;
const Window kWindows[] = {
    {"640x480", 640, 480, kDesk},
    {"640x700", 640, 700, kDesk},
    {"800x600", 800, 600, kDesk},
    {"900x560", 900, 560, kDesk},
    {"1024x768", 1024, 768, kDesk},
    {"1280x720", 1280, 720, kDesk},
    {"1920x1080", 1920, 1080, kDesk},
    {"2560x1440", 2560, 1440, kDesk},
    {"phone 844x390", 844, 390, kPhone},
    {"phone 390x844 upright", 390, 844, kPhone},
    {"phone 320x568 upright", 320, 568, kPhone},
};

bool IsUnder(const qe::GameObject& o, const qe::GameObject* root) {
  for (const qe::GameObject* p = &o; p; p = p->parent().get())
    if (p == root) return true;
  return false;
}

// Checks what one view of the game drew: every active control, text and gauge lies wholly on
// the screen, and no two controls cover each other. With a layer (a popup), only the controls
// in it are compared with each other; a control as large as the screen is a popup's shade.
struct LayoutCheck {
  gametest::BuiltGame& g;
  std::string where;
  int views = 0;

  void View(const std::string& view, const qe::GameObject* layer = nullptr) {
    ++views;
    qe::Engine& e = *g.engine;
    qe::GameObject* canvasObj = e.scene().Find("UI Canvas").get();
    ASSERT_TRUE(canvasObj);
    const qe::Vec2 size = canvasObj->GetComponent<qe::Canvas>()->size();
    const float screenW = static_cast<float>(e.screenWidth());
    const float screenH = static_cast<float>(e.screenHeight());
    const std::string at = where + " " + view + ": ";
    const std::set<const qe::GameObject*> gauges = {g.hub->tensionBarReference.get(),
                                                    g.hub->fishFatigueBarReference.get(),
                                                    g.hub->referenceToUpMidDownRod.get()};
    struct Control {
      const qe::GameObject* obj;
      qe::Rect r;
    };
    std::vector<Control> controls;
    ForSubtree(*canvasObj, [&](qe::GameObject& o) {
      if (!o.activeInHierarchy()) return;
      auto* rt = o.GetComponent<qe::RectTransform>();
      if (!rt) return;
      const bool control = o.GetComponent<qe::UIButton>() || o.GetComponent<qe::VirtualJoystick>();
      const auto* text = o.GetComponent<qe::UIText>();
      if (!control && !(text && !text->text.empty()) && !gauges.count(&o)) return;
      // The drawn rect, in screen pixels.
      const qe::Rect r = rt->ScreenRect();
      const bool inside = r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= screenW + 0.5f &&
                          r.y + r.h <= screenH + 0.5f;
      EXPECT_TRUE(inside) << at << o.name() << " at (" << r.x << ", " << r.y << ") " << r.w << " x "
                          << r.h << " on a screen of " << screenW << " x " << screenH << " (canvas "
                          << size.x << " x " << size.y << ")";
      const bool shade = r.w >= screenW - 1 && r.h >= screenH - 1;
      if (control && !shade && (!layer || IsUnder(o, layer))) controls.push_back({&o, r});
    });
    for (size_t i = 0; i < controls.size(); ++i)
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const Control &a = controls[i], &b = controls[j];
        if (IsUnder(*a.obj, b.obj) || IsUnder(*b.obj, a.obj)) continue;
        const float w = std::min(a.r.x + a.r.w, b.r.x + b.r.w) - std::max(a.r.x, b.r.x);
        const float h = std::min(a.r.y + a.r.h, b.r.y + b.r.h) - std::max(a.r.y, b.r.y);
        EXPECT_FALSE(w > 0.5f && h > 0.5f) << at << a.obj->name() << " and " << b.obj->name()
                                           << " overlap by " << w << " x " << h << " pixels";
      }
  }
};

void Steps(gametest::BuiltGame& g, int n) {
  for (int i = 0; i < n; ++i) g.engine->StepOnce();
}

// Goes through every screen of the game as a player meets them and checks each view.
void CheckEveryScreen(gametest::BuiltGame& g, const std::string& where) {
  PlayerController& h = *g.hub;
  LayoutCheck check{g, where};
  auto go = [&](int state, int steps = 2) {
    h.clickDelay = 100;
    h.ChangeGUIState(state);
    Steps(g, steps);
  };
  // The title, its buttons up, and the agreement over it.
  go(gs::TitleScreen, 100);
  check.View("title");
  h.referenceToAgreementPopup->SetActive(true);
  check.View("agreement", h.referenceToAgreementPopup.get());
  h.referenceToAgreementPopup->SetActive(false);

  go(gs::HintsScreen);
  for (int page : {0,  1,  2,  3,  4,  5,  11, 12, 13, 20, 21, 30, 31, 32, 33,
                   40, 41, 42, 43, 44, 50, 51, 52, 53, 54, 57, 58, 60, 61, 62}) {
    h.GotoHintsPage(page);
    check.View("hint page " + std::to_string(page));
  }
  go(gs::TutorialScreen);
  for (int slide = 0; slide < 30; ++slide) {
    check.View("slide " + std::to_string(h.currentTutorialSlideNumber));
    const int was = h.currentTutorialSlideNumber;
    h.clickDelay = 100;
    h.NextTutorialSlide();
    if (h.currentTutorialSlideNumber == was) break;
  }
  go(gs::TitleScreen);
  go(gs::CreditsScreen);
  check.View("credits");
  go(gs::TrophyRoomScreen);
  check.View("trophy room");
  h.clickedOnPolaroid(0);
  check.View("enlarged card", h.referenceToBigPolaroid.get());

  h.completedTutorial = true;
  go(gs::SelectMapScreen);
  h.CloseAllMapPopups();
  check.View("map");
  for (size_t n = 0; n < h.referenceToMapPopups.size(); ++n) {
    h.OpenMapPopup(static_cast<int>(n));
    check.View("map popup " + std::to_string(n), h.referenceToMapPopups[n].get());
  }
  h.CloseAllMapPopups();
  h.OpenFishingLicense();
  check.View("licence", h.referenceToMapSelectionScreen_FishingLicensePopup.get());
  h.CloseFishingLicense();

  h.clickDelay = 100;
  h.SwitchToLevel("Forest Pond");
  Steps(g, 5);
  check.View("walking");
  go(gs::TackleBoxScreen, 40);
  check.View("tackle box");
  go(gs::ShopScreen);
  check.View("shop");
  go(gs::Playing);
  h.PlayerInRangeOfWater = true;
  h.ChangeFishingState(game::fishingStates::WaitingToCast1);
  Steps(g, 1);
  check.View("aiming");
  h.ChangeFishingState(game::fishingStates::WaitingToActuallyCast);
  Steps(g, 1);
  check.View("casting");
  h.ChangeFishingState(game::fishingStates::WaitingToBite4);
  Steps(g, 1);
  check.View("fly on the water");
  h.FishOnHook = h.objectRef();  // anything: the gauge only needs a fish on
  h.ChangeFishingState(game::fishingStates::DefaultPose5);
  Steps(g, 1);
  check.View("fight");
  h.FishOnHook = {};
  h.CloseTensionBar();
  h.ChangeFishingState(game::fishingStates::Nothing);
  go(gs::CaughtFishScreen);
  check.View("caught fish");

  // The tutorial on its own map, each step with its overlay; then the question before leaving.
  h.completedTutorial = false;
  go(gs::SelectMapScreen, 10);
  for (int step : {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 100, 101}) {
    h.ChangeTutorialState(step);
    Steps(g, 3);
    check.View("tutorial step " + std::to_string(step));
  }
  qe::GameObject* skip = g.engine->scene().Find("Tutorial Skip Panel").get();
  for (int step : {500, 501}) {
    h.ChangeTutorialState(step);
    Steps(g, 3);
    check.View("tutorial step " + std::to_string(step), skip);
  }
  EXPECT_GT(check.views, 60) << where;
}

TEST(ScreensUiFiles, EveryControlIsOnScreenAndClearOfTheOthersInEveryWindow) {
  for (const Window& w : kWindows) {
    gametest::BuiltGame g(gametest::GameOptions(1).On(w.platform).Size(w.width, w.height));
    std::string error;
    ASSERT_TRUE(g.engine->Open(&error)) << error;  // an upright phone is turned here
    ASSERT_TRUE(g.hub);
    g.engine->StepOnce();
    g.hub->AcceptPrivacyPolicyAndTermsOfService();
    CheckEveryScreen(g, w.name);
  }
}

// The window can be resized while the game runs: the layout follows, whichever screen-shape
// band it leaves and enters, as if the game had started at that size.
TEST(ScreensUiFiles, ALayoutFollowsTheWindowsResizes) {
  gametest::BuiltGame g(gametest::GameOptions(1).Size(1440, 960));  // 3:2, its own band
  ASSERT_TRUE(g.hub);
  g.engine->StepOnce();
  g.hub->AcceptPrivacyPolicyAndTermsOfService();
  for (const Window& w : kWindows) {
    if (w.platform != kDesk) continue;
    g.engine->platform().SetScreenSize(w.width, w.height);
    g.engine->StepOnce();
    CheckEveryScreen(g, std::string("resized to ") + w.name);
  }
}

}  // namespace
