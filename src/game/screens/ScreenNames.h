#pragma once
// Names the screen files and the screen code agree on: the world map's places and travel
// buttons, and the files that make up the interface.
#include <array>
#include <string>

#include "game/core/PlayerController.h"

namespace game {

// The seven outdoor maps as the map screen shows them, by level name: each has a place on the
// world map ("Map Place <level name>", with a child "Lock" shown while the map is locked) and,
// in its popup, a travel button ("Map Button <level name>") that only an open map shows, and
// a notice of the experience it needs ("Map Locked <level name>") that only a locked one shows.
struct MapListEntry {
  const char* levelName;  // what the travel button passes to SwitchToLevel
  bool PlayerController::*unlocked;
};

inline constexpr std::array<MapListEntry, 7> kMapList{{
    {"Beaver Pond", &PlayerController::BeaverPondLevelUnlocked},
    {"Alpine Lake", &PlayerController::AlpineLakeLevelUnlocked},
    {"Redrock Canyon", &PlayerController::RedrockCanyonLevelUnlocked},
    {"Falls Creek", &PlayerController::FallsCreekLevelUnlocked},
    {"Pine Creek", &PlayerController::PineCreekLevelUnlocked},
    {"Forest Pond", &PlayerController::ForestPondLevelUnlocked},
    {"Rocky Canyon", &PlayerController::RockyCanyonLevelUnlocked},
}};

inline std::string MapPlaceName(const std::string& levelName) {
  return "Map Place " + levelName;
}
inline std::string MapButtonName(const std::string& levelName) {
  return "Map Button " + levelName;
}
inline std::string MapLockedNoticeName(const std::string& levelName) {
  return "Map Locked " + levelName;
}
inline constexpr const char* kMapPlaceLockName = "Lock";

// The interface files under the asset root, in loading order (later files draw on top). The
// first holds the canvas "UI Canvas"; the others are loaded under it.
inline constexpr std::array<const char*, 12> kScreenFiles{{
    "ui/canvas.json",
    "ui/hud.json",
    "ui/fishing.json",
    "ui/title.json",
    "ui/select_map.json",
    "ui/menus.json",
    "ui/trophy_room.json",
    "ui/hints.json",
    "ui/overlays.json",
    "ui/wildlife.json",
    "ui/notices.json",
    "ui/debug.json",
}};
inline constexpr const char* kScreenCanvasName = "UI Canvas";
// The hub's bindings into the interface, one file per part of it, read after every screen file.
inline constexpr std::array<const char*, 7> kHubReferenceFiles{{
    "ui/hub_references.json",
    "ui/trophy_room_references.json",
    "ui/hints_references.json",
    "ui/title_references.json",
    "ui/select_map_references.json",
    "ui/tutorial_references.json",
    "ui/wildlife_references.json",
}};
inline constexpr const char* kScreenSettingsFile = "ui/settings.json";

}  // namespace game
