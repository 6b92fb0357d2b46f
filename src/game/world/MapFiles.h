#pragma once
// The ten map files the game is made of, by name: a file missing from the install is a
// start-up error naming it, never a map that silently is not there.
#include <array>

#include "game/core/PlayerController.h"

namespace game {

struct MapFile {
  const char* file;         // under the asset root
  const char* levelObject;  // the inactive root object the file holds
  qe::ObjectRef PlayerController::*level;
  const char* waterObject;  // the map's water set; null in a cave
  qe::ObjectRef PlayerController::*water;
};

// In file-name order, the order the maps have always loaded in (instance numbers follow it).
inline constexpr std::array<MapFile, 10> kMapFiles{{
    {"maps/alpine_lake.json", "Alpine Lake Level", &PlayerController::AlpineLakeLevel,
     "Alpine Lake Water", &PlayerController::AlpineLakeWaterCollidersReference},
    {"maps/beaver_pond.json", "Beaver Pond Level", &PlayerController::BeaverPondLevel,
     "Beaver Pond Water", &PlayerController::BeaverPondWaterCollidersReference},
    {"maps/cave_alpine_lake.json", "Cave Alpine Lake Level", &PlayerController::CaveAlpineLakeLevel,
     nullptr, nullptr},
    {"maps/cave_redrock_canyon.json", "Cave Redrock Canyon Level",
     &PlayerController::CaveRedrockCanyonLevel, nullptr, nullptr},
    {"maps/cave_rocky_canyon.json", "Cave Rocky Canyon Level",
     &PlayerController::CaveRockyCanyonLevel, nullptr, nullptr},
    {"maps/falls_creek.json", "Falls Creek Level", &PlayerController::FallsCreekLevel,
     "Falls Creek Water", &PlayerController::FallsCreekWaterCollidersReference},
    {"maps/forest_pond.json", "Forest Pond Level", &PlayerController::ForestPondLevel,
     "Forest Pond Water", &PlayerController::ForestPondWaterCollidersReference},
    {"maps/pine_creek.json", "Pine Creek Level", &PlayerController::PineCreekLevel,
     "Pine Creek Water", &PlayerController::PineCreekWaterCollidersReference},
    {"maps/redrock_canyon.json", "Redrock Canyon Level", &PlayerController::RedrockCanyonLevel,
     "Redrock Canyon Water", &PlayerController::RedrockCanyonWaterCollidersReference},
    {"maps/rocky_canyon.json", "Rocky Canyon Level", &PlayerController::RockyCanyonLevel,
     "Rocky Canyon Water", &PlayerController::RockyCanyonWaterCollidersReference},
}};

}  // namespace game
