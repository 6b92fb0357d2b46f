#include "game/presentation/FPSScript.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

namespace game {

namespace {

// The label's rectangle in screen pixels: its left edge this far in from the right edge, its
// top this far down, and its size. It ends at the screen's edge: "FPS: 999" fits in 100.
constexpr float kFromRight = 100, kFromTop = 10, kWidth = 100, kHeight = 20;

}  // namespace

std::string FPSScript::Reading(int64_t frames, double seconds) {
  if (!(seconds > 0)) return {};
  // nearbyint follows the default rounding mode, which rounds halves to even.
  const double rate = std::nearbyint(static_cast<double>(frames) / seconds);
  return "FPS: " + std::to_string(static_cast<long long>(rate));
}

void FPSScript::Start() {
  BeginReading();
}

void FPSScript::BeginReading() {
  framesThen_ = engine().time().frameCount();
  timeThen_ = engine().time().time();
  engine().timers().After(baseRef(), frequency, [this] {
    const std::string r =
        Reading(engine().time().frameCount() - framesThen_, engine().time().time() - timeThen_);
    if (!r.empty()) fps = r;
    BeginReading();
  });
}

void FPSScript::Update() {
  if (engine().input().GetKeyDown(qe::Key::F3)) showReadout = !showReadout;
}

void FPSScript::LateUpdate() {
  auto* text = gameObject().GetComponent<qe::UIText>();
  if (!text) return;
  text->text = showReadout ? fps : std::string();
  // Laid out in screen pixels whatever the canvas scale, at the font's own size.
  if (auto* rect = gameObject().GetComponent<qe::RectTransform>()) {
    const float s = rect->scaleFactor() > 0 ? rect->scaleFactor() : 1;
    rect->anchorMin = rect->anchorMax = {1, 1};
    rect->pivot = {0, 1};
    rect->anchoredPosition = {-kFromRight / s, -kFromTop / s};
    rect->sizeDelta = {kWidth / s, kHeight / s};
    text->fontSize = static_cast<int>(std::lround(qe::Font::kPixelSize / s));
  }
}

const qe::TypeInfo& FPSScript::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "FPSScript";
    using F = FPSScript;
    qe::TypeBuilder<F>(t)
        .field("FramesPerSec", &F::FramesPerSec)
        .field("frequency", &F::frequency)
        .field("fps", &F::fps)
        .field("showReadout", &F::showReadout);
    return t;
  }();
  return info;
}

}  // namespace game
