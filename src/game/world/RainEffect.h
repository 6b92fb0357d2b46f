#pragma once
// The rain overlay: streaks falling over the view and splashing where they land, with a
// faint cool cast over the map. Drawn every frame while the object is active.
#include "engine/core/Component.h"
#include "game/world/RainField.h"

namespace game {

class RainEffect : public qe::ComponentOf<RainEffect> {
 public:
  QE_COMPONENT(RainEffect)

  RainField rain;
  qe::Color cast = qe::Color::From8(40, 62, 96, 20);

  // Reads the overlay's pixel art; throws qe::AssetError naming the file.
  void LoadArt(qe::Engine& engine);
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace game
