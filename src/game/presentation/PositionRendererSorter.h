#pragma once
// Draw order by height: objects lower on the screen are drawn in front of those above them.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class PositionRendererSorter : public qe::ComponentOf<PositionRendererSorter> {
 public:
  QE_COMPONENT(PositionRendererSorter)

  float y_offset = 0;
  bool runOnlyOnce = false;
  // The sprite or line renderer on the same object; found at creation, looked up again while
  // missing.
  qe::Ref<qe::Component> myRenderer;

  void Awake() override;
  void LateUpdate() override;

  static const qe::TypeInfo* Type();
  // (y + y_offset) × −100, truncated towards zero.
  static int OrderFor(float y, float yOffset);

 private:
  qe::Ref<qe::Component> FindRenderer() const;
};

}  // namespace game
