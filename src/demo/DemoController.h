#pragma once
// Drives the engine demo: the angler walks with the keys, the line hangs from the rod tip to
// the fly, the fly bobs on the water, and the cast button throws the fly somewhere new.
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/UIText.h"
#include "engine/ui/VirtualJoystick.h"

namespace demo {

class DemoController : public qe::ComponentOf<DemoController> {
 public:
  QE_COMPONENT(DemoController)

  // Scene references, set when the scene is built.
  qe::Ref<qe::Rigidbody2D> angler;
  qe::ObjectRef fly;
  qe::Ref<qe::LineRenderer> rod;
  qe::Ref<qe::LineRenderer> line;
  qe::Ref<qe::UIText> counterText;
  qe::Ref<qe::VirtualJoystick> joystick;  // the phone set-up only
  qe::AudioClipPtr splash;
  qe::AudioClipPtr click;

  // Registered fields.
  int casts = 0;
  float walkSpeed = 0.6f;
  qe::Vec2 flyTarget{2.2f, 0.45f};

  // Bound to the cast button.
  void CastFly();
  int CastCount() { return casts; }

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;

  static const qe::TypeInfo* Type();

 private:
  qe::Vec2 RodTip() const;
  void UpdateCounter();
  float bobTime_ = 0;
};

}  // namespace demo
