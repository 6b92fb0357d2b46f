// The hub's weather and mayfly hatch: the two clocks that change them, the cold clock of the
// alpine maps, the overlays, icons and label that show them, and the icon remarks.
#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"
#include "game/save/SaveFile.h"
#include "game/world/SunnyEffect.h"

namespace game {

namespace {

// A picture from a list of the scene, or none when the list is too short.
qe::SpritePtr Pick(const std::vector<qe::SpritePtr>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}

void SetLabel(const qe::ObjectRef& r, const char* text) {
  if (qe::GameObject* g = r.get())
    if (auto* t = g->GetComponent<qe::UIText>()) t->text = text;
}

constexpr int kStepsPerMinute = 3600;

}  // namespace

void PlayerController::HideAllWeatherOverlays() {
  for (qe::ObjectRef* r :
       {&sunnyEffectReference, &cloudEffectReference, &rainEffectReference, &snowEffectReference,
        &downpourEffectReference, &blizzardEffectReference})
    SetActive(*r, false);
}

void PlayerController::RandomlyChangeWeatherState() {
  // Drawn and unused: the period stays fixed at lengthOfWeatherChangeInMinutes.
  engine().random().Range(15, 25);
  isDownPour = false;
  if (weatherState < 0 || weatherState > 2) return;
  int r = engine().random().Range(0, 1);
  static constexpr int kNext[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  weatherState = kNext[weatherState][r];
  if (weatherState == 2 && engine().random().Range(0, 5) == 0) isDownPour = true;
  oddsOfFishSurfacing = weatherState == 0 ? 50 : weatherState == 1 ? 40 : isDownPour ? 20 : 60;
}

void PlayerController::SetWeather() {
  HideAllWeatherOverlays();
  bool alpine = currentLevelNumber == 1;
  switch (weatherState) {
    case 2:
      SetImage(WeatherIconReference, Pick(weatherSpriteIcons, 2));
      if (isDownPour) {
        SetActive(alpine ? blizzardEffectReference : downpourEffectReference, true);
        SetLabel(WeatherTextReference, alpine ? "暴风雪天气" : "暴雨天气");
      } else {
        SetActive(alpine ? snowEffectReference : rainEffectReference, true);
        SetLabel(WeatherTextReference, alpine ? "下雪天气" : "雨天");
      }
      break;
    case 1:
      SetLabel(WeatherTextReference, "多云天气");
      SetImage(WeatherIconReference, Pick(weatherSpriteIcons, 1));
      SetActive(cloudEffectReference, true);
      break;
    case 0: {
      SetLabel(WeatherTextReference, "天气晴朗");
      SetImage(WeatherIconReference, Pick(weatherSpriteIcons, 0));
      SetActive(sunnyEffectReference, true);
      // Without a picture for this map number (100 before the first map) it keeps its own.
      if (qe::SpritePtr pic = Pick(sunnyEffectSprites, currentLevelNumber))
        if (qe::GameObject* g = sunnyEffectReference.get()) {
          if (auto* sun = g->GetComponent<SunnyEffect>()) sun->picture = pic;
          if (auto* sr = g->GetComponent<qe::SpriteRenderer>()) sr->sprite = pic;
        }
      break;
    }
    default:
      break;
  }
}

void PlayerController::SetMayflyState(bool setStateTo, bool loading) {
  mayflyIsActive = setStateTo;
  SetImage(mayFlyIconReference, Pick(mayflySpriteIcons, mayflyIsActive ? 1 : 0));
  lengthOfMayFlyInMinutes =
      mayflyIsActive ? engine().random().Range(4, 5) : engine().random().Range(15, 20);
  if (!loading) clockCounterSinceMayflyActivated = 0;
}

void PlayerController::WeatherClockStep() {
  clockCounterSinceWeatherChange = SaturatingAdd(clockCounterSinceWeatherChange, 1);
  if (clockCounterSinceWeatherChange >= lengthOfWeatherChangeInMinutes * kStepsPerMinute) {
    RandomlyChangeWeatherState();
    SetWeather();
    bigFootCanSpawn = true;
    clockCounterSinceWeatherChange = 0;
  }
}

void PlayerController::MayflyClockStep() {
  // A clock set far ahead (a loaded or typed value) stops at the limit instead of wrapping.
  clockCounterSinceMayflyActivated = SaturatingAdd(clockCounterSinceMayflyActivated, 1);
  // A length redrawn shorter at load can leave the clock past it: the switch comes at once.
  if (clockCounterSinceMayflyActivated >= lengthOfMayFlyInMinutes * kStepsPerMinute)
    SetMayflyState(!mayflyIsActive, false);
}

void PlayerController::ColdClockStep() {
  if (owned_WinterCoat || (currentLevelNumber != 1 && currentLevelNumber != 11)) return;
  timeInAlpineWithoutACoatCounter += isDownPour ? 3 : 1;
  int c = timeInAlpineWithoutACoatCounter;
  auto in = [c](int from) { return c >= from && c <= from + 9; };
  if (in(10800)) SetTextPhrasesState(1803);
  if (in(16200)) SetTextPhrasesState(1802);
  if (in(17460)) SetTextPhrasesState(1801);
  if ((fishingState == fishingStates::Nothing || fishingState == fishingStates::WaitingToCast1) &&
      in(18000) && AcceptsGUIState(guiStates::SelectMapScreen)) {
    // Only when the map screen will open, so the rod is never put away on a screen that stays.
    ChangeFishingState(fishingStates::Nothing);
    ChangeGUIState(guiStates::SelectMapScreen);
  }
}

void PlayerController::ClickedOnWeatherIcon() {
  if (fishingState != fishingStates::Nothing) return;
  if (weatherState == 0)
    SetTextPhrasesState(230);
  else if (weatherState == 1)
    SetTextPhrasesState(231);
  else if (weatherState == 2)
    SetTextPhrasesState(232);
}

void PlayerController::ClickedOnMayFlyIcon() {
  if (fishingState != fishingStates::Nothing) return;
  SetTextPhrasesState(mayflyIsActive ? 220 : 221);
}

}  // namespace game
