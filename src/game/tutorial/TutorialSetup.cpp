/*
 * Brings the guide duck into the game in three stages: a loader is registered for its component,
 * the tutorial scene is loaded under the map level and bound to the hub, and the finished duck is
 * entered in the engine's registry. The loader has to be registered before the scene is loaded,
 * and the duck can be entered only once it exists in the scene.
 */
#include "game/tutorial/TutorialSetup.h"

#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "game/core/HubReferences.h"
#include "game/core/PlayerController.h"
#include "game/tutorial/TutorialDuckAI.h"

namespace game {

namespace {

// The duck's fields as any registered type's, and its picture lists by sprite name.
void LoadDuck(qe::GameObject& g, const qe::Json& def, qe::LoadContext& ctx) {
  auto& duck = g.AddComponent<TutorialDuckAI>();
  // The three arrays run in parallel: a further list needs a higher kLists and an entry at the
  // same index in names and targets.
  constexpr int kLists = 4;
  const qe::Json* lists[kLists] = {};
  const char* names[kLists] = {"swipingAnimationSprites", "pcSwipingAnimationSprites",
                               "duckIconSprites", "swipingTrackSprites"};
  std::vector<qe::SpritePtr>* targets[kLists] = {&duck.swipingAnimationSprites,
                                                 &duck.pcSwipingAnimationSprites,
                                                 &duck.duckIconSprites, &duck.swipingTrackSprites};
  for (int i = 0; i < kLists; ++i)
    if (auto it = def.find(names[i]); it != def.end()) lists[i] = &*it;
  qe::SceneLoader::ApplyFields(duck, TutorialDuckAI::Type(), def, ctx,
                               {names[0], names[1], names[2], names[3]});
  qe::SpriteLibrary& sprites = ctx.engine().renderer().sprites();
  for (int i = 0; i < kLists; ++i) {
    // A key absent from the scene leaves its list as it was; for pcSwipingAnimationSprites, Start
    // then stays with the touch pictures.
    if (!lists[i]) continue;
    if (!lists[i]->is_array())
      ctx.Fail(*lists[i], std::string("\"") + names[i] + "\" is a list of sprite names");
    for (const qe::Json& s : *lists[i]) {
      if (!s.is_string()) ctx.Fail(s, "a sprite is named \"file#frame\"");
      try {
        targets[i]->push_back(sprites.Get(s.get<std::string>()));
      } catch (const qe::AssetError& err) {
        // The library's error does not know the scene file, so it is reported again against the
        // JSON value that named the sprite.
        ctx.Fail(s, err.what());
      }
    }
  }
}

}  // namespace

void RegisterTutorialComponents() {
  // Repeated calls, even from several threads, register the loader once.
  static std::once_flag once;
  std::call_once(once, [] { qe::SceneLoader::RegisterLoader("TutorialDuckAI", LoadDuck); });
}

bool LoadTutorial(qe::Engine& engine, PlayerController& hub, std::string* error) {
  try {
    const std::string path = engine.AssetPath("scenes/tutorial.json");
    qe::ObjectRef level = hub.FallsCreekLevel;
    // Thrown inside the try so that a missing level takes the same way out as a bad file: message
    // in error, if given, and false. Exceptions other than AssetError pass through to the caller.
    if (!level) throw qe::AssetError(path + ": the tutorial needs the \"Falls Creek Level\" map");
    std::vector<qe::ObjectRef> roots = qe::SceneLoader::LoadFile(engine, path, level);
    roots.push_back(level);  // the tutorial's fish zone is the map's own
    BindHubReferences(engine, hub, "tutorial/hub_references.json", roots);
  } catch (const qe::AssetError& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}

void RegisterTutorialDuck(qe::Engine& engine) {
  engine.scene().ForEachObject([&](qe::GameObject& g) {
    if (auto* d = g.GetComponent<TutorialDuckAI>())
      engine.registry().Register(d->baseRef(), &TutorialDuckAI::Type());
  });
}

}  // namespace game
