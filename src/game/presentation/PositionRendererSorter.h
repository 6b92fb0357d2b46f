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

  static const qe::TypeInfo& Type();
  // Sorting orders are kept to the signed 16-bit range that scene files write them in.
  static constexpr int kMinOrder = -32768, kMaxOrder = 32767;

  // (y + y_offset) × −100, truncated towards zero, held inside the order range; NaN gives 0.
  static int OrderFor(float y, float yOffset);

 private:
  qe::Ref<qe::Component> FindRenderer() const;
};

}  // namespace game
