#pragma once
// A slow spin about the object's own up axis. Seen from above, a turn about y narrows and
// widens the object and shows its back at half a turn.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class RotateObject : public qe::ComponentOf<RotateObject> {
 public:
  QE_COMPONENT(RotateObject)

  static constexpr float kDegreesPerSecond = 7.0f;

  bool rotate = true;
  // How far the object has turned about y, in degrees (0 to 360).
  float angleY = 0;

  void Start() override;
  void Update() override;

  static const qe::TypeInfo& Type();

 private:
  float baseScaleX_ = 1;
};

}  // namespace game
