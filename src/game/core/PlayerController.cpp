// The hub's start-up, physics step and frame. Sections that belong to subsystems not built yet
// are named where they go, so the order of the step stays visible in one place.
#include "game/core/PlayerController.h"
#include "game/audio/AudioManager.h"
#include "game/core/SceneRefs.h"
#include "game/core/StepCounter.h"
#include "game/presentation/PositionRendererSorter.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

// ---- Start-up ----

void PlayerController::Start() {
  ApplyPlatformSetup();

  if (auto* animator = gameObject().GetComponent<qe::Animator>()) anim = qe::MakeRef(*animator);
  if (auto* body = gameObject().GetComponent<qe::Rigidbody2D>()) rb = qe::MakeRef(*body);
  audioManagerReference = scene().Find(sceneNames::System);
  cameraReference = scene().Find(sceneNames::MainCamera);
  if (!cameraReference)
    if (qe::Camera* cam = qe::Camera::main(engine())) cameraReference = cam->objectRef();
  joystickReference = scene().Find(sceneNames::Joystick);

  if (playMusic)
    if (qe::GameObject* sys = audioManagerReference.get())
      if (auto* player = sys->GetComponent<AudioManager>()) player->playMusic();

  ComputeCameraBounds();
  laidOutScreenWidth = engine().screenWidth();
  laidOutScreenHeight = engine().screenHeight();

  DeactivateAllLevels();
  ChangeGUIState(guiStates::TitleScreen);
  ChangeFishingState(fishingStates::Nothing);
  if (auto* body = rb.get()) body->SetVelocity({0, 0});

  CreateFishingLine();

  DoLoadGlobalGameInformation("0");
  if (qe::GameObject* popup = referenceToAgreementPopup.get())
    popup->SetActive(!agreedToPrivacyPolicyAndTermsOfService);
  HighlightShopItem(1);
  SetAllShopItemCostText();

  RandomlyChangeWeatherState();
  currentLevelNumber = 100;
  SetWeather();

  SetAudioMuteGraphic();
  SetVibrationMuteGraphic();
}

void PlayerController::ApplyPlatformSetup() {
  qe::Platform& platform = engine().platform();
  if (platform.isPhone()) {
    isMobile = true;
    platform.SetTargetFrameRate(60);
    SetActive(referenceToJoystick, true);
    SetActive(referenceToJoystickIcon, true);
    SetActive(referenceToPCJoystickIcon, false);
    platform.SetNeverDim(true);
    return;
  }
  ApplyScreenShapeBands();
  isMobile = false;
  platform.SetTargetFrameRate(400);
  SetActive(referenceToJoystick, false);
  SetActive(referenceToJoystickIcon, false);
  SetActive(referenceToPCJoystickIcon, true);
}

void PlayerController::ApplyScreenShapeBands() {
  qe::GameObject* g = referenceToCanvasScaler.get();
  qe::CanvasScaler* scaler = g ? g->GetComponent<qe::CanvasScaler>() : nullptr;
  if (scaler && !sceneCanvasReferenceTaken) {
    sceneCanvasReference = scaler->referenceResolution;
    sceneCanvasReferenceTaken = true;
  }
  const ScreenShapeBand band = ScreenShapeBandFor(engine().screenWidth(), engine().screenHeight());
  // A shape in no band keeps the scene's reference, also after a resize out of a band.
  if (scaler) {
    if (band.matched)
      scaler->SetReferenceResolution(band.referenceWidth, band.referenceHeight);
    else if (sceneCanvasReferenceTaken)
      scaler->SetReferenceResolution(sceneCanvasReference.x, sceneCanvasReference.y);
  }
  ratioNumber = band.matched ? band.ratioNumber : 0;
}

void PlayerController::FollowScreenSize() {
  const int w = engine().screenWidth(), h = engine().screenHeight();
  if (w == laidOutScreenWidth && h == laidOutScreenHeight) return;
  laidOutScreenWidth = w;
  laidOutScreenHeight = h;
  if (!isMobile) ApplyScreenShapeBands();
  ComputeCameraBounds();
  PlaceTitleControlsForScreenShape();
  PlaceLicenceLabelsForScreenShape();
}

// Compares width / height with each row, both ends included. 1920 x 1080 gives about 1.78 and gets
// 800 x 600 with number 0, while 1.4 falls between the rows and stays unmatched. Since 0 is also a
// real band number, callers must test matched.
PlayerController::ScreenShapeBand PlayerController::ScreenShapeBandFor(int width, int height) {
  ScreenShapeBand result;
  if (width <= 0 || height <= 0) return result;
  const float r = static_cast<float>(width) / static_cast<float>(height);
  struct Row {
    float from, to, w, h;
    int number;
  };
  // Later rows overwrite earlier ones where the ranges overlap.
  static constexpr Row kBands[] = {
      {1.5f, 1.65f, 800, 660, 1},  {1.65f, 1.8f, 800, 600, 0},  {1.2f, 1.28f, 800, 850, 2},
      {1.28f, 1.35f, 800, 800, 3}, {1.45f, 1.55f, 800, 800, 4},
  };
  // There is no early exit, because the last matching row has to win: a ratio of exactly 1.5 fits
  // the first and the last row and ends as 800 x 800 with number 4.
  for (const Row& row : kBands)
    if (r >= row.from && r <= row.to) result = {true, row.w, row.h, row.number};
  return result;
}

void PlayerController::ComputeCameraBounds() {
  qe::GameObject* camObj = cameraReference.get();
  qe::Camera* cam = camObj ? camObj->GetComponent<qe::Camera>() : nullptr;
  const int w = engine().screenWidth(), h = engine().screenHeight();
  if (!cam || w <= 0 || h <= 0) return;
  // The pixel art is scaled by a whole factor, so the view shown is often smaller than the
  // camera's size asks for: bounding by that size would stop the view short of the map's
  // edges and leave an angler standing near one (every map's entry is) off the screen. Half
  // the view actually shown, rounded up to whole art pixels, keeps it just inside the map.
  const qe::Rect seen = cam->ViewFor(w, h).visibleWorld();
  // (Less a hair, so a view of exactly whole pixels is not rounded up by float error.)
  const float halfW = std::ceil(seen.w * 50.0f - 1e-3f) / 100.0f;
  const float halfH = std::ceil(seen.h * 50.0f - 1e-3f) / 100.0f;
  sceneStartX = halfW;
  sceneEndX = 6.4f - halfW;
  sceneStartY = halfH;
  sceneEndY = 4.8f - halfH;
}

void PlayerController::CreateFishingLine() {
  fishingLineObj = scene().CreateObject(sceneNames::DragLine);
  qe::GameObject& g = *fishingLineObj;
  auto& l = g.AddComponent<qe::LineRenderer>();
  l.startWidth = 0.01f;
  l.endWidth = 0.01f;
  l.startColor = qe::Color::From8(255, 235, 4, 255);
  l.endColor = l.startColor;
  // Two placeholder points, one for each end of the line; SetLinePosition supplies the real ones
  // once the fly is out.
  l.SetPositions({{0, 0, -1}, {0, 0, -1}});
  // Among the angler and the props, not under the water's tiles.
  l.sortingLayer = 10;
  line = qe::MakeRef(l);
  g.AddComponent<PositionRendererSorter>().y_offset = 10;
  g.SetActive(false);
}

// ---- Physics step ----

void PlayerController::FixedUpdate() {
  // 1
  CountStep(clickDelay);
  CountStep(delayAfterFinishedCastingCounter);
  // 2
  if (guiState == guiStates::SelectMapScreen) MapSelectAnimationStep();
  // 3
  if (guiState == guiStates::TitleScreen && agreedToPrivacyPolicyAndTermsOfService)
    TitleAnimationStep();
  // 4, 5
  WeatherClockStep();
  MayflyClockStep();
  // 6
  if (!owned_WinterCoat && (currentLevelNumber == 1 || currentLevelNumber == 11)) ColdClockStep();
  // 7
  if (textPhrasesState != 0) TextPhrasesCountdownStep();
  // 8
  ReelingStep();
  // 9, 10, 11
  DragIdleStep();
  CompletedCastFlagStep();
  RodIconStep();
  // 12, 12a: the fly on the water (the fight step comes with the fish).
  FlyStep();
  // 13
  SpookAndSwipeStep();
  // 14
  MovementStep();
  // 14a
  if (!isMobile) EscapeKeyStep();
  // 14b
  if (!isMobile) SpaceKeyStep();
  // 15
  WalkingFlagStep();
  // 16
  if (fishingState == fishingStates::Nothing) FacingStep();
  // 17
  DelayAfterNettingStep();
}

// ---- Frame ----

void PlayerController::Update() {
  FollowScreenSize();
  TitleSkipStep();
  JoystickShownStep();
  for (const PointerEvent& e : CollectPointerEvents()) HandleTouch(e.world, e.phase);
  // 2. The tension gauge's slider while a fish is on; the line's rod end.
  TensionGaugeStep();
  if (qe::GameObject* fly = BaitInWaterReference.get(); fly && fly->activeInHierarchy())
    SetLinePosition();
  CameraStep();
  NewRecordStep();
  CameraFlashStep();
}

std::vector<PlayerController::PointerEvent> PlayerController::CollectPointerEvents() const {
  std::vector<PointerEvent> events;
  qe::GameObject* camObj = cameraReference.get();
  qe::Camera* cam = camObj ? camObj->GetComponent<qe::Camera>() : nullptr;
  if (!cam) return events;
  const qe::Input& input = engine().input();
  auto world = [cam](qe::Vec2 screen) { return cam->ScreenToWorldPoint({screen.x, screen.y, 0}); };
  if (input.touchCount() > 0) {
    // A finger on the stick or a button is that control's: it neither aims, casts nor
    // presses the rod.
    for (const qe::Touch& t : input.touches())
      if (!t.heldByControl) events.push_back({world(t.position), static_cast<int>(t.phase)});
    return events;
  }
  // With no finger on the screen the left mouse button stands in for one.
  const qe::Vec3 mouse = world(input.mousePosition());
  if (input.GetMouseButtonDown()) events.push_back({mouse, 0});
  if (input.GetMouseButton()) events.push_back({mouse, 1});
  if (input.GetMouseButtonUp()) events.push_back({mouse, 3});
  return events;
}

void PlayerController::CameraStep() {
  qe::Vec2 angler = transform().position().xy();
  // Relies on the states from WaitingToBite4 to RodDown7 being consecutive (13 to 16). At Netting8
  // the view returns to the angler. If the fly is missing, the last target is kept.
  if (fishingState >= fishingStates::WaitingToBite4 && fishingState <= fishingStates::RodDown7) {
    if (qe::GameObject* fly = BaitInWaterReference.get()) {
      qe::Vec3 p = fly->transform().position();
      cameraPositionX = p.x;
      cameraPositionY = p.y;
      cameraPositionZ = p.z;
    }
  } else if (guiState == guiStates::TutorialScreen) {
    // The arrow keys and D / A turn the slides; the camera's target stays where it was.
    TutorialSlideKeysStep();
  } else if (guiState == guiStates::CreditsScreen) {
    // Moves the angler far from the origin, where the view is aimed, on every frame of the
    // credits. Nothing in this method brings it back.
    if (auto* body = rb.get()) body->SetPosition({100, 100});
    cameraPositionX = cameraPositionY = cameraPositionZ = 0;
  } else {
    // Listed by name because WaitingToActuallyCast is 20, apart from the other three at 10 to 12,
    // so a range test would take in unrelated states.
    const bool aiming = fishingState == fishingStates::WaitingToCast1 ||
                        fishingState == fishingStates::InitiateCastingFrames2 ||
                        fishingState == fishingStates::CastingFrames3 ||
                        fishingState == fishingStates::WaitingToActuallyCast;
    // Facing down while aiming puts the view below the angler so the cast stays on screen.
    const float dy = facingDirection == facingDirections::Down && aiming ? -0.3f : 0.3f;
    cameraPositionX = angler.x;
    cameraPositionY = angler.y + dy;
    cameraPositionZ = transform().position().z;
  }

  // Outdoor maps keep the view inside the map; caves and the start-up value 100 do not (a
  // resize has re-bounded the view already, in FollowScreenSize).
  if (currentLevelNumber <= 9) {
    // Each axis is clamped on its own, and the clamped value is written back to the field, so a
    // branch that leaves the target alone carries on from it next frame.
    if (sceneStartX >= cameraPositionX)
      cameraPositionX = sceneStartX;
    else if (cameraPositionX >= sceneEndX)
      cameraPositionX = sceneEndX;
    if (sceneStartY >= cameraPositionY)
      cameraPositionY = sceneStartY;
    else if (cameraPositionY >= sceneEndY)
      cameraPositionY = sceneEndY;
  }
  // Depth is fixed at -10, so cameraPositionZ has no effect on where the camera ends up.
  if (qe::GameObject* cam = cameraReference.get())
    cam->transform().setPosition(qe::Vec3{cameraPositionX, cameraPositionY, -10});
}

// ---- Controls ----

void PlayerController::EnableHoveringGUI() {
  hoveringGUI = true;
}

void PlayerController::DisableHoveringGUI() {
  hoveringGUI = false;
}

// Only 0 (up) does anything, and it pushes the joystick value rather than setting facingDirection,
// which FacingStep derives from the body's velocity while no fishing is under way.
void PlayerController::SetInitialFacingDirectionWithVelocity(int tempFacingDirection) {
  if (tempFacingDirection == 0) joyStickY = 1;
}

}  // namespace game
