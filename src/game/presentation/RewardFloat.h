#pragma once
// The "+N 金币" or "+N 经验" that rises beside the angler when a kept or released fish pays,
// fading as it goes, then hides again. It follows the angler on the screen while it lasts.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace qe {
class Camera;
}

namespace game {

class RewardFloat : public qe::ComponentOf<RewardFloat> {
 public:
  QE_COMPONENT(RewardFloat)

  float seconds = 1.6f;  // its whole life
  float rise = 44;       // canvas units over its life
  float gap = 6;         // canvas units between the angler's sprite and the text
  float age = 0;

  // Starts the float afresh with this text, shown at once.
  void Show(const std::string& text, qe::Color color);

  void Start() override;
  void LateUpdate() override;

  static const qe::TypeInfo& Type();

 private:
  void Place();
  qe::ObjectRef angler_;
  qe::Ref<qe::Camera> camera_;
};

}  // namespace game
