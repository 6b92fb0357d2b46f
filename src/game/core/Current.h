#pragma once
// A water-current zone: a body whose DetectCurrent child stays inside is carried along.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace game {

class Current : public qe::ComponentOf<Current> {
 public:
  QE_COMPONENT(Current)

  float currentPower = 5;
  qe::Vec2 currentV2{0, 0};  // the direction, set per zone in the map file

  static const qe::TypeInfo& Type();
};

}  // namespace game
