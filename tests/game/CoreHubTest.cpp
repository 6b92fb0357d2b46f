// The hub's core: fresh values and start-up, the screen-shape bands, walking and facing on
// both set-ups, the camera, the pointer events and the console's view of the hub.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/console/Console.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/core/JoystickReader.h"
#include "game/core/Layers.h"
#include "game/core/PlayerController.h"

namespace {

using game::PlayerController;
namespace gs = game::guiStates;
namespace fs = game::fishingStates;

// Checks the hub component in a small engine put together in code: start-up values, screen bands,
// walking, facing, camera and pointer events. The Hub fixture makes the camera and the angler but
// does not start them, so a test can set references first. StartUp then fills in the starting
// values, and state such as the screen or the fishing state is set after it, or it would be
// overwritten. From there a test either calls a single step method of the hub or runs whole engine
// steps and reads the result.
constexpr float kAxisStep = 45.0f / 60.0f;  // movementSpeed x the fixed step

// The least the hub needs to work with: the two parameters it writes, and one state so that the
// animator has something to play. With no second state, the tests look at the parameters only.
const char* kAnglerMachine = R"({
  "parameters": [{"name": "isWalking", "type": "bool"}, {"name": "facingDirection", "type": "int"}],
  "states": [{"name": "Idle", "length": 1}]})";

// An angler with body, animator and hub, and the main camera, built in code.
struct Hub {
  // Nothing is started here. A test can still look at the untouched fields or attach further
  // objects before it calls StartUp.
  explicit Hub(qe::PlatformKind platform = qe::PlatformKind::Desktop, int w = 1280, int h = 720)
      : engine(Config(platform, w, h)) {
    game::layers::ApplyCollisionMatrix(engine.physics());
    auto cam = engine.scene().CreateObject("Main Camera");
    camera = &cam->AddComponent<qe::Camera>();
    camera->orthographicSize = 0.65f;
    auto player = engine.scene().CreateObject("Player");
    player->transform().setPosition(qe::Vec2{3.2f, 2.4f});
    body = &player->AddComponent<qe::Rigidbody2D>();
    animator = &player->AddComponent<qe::Animator>(qe::AnimatorController::Parse(
        qe::JsonDocument::Parse(kAnglerMachine, "angler.json"), engine.renderer().sprites(), "."));
    hub = &player->AddComponent<PlayerController>();
    // The scene loader takes no part in this fixture, so the hub is registered by hand together
    // with its field table.
    engine.registry().Register(hub->baseRef(), &game::PlayerControllerType());
  }
  // Static, because it is called to build the engine, before any other member of the fixture
  // exists.
  static qe::EngineConfig Config(qe::PlatformKind platform, int w, int h) {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 3;
    c.platform = platform;
    c.width = w;
    c.height = h;
    return c;
  }
  // Runs the waiting start methods without a frame, so a test sees the start values before any
  // step has changed them.
  void StartUp() { engine.scene().RunPendingStarts(); }
  // Keys become held at the start of a frame, as in the running game.
  void Hold(std::initializer_list<qe::Key> keys) {
    for (qe::Key k : keys) engine.input().KeyEvent(k, true);
    engine.input().BeginFrame(1.0f / 60);
  }
  qe::Vec2 cameraAt() const { return camera->transform().position().xy(); }

  // Declared first, so the engine exists before the constructor adds objects to it. The pointers
  // below own nothing; they refer to components in its scene and are valid only as long as the
  // engine is.
  qe::Engine engine;
  qe::Camera* camera = nullptr;
  qe::Rigidbody2D* body = nullptr;
  qe::Animator* animator = nullptr;
  PlayerController* hub = nullptr;
};

TEST(CoreHub, FreshGameStartsOnTheTitleWithStartingValues) {
  Hub h;
  EXPECT_EQ(h.hub->guiState, gs::Nothing);
  EXPECT_EQ(h.hub->currentLevelNumber, 0);
  EXPECT_TRUE(h.hub->isMobile);
  h.StartUp();

  EXPECT_EQ(h.hub->guiState, gs::TitleScreen);
  EXPECT_EQ(h.hub->fishingState, fs::Nothing);
  EXPECT_EQ(h.hub->currentLevelNumber, 100);
  EXPECT_FALSE(h.hub->isMobile);
  EXPECT_FLOAT_EQ(h.hub->tension, 50);
  EXPECT_TRUE(h.hub->owned_DryFly);
  EXPECT_TRUE(h.hub->owned_FlyRodLight);
  EXPECT_FALSE(h.hub->owned_WadingBoots);
  EXPECT_EQ(h.hub->gold, 0);
  EXPECT_EQ(h.hub->exp, 0);
  EXPECT_EQ(h.hub->Streamer_Cost, 4);
  EXPECT_EQ(h.hub->BoneBracelet_Cost, 10);
  EXPECT_FLOAT_EQ(h.hub->movementSpeed, 45);
  EXPECT_EQ(h.hub->DelayAfterNettingCounterLength, 50);

  // Every species record starts empty, and every record field is saved.
  const qe::TypeInfo& type = game::PlayerControllerType();
  int records = 0;
  for (const qe::FieldInfo& f : type.fields)
    if (f.name.find("_BiggestRecorded") != std::string::npos ||
        (f.name.size() > 4 && f.name.compare(f.name.size() - 4, 4, "Size") == 0 &&
         f.name.rfind("FishOnHook", 0) != 0)) {
      ++records;
      EXPECT_EQ(std::get<int>(f.get(*h.hub)), 0) << f.name;
      EXPECT_TRUE(f.flags & qe::kFieldSaved) << f.name;
    }
  EXPECT_EQ(records, 9 * 5);

  // The body came from the hub's own object and stands still.
  EXPECT_EQ(h.hub->rb.get(), h.body);
  EXPECT_EQ(h.hub->anim.get(), h.animator);
  EXPECT_EQ(h.hub->cameraReference.get(), &h.camera->gameObject());
  EXPECT_EQ(h.body->velocity(), (qe::Vec2{0, 0}));

  // The line from the rod to the fly exists, switched off, thin and yellow.
  qe::GameObject* dragLine = h.engine.scene().Find("DragLine").get();
  ASSERT_NE(dragLine, nullptr);
  EXPECT_EQ(h.hub->fishingLineObj.get(), dragLine);
  EXPECT_FALSE(dragLine->activeSelf());
  ASSERT_NE(h.hub->line.get(), nullptr);
  EXPECT_FLOAT_EQ(h.hub->line->startWidth, 0.01f);
  EXPECT_EQ(h.hub->line->startColor, qe::Color::From8(255, 235, 4, 255));

  // Camera bounds from the view actually shown: 720 pixels at six to the art pixel show 1.2
  // units of the 1.3 the camera asks for, and 1280 show 2.13 across; the half of each, in
  // whole art pixels, keeps the view at the map's edges.
  EXPECT_FLOAT_EQ(h.hub->sceneStartX, 1.07f);
  EXPECT_FLOAT_EQ(h.hub->sceneEndX, 6.4f - 1.07f);
  EXPECT_FLOAT_EQ(h.hub->sceneStartY, 0.6f);
  EXPECT_FLOAT_EQ(h.hub->sceneEndY, 4.8f - 0.6f);
  EXPECT_EQ(h.engine.platform().targetFrameRate(), 400);
}

TEST(CoreHub, ScreenShapeBands) {
  struct Row {
    int w, h;
    bool matched;
    float rw, rh;
    int band;
  };
  const Row rows[] = {
      {1200, 800, true, 800, 800, 4},   // 3:2, the last band wins over the first
      {1600, 800, false, 0, 0, 0},      // 2.0: no band
      {1280, 720, true, 800, 600, 0},   // 16:9
      {1280, 800, true, 800, 660, 1},   // 16:10
      {1024, 768, true, 800, 800, 3},   // 4:3
      {1280, 1024, true, 800, 850, 2},  // 5:4
  };
  for (const Row& r : rows) {
    auto b = PlayerController::ScreenShapeBandFor(r.w, r.h);
    SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
    EXPECT_EQ(b.matched, r.matched);
    // Band 0 has two meanings: 16:9 matches and gives 0, and a 2:1 screen matches nothing and
    // gives 0 as well. Only the matched flag tells them apart.
    EXPECT_EQ(b.ratioNumber, r.band);
    // The reference size is compared only for a match, since without one it is not meant to be
    // used.
    if (r.matched) {
      EXPECT_FLOAT_EQ(b.referenceWidth, r.rw);
      EXPECT_FLOAT_EQ(b.referenceHeight, r.rh);
    }
  }
}

TEST(CoreHub, StartUpAppliesTheBandToTheCanvasScalerOnDesktopsOnly) {
  struct Case {
    qe::PlatformKind platform;
    int w, h;
    qe::Vec2 resolution;
    int band;
  };
  // The same 1200 by 800 screen is tried on a desktop and on a phone. The desktop takes band 4 and
  // an 800 by 800 canvas, while the phone keeps the 640 by 480 set below. The middle row shows a
  // desktop whose shape fits no band and which also keeps its canvas.
  const Case cases[] = {{qe::PlatformKind::Desktop, 1200, 800, {800, 800}, 4},
                        {qe::PlatformKind::Desktop, 1600, 800, {640, 480}, 0},
                        {qe::PlatformKind::Phone, 1200, 800, {640, 480}, 0}};
  for (const Case& c : cases) {
    Hub h(c.platform, c.w, c.h);
    auto canvas = h.engine.scene().CreateObject("Canvas");
    canvas->AddComponent<qe::CanvasScaler>().SetReferenceResolution(640, 480);
    auto stick = h.engine.scene().CreateObject("Stick");
    auto pcIcon = h.engine.scene().CreateObject("PC Icon");
    // The icon starts switched off and the stick switched on, the reverse of what a desktop should
    // end with, so the desktop cases prove that start-up changes both.
    pcIcon->SetActive(false);
    // The references have to be in place before StartUp, because the canvas, the stick and the
    // icon are adjusted during start-up.
    h.hub->referenceToCanvasScaler = canvas;
    h.hub->referenceToJoystick = stick;
    h.hub->referenceToPCJoystickIcon = pcIcon;
    h.StartUp();
    const bool phone = c.platform == qe::PlatformKind::Phone;
    EXPECT_EQ(canvas->GetComponent<qe::CanvasScaler>()->referenceResolution, c.resolution);
    EXPECT_EQ(h.hub->ratioNumber, c.band);
    EXPECT_EQ(h.hub->isMobile, phone);
    EXPECT_EQ(stick->activeSelf(), phone);
    EXPECT_EQ(pcIcon->activeSelf(), !phone);
    EXPECT_EQ(h.engine.platform().targetFrameRate(), phone ? 60 : 400);
  }
}

// The window is resized while the game runs: on the next frame the band, the canvas reference
// and the camera bounds are those of the new shape; a shape in no band gets the scene's
// reference back, not the last band's.
TEST(CoreHub, AResizedWindowGetsItsOwnBandAndCameraBounds) {
  struct Step {
    int w, h;
    qe::Vec2 resolution;
    int band;
  };
  const Step steps[] = {{1200, 800, {800, 800}, 4},
                        {1600, 800, {640, 480}, 0},
                        {1280, 800, {800, 660}, 1},
                        {640, 700, {640, 480}, 0}};
  Hub h(qe::PlatformKind::Desktop, steps[0].w, steps[0].h);
  auto canvas = h.engine.scene().CreateObject("Canvas");
  canvas->AddComponent<qe::CanvasScaler>().SetReferenceResolution(640, 480);
  h.hub->referenceToCanvasScaler = canvas;
  h.StartUp();
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    h.engine.platform().SetScreenSize(s.w, s.h);
    h.engine.StepOnce();
    EXPECT_EQ(canvas->GetComponent<qe::CanvasScaler>()->referenceResolution, s.resolution);
    EXPECT_EQ(h.hub->ratioNumber, s.band);
    // Half the view the resized window really shows, in whole art pixels.
    const qe::Rect seen = h.camera->ViewFor(s.w, s.h).visibleWorld();
    const float half = std::ceil(seen.w * 50.0f - 1e-3f) / 100.0f;
    EXPECT_FLOAT_EQ(h.hub->sceneStartX, half);
    EXPECT_FLOAT_EQ(h.hub->sceneEndX, 6.4f - half);
  }
}

TEST(CoreMovement, DesktopKeysWalkOnlyWhilePlayingAndNotFishing) {
  struct Case {
    std::initializer_list<qe::Key> keys;
    qe::Vec2 velocity;
  };
  using K = qe::Key;
  // Letters and arrows count alike and may be mixed. Opposite directions cancel: Left with D gives
  // 0 in x, while S still gives -0.75 in y.
  const Case cases[] = {
      {{K::D, K::W}, {kAxisStep, kAxisStep}},
      {{K::Right, K::Up}, {kAxisStep, kAxisStep}},
      {{K::A, K::D}, {0, 0}},
      {{K::Left, K::D, K::S}, {0, -kAxisStep}},
      {{K::Down}, {0, -kAxisStep}},
      {{}, {0, 0}},
  };
  for (const Case& c : cases) {
    Hub h;
    h.StartUp();
    h.hub->guiState = gs::Playing;
    h.Hold(c.keys);
    // Called directly, without a physics step, so only the velocity changes and the angler stays
    // where it is.
    h.hub->MovementStep();
    EXPECT_FLOAT_EQ(h.body->velocity().x, c.velocity.x);
    EXPECT_FLOAT_EQ(h.body->velocity().y, c.velocity.y);
  }
  // Diagonals are sqrt(2) times the axis speed.
  {
    Hub h;
    h.StartUp();
    h.hub->guiState = gs::Playing;
    h.Hold({K::W, K::D});
    h.hub->MovementStep();
    // The two axes are set independently and the sum is not shortened: 0.75 on each gives a length
    // of about 1.061.
    EXPECT_NEAR(h.body->velocity().Length(), std::sqrt(2.0f) * kAxisStep, 1e-5f);
  }
  // Outside Playing, or while fishing, the keys leave the velocity alone; the frozen tutorial
  // step stops the angler.
  struct Blocked {
    int gui, fishing, tutorial;
    qe::Vec2 velocity;
  };
  // The odd starting velocity works as a marker. If it is still there afterwards, the step left
  // the body alone; zeros mean that the step wrote to it. The first three rows expect the marker
  // and the tutorial row expects the zeros, although D is held in all four.
  const Blocked blocked[] = {
      {gs::TitleScreen, fs::Nothing, 0, {0.3f, 0.1f}},
      {gs::Fishing, fs::Nothing, 0, {0.3f, 0.1f}},
      {gs::Playing, fs::WaitingToCast1, 0, {0.3f, 0.1f}},
      {gs::Playing, fs::Nothing, game::tutorialStates::StartTutorial3, {0, 0}}};
  for (const Blocked& b : blocked) {
    Hub h;
    h.StartUp();
    h.hub->guiState = b.gui;
    h.hub->fishingState = b.fishing;
    h.hub->tutorialState = b.tutorial;
    h.body->SetVelocity({0.3f, 0.1f});
    h.Hold({K::D});
    h.hub->MovementStep();
    EXPECT_EQ(h.body->velocity(), b.velocity) << b.gui << " " << b.fishing;
  }
}

TEST(CoreMovement, DesktopWalkThroughTheEngineStepMovesAndFacesUpRight) {
  Hub h;
  h.StartUp();
  h.hub->guiState = gs::Playing;
  h.engine.input().KeyEvent(qe::Key::W, true);
  h.engine.input().KeyEvent(qe::Key::D, true);
  h.engine.StepOnce();  // the keys are held from this frame on
  // Measured after the first step, so the frame in which the keys become held does not count. The
  // 60 steps that follow are one second, and at 0.75 units per second the angler moves about 0.75
  // on each axis.
  const qe::Vec2 before = h.body->position();
  for (int i = 0; i < 60; ++i) h.engine.StepOnce();
  const qe::Vec2 moved = h.body->position() - before;
  EXPECT_NEAR(moved.x, kAxisStep, 0.02f);
  EXPECT_NEAR(moved.y, kAxisStep, 0.02f);
  EXPECT_TRUE(h.hub->moving);
  // Up and right together is 45 degrees, which lies in the range for right, not up.
  EXPECT_EQ(h.hub->facingDirection, game::facingDirections::Right);
  EXPECT_TRUE(h.animator->GetBool("isWalking"));
  EXPECT_EQ(h.animator->GetInteger("facingDirection"), game::facingDirections::Right);
  h.engine.input().KeyEvent(qe::Key::W, false);
  h.engine.input().KeyEvent(qe::Key::D, false);
  h.engine.StepOnce();
  h.engine.StepOnce();
  EXPECT_FALSE(h.hub->moving);
  EXPECT_FALSE(h.animator->GetBool("isWalking"));
  // Standing still clears the walking flag but keeps the last direction, so the angler does not
  // turn when the keys are released.
  EXPECT_EQ(h.hub->facingDirection, game::facingDirections::Right);
}

TEST(CoreMovement, PhoneJoystickWalksInAnyScreenWhileNotFishing) {
  Hub h(qe::PlatformKind::Phone);
  h.StartUp();
  ASSERT_TRUE(h.hub->isMobile);
  h.hub->guiState = gs::TitleScreen;  // the screen is not tested on phones
  h.hub->joyStickX = 1;
  h.hub->joyStickY = -0.5f;
  h.Hold({qe::Key::W});  // keys mean nothing here
  h.hub->MovementStep();
  EXPECT_FLOAT_EQ(h.body->velocity().x, kAxisStep);
  // The stick scales the speed: -0.5 x 0.75 = -0.375. The held W would have given +0.75, so this
  // also shows that keys have no part in it.
  EXPECT_FLOAT_EQ(h.body->velocity().y, -0.5f * kAxisStep);

  // The stick is still deflected, yet the frozen tutorial step sets the velocity to zero.
  h.hub->tutorialState = game::tutorialStates::StartTutorial3;
  h.hub->MovementStep();
  EXPECT_EQ(h.body->velocity(), (qe::Vec2{0, 0}));

  h.hub->tutorialState = 0;
  h.hub->fishingState = fs::WaitingToActuallyCast;
  // Another marker velocity: while fishing the step must not touch it, although the stick still
  // points elsewhere.
  h.body->SetVelocity({0.2f, 0});
  h.hub->MovementStep();
  EXPECT_EQ(h.body->velocity(), (qe::Vec2{0.2f, 0}));
}

TEST(CoreMovement, JoystickReaderClampsEachAxisAndStopsWhenTheFingerLifts) {
  Hub h(qe::PlatformKind::Phone, 800, 600);
  auto canvas = h.engine.scene().CreateObject("Canvas");
  canvas->AddComponent<qe::Canvas>();
  auto base = h.engine.scene().CreateObject("Quillmeres Joystick", canvas);
  auto& rt = base->AddComponent<qe::RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.anchoredPosition = {150, 150};
  rt.sizeDelta = {100, 100};
  base->AddComponent<qe::UIImage>();
  auto& stick = base->AddComponent<qe::VirtualJoystick>();
  auto readerObj = h.engine.scene().CreateObject("Joystick Reader");
  auto& reader = readerObj->AddComponent<game::JoystickReader>();
  h.StartUp();
  ASSERT_EQ(reader.Joystick.get(), base.get());
  ASSERT_EQ(reader.PlayerControllerReference.get(), h.hub);

  // A small deflection left and a large one up: each axis is clamped to 0.04 before scaling.
  h.engine.input().TouchEvent(0, qe::TouchPhase::Began, {150, 150});
  h.engine.Frame(1.0f / 60);
  h.engine.input().TouchEvent(0, qe::TouchPhase::Moved, {149, 200});
  h.engine.Frame(1.0f / 60);
  ASSERT_NEAR(stick.Horizontal(), -0.02f, 1e-4f);
  ASSERT_NEAR(stick.Vertical(), 1.0f, 1e-3f);

  // The stick's finger is the stick's own, not the game's press: it walks all the same.
  h.engine.Frame(1.0f / 60);
  EXPECT_FALSE(h.hub->pressingDown);
  EXPECT_NEAR(h.hub->joyStickX, -0.5f, 1e-3f);
  EXPECT_NEAR(h.hub->joyStickY, 1.0f, 1e-5f);

  h.engine.input().TouchEvent(0, qe::TouchPhase::Ended, {149, 200});
  h.engine.Frame(1.0f / 60);
  EXPECT_EQ(h.hub->joyStickX, 0);
  EXPECT_EQ(h.hub->joyStickY, 0);
}

TEST(CoreMovement, FacingAndWalkingFlagThresholds) {
  struct Case {
    qe::Vec2 velocity;
    int facing;  // expected, starting from facing down (1)
    bool moving;
  };
  // Turns an angle in degrees into a velocity of length 1, so that cases can sit one degree either
  // side of a border.
  auto at = [](double deg) {
    const double r = deg * 3.14159265358979323846 / 180.0;
    return qe::Vec2{static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
  };
  // There are two thresholds. About 0.007 is too slow to turn, 0.008 turns but does not yet count
  // as walking, and 0.02 does both. Up and down are narrower than the sides: the cases put the
  // borders between 54 and 56, 124 and 126, and 304 and 306 degrees. The last case points almost
  // exactly left but slightly down, where the computed angle jumps from 180 to -180, and must
  // still give left.
  const Case cases[] = {
      {{0.005f, -0.005f}, 1, false},  // too slow to turn
      {{0.008f, 0}, 3, false},        // turns, but still counts as standing
      {{0, 0.02f}, 0, true},
      {{1, 1}, 3, true},    // 45: right
      {{-1, 1}, 2, true},   // 135: left
      {{-1, -1}, 2, true},  // 225: left
      {{1, -1}, 3, true},   // 315: right
      {at(56), 0, true},    // just inside up
      {at(54), 3, true},    // just below up
      {at(124), 0, true},   // just inside up
      {at(126), 2, true},   // left
      {at(236), 1, true},   // down
      {at(304), 1, true},   // down
      {at(306), 3, true},   // right
      {{-1, -1e-4f}, 2, true},
  };
  for (const Case& c : cases) {
    Hub h;
    h.StartUp();
    h.hub->guiState = gs::Playing;
    // Down is the starting direction, so the case that is too slow to turn can be told from one
    // that turned.
    h.hub->facingDirection = 1;
    h.body->SetVelocity(c.velocity);
    h.hub->WalkingFlagStep();
    h.hub->FacingStep();
    SCOPED_TRACE(std::to_string(c.velocity.x) + ", " + std::to_string(c.velocity.y));
    EXPECT_EQ(h.hub->facingDirection, c.facing);
    EXPECT_EQ(h.hub->moving, c.moving);
    EXPECT_EQ(h.animator->GetInteger("facingDirection"), c.facing);
    EXPECT_EQ(h.animator->GetBool("isWalking"), c.moving);
  }
  // Walking counts only on the Playing screen.
  Hub h;
  h.StartUp();
  // The speed is well above the walking threshold, so only the screen can keep the flag off.
  h.hub->guiState = gs::Fishing;
  h.body->SetVelocity({0.5f, 0});
  h.hub->WalkingFlagStep();
  EXPECT_FALSE(h.hub->moving);
}

TEST(CoreMovement, PhysicsStepTurnsOnlyWhileNotFishing) {
  Hub h(qe::PlatformKind::Phone);
  h.StartUp();
  h.hub->facingDirection = 1;
  h.hub->fishingState = fs::WaitingToBite4;
  h.body->SetVelocity({0.5f, 0});
  // The angler moves to the right, yet still faces down after a whole physics step, because a
  // fishing state is set.
  h.engine.FixedStep();
  EXPECT_EQ(h.hub->facingDirection, 1);
  h.hub->fishingState = fs::Nothing;
  h.hub->joyStickX = -1;
  h.engine.FixedStep();
  // One step is enough to go from moving right to facing left, so the stick has to set the new
  // velocity before the direction is worked out from it.
  EXPECT_EQ(h.hub->facingDirection, game::facingDirections::Left);
  // Both counters stand at 2 after two physics steps, one of them taken while fishing.
  EXPECT_EQ(h.hub->clickDelay, 2);
  EXPECT_EQ(h.hub->delayAfterFinishedCastingCounter, 2);
}

TEST(CoreCamera, ClampsOnOutdoorMapsOnlyAndLooksBelowWhenAimingDown) {
  Hub h;
  h.StartUp();
  auto place = [&](qe::Vec2 p) { h.hub->transform().setPosition(p); };
  const float sx = h.hub->sceneStartX, sy = h.hub->sceneStartY;

  struct Case {
    int level, fishing, facing;
    qe::Vec2 angler, camera;
  };
  // The camera normally looks 0.3 above the angler, and 0.3 below when the angler faces down and
  // aims: from (1.0, 1.0) that is 1.3 or 0.7. The limits apply after this shift. At (0.1, 0.1) the
  // raised height is 0.4, still under the limit of 0.65, so the camera stops at the corner. Levels
  // 11 and 100 skip the limits and show the plain shift.
  const Case cases[] = {
      {5, fs::Nothing, 0, {0.1f, 0.1f}, {sx, sy}},  // clamped to the corner
      {5, fs::Nothing, 0, {6.3f, 4.7f}, {h.hub->sceneEndX, h.hub->sceneEndY}},
      {5, fs::Nothing, 0, {3.0f, 2.0f}, {3.0f, 2.3f}},    // raised by 0.3
      {11, fs::Nothing, 0, {0.1f, 0.1f}, {0.1f, 0.4f}},   // caves follow freely
      {100, fs::Nothing, 0, {0.1f, 0.1f}, {0.1f, 0.4f}},  // before the first map too
      {11, fs::WaitingToCast1, 1, {1.0f, 1.0f}, {1.0f, 0.7f}},
      {11, fs::WaitingToActuallyCast, 1, {1.0f, 1.0f}, {1.0f, 0.7f}},
      {11, fs::CastingFrames3, 1, {1.0f, 1.0f}, {1.0f, 0.7f}},
      {11, fs::Nothing, 1, {1.0f, 1.0f}, {1.0f, 1.3f}},  // facing down but not aiming
      {11, fs::WaitingToCast1, 0, {1.0f, 1.0f}, {1.0f, 1.3f}},
  };
  for (const Case& c : cases) {
    h.hub->currentLevelNumber = c.level;
    h.hub->fishingState = c.fishing;
    h.hub->facingDirection = c.facing;
    place(c.angler);
    // The step reads the hub's fields and the angler's position directly, so the cases can follow
    // each other in one engine without physics steps or frames between them.
    h.hub->CameraStep();
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.fishing));
    EXPECT_NEAR(h.cameraAt().x, c.camera.x, 1e-5f);
    EXPECT_NEAR(h.cameraAt().y, c.camera.y, 1e-5f);
    EXPECT_FLOAT_EQ(h.camera->transform().position().z, -10);
  }

  // With the fly on the water the camera centres on the fly, clamped.
  auto fly = h.engine.scene().CreateObject("Bait In Water");
  // The fly lies beyond the right limit in x but well inside the limits in y. The angler still
  // stands at (1, 1) from the last case, so a camera that kept following the angler would be
  // noticed.
  fly->transform().setPosition(qe::Vec2{6.35f, 2.0f});
  h.hub->BaitInWaterReference = fly;
  h.hub->currentLevelNumber = 5;
  for (int state : {fs::WaitingToBite4, fs::DefaultPose5, fs::RodUp6, fs::RodDown7}) {
    h.hub->fishingState = state;
    h.hub->CameraStep();
    EXPECT_NEAR(h.cameraAt().x, h.hub->sceneEndX, 1e-5f);
    // The fly's own height, without the 0.3 added for the angler.
    EXPECT_NEAR(h.cameraAt().y, 2.0f, 1e-5f);
  }

  // The credits park the angler far away and look at the corner.
  h.hub->fishingState = fs::Nothing;
  h.hub->guiState = gs::CreditsScreen;
  h.hub->currentLevelNumber = 11;
  // One camera step does both jobs here: it moves the angler's body out of view and sets the
  // camera to (0, 0). This lies outside the limits for outdoor maps, so they play no part.
  h.hub->CameraStep();
  EXPECT_EQ(h.body->position(), (qe::Vec2{100, 100}));
  EXPECT_NEAR(h.cameraAt().x, 0, 1e-6f);
  EXPECT_NEAR(h.cameraAt().y, 0, 1e-6f);
}

TEST(CorePointer, MouseStandsInForAFingerOnlyWithoutTouches) {
  Hub h;
  h.StartUp();
  qe::Input& in = h.engine.input();
  in.MouseButtonEvent(true, {640, 360});
  in.BeginFrame(1.0f / 60);
  auto events = h.hub->CollectPointerEvents();
  // A mouse press gives two events in its first frame, phase 0 for pressed and phase 1 for held.
  // Code that acts on both phases runs twice in that frame.
  ASSERT_EQ(events.size(), 2u);  // pressed and held on the same frame
  EXPECT_EQ(events[0].phase, 0);
  EXPECT_EQ(events[1].phase, 1);
  // Events carry world positions, not pixels, so the expected point is taken through the same
  // camera.
  const qe::Vec3 expected = h.camera->ScreenToWorldPoint({640, 360, 0});
  EXPECT_FLOAT_EQ(events[0].world.x, expected.x);
  EXPECT_FLOAT_EQ(events[0].world.y, expected.y);
  // Closes the frame, so that the next one reports only the release, phase 3, without another
  // press or hold.
  in.EndFrame();

  in.MouseButtonEvent(false, {640, 360});
  in.BeginFrame(1.0f / 60);
  events = h.hub->CollectPointerEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, 3);
  in.EndFrame();

  // A finger on the screen: the mouse is ignored and every touch is reported.
  in.MouseButtonEvent(true, {10, 10});
  in.TouchEvent(4, qe::TouchPhase::Began, {100, 100});
  in.TouchEvent(5, qe::TouchPhase::Began, {200, 100});
  in.BeginFrame(1.0f / 60);
  events = h.hub->CollectPointerEvents();
  // The mouse button went down in this frame too, but only the two fingers are reported. A finger
  // that has just landed gives a single event with phase 0, unlike the mouse, which gives two.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].phase, 0);
  // The events keep the order in which the fingers came down, so the second one belongs to the
  // finger at (200, 100).
  EXPECT_FLOAT_EQ(events[1].world.x, h.camera->ScreenToWorldPoint({200, 100, 0}).x);
}

}  // namespace
