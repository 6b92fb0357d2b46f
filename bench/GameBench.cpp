// The game on its real content: one physics step of a populated map, and the water probe on
// the map's own water outlines.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"

namespace {

struct GameOnMap {
  qe::Engine engine;
  game::PlayerController* hub = nullptr;

  explicit GameOnMap(const char* level) : engine(Config()) {
    std::string err;
    if (!engine.Open(&err) || !game::BuildGame(engine, &err)) return;
    engine.StepOnce();
    hub = game::FindHubComponent(engine);
    if (!hub) return;
    hub->agreedToPrivacyPolicyAndTermsOfService = true;
    hub->clickDelay = 100;
    hub->exp = 1000;  // every map unlocked
    hub->SwitchToLevel(level);
    if (!hub->ActiveWaterCollidersReference) hub = nullptr;  // the map did not open
    for (int i = 0; i < 30; ++i) engine.StepOnce();
  }
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 1;
    c.dataDir = "/tmp/quillmere-bench";
    return c;
  }
};

void BM_MapPhysicsStep(benchmark::State& state, const char* level) {
  GameOnMap g(level);
  if (!g.hub) {
    state.SkipWithError("the game did not load");
    return;
  }
  for (auto _ : state) g.engine.FixedStep();
}
BENCHMARK_CAPTURE(BM_MapPhysicsStep, ForestPond, "Forest Pond");
BENCHMARK_CAPTURE(BM_MapPhysicsStep, FallsCreek, "Falls Creek");

void BM_WaterProbe(benchmark::State& state, const char* level) {
  GameOnMap g(level);
  if (!g.hub) {
    state.SkipWithError("the game did not load");
    return;
  }
  // A sweep of points over the whole map, as the fly landing and fish moves ask.
  int i = 0;
  int hits = 0;
  for (auto _ : state) {
    qe::Vec2 p{0.05f + (i % 64) * 0.1f, 0.05f + ((i / 64) % 48) * 0.1f};
    hits += g.hub->CheckIfPositionV2HasWater(p, 0.05f) ? 1 : 0;
    ++i;
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK_CAPTURE(BM_WaterProbe, ForestPond, "Forest Pond");
BENCHMARK_CAPTURE(BM_WaterProbe, FallsCreek, "Falls Creek");

// The heaviest map with the fly on the water: the fishing sections of the step (the fly, the
// line's far end, reeling checks, the spook counter) run on top of the map's own work.
void BM_FishingPhysicsStep(benchmark::State& state) {
  GameOnMap g("Pine Creek");
  if (!g.hub) {
    state.SkipWithError("the game did not load");
    return;
  }
  // The first point of water a short cast from the angler, the way the fly lands.
  const qe::Vec2 at = g.hub->transform().position().xy();
  qe::Vec2 water = at;
  for (float r = 0.3f; r < 3.0f && water == at; r += 0.1f)
    for (int a = 0; a < 360 && water == at; a += 15) {
      qe::Vec2 p = at + g.hub->DegreesToV2(static_cast<float>(a)) * r;
      if (g.hub->CheckIfPositionV2HasWater(p, 0.05f)) water = p;
    }
  if (qe::GameObject* fly = g.hub->BaitInWaterReference.get())
    fly->transform().setPosition({water, 0});
  g.hub->ChangeGUIState(game::guiStates::Fishing);
  g.hub->ChangeFishingState(game::fishingStates::WaitingToBite4);
  g.engine.StepOnce();
  for (auto _ : state) g.engine.FixedStep();
}
BENCHMARK(BM_FishingPhysicsStep);

}  // namespace
