// The game on its real content: one physics step of a populated map, and the water probe on
// the map's own water outlines.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"
#include "game/fish/FishSpawner.h"
#include "game/fish/LiveFish.h"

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

// The floor of a physics step: a bare Box2D world built with Box2D's own calls, holding the
// same bodies, shapes and sensors as the game's world at this moment, with the layer matrix as
// Box2D's own category and mask bits. Stepping it is the least any step of the same scene costs.
// Box2D's filter bits hold 16 layers and the game uses more, so the floor filters pairs by the
// same layer matrix through Box2D's own contact filter hook.
struct LayerFilter : b2ContactFilter {
  const qe::PhysicsWorld* game = nullptr;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return game->LayersCollide(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
  }
};

struct BareWorld {
  std::unique_ptr<b2World> world;
  LayerFilter filter;
  // The bodies the game kept awake in its last step, with the velocities it moved them at: the
  // game drives them every step (the angler walks, fish swim and dart), so the floor keeps the
  // same bodies awake and moving instead of letting them rest and fall asleep.
  std::vector<std::pair<b2Body*, b2Vec2>> driven;
};

// Copies the game's world after one more game step; bodies that step moved keep that motion.
std::unique_ptr<BareWorld> BareCopy(qe::Engine& engine) {
  const qe::PhysicsWorld& game = engine.physics();
  const b2World& src = game.box2d();
  std::vector<b2Vec2> before;
  for (const b2Body* b = src.GetBodyList(); b; b = b->GetNext()) before.push_back(b->GetPosition());
  engine.FixedStep();
  std::vector<b2Body*> copies;
  auto out = std::make_unique<BareWorld>();
  out->filter.game = &game;
  out->world = std::make_unique<b2World>(src.GetGravity());
  b2World* bare = out->world.get();
  bare->SetContactFilter(&out->filter);
  for (const b2Body* b = src.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef bd;
    bd.type = b->GetType();
    bd.position = b->GetPosition();
    bd.angle = b->GetAngle();
    bd.linearVelocity = b->GetLinearVelocity();
    bd.angularVelocity = b->GetAngularVelocity();
    bd.linearDamping = b->GetLinearDamping();
    bd.gravityScale = b->GetGravityScale();
    bd.fixedRotation = b->IsFixedRotation();
    bd.enabled = b->IsEnabled();
    bd.awake = b->IsAwake();
    bd.allowSleep = b->IsSleepingAllowed();
    bd.bullet = b->IsBullet();
    b2Body* copy = bare->CreateBody(&bd);
    copies.push_back(copy);
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.isSensor = f->IsSensor();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.filter = f->GetFilterData();
      copy->CreateFixture(&fd);
    }
  }
  if (before.size() == copies.size()) {
    size_t i = 0;
    for (const b2Body* b = src.GetBodyList(); b; b = b->GetNext(), ++i) {
      b2Vec2 v = (1.0f / qe::Time::kFixedDeltaTime) * (b->GetPosition() - before[i]);
      if (b->GetType() != b2_staticBody && (b->IsAwake() || v.LengthSquared() > 0))
        out->driven.emplace_back(copies[i], v);
    }
  }
  return out;
}

// Bodies Box2D is solving (awake and not static): a step costs in proportion to them.
int AwakeBodies(const b2World& w) {
  int n = 0;
  for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext())
    n += b->IsAwake() && b->GetType() != b2_staticBody ? 1 : 0;
  return n;
}

void StepBare(benchmark::State& state, BareWorld& bare) {
  auto step = [&] {
    for (auto& [body, velocity] : bare.driven) {
      body->SetLinearVelocity(velocity);
      body->SetAwake(true);
    }
    bare.world->Step(qe::Time::kFixedDeltaTime, qe::PhysicsWorld::kVelocityIterations,
                     qe::PhysicsWorld::kPositionIterations);
  };
  // The copy's first steps make every contact at once; the floor is the steady step after.
  for (int i = 0; i < 5; ++i) step();
  for (auto _ : state) step();
  state.counters["bodies"] = bare.world->GetBodyCount();
  state.counters["driven"] = static_cast<double>(bare.driven.size());
  state.counters["awake"] = AwakeBodies(*bare.world);
}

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

// The map's wildlife, with and without it: Beaver Pond carries the most animals (beavers,
// ducks, flocks and butterflies) and its spawner adds more; the floor is the same map and step
// with its "NPCs In Scene" container switched off.
qe::GameObject* Wildlife(const qe::GameObject& level) {
  for (const qe::ObjectRef& c : level.children())
    if (c->name().find(game::sceneNames::NPCsInScene) != std::string::npos) return c.get();
  return nullptr;
}

void BM_WildlifeMapStep(benchmark::State& state) {
  GameOnMap g("Beaver Pond");
  qe::GameObject* animals = g.hub ? Wildlife(*g.hub->BeaverPondLevel) : nullptr;
  if (!animals) {
    state.SkipWithError("the game did not load");
    return;
  }
  animals->SetActive(state.range(0) != 0);
  for (auto _ : state) g.engine.FixedStep();
  state.counters["animals"] = state.range(0) ? static_cast<double>(animals->children().size()) : 0;
}
BENCHMARK(BM_WildlifeMapStep)->Arg(1)->Arg(0);

// Forest Pond after the oak's code has let its animals loose: 10 squirrels, 15 elk and 15
// bigfoots that have been seen and walk about, on top of the map's own wildlife. The floor is
// the same map before the code.
void BM_TreeCodeAnimals(benchmark::State& state) {
  GameOnMap g("Forest Pond");
  qe::GameObject* animals = g.hub ? Wildlife(*g.hub->ForestPondLevel) : nullptr;
  if (!animals) {
    state.SkipWithError("the game did not load");
    return;
  }
  if (state.range(0))
    while (g.hub->numberTimesClick3 <= g.hub->treeCodeCount5) g.hub->TreeCode();
  for (int i = 0; i < 30; ++i) g.engine.StepOnce();
  for (auto _ : state) g.engine.FixedStep();
  state.counters["animals"] = static_cast<double>(animals->children().size());
}
BENCHMARK(BM_TreeCodeAnimals)->Arg(1)->Arg(0);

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

// Pine Creek with a fish on the line: the fight step, the hooked fish's darts and the gauges
// on top of the map's own work. The fish never tires, and callers put the tension back in the
// middle each step so the fight never ends.
struct FightOnMap {
  GameOnMap g{"Pine Creek"};
  game::LiveFish* fish = nullptr;
  const char* error = nullptr;

  FightOnMap() {
    if (!g.hub) {
      error = "the game did not load";
      return;
    }
    // The fish nearest the angler, so the angler, the line and the fish share the screen.
    const qe::Vec2 angler = g.hub->transform().position().xy();
    float best = 1e9f;
    g.engine.scene().ForEachObject([&](qe::GameObject& o) {
      game::LiveFish* f = o.activeInHierarchy() ? o.GetComponent<game::LiveFish>() : nullptr;
      float d = f ? (f->transform().position().xy() - angler).SqrLength() : best;
      if (d < best) best = d, fish = f;
    });
    qe::GameObject* fly = g.hub->BaitInWaterReference.get();
    if (!fish || !fly) {
      error = "no fish to hook";
      return;
    }
    const qe::Vec2 at = fish->transform().position().xy();
    g.hub->ChangeGUIState(game::guiStates::Fishing);
    g.hub->ChangeFishingState(game::fishingStates::WaitingToBite4);
    fly->transform().setPosition({at, 0});
    g.hub->FishOnHook = fish->gameObject().ref();
    g.hub->SetFishOnHookStoredData();
    g.hub->ChangeFishingState(game::fishingStates::RodUp6);
    fish->ChangeAIState(game::aiStates::Hooked);
    fish->maxFatigue = 1e9f;
    // Five seconds of play first, so the fish around are about their business as in a game.
    for (int i = 0; i < 300; ++i) {
      g.hub->tension = 50;
      g.engine.FixedStep();
    }
  }
};

void BM_FightPhysicsStep(benchmark::State& state) {
  FightOnMap f;
  if (f.error) {
    state.SkipWithError(f.error);
    return;
  }
  for (auto _ : state) {
    f.g.hub->tension = 50;
    f.g.engine.FixedStep();
  }
  state.counters["awake"] = AwakeBodies(f.g.engine.physics().box2d());
  if (!f.g.hub->FishOnHook) state.SkipWithError("the fish got away");
}
BENCHMARK(BM_FightPhysicsStep);

void BM_FightPhysicsFloor(benchmark::State& state) {
  FightOnMap f;
  if (f.error) {
    state.SkipWithError(f.error);
    return;
  }
  f.g.hub->tension = 50;
  std::unique_ptr<BareWorld> bare = BareCopy(f.g.engine);
  StepBare(state, *bare);
}
BENCHMARK(BM_FightPhysicsFloor);

// One whole frame at 1280x720 with SDL's software renderer into an off-screen surface, as a
// player sees it mid-fight: the map, its fish, the line, rain, the HUD with its Chinese labels
// and a remark in the speech bubble. The frame's updates run too (animations, the bubble).
// QUILLMERE_BENCH_FRAME=path.png saves the frame measured, to look at.
void BM_Frame(benchmark::State& state) {
  FightOnMap f;
  if (f.error) {
    state.SkipWithError(f.error);
    return;
  }
  game::PlayerController& hub = *f.g.hub;
  hub.weatherState = 2;
  hub.isDownPour = false;
  hub.SetWeather();
  hub.SetTextPhrasesState(30);  // a remark of a few lines in the bubble
  for (int i = 0; i < 60; ++i) {
    hub.tension = 50;
    f.g.engine.StepOnce();
  }
  if (const char* shot = std::getenv("QUILLMERE_BENCH_FRAME")) {
    std::string err;
    if (!f.g.engine.SaveScreenshot(shot, &err)) state.SkipWithError(err.c_str());
  }
  for (auto _ : state) {
    f.g.engine.Frame(1.0f / 60);
    f.g.engine.Render();
  }
  state.counters["width"] = f.g.engine.screenWidth();
  state.counters["height"] = f.g.engine.screenHeight();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// The floor of a frame: one scaled copy of a 640x480 picture over the whole 1280x720 target,
// with the same software renderer. No frame that fills the screen can cost less.
void BM_FrameFloor(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  SDL_Texture* picture =
      r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 640, 480)
        : nullptr;
  if (!picture) {
    state.SkipWithError(SDL_GetError());
  } else {
    std::vector<uint32_t> pixels(640 * 480);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    SDL_UpdateTexture(picture, nullptr, pixels.data(), 640 * 4);
    for (auto _ : state) SDL_RenderCopy(r, picture, nullptr, nullptr);
  }
  if (picture) SDL_DestroyTexture(picture);
  if (r) SDL_DestroyRenderer(r);
  if (target) SDL_FreeSurface(target);
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMicrosecond);

// One zone stocked with N of the game's own fish on Pine Creek: the step's cost as the
// head-count grows (each fish steps its behaviour, its body meets the shore and its zones
// meet the fish around it; the spawner only checks its count once full), and the cost of
// filling the zone from empty (the water probe and a copy of the template per new fish).
// Pine Creek and its first zone, or the reason it is not there.
struct PineCreekZone {
  GameOnMap g{"Pine Creek"};
  game::FishSpawner* zone = nullptr;
  const char* error = nullptr;

  PineCreekZone() {
    if (!g.hub) {
      error = "the game did not load";
      return;
    }
    g.engine.scene().ForEachObject([&](qe::GameObject& o) {
      if (!zone && o.activeInHierarchy()) zone = o.GetComponent<game::FishSpawner>();
    });
    if (!zone) error = "no fish zone on the map";
  }
  // Fills the zone to n fish (Pine Creek keeps the count as it is); the spawner's tries per
  // step are bounded, so a big zone takes several steps.
  void Stock(int n) {
    zone->maxFishInZone = n;
    for (int i = 0; i < 200 && zone->gameObject().childCount() < n; ++i) g.engine.StepOnce();
    // A few seconds of play, so the new fish are about their business as in a game (fewer
    // steps for the biggest zone, where each step is slow).
    for (int i = 0, steps = n > 250 ? 30 : 300; i < steps; ++i) g.engine.FixedStep();
  }
};

void BM_StockedZoneStep(benchmark::State& state) {
  PineCreekZone p;
  if (p.error) {
    state.SkipWithError(p.error);
    return;
  }
  p.Stock(static_cast<int>(state.range(0)));
  for (auto _ : state) p.g.engine.FixedStep();
  state.counters["fish"] = p.zone->gameObject().childCount();
  state.counters["awake"] = AwakeBodies(p.g.engine.physics().box2d());
}
BENCHMARK(BM_StockedZoneStep)->Arg(25)->Arg(250)->Arg(2500)->Unit(benchmark::kMicrosecond);

void BM_StockedZoneFloor(benchmark::State& state) {
  PineCreekZone p;
  if (p.error) {
    state.SkipWithError(p.error);
    return;
  }
  p.Stock(static_cast<int>(state.range(0)));
  std::unique_ptr<BareWorld> bare = BareCopy(p.g.engine);
  StepBare(state, *bare);
}
BENCHMARK(BM_StockedZoneFloor)->Arg(25)->Arg(250)->Arg(2500)->Unit(benchmark::kMicrosecond);

void BM_FillZone(benchmark::State& state) {
  PineCreekZone p;
  if (p.error) {
    state.SkipWithError(p.error);
    return;
  }
  qe::Scene& scene = p.g.engine.scene();
  for (auto _ : state) {
    state.PauseTiming();
    for (const qe::ObjectRef& c : p.zone->gameObject().children()) scene.Destroy(c);
    scene.FlushDestroyed();
    p.zone->maxFishInZone = static_cast<int>(state.range(0));
    state.ResumeTiming();
    // As many steps as the bounded tries need to fill the zone.
    while (p.zone->gameObject().childCount() < state.range(0)) p.zone->FixedUpdate();
  }
}
BENCHMARK(BM_FillZone)->Arg(25)->Arg(250)->Arg(2500)->Unit(benchmark::kMicrosecond);

}  // namespace
