#pragma once
// Scene-file loaders for the world components: warp zones, remark zones, the speech bubble and
// its placement, the six weather overlays and the cave darkness. Call once before loading
// scene or map files.
namespace qe {
struct TypeInfo;
}

namespace game {

void RegisterWorldComponents();

// The field tables of the zone components (what their loaders and the console read).
const qe::TypeInfo& WarpToType();
const qe::TypeInfo& WarpToNormalType();
const qe::TypeInfo& InfoPopupType();
const qe::TypeInfo& TextPhrasesOffsetType();

}  // namespace game
