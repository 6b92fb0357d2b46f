#pragma once
// An orthographic camera looking down the world's z axis. The main camera is the first
// active, enabled one in hierarchy order. See PixelView.h for how the view is fitted to the
// output: the screen conversions below agree exactly with what is drawn.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/PixelView.h"

namespace qe {

class Engine;

class Camera : public ComponentOf<Camera> {
 public:
  QE_COMPONENT(Camera)

  float orthographicSize = 2.4f;  // half the requested view height, in world units
  Color backgroundColor = Color::Black();

  // Screen points: output pixels, origin at the lower-left corner, y up; z is passed through.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // The view for the current output size (engine.screenWidth/Height) or a given one.
  PixelView view() const;
  PixelView ViewFor(int outputWidth, int outputHeight) const;
  // The world rectangle actually shown on the output.
  Rect visibleWorld() const { return view().visibleWorld(); }

  // The first active and enabled camera, or null. Look it up when needed; do not keep it.
  static Camera* main(Engine& engine);
  // The same, searched afresh.
  static Camera* FindMain(const Scene& scene);
};

}  // namespace qe
