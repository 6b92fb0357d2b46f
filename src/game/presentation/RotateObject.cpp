/*
 * Fakes a turn about y by scaling the width with the cosine of a steadily growing angle.
 */
#include "game/presentation/RotateObject.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void RotateObject::Start() {
  rotate = true;
  // The starting width is kept because scaling the current one each frame would compound the
  // cosine.
  baseScaleX_ = transform().localScale().x;
}

void RotateObject::Update() {
  if (!rotate) return;
  angleY = std::fmod(angleY + kDegreesPerSecond * engine().time().deltaTime(), 360.0f);
  qe::Vec2 s = transform().localScale();
  // At 60 degrees the width is half; past 90 it turns negative and mirrors the object.
  s.x = baseScaleX_ * std::cos(angleY * 3.14159265f / 180.0f);
  transform().setLocalScale(s);
}

const qe::TypeInfo& RotateObject::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "RotateObject";
    qe::TypeBuilder<RotateObject>(t)
        .field("rotate", &RotateObject::rotate)
        .field("angleY", &RotateObject::angleY);
    return t;
  }();
  return info;
}

}  // namespace game
