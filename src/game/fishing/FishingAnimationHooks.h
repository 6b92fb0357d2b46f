#pragma once
// Puts the fishing hooks on the angler's animator: every state whose name starts with one of
// the scene file's prefixes gets a hook with that prefix's ExitType, e.g.
//   {"type": "FishingAnimationHooks", "hooks": [{"states": "Cast Start", "ExitType": 11}, …]}
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class FishingAnimationHooks : public qe::ComponentOf<FishingAnimationHooks> {
 public:
  QE_COMPONENT(FishingAnimationHooks)

  struct Hook {
    std::string states;  // a state-name prefix
    int ExitType = 0;
  };
  std::vector<Hook> hooks;

  // On the angler's own animator, once the hub is there.
  void Start() override;
  // How many states received a hook (0 until Start).
  int attached = 0;
};

}  // namespace game
