#pragma once
// The sunny overlay: warm light over the map, slow shafts of sunlight drifting through the view
// and glints twinkling on the water. The shaft picture is the map's own (set by the weather).
#include <vector>
#include "engine/core/Component.h"

#include "engine/render/Sprite.h"
#include "game/core/PlayerController.h"

namespace game {

class SunnyEffect : public qe::ComponentOf<SunnyEffect> {
 public:
  QE_COMPONENT(SunnyEffect)

  struct Glint {
    qe::Vec2 p;
    float age;  // negative: waiting to appear
    bool placed;
  };
  qe::SpritePtr picture;  // the sun shaft of the current map
  std::vector<qe::SpritePtr> glintFrames;
  std::vector<Glint> glints;
  int glintCount = 10;
  float glintSeconds = 0.9f;
  int shaftCount = 3;
  qe::Color warmth = qe::Color::From8(255, 226, 150, 18);
  qe::Ref<PlayerController> hub;
  double clock = 0;

  void LoadArt(qe::Engine& engine);
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace game
