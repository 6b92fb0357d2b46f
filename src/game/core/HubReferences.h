#pragma once
// Binds the hub's scene references and sprite lists from a content file:
//   {"references": {"TitleReference": "Title Panel", …},
//    "objectLists": {"referenceToMapPopups": ["Map Popup Beaver Pond", …]},
//    "spriteLists": {"weatherSpriteIcons": ["art/weather/icons.pxl#sunny", …]}}
// Object names are looked up only among the given roots (the objects the same subsystem
// loaded), so an object elsewhere that happens to share a name is never bound by mistake.
// Throws qe::AssetError naming the file and line.
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace qe {
class Engine;
}

namespace game {

class PlayerController;

void BindHubReferences(qe::Engine& engine, PlayerController& hub, const std::string& relativePath,
                       const std::vector<qe::ObjectRef>& roots);

// The first object of that name in the subtrees of roots (depth first), or null.
qe::ObjectRef FindUnder(const std::vector<qe::ObjectRef>& roots, const std::string& name);

}  // namespace game
