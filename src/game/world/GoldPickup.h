#pragma once
// A pile of cave gold: walking into it pays a few gold once and for ever. Which pile it is
// (foundType) picks its taken flag, its pickup object on the hub, its gold and its remark.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class PlayerController;

class GoldPickup : public qe::ComponentOf<GoldPickup> {
 public:
  QE_COMPONENT(GoldPickup)

  qe::Ref<PlayerController> playerControllerReference;
  std::string foundType = "5 Gold";

  void Start() override;
  void OnTriggerEnter2D(qe::Collider2D& other) override;

  // One pile's row: what taking it pays. Null for a foundType no pile has.
  struct Row {
    const char* foundType;
    bool PlayerController::*taken;
    qe::ObjectRef PlayerController::*pickup;
    int gold;
    int phrase;
  };
  static const Row* RowFor(const std::string& foundType);

  static const qe::TypeInfo& Type();

 private:
  void ShowGoldRising(int gold);
};

}  // namespace game
