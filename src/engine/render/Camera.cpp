/*
 * Builds a new PixelView from the transform, the size and the output for each question, so a moved
 * camera or resized output counts at once and both conversions use the same fit.
 */
#include "engine/render/Camera.h"

#include "engine/Engine.h"

namespace qe {

PixelView Camera::ViewFor(int outputWidth, int outputHeight) const {
  return PixelView::Compute(transform().position().xy(), orthographicSize, outputWidth,
                            outputHeight);
}

PixelView Camera::view() const {
  return ViewFor(engine().screenWidth(), engine().screenHeight());
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return Vec3{view().WorldToScreen(world.xy()), world.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return Vec3{view().ScreenToWorld(screen.xy()), screen.z};
}

Camera* Camera::main(Engine& engine) {
  return engine.renderer().mainCamera();
}

Camera* Camera::FindMain(const Scene& scene) {
  // Other component types cast to null and are passed over; the list's order decides between
  // several usable cameras.
  for (const Ref<Component>& ref : *scene.ActiveComponents())
    if (auto* cam = dynamic_cast<Camera*>(ref.get()); cam && cam->isActiveAndEnabled()) return cam;
  return nullptr;
}

}  // namespace qe
