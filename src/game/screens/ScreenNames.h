#pragma once
// Names the screen files and the screen code agree on: the plain map list's buttons and the
// files that make up the interface.
#include <array>
#include <string>

#include "game/core/PlayerController.h"

namespace game {

// One button per outdoor map on the map screen, in the order they are listed.
struct MapListEntry {
  const char* levelName;  // what the button passes to SwitchToLevel
  bool PlayerController::*unlocked;
};

inline constexpr std::array<MapListEntry, 7> kMapList{{
    {"Forest Pond", &PlayerController::ForestPondLevelUnlocked},
    {"Pine Creek", &PlayerController::PineCreekLevelUnlocked},
    {"Beaver Pond", &PlayerController::BeaverPondLevelUnlocked},
    {"Falls Creek", &PlayerController::FallsCreekLevelUnlocked},
    {"Rocky Canyon", &PlayerController::RockyCanyonLevelUnlocked},
    {"Redrock Canyon", &PlayerController::RedrockCanyonLevelUnlocked},
    {"Alpine Lake", &PlayerController::AlpineLakeLevelUnlocked},
}};

// "Map Button Forest Pond" and so on; each has a child "Lock" shown while the map is locked.
inline std::string MapButtonName(const std::string& levelName) {
  return "Map Button " + levelName;
}
inline constexpr const char* kMapButtonLockName = "Lock";

// The interface files under the asset root, in loading order (later files draw on top). The
// first holds the canvas "UI Canvas"; the others are loaded under it.
inline constexpr std::array<const char*, 9> kScreenFiles{{
    "ui/canvas.json",
    "ui/hud.json",
    "ui/fishing.json",
    "ui/title.json",
    "ui/select_map.json",
    "ui/menus.json",
    "ui/trophy_room.json",
    "ui/hints.json",
    "ui/overlays.json",
}};
inline constexpr const char* kScreenCanvasName = "UI Canvas";
// The hub's bindings into the interface, one file per part of it, read after every screen file.
inline constexpr std::array<const char*, 4> kHubReferenceFiles{{
    "ui/hub_references.json",
    "ui/trophy_room_references.json",
    "ui/hints_references.json",
    "ui/title_references.json",
}};
inline constexpr const char* kScreenSettingsFile = "ui/settings.json";

}  // namespace game
