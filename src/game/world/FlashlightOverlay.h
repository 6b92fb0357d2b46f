#pragma once
// Cave darkness: the view goes dark except for a soft pool of light around the angler, the
// flashlight's beam. Drawn every frame while the object is active.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/core/PlayerController.h"

namespace game {

class FlashlightOverlay : public qe::ComponentOf<FlashlightOverlay> {
 public:
  QE_COMPONENT(FlashlightOverlay)

  qe::SpritePtr pool;                                    // clear centre, dark rim
  qe::Color darkness = qe::Color::From8(6, 5, 12, 240);  // matches the pool's rim
  float lift = 0.12f;  // the pool centres on the angler's body, not the feet
  qe::Ref<PlayerController> hub;

  void LoadArt(qe::Engine& engine);
  void LateUpdate() override;
};

}  // namespace game
