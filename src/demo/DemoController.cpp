/*
 * Runs the demo through the engine's callbacks: FixedUpdate turns keys or joystick into the
 * angler's velocity, Update eases the fly towards flyTarget, and LateUpdate redraws the rod and
 * line from the current positions. CastFly never moves the fly itself; it picks a new flyTarget
 * and Update carries the fly there over the next frames. An empty scene reference only skips the
 * work that needs it.
 */
#include "demo/DemoController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"

namespace demo {

namespace {
// The shore line of the demo pond: the angler stays above it, the fly below it.
constexpr float kShoreY = 1.08f;
constexpr float kWorldWidth = 4.48f;
}  // namespace

// The table is built once, on the first call, and its address stays the same afterwards. The cast
// button's "CastFly()" binding text has to match the method name registered here.
const qe::TypeInfo* DemoController::Type() {
  static qe::TypeInfo info = [] {
    qe::TypeInfo t{"DemoController", {}, {}};
    qe::TypeBuilder<DemoController>(t)
        .field("casts", &DemoController::casts)
        .field("walkSpeed", &DemoController::walkSpeed)
        .field("flyTarget", &DemoController::flyTarget)
        .field("fly", &DemoController::fly)
        .method("CastFly", &DemoController::CastFly)
        .method("CastCount", &DemoController::CastCount);
    return t;
  }();
  return &info;
}

void DemoController::Start() {
  UpdateCounter();
}

void DemoController::CastFly() {
  ++casts;
  // Somewhere on the open water, not too close to the edges.
  flyTarget = {engine().random().Range(0.4f, kWorldWidth - 0.4f),
               engine().random().Range(0.25f, kShoreY - 0.3f)};
  if (auto* source = gameObject().GetComponent<qe::AudioSource>()) {
    if (click) source->PlayOneShot(click, 0.6f);
    if (splash) source->PlayOneShot(splash, 0.8f);
  }
  UpdateCounter();
}

void DemoController::UpdateCounter() {
  if (auto* t = counterText.get()) t->text = ("已抛竿 " + std::to_string(casts) + " 次");
}

void DemoController::FixedUpdate() {
  qe::Rigidbody2D* body = angler.get();
  if (!body) return;
  qe::Input& in = engine().input();
  qe::Vec2 dir{in.GetAxisRaw("Horizontal"), in.GetAxisRaw("Vertical")};
  // Where a joystick exists, its value replaces the keys altogether.
  if (auto* stick = joystick.get()) dir = stick->value();
  // Two keys held together give (1, 1), length 1.41, which is cut to 1; a half-pushed stick keeps
  // its lower speed.
  if (dir.SqrLength() > 1) dir = dir.Normalized();
  body->SetVelocity(dir * walkSpeed);
  qe::GameObject& g = body->gameObject();
  if (auto* sr = g.GetComponent<qe::SpriteRenderer>()) {
    if (dir.x != 0) sr->flipX = dir.x < 0;
    sr->sortingOrder = static_cast<int>(-g.transform().position().y * 100);
  }
  if (auto* anim = g.GetComponent<qe::Animator>()) anim->SetBool("isWalking", dir.SqrLength() > 0);
}

void DemoController::Update() {
  if (engine().input().GetKeyDown(qe::Key::Escape)) engine().platform().Quit();
  bobTime_ += engine().time().deltaTime();
  if (qe::GameObject* f = fly.get()) {
    // Ease towards the cast target, then bob on the surface.
    qe::Vec2 p = f->transform().position().xy();
    qe::Vec2 to = flyTarget + qe::Vec2{0, 0.01f * std::sin(bobTime_ * 3.0f)};
    // At 60 frames a second each frame covers a tenth of the remaining distance; the cap at 1
    // stops a frame longer than 1/6 s from overshooting.
    p += (to - p) * std::min(1.0f, engine().time().deltaTime() * 6.0f);
    f->transform().setPosition(p);
  }
}

qe::Vec2 DemoController::RodTip() const {
  qe::Rigidbody2D* body = angler.get();
  if (!body) return {};
  qe::Vec2 hand = body->transform().position().xy() + qe::Vec2{0.05f, 0.12f};
  return hand + qe::Vec2{0.16f, 0.14f};
}

void DemoController::LateUpdate() {
  qe::Rigidbody2D* body = angler.get();
  if (!body) return;
  // Must use the same hand offset as RodTip, or the rod changes length and angle.
  qe::Vec2 hand = body->transform().position().xy() + qe::Vec2{0.05f, 0.12f};
  qe::Vec2 tip = RodTip();
  if (auto* r = rod.get()) {
    r->SetPositionCount(2);
    r->SetPosition(0, {hand, 0});
    r->SetPosition(1, {tip, 0});
  }
  qe::GameObject* f = fly.get();
  auto* l = line.get();
  if (!f || !l) return;
  // The line hangs in a shallow curve from the rod tip to the fly.
  qe::Vec2 end = f->transform().position().xy();
  const int n = 16;
  l->SetPositionCount(n);
  float sag = std::min(0.25f, qe::Vec2::Distance(tip, end) * 0.12f);
  for (int i = 0; i < n; ++i) {
    float t = float(i) / (n - 1);
    qe::Vec2 p = tip + (end - tip) * t;
    // 4t(1 - t) is 0 at both ends and close to 1 midway, so the ends stay fixed while the middle
    // drops by sag.
    p.y -= sag * 4 * t * (1 - t);
    l->SetPosition(i, {p, 0});
  }
}

}  // namespace demo
