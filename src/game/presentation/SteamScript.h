#pragma once
// Marks a steam object in the scene; it has no behaviour of its own.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class SteamScript : public qe::ComponentOf<SteamScript> {
 public:
  QE_COMPONENT(SteamScript)

  static const qe::TypeInfo& Type();
};

}  // namespace game
