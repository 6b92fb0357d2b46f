/*
 * Makes the presentation components known in two separate passes. The first gives the scene loader
 * a field table for each type, so it has to run before the scene files that use them are read. The
 * second walks the objects already in the scene and enters their components in the engine's
 * registry. Both passes list the same types, so a new component belongs in both.
 */
#include "game/presentation/PresentationComponents.h"

#include <mutex>

#include "engine/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "game/presentation/FPSScript.h"
#include "game/presentation/GoldReadout.h"
#include "game/presentation/HudGivesWay.h"
#include "game/presentation/MouseInputUIBlocker.h"
#include "game/presentation/ParticleClass.h"
#include "game/presentation/PositionRendererSorter.h"
#include "game/presentation/RewardFloat.h"
#include "game/presentation/RotateObject.h"
#include "game/presentation/SplashAtBottomWaterfall.h"
#include "game/presentation/SteamScript.h"

namespace game {

namespace {

// Objects without a T are passed over. The address of T::Type() stays good because the table is a
// function-local static.
template <class T>
void RegisterIf(qe::Engine& engine, qe::GameObject& g) {
  if (auto* c = g.GetComponent<T>()) engine.registry().Register(c->baseRef(), &T::Type());
}

}  // namespace

void RegisterPresentationComponents() {
  static std::once_flag once;
  // Repeated calls, even from several threads, register the loaders a single time.
  std::call_once(once, [] {
    qe::SceneLoader::RegisterFieldLoader<PositionRendererSorter>(&PositionRendererSorter::Type());
    qe::SceneLoader::RegisterFieldLoader<ParticleClass>(&ParticleClass::Type());
    qe::SceneLoader::RegisterFieldLoader<RotateObject>(&RotateObject::Type());
    qe::SceneLoader::RegisterFieldLoader<SplashAtBottomWaterfall>(&SplashAtBottomWaterfall::Type());
    qe::SceneLoader::RegisterFieldLoader<FPSScript>(&FPSScript::Type());
    qe::SceneLoader::RegisterFieldLoader<MouseInputUIBlocker>(&MouseInputUIBlocker::Type());
    qe::SceneLoader::RegisterFieldLoader<SteamScript>(&SteamScript::Type());
    qe::SceneLoader::RegisterFieldLoader<HudGivesWay>(&HudGivesWay::Type());
    qe::SceneLoader::RegisterFieldLoader<GoldReadout>(&GoldReadout::Type());
    qe::SceneLoader::RegisterFieldLoader<RewardFloat>(&RewardFloat::Type());
  });
}

void RegisterPresentationInstances(qe::Engine& engine) {
  // One walk tries every type on each object; objects created afterwards are not covered by it.
  engine.scene().ForEachObject([&](qe::GameObject& g) {
    RegisterIf<PositionRendererSorter>(engine, g);
    RegisterIf<ParticleClass>(engine, g);
    RegisterIf<RotateObject>(engine, g);
    RegisterIf<SplashAtBottomWaterfall>(engine, g);
    RegisterIf<FPSScript>(engine, g);
    RegisterIf<MouseInputUIBlocker>(engine, g);
    RegisterIf<SteamScript>(engine, g);
    RegisterIf<HudGivesWay>(engine, g);
    RegisterIf<GoldReadout>(engine, g);
    RegisterIf<RewardFloat>(engine, g);
  });
}

}  // namespace game
