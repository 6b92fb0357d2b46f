// The catch: what the hub keeps of the fish on the line.
#include "game/core/PlayerController.h"
#include "game/fish/LiveFish.h"

namespace game {

void PlayerController::SetFishOnHookStoredData() {
  qe::GameObject* g = FishOnHook.get();
  LiveFish* fish = g ? g->GetComponent<LiveFish>() : nullptr;
  if (!fish) return;
  FishOnHookType = fish->fishType;
  FishOnHookSize = fish->fishSize;
  FishOnHookSizeLbs = fish->sizeLbs;
  FishOnHookSizeOz = fish->sizeOz;
  FishOnHookExpValue = fish->expValue;
  FishOnHookGoldValue = fish->goldValue;
}

}  // namespace game
