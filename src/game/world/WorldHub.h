#pragma once
// World components keep a handle to the hub on the object "Player"; they look it up when they
// wake and again if it was not there yet (content files may be read in any order).
#include "engine/core/Component.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"

namespace game {

inline PlayerController* HubOf(const qe::Component& self, qe::Ref<PlayerController>& cache) {
  if (PlayerController* p = cache.get()) return p;
  cache = FindHub(self.scene());
  return cache.get();
}

}  // namespace game
