// The fight with a hooked fish: the tension game, the fish tiring only near the middle of the
// gauge, the line snapping or the hook thrown at the ends, the fly drawn in as the fish tires,
// and the gauges the player reads.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/audio/AudioScript.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"
#include "game/fish/LiveFish.h"

namespace game {

namespace {

LiveFish* FishOf(const qe::ObjectRef& r) {
  qe::GameObject* g = r.get();
  return g ? g->GetComponent<LiveFish>() : nullptr;
}

// How far ahead of a hooked fish's centre its mouth is, along its heading.
float MouthOffset(const LiveFish& f) {
  if (f.fishType == fishTypes::LakeTrout) return 0.13f;
  if (f.fishSize == fishSizes::Small) return 0.04f;
  if (f.fishSize == fishSizes::Medium) return 0.05f;
  if (f.fishSize == fishSizes::Large) return 0.092f;
  return 0;
}

// The band the tension is in decides whether the fish tires or recovers.
float FatigueChange(float tension) {
  if (tension >= 48 && tension <= 52) return 0.6f;
  if (tension >= 45 && tension <= 55) return 0.4f;
  if (tension >= 40 && tension <= 60) return 0.3f;
  if (tension < 15 || tension > 85) return -1.5f;
  return 0;
}

bool InDanger(float tension) {
  return tension < 15 || tension > 85;
}

// How long the word for a leap or a run stays beside the gauge: a second.
constexpr int kFishCueSteps = 60;

// The label inside a cue's box.
void SetChildText(const qe::ObjectRef& box, const std::string& child, const std::string& text) {
  if (qe::GameObject* g = box.get())
    if (qe::GameObject* label = g->FindChild(child).get())
      if (auto* t = label->GetComponent<qe::UIText>()) t->text = text;
}

// A cue's box and words at an alpha, for the prompt's pulse.
void SetCueAlpha(const qe::ObjectRef& box, const std::string& child, float alpha) {
  qe::GameObject* g = box.get();
  if (!g) return;
  if (auto* img = g->GetComponent<qe::UIImage>()) img->color.a = alpha;
  if (qe::GameObject* label = g->FindChild(child).get())
    if (auto* t = label->GetComponent<qe::UIText>()) t->color.a = alpha;
}

// The first object of that name at any depth under g (the bar's fill sits inside its frame).
qe::GameObject* FindBelow(qe::GameObject& g, const std::string& name) {
  for (const qe::ObjectRef& c : g.children()) {
    qe::GameObject* child = c.get();
    if (!child) continue;
    if (child->name() == name) return child;
    if (qe::GameObject* hit = FindBelow(*child, name)) return hit;
  }
  return nullptr;
}

}  // namespace

float PlayerController::FatigueChangeAt(float t) {
  return FatigueChange(t);
}

void PlayerController::FightStep() {
  if (qe::GameObject* fly = BaitInWaterReference.get())
    if (auto* sr = fly->GetComponent<qe::SpriteRenderer>()) sr->SetEnabled(false);
  SetActive(tensionBarReference, true);
  SetActive(tensionSliderReference, true);
  SetImageEnabled(tensionBarReference, true);
  SetImageEnabled(tensionSliderReference, true);
  SetActive(fishFatigueBarReference, true);
  FishingMiniGameLogic();
  if (FishOnHook) FightCuesStep();
}

void PlayerController::FightCuesStep() {
  const LiveFish* fish = FishOf(FishOnHook);
  if (!fish) return;
  // The hook-set swipe lets go of the line and the fish pulls from the first step: until the
  // player presses again, and whenever the line goes slack, ask them to hold on; when it is
  // about to snap under their pull, to let line out.
  const char* ask = nullptr;
  if (!pressingDown && (!pressedSinceHook || tension < 15))
    ask = "按住！";
  else if (pressingDown && tension > 85)
    ask = "放线！";
  if (ask) SetChildText(tensionPromptReference, "Tension Prompt Text", ask);
  SetActive(tensionPromptReference, ask != nullptr);
  // The moments the fish pulls harder: it leaps, or it runs and the reel's drag sings.
  const int pull = fish->onHookState;
  if (pull != fishCuePull) {
    const char* word = nullptr;
    if (pull >= 3 && fishCuePull < 3) {
      word = "它跳起来了！";
    } else if (pull == 2) {
      word = "它往外冲！";
      PlaySFXAtPlayer("Random Burst Of Drag");
    }
    if (word) {
      SetChildText(fishCueReference, "Fish Cue Text", word);
      fishCueSteps = kFishCueSteps;
    }
    fishCuePull = pull;
  }
  SetActive(fishCueReference, fishCueSteps > 0);
  if (fishCueSteps > 0) --fishCueSteps;
}

void PlayerController::FishingMiniGameLogic() {
  LiveFish* fish = FishOf(FishOnHook);
  if (!fish) return;
  // 1. The player's pull: the rod up pulls hardest.
  if (pressingDown) {
    if (rodState == rodStates::Down)
      tension += 1;
    else if (rodState == rodStates::Up)
      tension += 2;
    else if (rodState == rodStates::Level)
      tension += 1.5f;
  }
  // 2. The fish tires near the middle and recovers at the ends.
  fishFatigue += FatigueChange(tension);
  // 3. What the player hears of the line.
  if (tension < 35) PlaySFXAtPlayer("Random Burst Of Drag");
  if (tension > 65) PlaySFXAtPlayer("Line Tension High");
  if (tension > 35 && pressingDown)
    PlaySFXAtPlayer("Reelingin");
  else if (AudioScript* a = audio())
    a->StopReelingInSFX();
  // A warning the first step the tension enters a danger band: the gauge flashes (frame
  // step) and a phone buzzes.
  const bool danger = InDanger(tension);
  if (danger && !tensionInDanger && isMobile && !vibrationMuted) engine().platform().Vibrate();
  tensionInDanger = danger;
  // 4. Netting.
  if (fishFatigue <= 0) fishFatigue = 0;
  if (fishFatigue >= fish->maxFatigue) {
    CaughtFish();
    return;  // the fish is in the net: nothing is left to lose
  }
  // 5. The ends of the gauge.
  if (tutorialState > 0) {
    if (tension <= 2) tension = 2;
    if (tension >= 98) tension = 98;
  } else if (tension > 100) {
    LostFishOnHook(10);
    return;
  } else if (tension < 0) {
    LostFishOnHook(11);
    return;
  }
  // 6. The readouts, and the fly drawn in as the fish tires.
  const float ratio = fish->maxFatigue > 0 ? fishFatigue / fish->maxFatigue : 0;
  SetText(referenceToTestingText,
          "Fish Fatigue -> " + std::to_string(static_cast<int>(ratio * 100)));
  // The bar is the fish's strength: full when it takes the fly, empty when it is spent.
  if (qe::GameObject* bar = fishFatigueBarReference.get())
    if (qe::GameObject* fill = FindBelow(*bar, "Fish Fatigue Fill"))
      if (auto* rt = fill->GetComponent<qe::RectTransform>())
        rt->anchorMax.x = 1 - std::clamp(ratio, 0.0f, 1.0f);
  const qe::Vec2 a = transform().position().xy();
  const qe::Vec2 target = a + (starting_BaitInWaterPosition - a) * (1 - ratio);
  if (qe::GameObject* fly = BaitInWaterReference.get()) {
    const qe::Vec2 at = fly->transform().position().xy();
    const qe::Vec2 next = at + (target - at) * engine().time().fixedDeltaTime();
    if (auto* body = fly->GetComponent<qe::Rigidbody2D>())
      body->SetPosition(next);
    else
      fly->transform().setPosition(qe::Vec3{next, 0});
  }
}

void PlayerController::LostFishOnHook(int lostFishType) {
  ChangeFishingState(fishingStates::WaitingToCast1);
  if (LiveFish* fish = FishOf(FishOnHook)) fish->ChangeAIState(aiStates::Spooked);
  FishOnHook = {};
  tensionInDanger = false;
  SetActive(fishFatigueBarReference, false);
  ChangeGUIState(guiStates::Fishing);
  if (lostFishType == 11)
    SetTextPhrasesState(11);
  else if (lostFishType == 10)
    SetTextPhrasesState(10);
  // Each loss sounds like itself: the line breaking, or the fish shaking the hook free.
  PlaySFXAtPlayer(lostFishType == 11 ? "Hook Thrown" : "Linesnap");
}

void PlayerController::PutTheRodAway() {
  if (fishingState == fishingStates::Nothing) return;
  if (LiveFish* fish = FishOf(FishOnHook)) fish->ChangeAIState(aiStates::Spooked);
  tensionInDanger = false;
  CloseTensionBar();  // and the fatigue bar with it
  ChangeFishingState(fishingStates::Nothing);
}

void PlayerController::TensionGaugeStep() {
  qe::GameObject* fly = BaitInWaterReference.get();
  if (!fly || !fly->activeInHierarchy() || !FishOnHook) return;
  qe::GameObject* bar = tensionBarReference.get();
  qe::GameObject* slider = tensionSliderReference.get();
  if (!bar || !slider) return;
  auto* barRect = bar->GetComponent<qe::RectTransform>();
  const float g = barRect ? std::floor(barRect->CanvasRect().h / 128.0f) : 1;
  const qe::Vec3 goal{0, tension * 1.28f * g - 64 * g, 0};
  const float k = std::min(1.0f, engine().time().fixedDeltaTime() * 100);
  const qe::Vec3 now = slider->transform().localPosition();
  slider->transform().setLocalPosition(now + (goal - now) * k);
  // In a danger band the gauge flashes red, four times a second.
  if (auto* img = bar->GetComponent<qe::UIImage>()) {
    const bool flash = tensionInDanger && std::fmod(engine().time().time(), 0.25) < 0.125;
    img->color = flash ? qe::Color{1, 0.45f, 0.4f, 1} : qe::Color::White();
  }
  // The prompt pulses, so it is seen out of the corner of the eye.
  const float pulse =
      0.5f + 0.5f * static_cast<float>(std::cos(engine().time().time() * 5 * qe::kPi));
  SetCueAlpha(tensionPromptReference, "Tension Prompt Text", 0.55f + 0.45f * pulse);
}

qe::Color PlayerController::LineColourAt(float t) {
  constexpr qe::Color slack = qe::Color::From8(176, 196, 222);
  constexpr qe::Color yellow = qe::Color::From8(255, 235, 4);
  constexpr qe::Color taut = qe::Color::From8(240, 72, 48);
  auto mix = [](qe::Color a, qe::Color b, float k) {
    return qe::Color{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1};
  };
  // The same zones as the gauge: the danger ends in their own colour, the warning bands
  // shading into them, the middle yellow.
  if (t <= 15) return slack;
  if (t < 40) return mix(slack, yellow, (t - 15) / 25);
  if (t <= 60) return yellow;
  if (t < 85) return mix(yellow, taut, (t - 60) / 25);
  return taut;
}

qe::Vec2 PlayerController::LineFarEnd() {
  qe::GameObject* fly = BaitInWaterReference.get();
  const qe::Vec2 flyAt = fly ? fly->transform().position().xy() : qe::Vec2{};
  const LiveFish* fish = FishOf(FishOnHook);
  if (!fish) return flyAt;
  // The drawn fish, which glides after the body's darts, so the line stays on its mouth.
  const qe::Transform* t = &fish->transform();
  if (auto* sr = fish->gameObject().GetComponentInChildren<qe::SpriteRenderer>())
    t = &sr->transform();
  const qe::Vec2 h = DegreesToV2(t->rotation() + 90);
  return t->position().xy() + h * MouthOffset(*fish);
}

}  // namespace game
