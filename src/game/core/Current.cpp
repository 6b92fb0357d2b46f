/*
 * Describes a current zone's power and direction by name, so that the field loader can set them
 * from a map file.
 */
#include "game/core/Current.h"

namespace game {

const qe::TypeInfo& Current::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "Current";
    qe::TypeBuilder<Current>(t)
        .field("currentPower", &Current::currentPower)
        .field("currentV2", &Current::currentV2);
    return t;
  }();
  return info;
}

}  // namespace game
