#pragma once
// A corner of the HUD that fades while the angler stands under it, so a map whose entry lies
// in a corner does not hide the angler behind the rod button or the tackle bar. The controls
// stay where they are and still answer the pointer; only their picture thins.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace qe {
class Camera;
class CanvasGroup;
}  // namespace qe

namespace game {

class HudGivesWay : public qe::ComponentOf<HudGivesWay> {
 public:
  QE_COMPONENT(HudGivesWay)

  float fadedAlpha = 0.35f;  // how much of the corner shows over the angler
  float fadeSpeed = 5.0f;    // alpha per second, both ways
  bool givingWay = false;    // the angler is under this corner now

  void Start() override;
  void LateUpdate() override;

  // The screen rectangle (pixels, y up) around this object and every active element under it
  // that draws something.
  qe::Rect ScreenArea() const;
  // The angler's drawn sprite on screen, or an empty rectangle when it cannot be seen.
  qe::Rect AnglerOnScreen() const;

  static const qe::TypeInfo& Type();

 private:
  qe::Ref<qe::CanvasGroup> group_;
  qe::ObjectRef angler_;
  qe::Ref<qe::Camera> camera_;  // found once, and again only if it goes
};

}  // namespace game
