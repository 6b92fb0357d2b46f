#pragma once
// The keys the game reads, from SDL's key codes; shared by the window and the browser backends.
#include <SDL.h>

#include <optional>

#include "engine/input/Input.h"

namespace qe {

std::optional<Key> KeyFromSdl(SDL_Keycode k);

}  // namespace qe
