// The hub's maps and travel: the switch between the ten maps, their unlock thresholds, the
// shallow-water barriers that wading boots remove and the rare bigfoot.
#include <array>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioScript.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"

namespace game {

namespace {

using P = PlayerController;

// The seven outdoor maps, in the order their names are compared.
struct OutdoorMap {
  // Matched whole against the name given to EnterLevel; a differing spelling falls through to the
  // cave and tutorial names.
  const char* name;
  // Becomes currentLevelNumber and, for these seven maps, also serves as the ambience number.
  int number;
  qe::ObjectRef P::*level;
  qe::ObjectRef P::*water;
  bool P::*unlocked;
  // Used only when the map is entered by its own name; the cave exits and the tutorial pass their
  // own positions.
  qe::Vec2 entry;
};

const std::array<OutdoorMap, 7>& OutdoorMaps() {
  // Pointers to members keep hub state out of this shared table: each reference and unlock flag is
  // read through `this` at the moment of the switch.
  static const std::array<OutdoorMap, 7> maps = {{
      {"Beaver Pond",
       0,
       &P::BeaverPondLevel,
       &P::BeaverPondWaterCollidersReference,
       &P::BeaverPondLevelUnlocked,
       {2.7f, 0.074f}},
      {"Alpine Lake",
       1,
       &P::AlpineLakeLevel,
       &P::AlpineLakeWaterCollidersReference,
       &P::AlpineLakeLevelUnlocked,
       {6.237f, 0.15f}},
      {"Redrock Canyon",
       2,
       &P::RedrockCanyonLevel,
       &P::RedrockCanyonWaterCollidersReference,
       &P::RedrockCanyonLevelUnlocked,
       {5.937f, 0.33f}},
      {"Falls Creek",
       3,
       &P::FallsCreekLevel,
       &P::FallsCreekWaterCollidersReference,
       &P::FallsCreekLevelUnlocked,
       {4.39f, 0.516f}},
      {"Pine Creek",
       4,
       &P::PineCreekLevel,
       &P::PineCreekWaterCollidersReference,
       &P::PineCreekLevelUnlocked,
       {2.8f, 0.25f}},
      {"Forest Pond",
       5,
       &P::ForestPondLevel,
       &P::ForestPondWaterCollidersReference,
       &P::ForestPondLevelUnlocked,
       {6.13f, 0.25f}},
      {"Rocky Canyon",
       6,
       &P::RockyCanyonLevel,
       &P::RockyCanyonWaterCollidersReference,
       &P::RockyCanyonLevelUnlocked,
       {3.2f, 0.2f}},
  }};
  return maps;
}

}  // namespace

// Turns off the three caves and the flashlight darkness as well, so a switch to an outdoor map
// needs no cave clean-up of its own. Weather overlays are left alone.
void PlayerController::DeactivateAllLevels() {
  for (qe::ObjectRef* r :
       {&BeaverPondLevel, &AlpineLakeLevel, &RedrockCanyonLevel, &FallsCreekLevel, &PineCreekLevel,
        &ForestPondLevel, &RockyCanyonLevel, &CaveRockyCanyonLevel, &CaveRedrockCanyonLevel,
        &CaveAlpineLakeLevel, &ReferenceToFlashLightOverlay})
    SetActive(*r, false);
}

// Recomputes each flag from exp, overwriting what it held. With exp 12, Forest Pond, Pine Creek,
// Beaver Pond and Falls Creek are open, while Rocky Canyon waits for 15.
void PlayerController::SetIfLevelsUnlocked() {
  ForestPondLevelUnlocked = true;
  PineCreekLevelUnlocked = exp >= 3;
  BeaverPondLevelUnlocked = exp >= 6;
  FallsCreekLevelUnlocked = exp >= 10;
  RockyCanyonLevelUnlocked = exp >= 15;
  RedrockCanyonLevelUnlocked = exp >= 20;
  AlpineLakeLevelUnlocked = exp >= 30;
}

// The tag search finds active objects only, so this has to run after the new map has been switched
// on. The list is replaced on each call made with the boots owned.
void PlayerController::IfOwnBootsDisableTagShallowWater() {
  if (!owned_WadingBoots) return;
  allWalkableWaterGameObjects = scene().FindActiveWithTag(sceneNames::ShallowWaterTag);
  for (const qe::ObjectRef& r : allWalkableWaterGameObjects) SetActive(r, false);
}

// Level 1 looks at Alpine Lake and any other number at Pine Creek; if that map is not active,
// nothing happens and no random number is drawn.
void PlayerController::BigFootChance(int oneIn, const std::vector<qe::Vec2>& places) {
  qe::ObjectRef level = currentLevelNumber == 1 ? AlpineLakeLevel : PineCreekLevel;
  qe::GameObject* lv = level.get();
  if (!lv || !lv->activeInHierarchy() || !bigFootCanSpawn || places.empty()) return;
  qe::Random& rnd = engine().random();
  // Range includes both ends: oneIn 30 draws 0 to 29, and only 0 goes on, a chance of 1 in 30.
  if (rnd.Range(0, oneIn - 1) != 0) return;
  qe::Vec2 at =
      places.size() == 1
          ? places[0]
          : places[static_cast<size_t>(rnd.Range(0, static_cast<int>(places.size()) - 1))];
  if (!bigFootPrefab) return;
  // Wildlife lives under the map's "NPCs In Scene" container, or under the angler without one.
  qe::ObjectRef parent = gameObject().ref();
  for (const qe::ObjectRef& c : lv->children())
    if (c && c->name().find(sceneNames::NPCsInScene) != std::string::npos) {
      parent = c;
      break;
    }
  qe::ObjectRef copy = scene().Instantiate(bigFootPrefab, qe::Vec3{at, 0}, parent);
  // The sorting order falls as the feet stand higher: y 2.64 gives -264, y 1.11 gives -111.
  if (qe::GameObject* g = copy.get()) {
    g->SetName("Bigfoot");
    g->transform().setRotation(0);
    // Sorted among the props by the height of its feet, like everything on the prop layer.
    if (auto* sr = g->GetComponent<qe::SpriteRenderer>())
      sr->sortingOrder = -static_cast<int>(std::lround(at.y * 100));
    g->SetActive(true);
  }
  // Holds back further spawns until WeatherClockStep sets the flag again at its next weather
  // change.
  bigFootCanSpawn = false;
  referenceToBigFootInScene = copy;
}

// Requests are ignored while clickDelay is below 10; calling EnterLevel directly skips that wait.
void PlayerController::SwitchToLevel(std::string switchToLevelName) {
  if (clickDelay < 10) return;
  EnterLevel(std::move(switchToLevelName));
}

void PlayerController::EnterLevel(std::string switchToLevelName) {
  // Tested before `enter` sets the state to Playing, so the page sound belongs to the map screen
  // and walking through a cave door does not play it.
  if (guiState == guiStates::SelectMapScreen) {
    PlaySFXAtPlayer("Turn Page", 0.2f);
  }
  if (referenceToBigFootInScene) scene().Destroy(referenceToBigFootInScene);
  referenceToBigFootInScene = {};
  // The tackle box leads to the map with the fly still out: left out, it would stay on the old
  // map's water, stretch the line across the new one and hold the angler in its fishing state.
  PutTheRodAway();
  currentLevelNumber = 0;
  SetActive(referenceToDuckTutorialGameObject, false);
  // While tutorialState is 1 or more, SetTextPhrasesState turns every code into 0, which would
  // swallow the cold remark made further down.
  tutorialState = tutorialStates::Nothing;
  // Leaving a tutorial this way must not leave its hint over normal play.
  HideTutorialOverlays();
  SetActive(referenceQuitTutorialButton, false);
  SetActive(referenceToSkipTutorialPanel, false);
  DeactivateAllLevels();
  // Has to come before the name search, which reads the unlock flags.
  SetIfLevelsUnlocked();

  const std::string& name = switchToLevelName;
  // The common steps of every match, with the map's ambience number.
  auto enter = [&](int number, const qe::ObjectRef& level, const qe::ObjectRef& water,
                   qe::Vec2 entry, int ambience) {
    // Set first because SetWeather and BigFootChance, called after `enter`, choose by this number.
    currentLevelNumber = number;
    SetActive(level, true);
    if (rb)
      rb->SetPosition(entry);
    else
      transform().setPosition(qe::Vec3{entry, 0});
    // Caves pass an empty reference, so the previous map's water does not stay active for them.
    ActiveWaterCollidersReference = water;
    ChangeGUIState(guiStates::Playing);
    if (AudioScript* a = audio()) {
      a->StopAmbient();
      a->PlayAmbient(ambience);
    }
  };
  auto showPickup = [](const qe::ObjectRef& r, bool taken) { SetActive(r, !taken); };
  auto enterCave = [&]() { SetActive(ReferenceToFlashLightOverlay, true); };

  bool matched = false;
  for (const OutdoorMap& m : OutdoorMaps()) {
    if (name != m.name) continue;
    // Set even for a locked map, so its name is not tried against the cave names. The lock then
    // skips `enter`.
    matched = true;
    if (!(this->*m.unlocked)) {
      PlaySFXAtPlayer("Errored", 0.7f);
      break;
    }
    enter(m.number, this->*m.level, this->*m.water, m.entry, m.number);
    if (m.number == 1) {
      if (!owned_WinterCoat) {
        SetTextPhrasesState(1800);
        // ColdClockStep counts its warnings from here. Leaving the alpine cave does not reset the
        // counter, so time spent inside still adds up.
        timeInAlpineWithoutACoatCounter = 0;
      }
      BigFootChance(30, {{0.865f, 0.181f}});
    } else if (m.number == 3) {
      SetActive(referenceToTutorialCurrents, true);
    } else if (m.number == 4) {
      // One chance in 10, then one of six places drawn evenly: 1 in 60 for each spot.
      BigFootChance(10, {{5.27f, 2.64f},
                         {5.49f, 1.11f},
                         {5.0f, 3.17f},
                         {3.42f, 3.3f},
                         {1.95f, 4.22f},
                         {0.2f, 4.145f}});
    }
    break;
  }
  if (!matched) {
    if (name == "Cave Rocky Canyon") {
      enter(16, CaveRockyCanyonLevel, {}, {1.35f, 0.495f}, 16);
      PlaySFXAtPlayer("Rocky Cave", 0.9f);
      enterCave();
      showPickup(referenceTo5GoldInRockyCanyonCave, pickedUp5GoldInRockyCanyonCave);
      // Only the overlays go; weatherState is kept, so the exit's SetWeather can bring them back.
      HideAllWeatherOverlays();
    } else if (name == "Rocky Canyon Cave Exit") {
      enter(6, RockyCanyonLevel, RockyCanyonWaterCollidersReference, {2.18f, 3.173f}, 6);
      SetWeather();
    } else if (name == "Enter Redrock Cave") {
      enter(12, CaveRedrockCanyonLevel, {}, {0.589f, 3.746f}, 12);
      PlaySFXAtPlayer("Redrock Cave", 0.55f);
      enterCave();
      showPickup(referenceTo3GoldInRedrockCanyonCave, pickedUp3GoldInRedrockCanyonCave);
      HideAllWeatherOverlays();
    } else if (name == "Exit Redrock Cave") {
      // A sprite's half width in from the map's west edge, so all of him is on the screen.
      enter(2, RedrockCanyonLevel, RedrockCanyonWaterCollidersReference, {0.1f, 3.957f}, 2);
      SetWeather();
    } else if (name == "Enter Alpine Cave") {
      // ChooseText stays silent once this is set, so clearing it lets the stalagmite remarks come
      // again on each visit.
      stalagmitePhraseSpoken = false;
      enter(11, CaveAlpineLakeLevel, {}, {2.9f, 0.123f}, 11);
      PlaySFXAtPlayer("Alpine Cave", 0.5f);
      enterCave();
      showPickup(referenceTo2GoldInAlpineLakeCave, pickedUp2GoldInAlpineLakeCave);
      showPickup(referenceTo2GoldInAlpineLakeCave2, pickedUp2GoldInAlpineLakeCave2);
      showPickup(referenceTo2GoldInAlpineLakeCave3, pickedUp2GoldInAlpineLakeCave3);
      showPickup(referenceTo2GoldInAlpineLakeCave4, pickedUp2GoldInAlpineLakeCave4);
      showPickup(referenceTo2GoldInAlpineLakeCave5, pickedUp2GoldInAlpineLakeCave5);
      HideAllWeatherOverlays();
    } else if (name == "Exit Alpine Cave") {
      enter(1, AlpineLakeLevel, AlpineLakeWaterCollidersReference, {4.735f, 3.392f}, 1);
      // Follows `enter`, since level 1 is what selects snow instead of rain.
      SetWeather();
    } else if (name == "Tutorial") {
      enter(3, FallsCreekLevel, FallsCreekWaterCollidersReference, {4.562f, 3.877f}, 3);
      SetActive(referenceToDuckTutorialGameObject, true);
      ChangeTutorialState(tutorialStates::StartTutorial);
      // The tutorial shares the Falls Creek map but hides the currents that normal entry shows.
      SetActive(referenceToTutorialCurrents, false);
    }
  }

  // Cave entrances and exits all contain "Cave" and keep the present weather. Other names redraw
  // it, and the new state always differs: sunny (0) becomes 1 or 2.
  if (name.find("Cave") == std::string::npos) {
    RandomlyChangeWeatherState();
    SetWeather();
  }
  IfOwnBootsDisableTagShallowWater();
}

}  // namespace game
