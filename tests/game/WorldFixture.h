/*
 * Building a World wires one hub to a scene that is ready for direct calls, with no window opened
 * and no frame run here. The constructor sets the hub fields first, then uses Make, Level and
 * Overlay to create objects and hand their refs to the hub. Make also records each object by name,
 * so a test can call the hub and then look up what changed. Levels and overlays start inactive, so
 * whatever shows later was switched on by the test or the hub.
 */
#pragma once
// A small world for the world tests: the hub on "Player", a handful of level objects with
// their water sets and "NPCs In Scene" containers, the six overlays, the cave darkness and
// the speech bubble with the real phrase table. Built in code, so no map file is needed.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/PlayerController.h"
#include "game/world/BlizzardEffect.h"
#include "game/world/CloudEffect.h"
#include "game/world/DownpourEffect.h"
#include "game/world/FlashlightOverlay.h"
#include "game/world/RainEffect.h"
#include "game/world/SnowEffect.h"
#include "game/world/SpeechBubble.h"
#include "game/world/SunnyEffect.h"

namespace worldtest {

using game::PlayerController;

// Not copyable, because it owns the engine, and not movable, because it declares a destructor;
// tests build it in place.
struct World {
  std::unique_ptr<qe::Engine> engine;
  PlayerController* hub = nullptr;
  // Keyed by object name. Making a second object with the same name replaces the entry but leaves
  // the first object in the scene.
  std::map<std::string, qe::ObjectRef> objects;

  explicit World(uint64_t seed = 5) {
    qe::EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = seed;
    engine = std::make_unique<qe::Engine>(cfg);
    qe::Scene& s = engine->scene();
    qe::ObjectRef player = s.CreateObject("Player");
    hub = &player->AddComponent<PlayerController>();
    hub->agreedToPrivacyPolicyAndTermsOfService = true;
    // SwitchToLevel refuses to run soon after a click (a delay of 9 is too short), so 100 lets
    // tests switch maps at once without running frames.
    hub->clickDelay = 100;
    // 100 is not a number the tests expect after a switch, so still reading 100 proves that no
    // switch took place.
    hub->currentLevelNumber = 100;

    using P = PlayerController;
    Level("Forest Pond", &P::ForestPondLevel, &P::ForestPondWaterCollidersReference);
    Level("Falls Creek", &P::FallsCreekLevel, &P::FallsCreekWaterCollidersReference);
    Level("Alpine Lake", &P::AlpineLakeLevel, &P::AlpineLakeWaterCollidersReference);
    Level("Pine Creek", &P::PineCreekLevel, &P::PineCreekWaterCollidersReference);
    Level("Rocky Canyon", &P::RockyCanyonLevel, &P::RockyCanyonWaterCollidersReference);
    // Caves pass no water field, so no water object is made for them.
    Level("Cave Alpine Lake", &P::CaveAlpineLakeLevel, nullptr);
    Level("Cave Rocky Canyon", &P::CaveRockyCanyonLevel, nullptr);
    // Must come after the Falls Creek level is made: the lookup by name would otherwise yield an
    // empty ref and the currents would have no parent.
    hub->referenceToTutorialCurrents = Make("Tutorial Currents", objects["Falls Creek Level"]);
    hub->referenceToDuckTutorialGameObject = Make("Tutorial Duck");

    hub->sunnyEffectReference = Overlay<game::SunnyEffect>("Sunny Effect");
    hub->cloudEffectReference = Overlay<game::CloudEffect>("Cloud Effect");
    hub->rainEffectReference = Overlay<game::RainEffect>("Rain Effect");
    hub->snowEffectReference = Overlay<game::SnowEffect>("Snow Effect");
    hub->downpourEffectReference = Overlay<game::DownpourEffect>("Downpour Effect");
    hub->blizzardEffectReference = Overlay<game::BlizzardEffect>("Blizzard Effect");
    hub->ReferenceToFlashLightOverlay = Overlay<game::FlashlightOverlay>("Flashlight Overlay");

    qe::ObjectRef icon = Make("Weather Icon");
    icon->AddComponent<qe::UIImage>();
    hub->WeatherIconReference = icon;
    qe::ObjectRef label = Make("Weather Text");
    label->AddComponent<qe::UIText>();
    hub->WeatherTextReference = label;
    qe::ObjectRef fly = Make("Mayfly Icon");
    fly->AddComponent<qe::UIImage>();
    hub->mayFlyIconReference = fly;
    auto& lib = engine->renderer().sprites();
    // Same order as the weatherState numbers: 0 sunny, 1 cloudy, 2 rain.
    hub->weatherSpriteIcons = {lib.Get("art/weather/icons.pxl#icon_sunny"),
                               lib.Get("art/weather/icons.pxl#icon_cloudy"),
                               lib.Get("art/weather/icons.pxl#icon_rain")};
    hub->mayflySpriteIcons = {lib.Get("art/weather/icons.pxl#mayfly_off"),
                              lib.Get("art/weather/icons.pxl#mayfly_on")};
    // Fills 17 slots, 0 to 16; slot 1 gets the pale shaft and the others the gold one.
    for (int i = 0; i <= 16; ++i)
      hub->sunnyEffectSprites.push_back(
          lib.Get(i == 1 ? "art/weather/sun.pxl#shaft_pale" : "art/weather/sun.pxl#shaft_gold"));

    qe::ObjectRef bubble = Make("Text Phrases");
    auto& b = bubble->AddComponent<game::SpeechBubble>();
    b.LoadDefaults(*engine);
    hub->TextPhrasesReference = bubble;

    qe::ObjectRef bigfoot = Make("Bigfoot Template");
    bigfoot->AddComponent<qe::SpriteRenderer>().sprite = lib.Get("world/bigfoot.pxl#stand");
    // The template itself stays hidden; the bigfoot the hub brings into a map is expected to be
    // active.
    bigfoot->SetActive(false);
    hub->bigFootPrefab = bigfoot;
  }
  // The hub belongs to the scene, so the pointer is cleared before the engine goes and is never
  // deleted here.
  ~World() {
    hub = nullptr;
    engine.reset();
  }

  qe::ObjectRef Make(const std::string& name, qe::ObjectRef parent = {}) {
    qe::ObjectRef r = engine->scene().CreateObject(name, parent);
    objects[name] = r;
    return r;
  }
  // The member pointers tell which hub fields to fill, so one helper serves each map. "Pine Creek"
  // yields "Pine Creek Level", "Pine Creek NPCs In Scene" and "Pine Creek Water"; tests look
  // objects up by these names.
  void Level(const std::string& map, qe::ObjectRef PlayerController::*level,
             qe::ObjectRef PlayerController::*water) {
    qe::ObjectRef lv = Make(map + " Level");
    Make(map + " NPCs In Scene", lv);
    hub->*level = lv;
    if (water) hub->*water = Make(map + " Water", lv);
    lv->SetActive(false);
  }
  template <class T>
  qe::ObjectRef Overlay(const std::string& name) {
    qe::ObjectRef r = Make(name);
    r->AddComponent<T>().LoadArt(*engine);
    r->SetActive(false);
    return r;
  }

  // Reads the object's own flag, not its parents', so a child of a switched-off level can still
  // count as active. An unknown name throws instead of adding an empty entry.
  bool Active(const std::string& name) { return objects.at(name)->activeSelf(); }
  game::SpeechBubble& Bubble() {
    return *hub->TextPhrasesReference->GetComponent<game::SpeechBubble>();
  }
  std::string Label() { return hub->WeatherTextReference->GetComponent<qe::UIText>()->text; }
  // The overlays that are showing, by name.
  std::vector<std::string> ShownOverlays() {
    // The fixed order lets two results be compared directly. The flashlight overlay is left out,
    // so a cave with its darkness on still gives an empty list.
    std::vector<std::string> out;
    for (const char* n : {"Sunny Effect", "Cloud Effect", "Rain Effect", "Snow Effect",
                          "Downpour Effect", "Blizzard Effect"})
      if (Active(n)) out.push_back(n);
    return out;
  }
};

}  // namespace worldtest
