#pragma once
// Every component that talks to the hub finds it on the object "Player".
#include "engine/core/Handle.h"

namespace qe {
class Scene;
}

namespace game {

class PlayerController;

// The hub on the object "Player", or null when there is none.
qe::Ref<PlayerController> FindHub(const qe::Scene& scene);

}  // namespace game
