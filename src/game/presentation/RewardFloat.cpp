#include "game/presentation/RewardFloat.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/core/PlayerController.h"

namespace game {

void RewardFloat::Start() {
  if (!gameObject().GetComponent<qe::CanvasGroup>()) gameObject().AddComponent<qe::CanvasGroup>();
}

void RewardFloat::Show(const std::string& text, qe::Color color) {
  if (auto* t = gameObject().GetComponent<qe::UIText>()) {
    t->text = text;
    t->color = color;
  }
  age = 0;
  gameObject().SetActive(true);
  Place();
}

void RewardFloat::LateUpdate() {
  age += engine().time().deltaTime();
  if (age >= seconds) {
    gameObject().SetActive(false);
    return;
  }
  Place();
}

void RewardFloat::Place() {
  if (!angler_) angler_ = scene().Find(sceneNames::Player);
  if (!camera_)
    if (qe::Camera* cam = engine().renderer().mainCamera()) camera_ = qe::MakeRef(*cam);
  auto* rect = gameObject().GetComponent<qe::RectTransform>();
  const qe::GameObject* angler = angler_.get();
  const qe::Camera* cam = camera_.get();
  if (!rect || !angler || !cam) return;
  // Beside the angler's sprite at the height of its middle, clear of the speech bubble above
  // its head, then up: quick at first, easing to a stop, and fading over the last part. On the
  // right, or on the left where the angler stands too near the screen's right edge for it.
  const qe::Vec3 at = angler->transform().position();
  qe::Rect body{at.x, at.y, 0, 0};
  if (const auto* s = angler->GetComponent<qe::SpriteRenderer>(); s && s->enabled())
    body = s->bounds();
  const qe::Vec3 left = cam->WorldToScreenPoint({body.x, body.y + body.h / 2, 0});
  const qe::Vec3 right = cam->WorldToScreenPoint({body.x + body.w, body.y + body.h / 2, 0});
  const float k = rect->scaleFactor() > 0 ? rect->scaleFactor() : 1;
  const qe::Canvas* canvas = rect->canvas();
  const float canvasWidth = canvas ? canvas->size().x : 1e9f;
  const bool onRight = right.x / k + gap + rect->sizeDelta.x <= canvasWidth;
  const float t = std::clamp(age / seconds, 0.0f, 1.0f);
  const float up = rise * (1 - (1 - t) * (1 - t));
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {onRight ? 0.0f : 1.0f, 0.5f};
  const float x = onRight ? right.x / k + gap : left.x / k - gap;
  // Whole canvas units, so the lettering does not shimmer as it climbs.
  rect->anchoredPosition = {std::round(x), std::round(left.y / k + up)};
  if (auto* text = gameObject().GetComponent<qe::UIText>())
    text->alignment = onRight ? qe::TextAlign::Left : qe::TextAlign::Right;
  if (auto* g = gameObject().GetComponent<qe::CanvasGroup>())
    g->alpha = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
}

const qe::TypeInfo& RewardFloat::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "RewardFloat";
    qe::TypeBuilder<RewardFloat>(t)
        .field("seconds", &RewardFloat::seconds)
        .field("rise", &RewardFloat::rise)
        .field("gap", &RewardFloat::gap)
        .field("age", &RewardFloat::age);
    return t;
  }();
  return info;
}

}  // namespace game
