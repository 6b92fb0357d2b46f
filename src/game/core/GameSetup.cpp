#include "game/core/GameSetup.h"
#include "game/presentation/PresentationComponents.h"

#include <filesystem>

#include "engine/ComponentLoaders.h"
#include "engine/Engine.h"
#include "engine/core/SceneLoader.h"
#include "game/audio/AudioSetup.h"
#include "game/core/CoreComponents.h"
#include "game/core/Layers.h"
#include "game/core/PlayerController.h"
#include "game/fish/FishComponents.h"
#include "game/fish/FishSetup.h"
#include "game/fishing/FishingComponents.h"
#include "game/screens/ScreensSetup.h"
#include "game/tutorial/TutorialSetup.h"
#include "game/wildlife/WildlifeComponents.h"
#include "game/world/MapFiles.h"
#include "game/world/WorldComponents.h"
#include "game/world/WorldSetup.h"

namespace game {

namespace {

// Loads every map file the game names; false with the file's name when one is missing or does
// not hold what the hub binds to.
bool LoadMaps(qe::Engine& engine, std::string* error) {
  for (const MapFile& m : kMapFiles) {
    const std::string path = engine.AssetPath(m.file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      if (error) *error = path + ": map file missing (the game's files are incomplete)";
      return false;
    }
    qe::SceneLoader::LoadFile(engine, path);
    for (const char* name : {m.levelObject, m.waterObject})
      if (name && !engine.scene().Find(name)) {
        if (error) *error = path + ": no object named \"" + name + "\"";
        return false;
      }
  }
  return true;
}

}  // namespace

PlayerController* FindHubComponent(qe::Engine& engine) {
  qe::GameObject* player = engine.scene().Find(sceneNames::Player).get();
  return player ? player->GetComponent<PlayerController>() : nullptr;
}

void RegisterGameComponents() {
  qe::RegisterEngineComponentLoaders();
  RegisterCoreComponents();
  RegisterWorldComponents();
  RegisterFishComponents();
  RegisterPresentationComponents();
  RegisterAudioComponents();
  RegisterFishingComponents();
  RegisterTutorialComponents();
  RegisterWildlifeComponents();
}

bool BuildGame(qe::Engine& engine, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  RegisterGameComponents();
  layers::ApplyCollisionMatrix(engine.physics());

  try {
    // The angler first, so every later object finds "Player" when it wakes.
    qe::SceneLoader::LoadFile(engine, engine.AssetPath("scenes/game.json"));
    PlayerController* hub = FindHubComponent(engine);
    if (!hub)
      return fail(engine.AssetPath("scenes/game.json") + ": no \"Player\" with a PlayerController");

    // The sound player next, so every map and panel can ask for sounds as it wakes.
    std::string message;
    if (!LoadAudio(engine, *hub, &message)) return fail(message);

    if (!LoadMaps(engine, &message)) return fail(message);

    // The world overlays and the interface bind their own hub references.
    if (!LoadWorld(engine, *hub, &message)) return fail(message);
    if (!LoadFish(engine, *hub, &message)) return fail(message);
    if (!LoadScreens(engine, hub, &message)) return fail(message);
    if (!LoadTutorial(engine, *hub, &message)) return fail(message);

    if (!hub->ResolvePendingReferences(error)) return false;
    engine.registry().Register(hub->baseRef(), &PlayerControllerType());
    RegisterTutorialDuck(engine);
    RegisterWildlife(engine);
    RegisterPresentationInstances(engine);
  } catch (const qe::AssetError& e) {
    return fail(e.what());
  }
  // Start-up runs now, so the game stands on the title screen before the first step.
  engine.scene().RunPendingStarts();
  return true;
}

}  // namespace game
