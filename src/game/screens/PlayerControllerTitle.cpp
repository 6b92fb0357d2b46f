// The title's animation (clouds opening, the backdrop's loop, the button group, three birds
// and a hawk crossing from left to right), the skip to its buttons, and the vibration setting.
#include <array>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"

namespace game {

namespace {

qe::RectTransform* Rect(const qe::ObjectRef& r) {
  qe::GameObject* g = r.get();
  return g ? g->GetComponent<qe::RectTransform>() : nullptr;
}

void Place(const qe::ObjectRef& r, qe::Vec2 p) {
  if (qe::RectTransform* rt = Rect(r)) rt->anchoredPosition = p;
}

// Moves a flier 2 units to the right and returns its new x (0 when it has no rectangle).
float FlyRight(const qe::ObjectRef& r) {
  qe::RectTransform* rt = Rect(r);
  if (!rt) return 0;
  rt->anchoredPosition.x += 2;
  return rt->anchoredPosition.x;
}

// Start offset for a reset type: the far start is 1500 units further left.
float StartOffset(int type) {
  return type == 1 ? -1500.0f : 0.0f;
}

}  // namespace

void PlayerController::ResetTitleFlyingBirdsStartingPosition(int type) {
  const float offset = StartOffset(type);
  struct Bird {
    qe::ObjectRef PlayerController::*ref;
    int PlayerController::*counter;
    int PlayerController::*state;
    qe::Vec2 start;
  };
  // A loose V: the middle bird leads by 25 units, the third trails.
  const std::array<Bird, 3> birds{{
      {&PlayerController::titleBird1Reference,
       &PlayerController::titleBird1AnimationCounter,
       &PlayerController::titleBird1AnimationState,
       {600, 170}},
      {&PlayerController::titleBird2Reference,
       &PlayerController::titleBird2AnimationCounter,
       &PlayerController::titleBird2AnimationState,
       {575, 150}},
      {&PlayerController::titleBird3Reference,
       &PlayerController::titleBird3AnimationCounter,
       &PlayerController::titleBird3AnimationState,
       {625, 130}},
  }};
  qe::Random& random = engine().random();
  for (const Bird& b : birds) {
    this->*b.state = 1;
    this->*b.counter = random.Range(0, 4);
    const int a = random.Range(-5, 4);
    const int c = random.Range(-5, 4);
    Place(this->*b.ref,
          {offset + static_cast<float>(a) - b.start.x, static_cast<float>(c) - b.start.y});
  }
}

void PlayerController::ResetTitleFlyingHawkStartingPosition(int type) {
  const float offset = StartOffset(type);
  qe::Random& random = engine().random();
  titleHawkAnimationState = 1;
  titleHawkAnimationCounter = random.Range(0, 4);
  const int a = random.Range(-5, 4);
  const int b = random.Range(-10, 9);
  Place(titleHawkReference, {offset + static_cast<float>(a) - 900, static_cast<float>(b) - 170});
}

void PlayerController::TitleAnimationStep() {
  // 1. The clouds part once, five steps a frame, then stay open.
  if (titleCloudsAnimationState > 0 && ++titleCloudsAnimationCounter >= 5) {
    titleCloudsAnimationCounter = 0;
    ++titleCloudsAnimationState;
    if (titleCloudsAnimationState <= 7)
      SetImage(titleCloudsReference, titleCloudsAnimationSprites,
               static_cast<size_t>(titleCloudsAnimationState - 1));
    if (titleCloudsAnimationState == 8) {
      SetImage(titleCloudsReference, titleCloudsAnimationSprites, 6);
      titleCloudsAnimationState = -1;
      ResetTitleFlyingBirdsStartingPosition(0);
    }
  }

  // 2. The backdrop: still until the buttons come, then its shimmer loop, six steps a frame.
  ++titleScreenCounter;
  if (titleScreenCounter == 90) {
    SetImage(TitleReference, titleScreenBGSprites, 1);
    SetActive(referenceToTitleButtons, true);
    titleScreenBGAnimationFrame = 1;
  }
  if (titleScreenBGAnimationFrame >= 1 && ++titleScreenBGAnimationCounter >= 6) {
    titleScreenBGAnimationCounter = 0;
    titleScreenBGAnimationFrame =
        titleScreenBGAnimationFrame >= 5 ? 1 : titleScreenBGAnimationFrame + 1;
    SetImage(TitleReference, titleScreenBGSprites,
             static_cast<size_t>(titleScreenBGAnimationFrame));
  }

  // 3. The birds: a wingbeat of eight frames, ten steps each; the leader's passing the right
  // edge sends the flock back to the far start.
  struct Bird {
    const qe::ObjectRef& ref;
    int& counter;
    int& state;
  };
  const std::array<Bird, 3> birds{{
      {titleBird1Reference, titleBird1AnimationCounter, titleBird1AnimationState},
      {titleBird2Reference, titleBird2AnimationCounter, titleBird2AnimationState},
      {titleBird3Reference, titleBird3AnimationCounter, titleBird3AnimationState},
  }};
  for (size_t i = 0; i < birds.size(); ++i) {
    const Bird& b = birds[i];
    if (b.state == 0) continue;
    const float x = FlyRight(b.ref);
    if (i == 0 && x >= 1000) {
      b.state = 1;
      ResetTitleFlyingBirdsStartingPosition(1);
    }
    if (++b.counter >= 10) {
      b.counter = 0;
      ++b.state;
      if (b.state <= 9)
        SetImage(b.ref, titleBird2AnimationSprites, static_cast<size_t>(b.state - 1));
      if (b.state == 9) b.state = 1;
    }
  }

  // 4. The hawk: seventeen frames of a slow wingbeat and glide, ten steps each.
  if (titleHawkAnimationState != 0) {
    if (FlyRight(titleHawkReference) >= 1000) ResetTitleFlyingHawkStartingPosition(1);
    if (++titleHawkAnimationCounter >= 10) {
      titleHawkAnimationCounter = 0;
      ++titleHawkAnimationState;
      if (titleHawkAnimationState <= 18)
        SetImage(titleHawkReference, titleBird1AnimationSprites,
                 static_cast<size_t>(titleHawkAnimationState - 1));
      if (titleHawkAnimationState == 18) titleHawkAnimationState = 1;
    }
  }
}

void PlayerController::TitleSkipStep() {
  qe::GameObject* popup = referenceToAgreementPopup.get();
  const bool running = guiState == guiStates::TitleScreen &&
                       agreedToPrivacyPolicyAndTermsOfService && !(popup && popup->activeSelf()) &&
                       titleScreenCounter < 89;
  // The click that accepted the agreement or led back to the title must not skip as well,
  // so only input of a frame that began with the intro already running counts.
  const bool wasRunning = titleIntroWasRunning;
  titleIntroWasRunning = running;
  if (!running || !wasRunning) {
    titleSkipPressed = false;
    return;
  }
  const qe::Input& input = engine().input();
  bool key = false;
  for (size_t k = 0; k < static_cast<size_t>(qe::Key::Count); ++k)
    key = key || input.GetKeyDown(static_cast<qe::Key>(k));
  bool released = input.GetMouseButtonUp();
  if (input.GetMouseButtonDown()) titleSkipPressed = true;
  for (const qe::Touch& t : input.touches()) {
    if (t.phase == qe::TouchPhase::Began) titleSkipPressed = true;
    if (t.phase == qe::TouchPhase::Ended) released = true;
  }
  if (!key && !(released && titleSkipPressed)) return;
  titleSkipPressed = false;
  // One step short of each goal, so the next physics step opens the clouds the rest of the
  // way and brings the buttons up by the usual path.
  if (titleCloudsAnimationState > 0) {
    titleCloudsAnimationState = 7;
    titleCloudsAnimationCounter = 4;
  }
  titleScreenCounter = 89;
}

void PlayerController::ToggleMutedVibration() {
  vibrationMuted = !vibrationMuted;
  SetVibrationMuteGraphic();
}

void PlayerController::SetVibrationMuteGraphic() {
  SetImage(referenceToVibrationMutingButton, vibrationMutedGraphics, vibrationMuted ? 1 : 0);
  // A desktop has nothing to buzz, so the button goes away there.
  if (!isMobile) {
    if (qe::GameObject* g = referenceToVibrationMutingButton.get()) {
      if (auto* img = g->GetComponent<qe::UIImage>()) img->sprite = nullptr;
      g->SetActive(false);
    }
  }
  DoSaveGlobalGameInformation("0");
}

void PlayerController::PlaceTitleControlsForScreenShape() {
  // Two screen shapes crowd the bottom row of the title, so its outer controls move out.
  using P = PlayerController;
  struct Move {
    qe::ObjectRef P::*control;
    qe::Vec2 ratio1, ratio4;
  };
  static const Move kMoves[] = {
      {&P::referenceToCreditButton, {433.4f, -290.2f}, {496.9f, -362.2f}},
      {&P::referenceToTutorialButton, {-423.6f, -289.0f}, {-486.0f, -361.0f}},
      {&P::referenceToMuteButton, {301.5f, -292.5f}, {365.0f, -364.5f}},
      {&P::referenceToVibrationMutingButton, {226.1f, -292.5f}, {291.8f, -364.5f}},
  };
  for (const Move& m : kMoves) {
    const qe::Vec2* p = ratioNumber == 1 ? &m.ratio1 : ratioNumber == 4 ? &m.ratio4 : nullptr;
    MoveForScreenShape(this->*(m.control), p);
  }
}

void PlayerController::MoveForScreenShape(const qe::ObjectRef& control, const qe::Vec2* p) {
  qe::GameObject* g = control.get();
  auto* rt = g ? g->GetComponent<qe::RectTransform>() : nullptr;
  if (!rt) return;
  const ScenePlace* place = nullptr;
  for (const ScenePlace& s : scenePlacesOfShapeMovedControls)
    if (s.control == control) place = &s;
  if (!place) {
    scenePlacesOfShapeMovedControls.push_back({control, rt->anchoredPosition});
    place = &scenePlacesOfShapeMovedControls.back();
  }
  rt->anchoredPosition = p ? *p : place->anchoredPosition;
}

void RegisterTitleFields(qe::TypeBuilder<PlayerController>& b) {
  using P = PlayerController;
  b.field("titleCloudsAnimationCounter", &P::titleCloudsAnimationCounter)
      .field("titleBird1Reference", &P::titleBird1Reference)
      .field("titleBird2Reference", &P::titleBird2Reference)
      .field("titleBird3Reference", &P::titleBird3Reference)
      .field("titleBird1AnimationCounter", &P::titleBird1AnimationCounter)
      .field("titleBird2AnimationCounter", &P::titleBird2AnimationCounter)
      .field("titleBird3AnimationCounter", &P::titleBird3AnimationCounter)
      .field("titleBird1AnimationState", &P::titleBird1AnimationState)
      .field("titleBird2AnimationState", &P::titleBird2AnimationState)
      .field("titleBird3AnimationState", &P::titleBird3AnimationState)
      .field("titleHawkReference", &P::titleHawkReference)
      .field("titleHawkAnimationCounter", &P::titleHawkAnimationCounter)
      .field("titleHawkAnimationState", &P::titleHawkAnimationState);
  b.method("ResetTitleFlyingBirdsStartingPosition", &P::ResetTitleFlyingBirdsStartingPosition)
      .method("ResetTitleFlyingHawkStartingPosition", &P::ResetTitleFlyingHawkStartingPosition)
      .method("ToggleMutedVibration", &P::ToggleMutedVibration)
      .method("SetVibrationMuteGraphic", &P::SetVibrationMuteGraphic);
  RegisterHubSpriteList("titleBird2AnimationSprites", &P::titleBird2AnimationSprites);
  RegisterHubSpriteList("titleBird1AnimationSprites", &P::titleBird1AnimationSprites);
  RegisterHubSpriteList("vibrationMutedGraphics", &P::vibrationMutedGraphics);
}

}  // namespace game
