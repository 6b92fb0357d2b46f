/*
 * Teaches the scene loader to build the fishing components: FishingAnimationHooks through a
 * hand-written loader that checks its list of hooks, DetectSnapLine through its field table.
 */
#include "game/fishing/FishingComponents.h"

#include <mutex>

#include "engine/core/SceneLoader.h"
#include "game/fishing/DetectSnapLine.h"
#include "game/fishing/FishingAnimationHooks.h"

namespace game {

namespace {

void LoadHooks(qe::GameObject& g, const qe::Json& def, qe::LoadContext& ctx) {
  const qe::JsonDocument& d = ctx.doc();
  d.CheckKeys(def, {"hooks"}, "FishingAnimationHooks");
  auto& c = g.AddComponent<FishingAnimationHooks>();
  const qe::Json& list = d.Require(def, "hooks");
  if (!list.is_array()) ctx.Fail(list, "\"hooks\" must be a list of {\"states\", \"ExitType\"}");
  for (const qe::Json& h : list) {
    if (!h.is_object()) ctx.Fail(h, "a hook must be {\"states\": PREFIX, \"ExitType\": N}");
    d.CheckKeys(h, {"states", "ExitType"}, "a fishing hook");
    FishingAnimationHooks::Hook hook{d.String(h, "states", ""), d.Int(h, "ExitType", 0)};
    // An empty prefix would match every state name in FishingAnimationHooks::Start, so it is
    // refused here; a missing "states" defaults to empty and lands here too.
    if (hook.states.empty()) ctx.Fail(h, "a hook needs the \"states\" it goes on");
    c.hooks.push_back(hook);
  }
}

}  // namespace

void RegisterFishingComponents() {
  // The flag makes repeated calls harmless: both loaders are registered on the first call only.
  static std::once_flag once;
  std::call_once(once, [] {
    qe::SceneLoader::RegisterLoader("FishingAnimationHooks", LoadHooks);
    qe::SceneLoader::RegisterFieldLoader<DetectSnapLine>(&DetectSnapLine::Type());
  });
}

}  // namespace game
