/*
 * Supplies a type record that carries just the component's name.
 */
#include "game/presentation/SteamScript.h"

namespace game {

const qe::TypeInfo& SteamScript::Type() {
  static const qe::TypeInfo info{"SteamScript", {}, {}};
  return info;
}

}  // namespace game
