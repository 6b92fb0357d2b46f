// The engine's fixed step on a busy headless scene: a few hundred dynamic bodies swimming by
// velocity across a 6.4 x 4.8 map, with a few dozen trigger zones, some of them concave.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// Turns back at the map's edges, as a wandering fish would.
struct Bounce : qe::ComponentOf<Bounce> {
  QE_COMPONENT(Bounce)
  void FixedUpdate() override {
    auto* rb = gameObject().GetComponent<qe::Rigidbody2D>();
    qe::Vec2 p = rb->position(), v = rb->velocity();
    if ((p.x < 0 && v.x < 0) || (p.x > 6.4f && v.x > 0)) v.x = -v.x;
    if ((p.y < 0 && v.y < 0) || (p.y > 4.8f && v.y > 0)) v.y = -v.y;
    rb->SetVelocity(v);
  }
};

// Counts what a zone hears, so the callbacks do some work.
struct Counter : qe::ComponentOf<Counter> {
  QE_COMPONENT(Counter)
  int64_t calls = 0;
  void OnTriggerEnter2D(qe::Collider2D&) override { ++calls; }
  void OnTriggerStay2D(qe::Collider2D&) override { ++calls; }
  void OnTriggerExit2D(qe::Collider2D&) override { ++calls; }
};

void BuildScene(qe::Engine& e, int bodies, int zones) {
  qe::Random& rnd = e.random();
  qe::Scene& s = e.scene();
  for (int i = 0; i < zones; ++i) {
    auto z = s.CreateObject("zone");
    z->transform().setPosition(qe::Vec2{rnd.Range(0.3f, 6.1f), rnd.Range(0.3f, 4.5f)});
    z->AddComponent<Counter>();
    if (i % 3 == 0) {
      qe::PolygonColliderDef d;  // a U-shaped pool
      d.isTrigger = true;
      d.points = {{0, 0},       {0.6f, 0},    {0.6f, 0.6f}, {0.4f, 0.6f},
                  {0.4f, 0.2f}, {0.2f, 0.2f}, {0.2f, 0.6f}, {0, 0.6f}};
      z->AddComponent<qe::PolygonCollider2D>(d);
    } else {
      qe::BoxColliderDef d;
      d.isTrigger = true;
      d.size = {rnd.Range(0.2f, 0.6f), rnd.Range(0.2f, 0.6f)};
      z->AddComponent<qe::BoxCollider2D>(d);
    }
  }
  for (int i = 0; i < bodies; ++i) {
    auto f = s.CreateObject("fish");
    f->transform().setPosition(qe::Vec2{rnd.Range(0.0f, 6.4f), rnd.Range(0.0f, 4.8f)});
    qe::RigidbodyDef d;
    d.velocity = {rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f)};
    f->AddComponent<qe::Rigidbody2D>(d);
    qe::CircleColliderDef c;
    c.radius = 0.04f;
    f->AddComponent<qe::CircleCollider2D>(c);
    f->AddComponent<Bounce>();
  }
}

void BM_FixedStep(benchmark::State& state) {
  qe::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 7;
  qe::Engine e(cfg);
  BuildScene(e, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int i = 0; i < 60; ++i) e.FixedStep();  // settle: bodies made, first contacts found
  for (auto _ : state) e.FixedStep();
  state.counters["pairs"] = static_cast<double>(e.physics().contactPairCount());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FixedStep)->Args({300, 36})->Args({600, 36})->Unit(benchmark::kMicrosecond);

}  // namespace
