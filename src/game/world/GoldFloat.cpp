#include "game/world/GoldFloat.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void GoldFloat::Start() {
  startY_ = transform().position().y;
}

void GoldFloat::Update() {
  age += engine().time().deltaTime();
  const float t = std::min(age / kSeconds, 1.0f);
  // Quick at first, then easing to a stop; snapped to art pixels so it does not shimmer.
  const float rise = kRise * (1 - (1 - t) * (1 - t));
  qe::Vec3 p = transform().position();
  p.y = startY_ + std::round(rise * 100) / 100;
  transform().setPosition(p);
  if (auto* s = gameObject().GetComponent<qe::SpriteRenderer>())
    s->color.a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
  if (t >= 1) scene().Destroy(objectRef());
}

}  // namespace game
