#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/ui/CanvasScaler.h"

namespace qe {

float Canvas::scaleFactor() const {
  if (auto* s = gameObject().GetComponent<CanvasScaler>(); s && s->enabled())
    return s->ScaleFor(screenSize());
  // A nested canvas without its own scaler follows the one it sits in.
  for (GameObject* p = gameObject().parent().get(); p; p = p->parent().get())
    if (auto* c = p->GetComponent<Canvas>()) return c->scaleFactor();
  return 1.0f;
}

Vec2 Canvas::screenSize() const {
  const Engine* e = scene().engine();
  if (!e) return {800, 600};
  return {static_cast<float>(e->screenWidth()), static_cast<float>(e->screenHeight())};
}

Vec2 Canvas::size() const {
  return screenSize() / scaleFactor();
}

}  // namespace qe
