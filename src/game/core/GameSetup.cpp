#include "game/core/GameSetup.h"
#include "game/presentation/PresentationComponents.h"

#include <algorithm>
#include <filesystem>
#include <vector>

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
#include "game/world/WorldComponents.h"
#include "game/world/WorldSetup.h"

namespace game {

namespace {

// The map files in name order, so the levels always load the same way.
std::vector<std::string> MapFiles(const qe::Engine& engine) {
  std::vector<std::string> files;
  std::error_code ec;
  const std::filesystem::path dir = engine.AssetPath("maps");
  if (!std::filesystem::is_directory(dir, ec)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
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

    for (const std::string& map : MapFiles(engine)) qe::SceneLoader::LoadFile(engine, map);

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
