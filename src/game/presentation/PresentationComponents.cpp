#include "game/presentation/PresentationComponents.h"

#include <mutex>

#include "engine/core/SceneLoader.h"
#include "game/presentation/PositionRendererSorter.h"

namespace game {

void RegisterPresentationComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    qe::SceneLoader::RegisterFieldLoader<PositionRendererSorter>(PositionRendererSorter::Type());
  });
}

}  // namespace game
